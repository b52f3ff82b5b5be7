#include "platform/ui/Slider.h"

#include "platform/foundation/Geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr double kTrackHeight = 6;
}

Slider::Slider(const QRectF& frame)
    : Control(frame)
{
}

Slider::~Slider() = default;

void Slider::setValue(float value, bool)
{
    if (!std::isfinite(value))
        return;
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    update();
}

void Slider::setMinimumValue(float minimum)
{
    if (!std::isfinite(minimum))
        return;
    m_minimum = minimum;
    if (m_maximum < m_minimum)
        m_maximum = m_minimum;
    setValue(m_value);
}

void Slider::setMaximumValue(float maximum)
{
    if (!std::isfinite(maximum))
        return;
    m_maximum = maximum;
    if (m_minimum > m_maximum)
        m_minimum = m_maximum;
    setValue(m_value);
}

QRectF Slider::trackRectForBounds(const QRectF& b) const
{
    return { b.left() + kThumbDiameter / 2, b.center().y() - kTrackHeight / 2,
        std::max(0.0, b.width() - kThumbDiameter), kTrackHeight };
}

QRectF Slider::thumbRectForBounds(const QRectF& b, float value) const
{
    const QRectF track = trackRectForBounds(b);
    const double span = double(m_maximum) - double(m_minimum);
    const double t = span > 0 ? (double(value) - m_minimum) / span : 0;
    const double x = track.left() + t * track.width();
    return { x - kThumbDiameter / 2, b.center().y() - kThumbDiameter / 2, kThumbDiameter, kThumbDiameter };
}

QSizeF Slider::sizeThatFits(const QSizeF& size) const
{
    return { bounds().width(), kThumbDiameter };
}

float Slider::valueForThumbCentre(double x) const
{
    const QRectF track = trackRectForBounds(bounds());
    if (track.width() <= 0)
        return m_minimum;
    const double t = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return float(m_minimum + t * (double(m_maximum) - m_minimum));
}

bool Slider::beginTrackingWithTouch(Touch* touch, Event*)
{
    const QPointF p = touch->locationInView(this);
    const QRectF thumb = thumbRectForBounds(bounds(), m_value);
    if (!Geometry::contains(Geometry::inset(thumb, -kThumbSlop, -kThumbSlop), p))
        return false;
    m_grabOffset = p.x() - thumb.center().x();
    m_valueAtStart = m_value;
    return true;
}

bool Slider::continueTrackingWithTouch(Touch* touch, Event*)
{
    const float before = m_value;
    setValue(valueForThumbCentre(touch->locationInView(this).x() - m_grabOffset));
    if (m_continuous && m_value != before)
        sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

void Slider::endTrackingWithTouch(Touch* touch, Event*)
{
    if (!isTracking())
        return;
    if (!m_continuous && m_value != m_valueAtStart)
        sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::stateDidChange()
{
    update();
}

void Slider::paintContent(QPainter& painter, bool presentation)
{
    Control::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    const QRectF track = trackRectForBounds(b);
    const QRectF thumb = thumbRectForBounds(b, m_value);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    const double r = kTrackHeight / 2;
    QPainterPath path;
    path.addRoundedRect(track.adjusted(-r, 0, r, 0), r, r);
    // Right of the thumb: a light groove; left of it: blue.
    QLinearGradient groove(track.topLeft(), track.bottomLeft());
    groove.setColorAt(0, QColor::fromRgbF(0.80f, 0.81f, 0.83f));
    groove.setColorAt(1, QColor::fromRgbF(0.96f, 0.96f, 0.97f));
    painter.setPen(QPen(QColor::fromRgbF(0.55f, 0.56f, 0.60f), 0.75));
    painter.setBrush(groove);
    painter.drawPath(path);
    painter.save();
    painter.setClipRect(QRectF(b.left(), b.top(), thumb.center().x() - b.left(), b.height()));
    QLinearGradient fill(track.topLeft(), track.bottomLeft());
    fill.setColorAt(0, QColor::fromRgbF(0.07f, 0.38f, 0.84f));
    fill.setColorAt(1, QColor::fromRgbF(0.30f, 0.60f, 0.98f));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor::fromRgbF(0.05f, 0.25f, 0.60f), 0.75));
    painter.drawPath(path);
    painter.restore();
    // The thumb.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 45));
    painter.drawEllipse(thumb.adjusted(0, 1.5, 0, 1.5));
    QLinearGradient knob(thumb.topLeft(), thumb.bottomLeft());
    knob.setColorAt(0, Qt::white);
    knob.setColorAt(1,
        isHighlighted() && isTracking() ? QColor::fromRgbF(0.82f, 0.83f, 0.85f)
                                        : QColor::fromRgbF(0.91f, 0.91f, 0.93f));
    painter.setBrush(knob);
    painter.setPen(QPen(QColor::fromRgbF(0.62f, 0.63f, 0.66f), 0.75));
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}
