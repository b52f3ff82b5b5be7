#include "platform/services/Bundle.h"

#include "platform/services/Paths.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"

#include <QFileInfo>
#include <QHash>
#include <mutex>

namespace {

std::mutex g_cacheMutex;
QHash<QString, QImage> g_cache; // key: scale, then the resolved bundle path

bool isFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile();
}

// "a/b.png" -> "a/b@2x.png"; "a/b" -> "a/b@2x". The extension is that of the last component.
QString twinOf(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    const int dot = path.lastIndexOf('.');
    if (dot > slash + 1)
        return path.left(dot) + "@2x" + path.mid(dot);
    return path + "@2x";
}

bool isTwinName(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    const int dot = path.lastIndexOf('.');
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base.endsWith("@2x");
}

// The bundle file of an image name: inside the bundle folder, ".png" when no extension is given.
QString bundleFileFor(const QString& name)
{
    QString fileName = name;
    const int slash = fileName.lastIndexOf('/');
    if (fileName.lastIndexOf('.') <= slash + 1)
        fileName += ".png";
    const auto path = Paths::childPath(Paths::bundleDirectory(), fileName);
    return path ? *path : QString();
}

QImage load(const QString& path, int screenScale)
{
    double scale = 1;
    const QString file = Bundle::resolveImagePath(path, screenScale, &scale);
    if (file.isEmpty())
        return {};
    QImage image = Image::imageWithContentsOfFile(file, scale);
    // Drawn often and never written back: premultiplied pixels blend without a conversion each time.
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace

QString Bundle::bundlePath()
{
    return Paths::bundleDirectory();
}

QString Bundle::resolveImagePath(const QString& path, int screenScale, double* scaleOut)
{
    if (path.isEmpty())
        return {};
    if (isTwinName(path)) {
        if (!isFile(path))
            return {};
        if (scaleOut)
            *scaleOut = 2;
        return path;
    }
    const QString twin = twinOf(path);
    const bool twinExists = isFile(twin);
    if (screenScale >= 2 && twinExists) {
        if (scaleOut)
            *scaleOut = 2;
        return twin;
    }
    if (isFile(path)) {
        if (scaleOut)
            *scaleOut = 1;
        return path;
    }
    if (twinExists) {
        if (scaleOut)
            *scaleOut = 2;
        return twin;
    }
    return {};
}

QImage Bundle::imageNamed(const QString& name)
{
    const QString path = bundleFileFor(name);
    if (path.isEmpty())
        return {};
    const int scale = Screen::mainScale();
    const QString key = QString::number(scale) + ':' + path;
    {
        std::lock_guard lock(g_cacheMutex);
        const auto it = g_cache.constFind(key);
        if (it != g_cache.constEnd())
            return *it;
    }
    // Decoded outside the lock; two threads racing for one name both decode, one result is kept.
    const QImage image = load(path, scale);
    if (image.isNull())
        return {}; // a file added later is still found
    std::lock_guard lock(g_cacheMutex);
    return *g_cache.insert(key, image);
}

QImage Bundle::imageFromFile(const QString& name)
{
    const QString path = bundleFileFor(name);
    return path.isEmpty() ? QImage() : load(path, Screen::mainScale());
}

QImage Bundle::imageAtPath(const QString& path)
{
    return load(path, Screen::mainScale());
}

void Bundle::clearImageCache()
{
    std::lock_guard lock(g_cacheMutex);
    g_cache.clear();
}

QString Bundle::pathForResource(const QString& name, const QString& type)
{
    QString ext = type;
    if (ext.startsWith('.'))
        ext.remove(0, 1);
    const QString fileName = ext.isEmpty() ? name : name + '.' + ext;
    const auto path = Paths::childPath(Paths::bundleDirectory(), fileName);
    if (!path || !isFile(*path))
        return {};
    return *path;
}
