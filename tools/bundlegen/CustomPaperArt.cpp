// The empty photo slot of the custom paper sheet ("custompop-notext"): a dark slate page in the
// shape of a paper thumbnail (194 x 241, the page at (5, 2, 184, 231)) with a dashed rim and a
// faint photo mark at its top, under the sheet's light help text.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

void drawPhotoMark(QPainter& p, const QPointF& centre)
{
    const QColor mark(255, 255, 255, 70);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(centre.x() - 22, centre.y() - 16, 44, 32), 4, 4);
    p.setPen(QPen(mark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(QPointF(centre.x() + 10, centre.y() - 6), 4, 4);
    QPainterPath hills;
    hills.moveTo(centre.x() - 18, centre.y() + 12);
    hills.lineTo(centre.x() - 6, centre.y() - 2);
    hills.lineTo(centre.x() + 2, centre.y() + 6);
    hills.lineTo(centre.x() + 8, centre.y() + 1);
    hills.lineTo(centre.x() + 18, centre.y() + 12);
    hills.closeSubpath();
    p.drawPath(hills);
}

const ArtRegistration registration("custompop-notext", [](const ArtContext& context) {
    context.writeImage("custompop-notext", QSizeF(194, 241), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF page(5, 2, 184, 231);
        art::softShadow(p, page.translated(0, 1.5), 2, 3.5, QColor(0, 0, 0, 90));
        QPainterPath shape;
        shape.addRoundedRect(page, 3, 3);
        QLinearGradient fill(page.topLeft(), page.bottomLeft());
        fill.setColorAt(0, QColor(112, 120, 136));
        fill.setColorAt(1, QColor(70, 77, 92));
        p.fillPath(shape, fill);
        QPen dashes(QColor(255, 255, 255, 110), 1.5);
        dashes.setDashPattern({ 4, 3 });
        p.setPen(dashes);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(page.adjusted(8, 8, -8, -8), 2, 2);
        drawPhotoMark(p, QPointF(page.center().x(), page.top() + 44));
    });
});

} // namespace
