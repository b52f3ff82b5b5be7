// The handles around a photo or a page region being placed: plain dots on the edges and free
// corners, dots with a diagonal arrow on the two corners that keep the proportions, and the two
// rotation handles (smooth, and in 15-degree steps).
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QSizeF kHandle(35, 35);
const QPointF kCentre(17.5, 17.5);

// A glossy disc with a white rim and a soft shadow.
void paintDot(QPainter& p, const QColor& colour, double radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawEllipse(kCentre + QPointF(0, 1.2), radius + 0.5 + i * 0.7, radius + 0.5 + i * 0.7);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(kCentre, radius + 2, radius + 2);
    QRadialGradient fill(kCentre - QPointF(radius / 3, radius / 2), radius * 1.6);
    fill.setColorAt(0, art::shade(colour, 1.5));
    fill.setColorAt(1, art::shade(colour, 0.85));
    p.setBrush(fill);
    p.drawEllipse(kCentre, radius, radius);
}

// A two-headed arrow across the dot, from bottom left to top right.
void paintDiagonalArrow(QPainter& p)
{
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF a = kCentre + QPointF(-4.5, 4.5);
    const QPointF b = kCentre + QPointF(4.5, -4.5);
    p.drawLine(a, b);
    p.drawPolyline(QPolygonF { b + QPointF(-4, 0), b, b + QPointF(0, 4) });
    p.drawPolyline(QPolygonF { a + QPointF(4, 0), a, a + QPointF(0, -4) });
}

// Three quarters of a circle ending in an arrow head; `ticks` adds the steps of snap rotation.
void paintTurnArrow(QPainter& p, bool ticks)
{
    const double r = 5.5;
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(kCentre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    p.drawArc(circle, 90 * 16, 270 * 16);
    const QPointF end = kCentre + QPointF(r, 0);
    QPainterPath head;
    head.moveTo(end + QPointF(-3, -1.5));
    head.lineTo(end + QPointF(3, -1.5));
    head.lineTo(end + QPointF(0, 2.5));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    if (!ticks)
        return;
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double angle = qDegreesToRadians(135.0 + i * 90);
        const QPointF dir(std::cos(angle), std::sin(angle));
        p.drawLine(kCentre + dir * 1.2, kCentre + dir * 2.6);
    }
}

const QColor kHandleBlue(38, 122, 224);

const ArtRegistration registration("placement handles", [](const ArtContext& context) {
    context.writeImage("dot-blank", kHandle, [](QPainter& p) { paintDot(p, kHandleBlue, 6.5); });
    context.writeImage("dot-top-right", kHandle, [](QPainter& p) {
        paintDot(p, kHandleBlue, 9);
        paintDiagonalArrow(p);
    });
    context.writeImage("dot-bottom-left", kHandle, [](QPainter& p) {
        paintDot(p, kHandleBlue, 9);
        paintDiagonalArrow(p);
    });
    context.writeImage("dot-rotate", kHandle, [](QPainter& p) {
        paintDot(p, QColor(46, 160, 67), 9.5);
        paintTurnArrow(p, false);
    });
    context.writeImage("dot-snap-rotate", kHandle, [](QPainter& p) {
        paintDot(p, QColor(232, 128, 20), 9.5);
        paintTurnArrow(p, true);
    });
});

} // namespace
