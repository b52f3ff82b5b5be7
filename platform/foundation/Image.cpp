#include "platform/foundation/Image.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/PngDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtDebug>
#include <climits>
#include <cmath>
#include <deque>
#include <list>
#include <mutex>

namespace {

// Shrunk copies of images drawn again at one size (tiles while the shelf scrolls, a page under
// a sliding bar): the averaging filter costs far more than the drawing, so each result is kept
// for the next paint. Entries are found by the image's cache key, which a change of its pixels
// renews; the oldest go first beyond a count and a number of pixels.
//
// An image whose size changes from one paint to the next (a page growing as a book opens) gets
// the nearest of its halvings instead, each made once, which bilinear sampling then scales by
// less than half: the same look as a mipmap, without filtering the whole image every frame.
class ShrunkImages {
public:
    static ShrunkImages& shared()
    {
        static ShrunkImages cache;
        return cache;
    }

    // The image to draw for `pixels`: exactly that size, or while resizing a halving of it at
    // most twice as large.
    QImage forSize(const QImage& image, const QSize& pixels)
    {
        const qint64 key = image.cacheKey();
        QImage found;
        bool resizing = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            found = take(key, pixels);
            resizing = noteSize(key, pixels);
        }
        if (!found.isNull())
            return found;
        if (!resizing)
            return exact(image, pixels);
        QImage level = image;
        while (level.width() >= 2 * pixels.width() && level.height() >= 2 * pixels.height()) {
            const QSize half((level.width() + 1) / 2, (level.height() + 1) / 2);
            QImage next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                next = take(level.cacheKey(), half);
            }
            level = next.isNull() ? exact(level, half) : next;
        }
        return level;
    }

private:
    static constexpr size_t kEntries = 96;
    static constexpr qint64 kPixels = 8 * 1024 * 1024;
    static constexpr size_t kSizesKept = 64;
    struct Entry {
        qint64 key;
        QSize pixels;
        QImage shrunk;
    };

    QImage exact(const QImage& image, const QSize& pixels)
    {
        const QImage small = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_front({ image.cacheKey(), pixels, small });
        m_pixels += area(pixels);
        while (m_entries.size() > kEntries || (m_pixels > kPixels && m_entries.size() > 1)) {
            m_pixels -= area(m_entries.back().pixels);
            m_entries.pop_back();
        }
        return small;
    }

    // The kept result for key and size, moved to the front; null when there is none.
    QImage take(qint64 key, const QSize& pixels)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key && it->pixels == pixels) {
                Entry found = *it;
                m_entries.erase(it);
                m_entries.push_front(found);
                return found.shrunk;
            }
        }
        return {};
    }

    // Records the size the image was last asked for; true when it was another one.
    bool noteSize(qint64 key, const QSize& pixels)
    {
        for (auto it = m_sizes.begin(); it != m_sizes.end(); ++it) {
            if (it->first == key) {
                const bool changed = it->second != pixels;
                m_sizes.erase(it);
                m_sizes.push_front({ key, pixels });
                return changed;
            }
        }
        m_sizes.push_front({ key, pixels });
        if (m_sizes.size() > kSizesKept)
            m_sizes.pop_back();
        return false;
    }

    static qint64 area(const QSize& size) { return qint64(size.width()) * size.height(); }

    std::mutex m_mutex;
    std::deque<Entry> m_entries; // most recently used first
    qint64 m_pixels = 0;
    std::deque<std::pair<qint64, QSize>> m_sizes; // most recent first
};

// Pictures drawn again and again on whole pixels at one size other than their own (a background
// stretched below a bar, an icon drawn smaller): sampled once into a picture of that size with the
// painter's own filter, then copied at every paint (the same pixels as sampling it there). A
// picture is sampled the second time it is asked for at a size, so one whose size changes from
// paint to paint (an animation) costs nothing more.
class SampledImages {
public:
    static SampledImages& shared()
    {
        static SampledImages cache;
        return cache;
    }

    // The picture sampled to `pixels`, or null the first time that size is asked for.
    QImage forSize(const QImage& image, const QSize& pixels)
    {
        const qint64 key = image.cacheKey();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->key == key && it->pixels == pixels) {
                    m_entries.splice(m_entries.begin(), m_entries, it);
                    return m_entries.front().sampled;
                }
            }
            if (!askedBefore(key, pixels))
                return {};
        }
        QImage sampled(pixels, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (sampled.isNull())
            return {};
        sampled.fill(Qt::transparent);
        {
            QPainter painter(&sampled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(), QSizeF(pixels)), image, QRectF(QPointF(), QSizeF(image.size())));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_front({ key, pixels, sampled });
        m_pixels += qint64(pixels.width()) * pixels.height();
        while (m_entries.size() > kEntries || (m_pixels > kPixels && m_entries.size() > 1)) {
            m_pixels -= qint64(m_entries.back().pixels.width()) * m_entries.back().pixels.height();
            m_entries.pop_back();
        }
        return sampled;
    }

private:
    static constexpr size_t kEntries = 64;
    static constexpr qint64 kPixels = 8 * 1024 * 1024;
    static constexpr size_t kAskedKept = 64;
    struct Entry {
        qint64 key;
        QSize pixels;
        QImage sampled;
    };

    // Records the ask; true when this size of this picture was asked for lately.
    bool askedBefore(qint64 key, const QSize& pixels)
    {
        for (const auto& asked : m_asked)
            if (asked.first == key && asked.second == pixels)
                return true;
        m_asked.push_front({ key, pixels });
        if (m_asked.size() > kAskedKept)
            m_asked.pop_back();
        return false;
    }

    std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    qint64 m_pixels = 0;
    std::deque<std::pair<qint64, QSize>> m_asked; // most recent first
};

} // namespace

ImageOrientation Image::orientation(const QImage& image)
{
    const QString text = image.text(kOrientationKey);
    if (text.isEmpty())
        return ImageOrientation::Up;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? static_cast<ImageOrientation>(value) : static_cast<ImageOrientation>(-1);
}

void Image::setOrientation(QImage& image, ImageOrientation orientation)
{
    if (image.isNull())
        return;
    // Up is the default: leave no key behind for it, so ordinary images stay free of metadata.
    if (orientation == ImageOrientation::Up && image.text(kOrientationKey).isEmpty())
        return;
    image.setText(kOrientationKey, QString::number(static_cast<int>(orientation)));
}

bool Image::isValidOrientation(ImageOrientation orientation)
{
    const int value = static_cast<int>(orientation);
    return value >= 0 && value <= 7;
}

bool Image::isQuarterTurn(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

ImageOrientation Image::fromExif(int exifOrientation)
{
    switch (exifOrientation) {
    case 2:
        return ImageOrientation::UpMirrored;
    case 3:
        return ImageOrientation::Down;
    case 4:
        return ImageOrientation::DownMirrored;
    case 5:
        return ImageOrientation::LeftMirrored;
    case 6:
        return ImageOrientation::Right;
    case 7:
        return ImageOrientation::RightMirrored;
    case 8:
        return ImageOrientation::Left;
    default:
        return ImageOrientation::Up;
    }
}

int Image::toExif(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::UpMirrored:
        return 2;
    case ImageOrientation::Down:
        return 3;
    case ImageOrientation::DownMirrored:
        return 4;
    case ImageOrientation::LeftMirrored:
        return 5;
    case ImageOrientation::Right:
        return 6;
    case ImageOrientation::RightMirrored:
        return 7;
    case ImageOrientation::Left:
        return 8;
    default:
        return 1;
    }
}

QSizeF Image::pointSize(const QImage& image)
{
    if (image.isNull())
        return {};
    const double scale = image.devicePixelRatio();
    const QSizeF size(image.width() / scale, image.height() / scale);
    return isQuarterTurn(orientation(image)) ? size.transposed() : size;
}

QTransform Image::orientationTransform(ImageOrientation orientation, QSize stored)
{
    const qreal w = stored.width();
    const qreal h = stored.height();
    // QTransform(m11, m12, m21, m22, dx, dy): x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
    switch (orientation) {
    case ImageOrientation::Down:
        return QTransform(-1, 0, 0, -1, w, h);
    case ImageOrientation::UpMirrored:
        return QTransform(-1, 0, 0, 1, w, 0);
    case ImageOrientation::DownMirrored:
        return QTransform(1, 0, 0, -1, 0, h);
    case ImageOrientation::LeftMirrored: // (x, y) -> (y, x)
        return QTransform(0, 1, 1, 0, 0, 0);
    case ImageOrientation::Right: // (x, y) -> (h - y, x)
        return QTransform(0, 1, -1, 0, h, 0);
    case ImageOrientation::RightMirrored: // (x, y) -> (h - y, w - x)
        return QTransform(0, -1, -1, 0, h, w);
    case ImageOrientation::Left: // (x, y) -> (y, w - x)
        return QTransform(0, -1, 1, 0, 0, w);
    default:
        return QTransform();
    }
}

void Image::drawImage(QPainter& painter, const QImage& image, const QRectF& rect)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const ImageOrientation flag = orientation(image);
    if (flag == ImageOrientation::Up || !isValidOrientation(flag)) {
        if (!isValidOrientation(flag))
            qWarning("Invalid image orientation %d; drawn as stored", static_cast<int>(flag));
        drawImageIgnoringOrientation(painter, image, rect);
        return;
    }
    const QSize stored = image.size();
    const QSizeF upright = isQuarterTurn(flag) ? QSizeF(stored).transposed() : QSizeF(stored);
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / upright.width(), rect.height() / upright.height());
    painter.setTransform(orientationTransform(flag, stored), true);
    painter.drawImage(QRectF(0, 0, stored.width(), stored.height()), image);
    painter.restore();
}

namespace {

// A picture that lands on whole device pixels at its own size (a thumbnail scrolled by whole
// points) is copied instead of sampled: bilinear sampling there gives the same pixels, at the cost
// of the filter (and of waking the painter's threads) at every paint.
void drawSampledOrCopied(QPainter& painter, const QImage& image, const QRectF& rect, const QRectF& target)
{
    const bool copies = painter.testRenderHint(QPainter::SmoothPixmapTransform) && Geometry::onWholePixels(target)
        && qRound(target.width()) == image.width() && qRound(target.height()) == image.height();
    if (!copies) {
        painter.drawImage(rect, image, QRectF(0, 0, image.width(), image.height()));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, image, QRectF(0, 0, image.width(), image.height()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace

void Image::drawImageIgnoringOrientation(QPainter& painter, const QImage& image, const QRectF& rect)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        painter.drawImage(rect, image, QRectF(0, 0, image.width(), image.height()));
        return;
    }
    // Bilinear sampling alone skips pixels when shrinking a lot (page thumbnails are an eighth of
    // the page): shrink with an averaging filter first, then draw.
    const QRectF target = device.mapRect(rect);
    const QSize pixels(qRound(target.width()), qRound(target.height()));
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) && pixels.width() > 0 && pixels.height() > 0
        && (pixels.width() * 2 <= image.width() || pixels.height() * 2 <= image.height())) {
        drawSampledOrCopied(painter, ShrunkImages::shared().forSize(image, pixels), rect, target);
        return;
    }
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) && Geometry::onWholePixels(target)
        && !pixels.isEmpty() && pixels != image.size()) {
        if (const QImage sampled = SampledImages::shared().forSize(image, pixels); !sampled.isNull()) {
            drawSampledOrCopied(painter, sampled, rect, target);
            return;
        }
    }
    drawSampledOrCopied(painter, image, rect, target);
}

QImage Image::decode(QImageReader& reader, double scale)
{
    // Keep the stored pixels; the EXIF orientation becomes the flag, drawing applies it.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QImageIOHandler::Transformations t = reader.transformation();
    int exif = 1;
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror:
        exif = 2;
        break;
    case QImageIOHandler::TransformationRotate180:
        exif = 3;
        break;
    case QImageIOHandler::TransformationFlip:
        exif = 4;
        break;
    case QImageIOHandler::TransformationFlipAndRotate90:
        exif = 5;
        break;
    case QImageIOHandler::TransformationRotate90:
        exif = 6;
        break;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        exif = 7;
        break;
    case QImageIOHandler::TransformationRotate270:
        exif = 8;
        break;
    default:
        break;
    }
    // A key written by an earlier save of ours is not the file's orientation: the file's EXIF is.
    if (!image.text(kOrientationKey).isEmpty())
        image.setText(kOrientationKey, "0");
    setOrientation(image, fromExif(exif));
    image.setDevicePixelRatio(scale > 0 ? scale : 1);
    return image;
}

QImage Image::decodePlainPng(const QByteArray& data, double scale)
{
    const std::optional<PngRows::Info> info = PngRows::scan(data);
    if (!info || !info->plain || info->text)
        return {};
    QImage image = PngDecoder().decodePlain(data, *info);
    if (image.isNull())
        return {};
    if (info->unit == 1 && info->pixelsPerUnitX > 0 && info->pixelsPerUnitY > 0) {
        image.setDotsPerMeterX(int(std::min<quint32>(info->pixelsPerUnitX, INT_MAX)));
        image.setDotsPerMeterY(int(std::min<quint32>(info->pixelsPerUnitY, INT_MAX)));
    }
    setOrientation(image, ImageOrientation::Up);
    image.setDevicePixelRatio(scale > 0 ? scale : 1);
    return image;
}

QImage Image::imageWithData(const QByteArray& data, double scale)
{
    if (QImage plain = decodePlainPng(data, scale); !plain.isNull())
        return plain;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, scale);
}

QImage Image::imageWithContentsOfFile(const QString& path, double scale)
{
    // A PNG of a size a picture can have is read whole, for the faster decoder; anything else
    // streams through Qt's reader.
    constexpr qint64 kWholeFileBytes = qint64(64) << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() <= kWholeFileBytes && file.peek(8) == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return imageWithData(file.readAll(), scale);
    QImageReader reader(&file); // format from the content, whatever the name says
    return decode(reader, scale);
}

QByteArray Image::pngRepresentation(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage plain = image;
    if (!image.text(kOrientationKey).isEmpty()) {
        // A view of the same pixels without the image's text, so no flag reaches the file.
        plain
            = QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        plain.setColorTable(image.colorTable());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(plain))
        return {};
    return bytes;
}
