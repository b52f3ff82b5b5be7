/*
 * Moves page images between upright QImages and the layers. read() flushes pending stamps and
 * returns canvas pixels, optionally with the text layer drawn over them. load() writes an image
 * into the canvas, either directly when it already matches the region or after bitmapFromImage
 * scales and flips it. placementRect and enclosingRect turn view rectangles in points into GL
 * pixel rectangles measured from the bottom left. putText and putPaper fill the text and paper
 * layers; the paper is skipped when its key is shown already.
 */
#include "ink/PageImages.h"

#include "core/ui_common/ImageAdditions.h"
#include "ink/InkLayers.h"
#include "ink/StampBatch.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace {
constexpr float kPaperHeight = 924.0f; // the paper artwork includes the 60-point footer
constexpr float kCornerSize = 10.0f;

void warnNoMemory()
{
    qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
}
} // namespace

PageImages::PageImages(const PageGeometry& page, InkLayers& layers, StampBatch& stamps)
    : m_page(page)
    , m_layers(layers)
    , m_stamps(stamps)
{
}

QImage PageImages::read(QPointF origin, int32_t width, int32_t height, bool transform, bool withText)
{
    // An empty or negative size gives a null image without flushing or touching GL.
    if (width <= 0 || height <= 0)
        return {};
    m_stamps.flush();
    m_layers.makeCurrent();
    // The origin is truncated to whole pixels through toPixel, so an x of 10.7 reads from column
    // 10.
    const QRect rect(
        PageGeometry::toPixel(float(origin.x())), PageGeometry::toPixel(float(origin.y())), width, height);
    QImage image = m_layers.readCanvas(rect);
    if (image.isNull()) {
        warnNoMemory();
        return {};
    }
    // Text is drawn source-over on top of the ink only when the page has text and a valid text
    // layer; a failed text read leaves the ink image as it is.
    if (withText && m_layers.hasText() && m_layers.text().isValid()) {
        const QImage text = m_layers.readText(rect);
        if (!text.isNull()) {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, text);
        }
    }
    return transform ? image.mirrored(false, true) : image;
}

QImage PageImages::bitmapFromImage(const QImage& image, int width, int height, bool flip)
{
    if (width <= 0 || height <= 0)
        return {};
    // An image already of the requested size is only converted, keeping its pixels exactly; any
    // other size is scaled into the bitmap with smooth sampling.
    if (!image.isNull() && image.size() == QSize(width, height)) {
        QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        return flip ? std::move(rgba).mirrored(false, true) : rgba;
    }
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return {};
    // A null source yields a fully transparent bitmap of the size asked, not a null image.
    bitmap.fill(Qt::transparent);
    if (image.isNull())
        return bitmap;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (flip) {
        painter.translate(0, height);
        painter.scale(1, -1);
    }
    painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    return bitmap;
}

bool PageImages::load(const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return false;
    // Example: an image 368 pixels wide at ratio 1, loaded with width 736, is scaled up first; at
    // ratio 2 it counts as 184 wide and is not.
    QImage source = image;
    // A page saved on a screen of scale 1 is doubled before it fills a canvas of scale 2.
    if (double(width) == 2.0 * (double(image.width()) / image.devicePixelRatio()))
        source = ImageAdditions::scaleUpTo2x(image);
    const QPoint at(PageGeometry::toPixel(float(origin.x())), PageGeometry::toPixel(float(origin.y())));
    const QRect placed(at, QSize(width, height));
    // A page of the canvas's size goes in as it is (a page read for the desk is in this format).
    if (transform && source.size() == placed.size() && m_page.fullRect().contains(placed)) {
        // This path needs transform, an exact size match and a placement inside the page; anything
        // else goes through bitmapFromImage, flipped when transform is set.
        const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        if (rgba.isNull()) {
            warnNoMemory();
            return false;
        }
        m_layers.makeCurrent();
        m_layers.writeCanvasUpright(placed, rgba);
        return true;
    }
    const QImage bitmap = bitmapFromImage(source, width, height, transform);
    if (bitmap.isNull()) {
        warnNoMemory();
        return false;
    }
    m_layers.makeCurrent();
    m_layers.writeCanvas(placed, bitmap);
    return true;
}

QRect PageImages::placementRect(const QRectF& r) const
{
    const float s = m_page.scale();
    const float width = float(r.width()) * s;
    const float height = float(r.height()) * s;
    // The negated comparisons also reject NaN, so a rect under one pixel or not a number gives an
    // empty QRect.
    if (!(width >= 1) || !(height >= 1))
        return {};
    const int w = PageGeometry::toPixel(width);
    const int h = PageGeometry::toPixel(height);
    const int x = PageGeometry::toPixel(float(r.x()) * s);
    // y counts from the bottom: at scale 2, a rect at y 100 points and 50 high gives h 100 and y
    // 1728 - 200 - 100 = 1428.
    const int y = PageGeometry::toPixel(PageGeometry::kViewHeight * s - float(r.y()) * s - float(h));
    return QRect(x, y, w, h);
}

QRect PageImages::enclosingRect(const QRectF& r) const
{
    // Unlike placementRect, the edges are rounded outward: at scale 2, x from 10.3 to 20.6 points
    // covers 20.6 to 41.2 pixels, so left 20 and width 22.
    const double s = m_page.scale();
    const QRectF scaled(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    const int left = PageGeometry::toPixel(std::floor(scaled.left()));
    const int top = PageGeometry::toPixel(std::floor(scaled.top()));
    const int width = PageGeometry::toPixel(std::ceil(scaled.right())) - left;
    const int height = PageGeometry::toPixel(std::ceil(scaled.bottom())) - top;
    return QRect(left, m_page.height() - top - height, width, height);
}

QImage PageImages::drawOver(
    const QImage& old, const QRect& inside, const QImage& image, const QRect& placed) const
{
    // The old patch is copied, so the caller's image is left unchanged; without one, the patch
    // starts transparent at the size of inside.
    QImage bitmap = old.isNull() ? QImage(inside.size(), QImage::Format_RGBA8888_Premultiplied) : old.copy();
    if (bitmap.isNull()) {
        warnNoMemory();
        return {};
    }
    if (old.isNull())
        bitmap.fill(Qt::transparent);
    // GL row order: the upright image goes in flipped. Its transparent parts keep the ink beneath.
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // placed and inside share one pixel space; the offset between them positions the image, and
    // adding placed's height before the y flip keeps it inside placed.
    painter.translate(placed.x() - inside.x(), placed.y() - inside.y() + placed.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, placed.width(), placed.height()), image, QRectF(image.rect()));
    painter.end();
    return bitmap;
}

void PageImages::putText(const QImage& image)
{
    if (!m_layers.makeTextLayer())
        return;
    // The text image is scaled to the full page and flipped before it is written.
    const QImage bitmap = bitmapFromImage(image, m_page.width(), m_page.height(), true);
    if (bitmap.isNull()) {
        warnNoMemory();
        return;
    }
    m_layers.writeText(bitmap);
}

void PageImages::putPaper(const QImage& paper, const QImage& coverCorner, const QImage& paperCorner)
{
    // The catalogue hands out the picture of a paper it keeps as the same image; the corners are
    // small and compared by their pixels.
    const InkLayers::PaperKey key { paper.cacheKey(), cornersHash(coverCorner, paperCorner) };
    if (m_layers.showPaperAgain(key))
        return;
    const QImage bitmap = paperBitmap(paper, coverCorner, paperCorner);
    if (bitmap.isNull()) {
        warnNoMemory();
        m_layers.hidePaper();
        return;
    }
    // The bitmap is built upright and mirrored vertically only when handed to the layer.
    m_layers.setPaper(bitmap.mirrored(false, true), key);
}

size_t PageImages::cornersHash(const QImage& coverCorner, const QImage& paperCorner)
{
    // Each corner's size and format are hashed, null ones included, then the pixel bytes of each
    // non-null corner.
    size_t seed = 0;
    for (const QImage& corner : { coverCorner, paperCorner }) {
        seed = qHashMulti(seed, corner.width(), corner.height(), int(corner.format()));
        if (!corner.isNull())
            seed = qHashBits(corner.constBits(), size_t(corner.sizeInBytes()), seed);
    }
    return seed;
}

QImage PageImages::paperBitmap(
    const QImage& paper, const QImage& coverCorner, const QImage& paperCorner) const
{
    const float s = m_page.scale();
    const float viewWidth = PageGeometry::kViewWidth;
    // Upright: the top 864 points of the 924-point paper, corners under its transparent corners.
    QImage bitmap(m_page.width(), m_page.height(), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Corners are 10 points square, the paper corner at x 726 points and the cover corner at 0;
    // the paper is drawn last, over both, so they show only through its transparent parts.
    const QRectF corner(0, 0, kCornerSize * s, kCornerSize * s);
    if (!paperCorner.isNull())
        painter.drawImage(
            corner.translated((viewWidth - kCornerSize) * s, 0), paperCorner, QRectF(paperCorner.rect()));
    if (!coverCorner.isNull())
        painter.drawImage(corner, coverCorner, QRectF(coverCorner.rect()));
    // The paper is stretched to 924 points high into an 864-point bitmap, so its bottom 60 points
    // fall outside and are cut off.
    if (!paper.isNull())
        painter.drawImage(QRectF(0, 0, viewWidth * s, kPaperHeight * s), paper, QRectF(paper.rect()));
    painter.end();
    return bitmap;
}
