/*
 * Makes a path read-only by its mode bits and, where those do not stop writes (as for root), by
 * the immutable flag; the destructor undoes both.
 */
#include "ReadOnlyPath.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyPath::ReadOnlyPath(const QString& path)
    : m_path(QFile::encodeName(path))
    , m_isFolder(QFileInfo(path).isDir())
{
    ::chmod(m_path.constData(), m_isFolder ? 0555 : 0444);
    // access() still reporting write access means the mode bits were ignored.
    if (!isReadOnly())
        setImmutable(true);
}

ReadOnlyPath::~ReadOnlyPath()
{
    // The flag is cleared first because an immutable path refuses chmod; the modes end as 0700 or
    // 0600, not as they were.
    setImmutable(false);
    ::chmod(m_path.constData(), m_isFolder ? 0700 : 0600);
}

bool ReadOnlyPath::isReadOnly() const
{
    return ::access(m_path.constData(), W_OK) != 0;
}

void ReadOnlyPath::setImmutable(bool on)
{
    const int fd = ::open(m_path.constData(), O_RDONLY);
    int flags = 0;
    // Failures to open the path or to read or set its flags are ignored; isReadOnly() shows the
    // outcome.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
}
