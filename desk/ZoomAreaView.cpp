/*
 * Draws the zoom target in the view's own coordinates, with the target's width and height rather
 * than the frame's, because the frame can be taller. Lines are drawn without antialiasing on
 * half-point offsets so each dashed 1-point line fills a single pixel row or column. Only the
 * diagonal grip triangle is antialiased.
 */
#include "desk/ZoomAreaView.h"

#include <QPainter>
#include <QPainterPath>

ZoomAreaView::ZoomAreaView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setClipsToBounds(false);
}

void ZoomAreaView::drawRect(QPainter& p, const QRectF&)
{
    const double w = m_targetRect.width();
    const double h = m_targetRect.height();
    const double l = m_lineHeight;
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgbF(0, 0, 0, 0.8), 1);
    pen.setDashPattern({ 3, 2 });
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    QPainterPath grip;
    grip.moveTo(w - 20, h - 3);
    grip.lineTo(w - 3, h - 3);
    grip.lineTo(w - 3, h - 20);
    grip.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(grip, QColor::fromRgbF(0, 0, 0, 0.5));
    p.setRenderHint(QPainter::Antialiasing, false);
    pen.setColor(QColor::fromRgbF(0, 0, 1, 0.8));
    p.setPen(pen);
    p.drawLine(QPointF(0, l - 0.5), QPointF(w, l - 0.5));
    // When the target is shorter than a line, the frame reaches down to the base line, and two
    // side lines join the dashed frame to it. Example: h = 30 and l = 40 give verticals from y 30
    // to 40 at x 0.5 and w - 0.5, under a base line at 39.5.
    if (l > h) {
        p.drawLine(QPointF(0.5, h), QPointF(0.5, l));
        p.drawLine(QPointF(w - 0.5, h), QPointF(w - 0.5, l));
    }
}
