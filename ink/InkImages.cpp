#include "ink/InkImages.h"

#include "platform/services/Paths.h"
#include "platform/ui/Screen.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QImage InkImages::imageFromFile(const QString& name)
{
    const QDir bundle(Paths::bundleDirectory());
    if (Screen::mainScale() > 1) {
        const QFileInfo info(name);
        const QString retina = info.completeBaseName() + "@2x." + info.suffix();
        if (auto path = Paths::childPath(bundle.path(), retina); path && QFileInfo::exists(*path)) {
            QImage image = QImageReader(*path).read();
            if (!image.isNull()) {
                image.setDevicePixelRatio(2);
                return image;
            }
        }
    }
    const auto path = Paths::childPath(bundle.path(), name);
    if (!path)
        return {};
    return QImageReader(*path).read();
}

QImage InkImages::scaleUpTo2x(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage doubled = image.scaled(
        image.width() * 2, image.height() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doubled.setDevicePixelRatio(image.devicePixelRatio() * 2);
    return doubled;
}
