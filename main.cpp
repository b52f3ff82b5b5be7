#include "app/DesktopStart.h"
#include "platform/foundation/MemoryPolicy.h"

int main(int argc, char** argv)
{
    MemoryPolicy::startWithHugePages(argv);
    return DesktopStart::run(argc, argv);
}
