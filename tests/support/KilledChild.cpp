/*
 * Starts the test program again as a child process, reads its standard output line by line,
 * collects the lines with a given prefix and kills the child at a chosen point. A child that ended
 * on its own gives no lines.
 */
#include "KilledChild.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

namespace {

// This program again, as the child with `argument` in `variable`.
bool startChild(QProcess& child, const char* variable, const QString& argument)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), argument);
    child.setProcessEnvironment(environment);
    // The child's stderr goes straight to this process's stderr, so only stdout is read here.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No arguments are passed: the child is told apart only by the environment variable.
    child.start(QCoreApplication::applicationFilePath(), {});
    return child.waitForStarted();
}

} // namespace

QList<QByteArray> KilledChild::killAfterLines(
    const char* variable, const QString& argument, const QByteArray& prefix, int count)
{
    QProcess child;
    QList<QByteArray> lines;
    if (!startChild(child, variable, argument))
        return lines;
    while (lines.size() < count) {
        // Waits up to a minute for more output; a timeout or the child's end leaves the loop with
        // fewer lines.
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        while (lines.size() < count && child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            // Lines without the prefix are read and dropped.
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        }
    }
    // A child that exited by itself was never killed, so its output says nothing about a kill.
    if (child.state() == QProcess::NotRunning) {
        qWarning("the child ended by itself with status %d", child.exitCode());
        return {};
    }
    child.kill(); // SIGKILL, in the middle of its work
    child.waitForFinished();
    return lines;
}

QList<QByteArray> KilledChild::killAfterLinesAndDelay(const char* variable, const QString& argument,
    const QByteArray& prefix, const QByteArray& counted, int count, int delayMs)
{
    QProcess child;
    QList<QByteArray> lines;
    if (!startChild(child, variable, argument))
        return lines;
    int seen = 0;
    auto take = [&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            // A line that begins with both strings is counted and collected at once.
            seen += line.startsWith(counted);
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        }
    };
    while (seen < count && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        take();
    }
    QElapsedTimer waited;
    waited.start();
    // Keeps draining output while the delay runs out.
    while (child.state() == QProcess::Running && waited.elapsed() < delayMs) {
        // The max keeps the timeout positive; a negative one such as -1 would make
        // waitForReadyRead wait without limit.
        child.waitForReadyRead(int(std::max<qint64>(1, delayMs - waited.elapsed())));
        take();
    }
    if (child.state() == QProcess::NotRunning) {
        qWarning("the child ended by itself with status %d", child.exitCode());
        return {};
    }
    child.kill(); // SIGKILL, in the middle of its work
    child.waitForFinished();
    // What it printed before it died is still in the pipe.
    take();
    return lines;
}
