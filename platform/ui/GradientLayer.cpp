#include "platform/ui/GradientLayer.h"

#include "platform/foundation/Geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

void GradientLayer::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    changedAtOnce();
}

void GradientLayer::setLocations(const QList<double>& locations)
{
    m_locations = locations;
    changedAtOnce();
}

void GradientLayer::setStartPoint(const QPointF& point)
{
    if (!Geometry::isFinite(point)) {
        qWarning("GradientLayer::setStartPoint: ignoring an infinite point");
        return;
    }
    const QPointF old = m_startPoint;
    m_startPoint = point;
    report("startPoint", old, point);
}

void GradientLayer::setEndPoint(const QPointF& point)
{
    if (!Geometry::isFinite(point)) {
        qWarning("GradientLayer::setEndPoint: ignoring an infinite point");
        return;
    }
    const QPointF old = m_endPoint;
    m_endPoint = point;
    report("endPoint", old, point);
}

namespace {
bool s_drawsFromPictures = true;
// Larger gradients are filled afresh: their pictures would cost more memory than they save.
constexpr qint64 kMaxPicturePixels = 512 * 1024;
} // namespace

void GradientLayer::setDrawsFromPictures(bool on)
{
    s_drawsFromPictures = on;
}

void GradientLayer::drawContents(QPainter& painter, const QRectF& b, bool presentation)
{
    if (m_colors.isEmpty() || b.isEmpty())
        return;
    const QPointF start = presentation ? shown("startPoint", m_startPoint).toPointF() : m_startPoint;
    const QPointF end = presentation ? shown("endPoint", m_endPoint).toPointF() : m_endPoint;
    auto at = [&](const QPointF& unit) {
        return QPointF(b.x() + unit.x() * b.width(), b.y() + unit.y() * b.height());
    };
    const QPointF from = at(start), to = at(end);
    if (from == to) {
        // No direction: everything lies past the end.
        painter.fillRect(b, m_colors.last());
        return;
    }
    QGradientStops stops;
    const qsizetype n = m_colors.size();
    const bool located = m_locations.size() == n;
    for (qsizetype i = 0; i < n; ++i) {
        const double even = n == 1 ? 0.0 : double(i) / double(n - 1);
        const double location = located && std::isfinite(m_locations[i]) ? m_locations[i] : even;
        stops.append({ std::clamp(location, 0.0, 1.0), m_colors[i].isValid() ? m_colors[i] : QColor(Qt::transparent) });
    }
    if (presentation && s_drawsFromPictures && drawFromPicture(painter, b, start, end, stops))
        return;
    QLinearGradient gradient(from, to);
    for (const QGradientStop& stop : stops)
        gradient.setColorAt(stop.first, stop.second);
    painter.fillRect(b, gradient);
}

bool GradientLayer::drawFromPicture(
    QPainter& painter, const QRectF& b, const QPointF& start, const QPointF& end, const QGradientStops& stops)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    // Whole pixels: the picture may end up to half a pixel short of the bounds or past them.
    const QSize pixels(int(std::round(b.width() * device.m11())), int(std::round(b.height() * device.m22())));
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return false;
    const double w = pixels.width(), h = pixels.height();
    const PictureKey key { pixels, start, end, stops };
    if (m_picture.isNull() || !(key == m_pictureKey)) {
        m_picture = QImage(key.pixels, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        QLinearGradient gradient(QPointF(start.x() * w, start.y() * h), QPointF(end.x() * w, end.y() * h));
        for (const QGradientStop& stop : stops)
            gradient.setColorAt(stop.first, stop.second);
        QPainter picture(&m_picture);
        picture.fillRect(QRect(QPoint(), key.pixels), gradient);
        m_pictureKey = key;
    }
    // Placed on whole pixels, the picture is copied rather than resampled.
    const QPointF corner = device.map(b.topLeft());
    const QPointF placed = device.inverted().map(QPointF(std::round(corner.x()), std::round(corner.y())));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSizeF size(w / device.m11(), h / device.m22());
    painter.drawImage(QRectF(placed, size), m_picture, QRectF(QPointF(), QSizeF(key.pixels)));
    painter.restore();
    return true;
}
