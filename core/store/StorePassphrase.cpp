/*
 * Reads and caches the store's pass phrase file, and creates it for a new store. passphrase(),
 * prepare() and status() take one mutex and look in a cache keyed by the file path first. Only a
 * successful read or a successful creation enters the cache, so a missing or damaged file is read
 * again on every call until it becomes readable. create() is called only from prepare(), and only
 * when the file is missing and the store holds no encrypted values.
 */
#include "core/store/StorePassphrase.h"

#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <QDebug>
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
std::mutex g_passphraseMutex;
QHash<QString, QString> g_cache; // by file path, since tests move the data root

// Accepts 1 to 32 printable ASCII characters other than space (0x21 to 0x7e); a 20-character
// phrase of letters and digits passes, while one holding a tab or a byte of 0x80 or above fails,
// because those bytes are negative as char or fall below 0x21.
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
    std::lock_guard lock(g_passphraseMutex);
    // A cached phrase is returned even if the file has since been removed; the file is not looked
    // at again once it has been read.
    if (g_cache.contains(path))
        return g_cache.value(path);
    Status status;
    std::optional<QString> value = readFile(path, &status, error);
    if (value)
        g_cache.insert(path, *value);
    return value;
}

StorePassphrase::Status StorePassphrase::prepare(bool storeHoldsSecrets, QString* error)
{
    const QString path = filePath();
    std::lock_guard lock(g_passphraseMutex);
    if (g_cache.contains(path))
        return Status::Ready;
    Status status;
    std::optional<QString> value = readFile(path, &status, error);
    // Only a missing file is made anew, and only when the store holds no secrets; a damaged file
    // is never overwritten, and a failed creation is reported as Damaged.
    if (!value && status == Status::Missing && !storeHoldsSecrets) {
        value = create(path, error);
        status = value ? Status::Ready : Status::Damaged;
    }
    if (value)
        g_cache.insert(path, *value);
    else
        qWarning().noquote() << QString("The store's key file %1 is %2: encrypted values stay unreadable")
                                    .arg(path, status == Status::Missing ? "missing" : "damaged");
    return status;
}

StorePassphrase::Status StorePassphrase::status()
{
    const QString path = filePath();
    std::lock_guard lock(g_passphraseMutex);
    if (g_cache.contains(path))
        return Status::Ready;
    Status status;
    // Reads the file whenever it is not cached but never caches the result, so calling status()
    // never changes what passphrase() returns.
    readFile(path, &status, nullptr);
    return status;
}

QString StorePassphrase::problemMessage()
{
    return StringFormat::format(localized("StoreKeyFileMissing"), filePath());
}

std::optional<QString> StorePassphrase::readFile(const QString& path, Status* status, QString* error)
{
    auto fail = [&](Status failed, const QString& reason) -> std::optional<QString> {
        *status = failed;
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // No links (a link could make us read or change the mode of a file elsewhere) and no waiting
    // on a FIFO put in its place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ENOENT ? Status::Missing : Status::Damaged,
            QString("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    struct stat info;
    // A 64-byte buffer: the size test refuses any file of 64 bytes or more, so one read gets the
    // whole file.
    QByteArray text(64, Qt::Uninitialized);
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < text.size();
    const ssize_t got = regular ? ::read(fd, text.data(), size_t(text.size())) : -1;
    // Keep it readable by the user alone even if its mode was widened.
    if (regular && (info.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    if (!regular || got < 0)
        return fail(Status::Damaged, QString("%1 is not a small regular file").arg(path));
    text.truncate(qsizetype(got));
    // Surrounding whitespace, such as the newline that create() writes, is dropped before
    // validation.
    text = text.trimmed();
    if (!isValid(text))
        return fail(Status::Damaged, QString("%1 does not hold a pass phrase").arg(path));
    *status = Status::Ready;
    // isValid has allowed only ASCII, so Latin-1 decoding gives exactly the same characters.
    return QString::fromLatin1(text);
}

std::optional<QString> StorePassphrase::create(const QString& path, QString* error)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text;
    // Draws 32 random bytes at a time until kLength (20) characters are kept; another batch is
    // drawn only if rejected bytes leave the phrase short.
    while (text.size() < kLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            if (error)
                *error = "no random bytes for the pass phrase";
            return std::nullopt;
        }
        for (unsigned char byte : bytes) {
            // For example, byte 70 gives alphabet[70 % 62], which is alphabet[8], 'I', while byte
            // 250 is skipped.
            if (byte < 248 && text.size() < kLength) // 248 = 4 * 62: no bias
                text += alphabet[byte % 62];
        }
    }
    // Written under a temporary name with mode 0600 from the start, then linked into place, so
    // that a second instance racing us ends up with the same pass phrase.
    const QByteArray target = QFile::encodeName(path);
    // The process id in the temporary name keeps two instances from writing the same temporary
    // file, and O_EXCL makes the open fail rather than reuse a file left behind.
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
    // link() fails with EEXIST when the target already exists, unlike rename(), so a file made by
    // another instance is never replaced.
    const bool linked = written && ::link(temporary.constData(), target.constData()) == 0;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return QString::fromLatin1(text);
    // On EEXIST the phrase made here is dropped and the existing file is read through readFile
    // with the same checks as any other read, so a damaged file there still gives no value.
    if (written && linkError == EEXIST) {
        Status status;
        return readFile(path, &status, error);
    }
    if (error)
        *error = QString("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(linkError)));
    return std::nullopt;
}
