#include "platform/ui/RunLoop.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RunLoop::main();
    return 0;
}
