/*
 * Writes and moves an export's files without replacing anything. Data goes to a mkstemp temporary
 * in the target folder and is renamed with FileRename::withoutReplacing, trying numbered names
 * until one is free. m_made records each path made, in order; a move rewrites the entries at or
 * under the moved path, so removeUnder and removeAll find them at their new place, and keep drops
 * entries so that clean-up leaves them.
 */
#include "export/ExportFiles.h"

#include "platform/services/FileRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// write may take fewer bytes than asked, so it loops; EINTR retries, and any other error or a
// zero-byte write returns false.
bool writeAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

ExportFiles::~ExportFiles() = default;

QString ExportFiles::numberedName(const QString& name, int k)
{
    // k = 1 or less is the plain name, and k = 3 on "x.pdf" gives "x (3).pdf". The size() > 4 test
    // makes a bare ".pdf" become ".pdf (3)" rather than " (3).pdf".
    if (k < 2)
        return name;
    const QString suffix = QStringLiteral(" (%1)").arg(k);
    for (const char* extension : { ".pdf", ".png" }) {
        if (name.endsWith(QLatin1String(extension)) && name.size() > 4)
            return name.chopped(4) + suffix + QLatin1String(extension);
    }
    return name + suffix;
}

QString ExportFiles::makeWorkFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return {};
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".export-XXXXXX")));
    // mkdtemp replaces the six X's in place, so the buffer itself becomes the new folder's path.
    if (!::mkdtemp(pattern.data()))
        return {};
    const QString path = QFile::decodeName(pattern);
    made(path);
    return path;
}

bool ExportFiles::writeNewFile(const QString& path, const QByteArray& data)
{
    QByteArray temporary = QFile::encodeName(QFileInfo(path).dir().filePath(QStringLiteral(".write-XXXXXX")));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // The mode is set to 0644 (mkstemp creates 0600) and the data synced before the rename, so the
    // final name only ever shows complete data.
    const bool written = writeAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const QString from = QFile::decodeName(temporary);
    if (!written || !closed || !FileRename::withoutReplacing(from, path)) {
        QFile::remove(from);
        return false;
    }
    return true;
}

QString ExportFiles::moveToFreeName(const QString& from, const QString& folder, const QString& name)
{
    // Tries "name" (k = 1) up to k = 9999. Only a taken name (errno EEXIST, or ENOTEMPTY for a
    // folder) moves on to the next k; any other rename error returns "".
    for (int k = 1; k < 10000; ++k) {
        const QString to = QDir(folder).filePath(numberedName(name, k));
        if (FileRename::withoutReplacing(from, to)) {
            // Whatever was made inside `from` now lies inside `to`.
            for (QString& path : m_made) {
                if (path == from)
                    path = to;
                else if (path.startsWith(from + QLatin1Char('/')))
                    path = to + path.mid(from.size());
            }
            return to;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return {};
    }
    return {};
}

QString ExportFiles::copyToFreeName(const QString& from, const QString& folder, const QString& name)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {};
    QByteArray temporary = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-XXXXXX")));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return {};
    const bool written = writeAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const QString copy = QFile::decodeName(temporary);
    if (!written || !closed) {
        QFile::remove(copy);
        return {};
    }
    // Recorded before the move so that the move rewrites its entry; when no name is free the copy
    // is deleted and forgotten.
    made(copy);
    const QString to = moveToFreeName(copy, folder, name);
    if (to.isEmpty()) {
        QFile::remove(copy);
        unmade(copy);
    }
    return to;
}

void ExportFiles::removeUnder(const QString& path)
{
    // Newest first: files before the folders that hold them. A folder is removed only when empty,
    // so anything that is not ours stays.
    for (qsizetype i = m_made.size() - 1; i >= 0; --i) {
        const QString p = m_made.at(i);
        // The "path/" prefix test matches only what lies inside: "/a/b" does not catch "/a/bc".
        if (p != path && !p.startsWith(path + QLatin1Char('/')))
            continue;
        const QFileInfo info(p);
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(p);
        else
            QFile::remove(p);
        m_made.removeAt(i);
    }
}

void ExportFiles::removeAll()
{
    // Each pass removes at least the first entry, which matches itself, so the loop ends.
    while (!m_made.isEmpty())
        removeUnder(m_made.first());
}

void ExportFiles::keep(const QString& path)
{
    m_made.removeIf([&](const QString& p) { return p == path || p.startsWith(path + QLatin1Char('/')); });
}
