/*
 * Sets up the benchmark process in member order: heap policy and the offscreen platform first,
 * then the Qt application, then scale, data root, bundle folder and run-loop clock. After that,
 * run hands the command line to Google Benchmark and always returns 0.
 */
#include "BenchApp.h"

#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"

#include <QDir>
#include <benchmark/benchmark.h>

BenchApp::OffscreenPlatform::OffscreenPlatform(char** argv)
{
    // The heap the program runs with (see main.cpp).
    MemoryPolicy::startWithHugePages(argv);
    MemoryPolicy::boundHeaps();
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchApp::BenchApp(int& argc, char** argv, RunLoopClock clock)
    : m_argc(argc)
    , m_argv(argv)
    , m_platform(argv)
    , m_app(argc, argv)
{
    Screen::setMainScale(2);
    Paths::setDataRoot(m_dataRoot.path());
    // The bundle folder is set to ../bundle beside the executable only when INKWARDEN_BUNDLE is
    // empty or unset.
    if (qEnvironmentVariableIsEmpty("INKWARDEN_BUNDLE"))
        Paths::setBundleDirectory(QDir(QCoreApplication::applicationDirPath()).filePath("../bundle"));
    // Only the Manual clock changes the run loop; System leaves it as it is.
    if (clock == RunLoopClock::Manual)
        RunLoop::main().useManualClock(1000);
}

int BenchApp::run()
{
    benchmark::Initialize(&m_argc, m_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
