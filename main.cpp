#include "app/DesktopStart.h"

int main(int argc, char** argv)
{
    return DesktopStart::run(argc, argv);
}
