#pragma once
// The process every benchmark runs in: an offscreen Qt application at scale 2 with a temporary
// data root and the bundle built beside the benchmarks (unless INKWARDEN_BUNDLE names one). By
// default the run loop runs on a manual clock, so animations are stepped rather than waited for.
#include <QApplication>
#include <QString>
#include <QTemporaryDir>

class BenchApp {
public:
    enum class RunLoopClock { Manual, System };

    BenchApp(int& argc, char** argv, RunLoopClock clock = RunLoopClock::Manual);

    // Removed when the app ends.
    QString dataRoot() const { return m_dataRoot.path(); }

    // Runs the benchmarks the command line selects; returns main's exit status.
    int run();

private:
    // Set before the application exists, which reads it.
    struct OffscreenPlatform {
        explicit OffscreenPlatform(char** argv);
    };

    int& m_argc;
    char** m_argv;
    OffscreenPlatform m_platform;
    QApplication m_app;
    QTemporaryDir m_dataRoot;
};
