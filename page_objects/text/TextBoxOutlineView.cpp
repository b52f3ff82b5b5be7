/*
 * Paints on top of the base view's content, translated to the bounds' origin, so the outline and
 * the grip use local coordinates.
 */
#include "page_objects/text/TextBoxOutlineView.h"

#include <QPainter>
#include <QPainterPath>

TextBoxOutlineView::TextBoxOutlineView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void TextBoxOutlineView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? presentationBounds() : bounds();
    painter.save();
    painter.translate(b.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(Qt::NoBrush);
    const QSizeF size = b.size();
    // The half-point inset centres the 1-point pen on a pixel row: at 10.5 the line covers 10 to
    // 11.
    painter.drawRect(QRectF(QPointF(), size).adjusted(10.5, 10.5, -10.5, -10.5));
    const double w = size.width();
    const double h = size.height();
    QPainterPath grip;
    // A right triangle with its right angle 13 points in from the bottom-right corner and legs 10
    // points long.
    grip.moveTo(w - 13, h - 13);
    grip.lineTo(w - 13, h - 23);
    grip.lineTo(w - 23, h - 13);
    grip.closeSubpath();
    painter.fillPath(grip, outlineColor());
    painter.restore();
}
