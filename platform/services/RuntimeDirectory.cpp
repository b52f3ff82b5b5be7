/*
 * Finds or makes the user's runtime folder and places per-data-root sockets in it. ensure uses a
 * set $XDG_RUNTIME_DIR as it is; otherwise it makes a folder named with the user id under the
 * temporary folder, checks it and exports the variable, which path and socketPath then read.
 */
#include "platform/services/RuntimeDirectory.h"

#include "platform/services/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool RuntimeDirectory::isPrivateFolder(const QString& dir)
{
    struct stat info {};
    // lstat, not stat, so a symbolic link is judged as itself and fails S_ISDIR instead of being
    // followed.
    if (lstat(QFile::encodeName(dir).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

QString RuntimeDirectory::ensure(QString* error)
{
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (!given.isEmpty())
        return QFile::decodeName(given);
    const QString dir = QDir::tempPath() + QStringLiteral("/inkwarden-runtime-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(dir);
    // EEXIST is accepted because an earlier run may have made the folder; the ownership and mode
    // check below then decides whether it can be used.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot make %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (!isPrivateFolder(dir)) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
        return {};
    }
    qputenv("XDG_RUNTIME_DIR", native);
    return dir;
}

QString RuntimeDirectory::path()
{
    return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
}

QString RuntimeDirectory::socketPath(const QString& name)
{
    const QString base = path();
    if (base.isEmpty())
        return {};
    // The program's own folder inside it, shared with the accessory socket.
    const QString dir = QDir(base).filePath(QStringLiteral("inkwarden"));
    if (mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(dir))
        return {};
    return QDir(dir).filePath(nameForDataRoot(name));
}

QString RuntimeDirectory::nameForDataRoot(const QString& name)
{
    const QByteArray root = QDir(Paths::dataRoot()).absolutePath().toUtf8();
    // The tag is the first 12 hex digits of the SHA-256 of the absolute data root, so differing
    // roots get differing socket names.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(root, QCryptographicHash::Sha256).toHex().left(12));
    return QStringLiteral("%1-%2").arg(name, tag);
}
