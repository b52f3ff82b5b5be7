/*
 * Paints the sheet's dimmed backdrop, which grows darker outward from the centre, and redraws it
 * whenever it is laid out.
 */
#include "sharing/GradiantView.h"

#include <QPainter>
#include <QRadialGradient>

GradiantView::GradiantView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
}

void GradiantView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF area = bounds();
    QRadialGradient gradient(area.center(), kRadius);
    gradient.setColorAt(0.0, QColor(0, 0, 0, qRound(0.4 * 255)));
    gradient.setColorAt(0.4, QColor(0, 0, 0, qRound(0.6 * 255)));
    gradient.setColorAt(1.0, QColor(0, 0, 0, qRound(0.8 * 255)));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(area, gradient);
}

void GradiantView::layoutSubviews()
{
    View::layoutSubviews();
    // drawRect reads bounds for the gradient centre, so after a resize the view must be redrawn
    // for the centre to move.
    setNeedsDisplay();
}
