/*
 * Draws the panel's overlay marks in the borders view's own bounds: dashed red page-edge marks, a
 * shaded autoscroll strip and a blue line guide. The edge flags are pushed in by the panel before
 * each redraw.
 */
#include "desk/ZoomBordersView.h"

#include <QPainter>

namespace {
const QColor kBorderRed(176, 48, 48);
} // namespace

ZoomBordersView::ZoomBordersView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void ZoomBordersView::setShowBorder(int edge, bool show)
{
    // Edge indexes outside 0..3 are ignored, so a bad index never writes past the four flags.
    if (edge >= 0 && edge < 4)
        m_show[edge] = show;
}

void ZoomBordersView::setLineHeight(int lineHeight)
{
    m_lineHeight = lineHeight;
    setNeedsDisplay();
}

void ZoomBordersView::drawRect(QPainter& p, const QRectF&)
{
    const double w = bounds().width();
    const double h = bounds().height();
    QPen pen(kBorderRed, 1);
    pen.setDashPattern({ 3, 1 });
    p.setPen(pen);
    // Each edge mark runs 9.5 points in from its side, which puts a 1-point dashed line on a whole
    // pixel row or column.
    if (m_show[0])
        p.drawLine(QPointF(9.5, 0), QPointF(9.5, h));
    if (m_show[1])
        p.drawLine(QPointF(w - 9.5, 0), QPointF(w - 9.5, h));
    if (m_show[2])
        p.drawLine(QPointF(0, 9.5), QPointF(w, 9.5));
    if (m_show[3])
        p.drawLine(QPointF(0, h - 9.5), QPointF(w, h - 9.5));
    // The autoscroll zone is the rightmost autoscrollWidth points, shaded at 10% black; a width of
    // 0 fills nothing.
    p.fillRect(QRectF(w - m_autoscrollWidth, 0, m_autoscrollWidth, h), QColor::fromRgbF(0, 0, 0, 0.1));
    // The guide is drawn only for a positive line height that still fits inside the view. The +0.5
    // keeps it on one pixel row.
    if (m_lineHeight > 0 && m_lineHeight < h) {
        pen.setColor(QColor::fromRgbF(0, 0, 1, 0.5));
        p.setPen(pen);
        p.drawLine(QPointF(0, m_lineHeight + 0.5), QPointF(w, m_lineHeight + 0.5));
    }
}
