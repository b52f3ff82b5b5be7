#include "platform/services/DesktopCommand.h"

#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

int DesktopCommand::s_running = 0;

QString DesktopCommand::find(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

std::optional<QByteArray> DesktopCommand::query(const QString& program, const QStringList& arguments)
{
    const QString path = find(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kQueryTimeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished(kQueryTimeoutMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

DesktopCommand::DesktopCommand(QProcess* process, Completion done)
    : QObject(QCoreApplication::instance())
    , m_process(process)
    , m_done(std::move(done))
{
    process->setParent(this);
    ++s_running;
}

DesktopCommand::~DesktopCommand()
{
    --s_running;
}

void DesktopCommand::launch(const QString& program, const QStringList& arguments, double handOverSeconds, Completion done)
{
    const QString path = find(program);
    if (path.isEmpty()) {
        RunLoop::main().performAfterDelay(Guard(), 0, [done, program] {
            done(false, QStringLiteral("%1 is not installed").arg(program));
        });
        return;
    }
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    auto* command = new DesktopCommand(process, std::move(done));
    connect(process, &QProcess::errorOccurred, command, [command, program](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        command->finish(false, QStringLiteral("%1 could not be started").arg(program));
        command->deleteLater();
    });
    connect(process, &QProcess::finished, command, [command, program](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0;
        command->finish(ok, ok ? QString() : QStringLiteral("%1 failed (status %2)").arg(program).arg(code));
        command->deleteLater();
    });
    // A tool that keeps running (the client it opened stays in the foreground) has handed over.
    RunLoop::main().performAfterDelay(command, handOverSeconds, [command] { command->finish(true, {}); });
    process->start(path, arguments);
}

void DesktopCommand::finish(bool ok, const QString& error)
{
    if (!m_done)
        return;
    Completion done = std::move(m_done);
    m_done = nullptr;
    RunLoop::main().cancelPerforms(this);
    RunLoop::main().performTurn([&] { done(ok, error); });
}
