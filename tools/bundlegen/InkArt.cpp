// Brushes of the ink engine: soft round stamps in white (the engine tints them with the ink
// colour), the eraser's stamp and the ring shown under the eraser.
#include "ArtRegistry.h"

#include <QRadialGradient>

namespace {

// A disc filling the whole image: opaque out to `core` of the radius, then a smooth fall to
// nothing at the edge, so that a stamp is as wide as the point it is drawn at.
void softDisc(QPainter& p, QSizeF size, qreal core)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const qreal radius = size.width() / 2;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(core, Qt::white);
    for (int i = 1; i <= 4; ++i) {
        const qreal t = qreal(i) / 5;
        QColor c(Qt::white);
        c.setAlphaF(1 - t * t * (3 - 2 * t)); // smoothstep
        gradient.setColorAt(core + (1 - core) * t, c);
    }
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(centre, radius, radius);
}

void drawEraserArea(QPainter& p, QSizeF size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const qreal radius = size.width() / 2 - 1.5;
    p.setBrush(QColor(255, 255, 255, 60));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.5));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 60, 230), 1.0));
    p.drawEllipse(centre, radius, radius);
}

const ArtRegistration inkArt("ink", [](const ArtContext& art) {
    // The pen brush is chosen by width: up to 7 points, 8 to 11, and wider.
    art.writeImage("particle-small", { 8, 8 }, [](QPainter& p) { softDisc(p, { 8, 8 }, 0.6); });
    art.writeImage("particle", { 12, 12 }, [](QPainter& p) { softDisc(p, { 12, 12 }, 0.65); });
    art.writeImage("particle-big", { 32, 32 }, [](QPainter& p) { softDisc(p, { 32, 32 }, 0.7); });
    art.writeImage("particle_eraser", { 32, 32 }, [](QPainter& p) { softDisc(p, { 32, 32 }, 0.8); });
    art.writeImage("eraser_area", { 32, 32 }, [](QPainter& p) { drawEraserArea(p, { 32, 32 }); });
});

} // namespace
