#include "platform/services/FileRename.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileRename::withoutReplacing(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails on an existing name; a folder is checked.
    struct stat st;
    if (::lstat(a.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(a.constData(), b.constData()) != 0)
            return false;
        ::unlink(a.constData());
        return true;
    }
    if (::lstat(b.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(a.constData(), b.constData()) == 0;
}

QString FileRename::toFreeName(const QString& path, const QString& suffix)
{
    for (int k = 1; k < 1000; ++k) {
        const QString to = path + suffix + (k > 1 ? QStringLiteral("-%1").arg(k) : QString());
        if (withoutReplacing(path, to))
            return to;
        if (errno != EEXIST && errno != ENOTEMPTY)
            return {};
    }
    return {};
}
