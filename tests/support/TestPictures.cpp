#include "TestPictures.h"

#include <QDir>
#include <QFileInfo>

namespace TestPictures {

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
    if (!image.save(path))
        return {};
    qInfo("%s: %s", qPrintable(name), qPrintable(path));
    return path;
}

} // namespace TestPictures
