/*
 * Builds a QImage sized in points at a scale and keeps a QPainter on it until image() hands the
 * image over. When the side is empty or too large there is no image, and the painter is never
 * begun.
 */
#include "platform/foundation/ImageCanvas.h"

#include "platform/foundation/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

ImageCanvas::ImageCanvas(QSizeF points, bool opaque, double scale)
    : m_points(points)
    , m_scale(scale > 0 ? scale : Screen::mainScale())
{
    // Each side rounds up on its own: 10.3 points at scale 2 is 20.6, so 21 pixels.
    const int w = pixelsFor(points.width(), m_scale);
    const int h = pixelsFor(points.height(), m_scale);
    if (w > 0 && h > 0) {
        m_image = QImage(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (!m_image.isNull()) {
            m_image.setDevicePixelRatio(m_scale);
            m_image.fill(opaque ? Qt::black : Qt::transparent);
        }
    }
    // The painter exists even without an image, so painter() always has something to return, and
    // drawing on the unbegun painter goes nowhere.
    m_painter = std::make_unique<QPainter>();
    if (!m_image.isNull()) {
        m_painter->begin(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
}

ImageCanvas::~ImageCanvas()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

QImage ImageCanvas::image()
{
    if (m_painter->isActive())
        m_painter->end();
    // Leaves m_image null, so isValid() is false afterwards and a second call returns a null
    // image.
    return std::exchange(m_image, QImage());
}

int ImageCanvas::pixelsFor(double points, double scale)
{
    if (!(points > 0) || !(scale > 0) || !std::isfinite(points))
        return 0;
    // The slack scales with the size. For 50.000000000001 points at scale 2, 100.000000000002
    // minus 0.0001 rounds up to 100, while 50.5 points gives 101 minus 0.000101, which still
    // rounds up to 101.
    const double pixels = std::ceil(points * scale - 1e-6 * std::max(1.0, points * scale));
    // Larger sides are a mistake, not a picture: refuse them rather than allocate gigabytes.
    return pixels <= kMaxSide ? int(pixels) : 0;
}
