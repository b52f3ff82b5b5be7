// The footer's smart-pen symbol: a slim pen leaning to the right with two short signal arcs
// from its cap, in the footer's soft grey so it sits beside the date without shouting.
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

const QColor kInk(118, 118, 118, 230);
const QColor kTip(70, 70, 70, 235);

QPainterPath penBody()
{
    // Drawn upright with the tip at the bottom, then leaned.
    QPainterPath body;
    body.addRoundedRect(QRectF(-3.2, -11, 6.4, 15.5), 2.2, 2.2);
    QPainterPath cone;
    cone.moveTo(-3.2, 4.5);
    cone.lineTo(3.2, 4.5);
    cone.lineTo(0.6, 10.2);
    cone.lineTo(-0.6, 10.2);
    cone.closeSubpath();
    return body.united(cone);
}

const ArtRegistration registration("penconnected", [](const ArtContext& context) {
    const QSizeF size(34, 26);
    context.writeImage("penconnected", size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.save();
        p.translate(12, 14);
        p.rotate(35);
        p.fillPath(penBody(), kInk);
        // Clip ring and grip, a shade lighter than the body.
        p.fillRect(QRectF(-3.2, -6.5, 6.4, 1.2), QColor(255, 255, 255, 110));
        p.fillRect(QRectF(-3.2, 1.6, 6.4, 1.0), QColor(255, 255, 255, 110));
        QPainterPath tip;
        tip.moveTo(-1.4, 7.6);
        tip.lineTo(1.4, 7.6);
        tip.lineTo(0.5, 10.2);
        tip.lineTo(-0.5, 10.2);
        tip.closeSubpath();
        p.fillPath(tip, kTip);
        p.restore();
        // Signal arcs from the pen's cap, up and to the right.
        const QPointF cap(17.5, 6.5);
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (double r : { 5.0, 9.5 })
            p.drawArc(QRectF(cap.x() - r, cap.y() - r, 2 * r, 2 * r) .translated(0, 0), -20 * 16, 80 * 16);
    });
});

} // namespace
