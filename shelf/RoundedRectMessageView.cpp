/*
 * Draws a filled, optionally stroked rounded rectangle from the current bounds, colours and
 * radius. Each setter stores its value and asks for a redraw. The message constructor adds a
 * centred white bold label over the bounds as they are at construction.
 */
#include "shelf/RoundedRectMessageView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

RoundedRectMessageView::RoundedRectMessageView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
}

RoundedRectMessageView::RoundedRectMessageView(const QRectF& frame, const QString& message)
    : RoundedRectMessageView(frame)
{
    // The label takes the bounds once; later frame changes are not passed on to it here.
    m_messageLabel = std::make_shared<Label>(bounds());
    m_messageLabel->setBackgroundColor(Qt::transparent);
    m_messageLabel->setTextColor(Qt::white);
    m_messageLabel->setFont(Font::boldSystemFontOfSize(13));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setText(message);
    addSubview(m_messageLabel);
}

RoundedRectMessageView::~RoundedRectMessageView() = default;

void RoundedRectMessageView::setStrokeColor(const QColor& color)
{
    m_strokeColor = color;
    setNeedsDisplay();
}

void RoundedRectMessageView::setRectColor(const QColor& color)
{
    m_rectColor = color;
    setNeedsDisplay();
}

void RoundedRectMessageView::setStrokeWidth(float width)
{
    m_strokeWidth = width;
    setNeedsDisplay();
}

void RoundedRectMessageView::setCornerRadius(float radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

double RoundedRectMessageView::effectiveCornerRadius() const
{
    const QRectF box = bounds();
    double radius = m_cornerRadius;
    // For example, a radius of 20 in a 30 by 20 box is cut to 15 and then to 10, giving a pill. A
    // negative radius ends at 0.
    radius = std::min(radius, box.width() / 2);
    radius = std::min(radius, box.height() / 2);
    return std::max(radius, 0.0);
}

void RoundedRectMessageView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF box = bounds();
    const double r = effectiveCornerRadius();
    // From the middle of the left edge round the four corners by tangent arcs of radius r.
    QPainterPath path;
    path.moveTo(box.left(), box.center().y());
    // Negative sweeps run clockwise in Qt's angles. With r at 0 each arc collapses to its corner,
    // which gives a plain rectangle.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_rectColor);
    // QPen treats width 0 as a cosmetic one-pixel pen, so this check is what turns the stroke off.
    // The stroke is centred on the path, so half of it falls outside the bounds.
    if (m_strokeWidth > 0)
        painter.strokePath(path, QPen(m_strokeColor, m_strokeWidth));
}
