#pragma once
// Runs one of the desktop's own tools (xdg-email, xdg-mime, xdg-open) found on PATH, always as a
// program with an argument list, never through a shell, so no text we pass can change the command.
#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QProcess;

class DesktopCommand : public QObject {
    Q_OBJECT
public:
    static constexpr int kQueryTimeoutMs = 3000;

    // How a launched tool ended: it exited with 0, or it is still running after `handOverSeconds`
    // (a mail client or file manager that stays open); otherwise it failed, with the reason.
    using Completion = std::function<void(bool ok, const QString& error)>;

    // The tool's absolute path on PATH, or empty.
    static QString find(const QString& program);
    // Runs the tool and waits (at most kQueryTimeoutMs) for its standard output. Nothing when it
    // is missing, fails to start, times out or exits with a non-zero status.
    static std::optional<QByteArray> query(const QString& program, const QStringList& arguments);
    // Starts the tool and answers `done` once on the main run loop. The process lives on after the
    // hand-over (it is parented to the application, not to the caller).
    static void launch(const QString& program, const QStringList& arguments, double handOverSeconds, Completion done);

    // Launched tools whose process has not ended yet.
    static int runningCount() { return s_running; }

    ~DesktopCommand() override;

private:
    DesktopCommand(QProcess* process, Completion done);
    void finish(bool ok, const QString& error);

    QProcess* m_process;
    Completion m_done;
    static int s_running;
};
