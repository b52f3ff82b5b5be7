#include "TestPictures.h"

#include <QDir>
#include <QFileInfo>

namespace TestPictures {

namespace {
constexpr int kPictureQuality = 80;
}

QString directory()
{
    QString dir = qEnvironmentVariable("INKWARDEN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath("inkwarden-tests");
    QDir().mkpath(dir);
    return dir;
}

QString save(const QImage& image, const QString& name)
{
    const QString path = QDir(directory()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Pictures to look at: the fastest compression (quality 80 is zlib level 1) halves the time
    // the tests spend writing them.
    if (!image.save(path, nullptr, kPictureQuality))
        return {};
    qInfo("%s: %s", qPrintable(name), qPrintable(path));
    return path;
}

} // namespace TestPictures
