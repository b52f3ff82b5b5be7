#pragma once
// Stand-ins for the desktop's tools (xdg-email, xdg-mime, xdg-open) in a folder put first on
// PATH while this lives. Each call records its arguments; a tool's exit status, the mailto
// handler that xdg-mime reports and a tool that stays open until released are set per test.
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class FakeDesktopTools {
public:
    // Installs the named tools (all three by default) and puts their folder first on PATH;
    // `onlyThese` leaves the real ones out of PATH altogether.
    explicit FakeDesktopTools(const QStringList& tools = { "xdg-email", "xdg-mime", "xdg-open" }, bool onlyThese = false);
    ~FakeDesktopTools();
    FakeDesktopTools(const FakeDesktopTools&) = delete;
    FakeDesktopTools& operator=(const FakeDesktopTools&) = delete;

    // What `xdg-mime query default x-scheme-handler/mailto` prints ("" prints nothing).
    void setMailtoHandler(const QString& desktopFile);
    void setExitStatus(const QString& tool, int status);
    // The tool waits after recording its call until release() (a client that stays open).
    void holdOpen(const QString& tool);
    void release(const QString& tool);

    // The argument lists of every call of `tool`, in order.
    QList<QStringList> calls(const QString& tool) const;
    // Spins the event loop and runs the run loop's due calls (its clock does not move) until `done`
    // holds, at most a few seconds: the tools are real processes.
    static bool spinUntil(const std::function<bool()>& done);

private:
    void install(const QString& tool);

    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};
