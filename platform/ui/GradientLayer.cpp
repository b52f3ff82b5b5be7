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
    QLinearGradient gradient(from, to);
    const qsizetype n = m_colors.size();
    const bool located = m_locations.size() == n;
    for (qsizetype i = 0; i < n; ++i) {
        const double even = n == 1 ? 0.0 : double(i) / double(n - 1);
        const double location = located && std::isfinite(m_locations[i]) ? m_locations[i] : even;
        gradient.setColorAt(
            std::clamp(location, 0.0, 1.0), m_colors[i].isValid() ? m_colors[i] : Qt::transparent);
    }
    painter.fillRect(b, gradient);
}
