#include "core/store/StorePassphrase.h"

#include "platform/services/Paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <mutex>

#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::mutex g_mutex;
QHash<QString, QString> g_cache; // by file path, since tests move the data root

bool isValid(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 32)
        return false;
    for (char c : text) {
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}
} // namespace

QString StorePassphrase::filePath()
{
    return QDir(Paths::libraryDirectory()).filePath(kFileName);
}

std::optional<QString> StorePassphrase::passphrase(QString* error)
{
    const QString path = filePath();
    std::lock_guard lock(g_mutex);
    if (g_cache.contains(path))
        return g_cache.value(path);
    std::optional<QString> value = QFile::exists(path) ? readFile(path, error) : create(path, error);
    if (value)
        g_cache.insert(path, *value);
    return value;
}

std::optional<QString> StorePassphrase::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll().trimmed();
    if (!isValid(text)) {
        if (error)
            *error = QString("%1 does not hold a pass phrase").arg(path);
        return std::nullopt;
    }
    // Keep it readable by the user alone even if its mode was widened.
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
    return QString::fromLatin1(text);
}

std::optional<QString> StorePassphrase::create(const QString& path, QString* error)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text;
    while (text.size() < kLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            if (error)
                *error = "no random bytes for the pass phrase";
            return std::nullopt;
        }
        for (unsigned char byte : bytes) {
            if (byte < 248 && text.size() < kLength) // 248 = 4 * 62: no bias
                text += alphabet[byte % 62];
        }
    }
    // Written under a temporary name with mode 0600 from the start, then linked into place, so
    // that a second instance racing us ends up with the same pass phrase.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + "." + QByteArray::number(::getpid()) + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (error)
            *error = QString("cannot create %1: %2")
                         .arg(QFile::decodeName(temporary), QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    const QByteArray content = text + "\n";
    const bool written
        = ::write(fd, content.constData(), size_t(content.size())) == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), target.constData()) == 0;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return QString::fromLatin1(text);
    if (written && linkError == EEXIST)
        return readFile(path, error);
    if (error)
        *error = QString("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(linkError)));
    return std::nullopt;
}
