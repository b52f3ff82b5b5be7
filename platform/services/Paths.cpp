/*
 * Resolves the application's folders: the data root and the bundle each come from an override set
 * through a setter, else an environment variable, else a platform default, with one mutex guarding
 * both overrides. The Documents, Library and Caches folders are joined to the data root and made
 * as private folders on each call. childPath and isInside keep a name that callers join to a
 * folder from reaching outside it.
 */
#include "platform/services/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <mutex>

#include <sys/stat.h>

namespace {
// Guards both overrides, which the setters and the readers may reach from different threads.
std::mutex g_pathsMutex;
QString g_dataRoot;
QString g_bundle;
} // namespace

QString Paths::ensure(const QString& dir)
{
    // The data root and its folders hold the user's notes: private to the user whatever the
    // umask is.
    makePrivatePath(dir);
    return dir;
}

bool Paths::makePrivatePath(const QString& dir)
{
    const QString target = QDir::cleanPath(QDir(dir).absolutePath());
    QStringList missing;
    // Walks upward from target, collecting each missing folder outermost first, e.g. /d/a/b with
    // only /d existing gives [/d/a, /d/a/b]; it stops at the root, where path() returns the same
    // string.
    for (QString at = target; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        // EEXIST is tolerated since the folder may appear between the existence check and mkdir.
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
        // mkdir's mode passes through the umask; the folder is the user's alone either way.
        ::chmod(native.constData(), S_IRWXU);
    }
    // Also false when target exists but is a file.
    return QFileInfo(target).isDir();
}

QString Paths::dataRoot()
{
    std::lock_guard lock(g_pathsMutex);
    // An override wins and is returned as stored; the environment and default values are computed
    // anew on each call.
    if (!g_dataRoot.isEmpty())
        return g_dataRoot;
    const QString env = qEnvironmentVariable("INKWARDEN_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable location it falls back to ~/.local/share, giving ~/.local/share/Inkwarden.
    return QDir(base.isEmpty() ? QDir::homePath() + "/.local/share" : base).filePath("Inkwarden");
}

QString Paths::documentsDirectory()
{
    return ensure(QDir(dataRoot()).filePath("Documents"));
}

QString Paths::libraryDirectory()
{
    return ensure(QDir(dataRoot()).filePath("Library"));
}

QString Paths::cachesDirectory()
{
    return ensure(QDir(dataRoot()).filePath("Caches"));
}

QString Paths::bundleDirectory()
{
    std::lock_guard lock(g_pathsMutex);
    if (!g_bundle.isEmpty())
        return g_bundle;
    const QString env = qEnvironmentVariable("INKWARDEN_BUNDLE");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // Without a QCoreApplication the executable's folder is not available, so the working
    // directory stands in.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(appDir).filePath("bundle");
}

void Paths::setDataRoot(const QString& root)
{
    std::lock_guard lock(g_pathsMutex);
    // Stored absolute, so a relative override keeps naming the same folder if the working
    // directory changes later.
    g_dataRoot = root.isEmpty() ? QString() : QDir(root).absolutePath();
}

void Paths::setBundleDirectory(const QString& dir)
{
    std::lock_guard lock(g_pathsMutex);
    g_bundle = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

std::optional<QString> Paths::childPath(const QString& folder, const QString& name)
{
    // Backslashes and NUL are rejected as well as absolute names, so "a\\b" or "/etc" yield
    // nothing.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QChar(0)) || name.contains('\\'))
        return std::nullopt;
    const QStringList parts = name.split('/');
    for (const QString& part : parts) {
        // An empty part catches "a//b" and a trailing slash; "." and ".." parts are refused before
        // anything is resolved.
        if (part.isEmpty() || part == "." || part == "..")
            return std::nullopt;
    }
    const QString joined = QDir(folder).filePath(name);
    // A second check on the cleaned absolute path, independent of how the name was split.
    if (!isInside(joined, folder))
        return std::nullopt;
    return joined;
}

bool Paths::isInside(const QString& path, const QString& folder)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash stops a sibling such as /data/rootx counting as inside /data/root, and the
    // length check requires at least one character after it.
    return full.startsWith(base + '/') && full.size() > base.size() + 1;
}
