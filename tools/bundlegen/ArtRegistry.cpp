/*
 * Keeps the generator list and the context's file writers. Generators draw in points; writeImage
 * and writeJpegImage render each drawing at scale 1 and 2 and save a pair of files, while
 * writeImageOnce saves an image that is already finished. Any failed write prints a message and
 * sets the shared failed flag, which nothing here clears.
 */
#include "ArtRegistry.h"

#include <QFileInfo>
#include <cmath>
#include <cstdio>

std::vector<std::pair<QString, ArtGenerator>>& ArtRegistry::generators()
{
    // A function-local static, so registrations made by static objects in other files can append
    // to it whatever order those files are initialised in.
    static std::vector<std::pair<QString, ArtGenerator>> list;
    return list;
}

bool ArtContext::writeImage(const QString& name, QSizeF points, const std::function<void(QPainter&)>& draw) const
{
    for (int scale : {1, 2}) {
        QImage image(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block so it has finished with the image before the
            // image is saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(scale, scale);
            draw(p);
        }
        const QString file = scale == 1 ? name + ".png" : name + "@2x.png";
        // A failure at scale 2 returns after the scale-1 file has already been written.
        if (!writeImageOnce(file, image))
            return false;
    }
    return true;
}

void ArtContext::fail(const QString& what) const
{
    std::fprintf(stderr, "bundlegen: %s failed\n", qPrintable(what));
    m_failed = true;
}

bool ArtContext::writeJpegImage(const QString& name, QSizeF points, const std::function<void(QPainter&)>& draw) const
{
    for (int scale : {1, 2}) {
        QImage image(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)),
                     QImage::Format_RGB32);
        // JPEG keeps no alpha, so the image is opaque and starts white.
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(scale, scale);
            draw(p);
        }
        const QString path = m_out.filePath(scale == 1 ? name + ".jpg" : name + "@2x.jpg");
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "JPEG", 92)) {
            std::fprintf(stderr, "bundlegen: cannot write %s\n", qPrintable(path));
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool ArtContext::writeImageOnce(const QString& fileName, const QImage& image) const
{
    const QString path = m_out.filePath(fileName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "bundlegen: cannot write %s\n", qPrintable(path));
        m_failed = true;
        return false;
    }
    return true;
}
