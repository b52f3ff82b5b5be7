#include "page_objects/text/TextBoxOutlineView.h"

#include <QPainter>
#include <QPainterPath>

TextBoxOutlineView::TextBoxOutlineView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void TextBoxOutlineView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QSizeF size = bounds().size();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(), size).adjusted(10.5, 10.5, -10.5, -10.5));
    const double w = size.width();
    const double h = size.height();
    QPainterPath grip;
    grip.moveTo(w - 13, h - 13);
    grip.lineTo(w - 13, h - 23);
    grip.lineTo(w - 23, h - 13);
    grip.closeSubpath();
    painter.fillPath(grip, outlineColor());
}
