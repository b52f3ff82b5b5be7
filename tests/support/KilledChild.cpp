#include "KilledChild.h"

#include <QProcess>

QList<QByteArray> KilledChild::killAfterLines(
    const char* variable, const QString& argument, const QByteArray& prefix, int count)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), argument);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QList<QByteArray> lines;
    if (!child.waitForStarted())
        return lines;
    while (lines.size() < count) {
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        while (lines.size() < count && child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        }
    }
    if (child.state() == QProcess::NotRunning) {
        qWarning("the child ended by itself with status %d", child.exitCode());
        return {};
    }
    child.kill(); // SIGKILL, in the middle of its work
    child.waitForFinished();
    return lines;
}
