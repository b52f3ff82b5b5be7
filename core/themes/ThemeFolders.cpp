/*
 * Makes, checks, removes and fills the per-theme folders under Library/<kind>/<GUID>. themeFolder
 * and themeFile turn a GUID and file name into a path only after checking them, and every method
 * that writes or removes starts from them. folderIsOurs and removeFolder decide by the link and
 * resolved path before touching anything. copyPackFile checks both names and the target folder,
 * opens the source with openPackFile, clears the old target with replaceTarget, streams the bytes
 * with copyInto, and then closes the source itself. installPackImage runs copyPackFile for the
 * picture and its "@2x" twin.
 */
#include "core/themes/ThemeFolders.h"

#include "core/ui_common/StringAdditions.h"
#include "platform/services/Paths.h"
#include "platform/foundation/Screen.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stores the text only when the caller asked for it and always returns false, so callers can write
// `return fail(...)`.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString kindRoot(ThemeFolders::Kind kind)
{
    // The kind's root, e.g. <library>/cover; it is neither created nor resolved here.
    return QDir(Paths::libraryDirectory()).filePath(ThemeFolders::kindFolderName(kind));
}

// The folder when it may be touched: inside Library/<kind> even after links are resolved.
bool folderIsOurs(ThemeFolders::Kind kind, const QString& folder)
{
    const QFileInfo info(folder);
    // A link at the folder's own path is refused before anything is resolved through it.
    if (info.isSymLink())
        return false;
    // A folder not yet there passes, since there is nothing to resolve; ensureThemeFolder checks
    // again once it exists.
    if (!info.exists())
        return true;
    const QString root = QFileInfo(kindRoot(kind)).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    // canonicalFilePath is empty when a path cannot be resolved, so a missing root or an
    // unresolvable folder is refused rather than compared as two empty strings.
    return !root.isEmpty() && !real.isEmpty() && Paths::isInside(real, root);
}

bool removeFolder(ThemeFolders::Kind kind, const QString& folder, QString* error)
{
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        // A link someone put in our place: remove the link, never what it points to.
        if (!QFile::remove(folder))
            return fail(error, QString("cannot remove the link %1").arg(folder));
        return true;
    }
    // A folder already gone counts as removed, so removing twice succeeds.
    if (!info.exists())
        return true;
    if (!folderIsOurs(kind, folder))
        return fail(error, QString("%1 lies outside the theme folders").arg(folder));
    // A plain file in the folder's place is removed as a file.
    if (!info.isDir()) {
        if (!QFile::remove(folder))
            return fail(error, QString("cannot remove %1").arg(folder));
        return true;
    }
    if (!QDir(folder).removeRecursively())
        return fail(error, QString("cannot remove %1").arg(folder));
    return true;
}

} // namespace

QString ThemeFolders::kindFolderName(Kind kind)
{
    switch (kind) {
    case Kind::Cover:
        return "cover";
    case Kind::Paper:
        return "paper";
    case Kind::Shelf:
        return "shelf";
    }
    // Reached only for a value outside the enum's three cases; the name is then empty.
    return {};
}

bool ThemeFolders::isThemeGUID(const QString& guid)
{
    static const QRegularExpression uuid(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z");
    // Eight, four, four, four and twelve digits plus four hyphens make 36 characters; \A and \z
    // anchor the whole string, so a trailing newline is not accepted.
    return guid.size() == 36 && uuid.match(guid).hasMatch();
}

bool ThemeFolders::isPlainFileName(const QString& name)
{
    // The 255 limit counts UTF-16 code units.
    if (name.isEmpty() || name.size() > 255 || name == "." || name == "..")
        return false;
    // Only separators, C0 control characters and DEL are refused; spaces, dots inside the name and
    // non-ASCII letters pass.
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

std::optional<QString> ThemeFolders::themeFolder(Kind kind, const QString& guid)
{
    if (!isThemeGUID(guid))
        return std::nullopt;
    // Only the path is made; nothing is created.
    return QDir(kindRoot(kind)).filePath(guid);
}

std::optional<QString> ThemeFolders::themeFile(Kind kind, const QString& guid, const QString& fileName)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder || !isPlainFileName(fileName))
        return std::nullopt;
    return QDir(*folder).filePath(fileName);
}

bool ThemeFolders::recreateThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    // When removal fails, nothing is created and `error` already holds removeFolder's text.
    if (!removeFolder(kind, *folder, error))
        return false;
    return ensureThemeFolder(kind, guid, error);
}

bool ThemeFolders::removeThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    return removeFolder(kind, *folder, error);
}

bool ThemeFolders::ensureThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    const QFileInfo root(kindRoot(kind));
    // Refused before mkpath so that mkpath cannot create folders through a linked root.
    if (root.isSymLink())
        return fail(error, QString("%1 is a link").arg(root.filePath()));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(*folder))
        return fail(error, QString("cannot create %1").arg(*folder));
    // Checked after mkpath, because only an existing folder can be resolved to its real path.
    if (!folderIsOurs(kind, *folder))
        return fail(error, QString("%1 lies outside the theme folders").arg(*folder));
    return true;
}

bool ThemeFolders::copyPackFile(const QString& packFolder, const QString& sourceName, Kind kind,
    const QString& guid, const QString& targetName, QString* error)
{
    // themeFile checks only the target name, so the source name is checked here.
    if (!isPlainFileName(sourceName))
        return fail(error, QString("\"%1\" is not a plain file name").arg(sourceName));
    const auto target = themeFile(kind, guid, targetName);
    // Nothing comes back for a bad target name as well as for a bad GUID.
    if (!target)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    if (!folderIsOurs(kind, QFileInfo(*target).absolutePath()))
        return fail(error, QString("the folder of %1 lies outside the theme folders").arg(guid));
    const int source = openPackFile(QDir(packFolder).filePath(sourceName), sourceName, error);
    if (source < 0)
        return false;
    // The old target is removed only once the source is open, so an unopenable source leaves it in
    // place; copyInto runs only after replaceTarget succeeds.
    const bool copied = replaceTarget(*target, error) && copyInto(source, sourceName, *target, error);
    ::close(source);
    return copied;
}

int ThemeFolders::openPackFile(const QString& path, const QString& name, QString* error)
{
    // Opened as it is now, not as it was when looked at: no link is followed, and a FIFO or device
    // put in its place cannot make the open or the reads wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is kept before fail() builds strings, which may change it.
        const int code = errno;
        if (code == ENOENT)
            fail(error, QString("%1 is missing from the pack").arg(name));
        else if (code == ELOOP)
            fail(error, QString("%1 is a link, not a file of the pack").arg(name));
        else
            fail(error, QString("cannot open %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(code))));
        return -1;
    }
    struct stat info;
    QString problem;
    // fstat on the open descriptor checks the very file that will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = QString("%1 is not a file of the pack").arg(name);
    else if (info.st_size > kMaxPackFileBytes)
        problem = QString("%1 is larger than a theme picture may be (%2 MiB)")
                      .arg(name)
                      .arg(kMaxPackFileBytes / (1024 * 1024));
    if (problem.isEmpty())
        return fd;
    ::close(fd);
    fail(error, problem);
    return -1;
}

bool ThemeFolders::replaceTarget(const QString& target, QString* error)
{
    const QFileInfo info(target);
    // A dangling link does not exist but is a link, so it still gets removed below.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A real folder is refused; a link to a folder is removed as a link.
    if (info.isDir() && !info.isSymLink())
        return fail(error, QString("%1 is a folder").arg(target));
    if (!QFile::remove(target))
        return fail(error, QString("cannot replace %1").arg(target));
    return true;
}

bool ThemeFolders::copyInto(int source, const QString& name, const QString& target, QString* error)
{
    const QByteArray targetPath = QFile::encodeName(target);
    // O_EXCL with O_NOFOLLOW fails when anything has appeared at the target since replaceTarget,
    // so an existing file or link is never written through; the new file is readable and writable
    // by its owner only.
    const int fd = ::open(targetPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
        S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(error, QString("cannot create %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    // The size was checked when the file was opened; a file that grows since is cut off at the cap.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    QString problem;
    while (problem.isEmpty()) {
        const ssize_t got = ::read(source, buffer.data(), size_t(buffer.size()));
        // Zero bytes read means the end of the file.
        if (got == 0)
            break;
        if (got < 0) {
            // An interrupted read is retried.
            if (errno == EINTR)
                continue;
            problem = QString("cannot read %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
        } else if ((total += got) > kMaxPackFileBytes) {
            problem = QString("%1 grew larger than a theme picture may be").arg(name);
        } else if (!writeAll(fd, buffer.constData(), size_t(got))) {
            problem = QString("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    // A close error is reported only when nothing failed before it.
    if (::close(fd) != 0 && problem.isEmpty())
        problem = QString("cannot write %1").arg(target);
    if (problem.isEmpty())
        return true;
    ::unlink(targetPath.constData());
    return fail(error, problem);
}

bool ThemeFolders::writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (written <= 0)
            return false;
        // A short write moves on past the bytes written and writes the rest.
        data += written;
        size -= size_t(written);
    }
    return true;
}

void ThemeFolders::installPackImage(const QString& packFolder, const QString& sourceName, Kind kind,
    const QString& guid, const QString& targetName, bool preferJpeg, QStringList* problems)
{
    QString source = sourceName;
    QString target = targetName;
    // The JPEG form is sought only for a plain source name.
    if (preferJpeg && isPlainFileName(sourceName)) {
        const QString jpeg = StringAdditions::pngToJpgResourceExtension(sourceName);
        // isFile follows links, but openPackFile still refuses a link when the copy opens it.
        if (isPlainFileName(jpeg) && QFileInfo(QDir(packFolder).filePath(jpeg)).isFile()) {
            source = jpeg;
            // The target changes only when the source does, so the pair keeps matching extensions.
            target = StringAdditions::pngToJpgResourceExtension(targetName);
        }
    }
    // Logs each failure and adds it to `problems`; it never stops the next copy.
    auto copy = [&](const QString& from, const QString& to) {
        QString error;
        if (!copyPackFile(packFolder, from, kind, guid, to, &error)) {
            qWarning() << "Theme pack" << guid << ":" << error;
            if (problems)
                *problems << error;
        }
    };
    copy(source, target);
    // The twin names come from the chosen, possibly JPEG, names, and the twin is tried even when
    // the first copy failed.
    if (Screen::mainScale() > 1)
        copy(StringAdditions::retinaResourceName(source), StringAdditions::retinaResourceName(target));
}
