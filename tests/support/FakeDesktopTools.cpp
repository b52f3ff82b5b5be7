/*
 * Lets tests drive the desktop's helper programs without the real ones: install() writes small
 * shell scripts into a temporary folder that the constructor puts on PATH, and the destructor
 * restores the earlier PATH. Each script keeps its state in files beside it, a call counter, one
 * argument file per call, an exit status, the mailto handler and a fifo to block on, so the test
 * side works by writing and reading those files. Tools are real processes, so tests wait for them
 * with spinUntil().
 */
#include "support/FakeDesktopTools.h"

#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Ten seconds of waiting for processes before spinUntil gives up.
constexpr int kSpinBoundMs = 10000;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

FakeDesktopTools::FakeDesktopTools(const QStringList& tools, bool onlyThese)
    : m_previousPath(qgetenv("PATH"))
{
    for (const QString& tool : tools)
        install(tool);
    const QByteArray folder = QFile::encodeName(m_dir.path());
    // With `onlyThese` the folder is the whole PATH, so no other program can be found by name.
    qputenv("PATH", onlyThese ? folder : folder + ':' + m_previousPath);
}

FakeDesktopTools::~FakeDesktopTools()
{
    // All three names are released whether or not they were installed or held; release() returns
    // at once where there is no fifo, and a tool still blocked is let go before the folder goes.
    for (const QString& tool : { QStringLiteral("xdg-email"), QStringLiteral("xdg-mime"), QStringLiteral("xdg-open") })
        release(tool);
    qputenv("PATH", m_previousPath);
}

void FakeDesktopTools::install(const QString& tool)
{
    // Builtins only: PATH may hold nothing but this folder.
    QString script;
    QTextStream out(&script);
    // Each argument is followed by a NUL byte, so arguments holding spaces or newlines come back
    // from calls() unchanged.
    out << "#!/bin/sh\n"
        << "D='" << m_dir.path() << "'\nT='" << tool << "'\n"
        << "n=0\n[ -f \"$D/$T.count\" ] && read n < \"$D/$T.count\"\n"
        << "n=$((n + 1))\necho \"$n\" > \"$D/$T.count\"\n"
        << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$D/$T.$n.args\"\n";
    if (tool == QLatin1String("xdg-mime"))
        out << "[ -f \"$D/mailto-handler\" ] && { read h < \"$D/mailto-handler\"; printf '%s\\n' \"$h\"; }\n";
    // Blocks on the fifo until release() opens it and closes it; the exit status is read on each
    // call, 0 when none was set.
    out << "[ -p \"$D/$T.hold\" ] && read _ < \"$D/$T.hold\"\n"
        << "s=0\n[ -f \"$D/$T.status\" ] && read s < \"$D/$T.status\"\n"
        << "exit \"$s\"\n";
    const QString path = m_dir.filePath(tool);
    writeFile(path, script.toUtf8());
    ::chmod(QFile::encodeName(path).constData(), 0700);
}

void FakeDesktopTools::setMailtoHandler(const QString& desktopFile)
{
    const QString path = m_dir.filePath("mailto-handler");
    // An empty name removes the file, so xdg-mime prints nothing.
    if (desktopFile.isEmpty())
        QFile::remove(path);
    else
        writeFile(path, desktopFile.toUtf8() + '\n');
}

void FakeDesktopTools::setExitStatus(const QString& tool, int status)
{
    writeFile(m_dir.filePath(tool + ".status"), QByteArray::number(status) + '\n');
}

void FakeDesktopTools::holdOpen(const QString& tool)
{
    ::mkfifo(QFile::encodeName(m_dir.filePath(tool + ".hold")).constData(), 0600);
}

void FakeDesktopTools::release(const QString& tool)
{
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(tool + ".hold"));
    struct stat info;
    if (::stat(fifo.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
        return;
    // Held open for writing while the name goes: a reader that opened it sees its end of file
    // when this closes, and one that comes later finds no fifo and does not wait.
    const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    ::unlink(fifo.constData());
    if (fd >= 0)
        ::close(fd);
}

QList<QStringList> FakeDesktopTools::calls(const QString& tool) const
{
    QList<QStringList> result;
    for (int n = 1;; ++n) {
        QFile file(m_dir.filePath(QStringLiteral("%1.%2.args").arg(tool).arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        QStringList arguments;
        // The last NUL leaves an empty last part, which the loop drops: "a\0b\0" gives "a" and
        // "b", and a call with no arguments gives an empty list.
        const QList<QByteArray> parts = file.readAll().split('\0');
        for (int i = 0; i + 1 < parts.size(); ++i)
            arguments << QString::fromUtf8(parts[i]);
        result << arguments;
    }
}

bool FakeDesktopTools::spinUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kSpinBoundMs);
    // The comma operator runs the run loop's due calls before each check of `done`.
    while (RunLoop::main().runUntilIdle(), !done()) {
        if (deadline.hasExpired())
            return false;
        // Waits up to 50 ms for events, so finished child processes are noticed without a busy
        // loop.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
