// The pen calibration screen: a quiet squared-paper background (a portrait picture, turned for
// landscape), the red target marker and the two frames of the ripple that pulses around the
// target while the pen is held on it.
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kTargetRed(208, 52, 44);
const QColor kRippleBlue(40, 110, 220);

void drawBackground(QPainter& p, QSizeF size)
{
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(248, 246, 240));
    shade.setColorAt(1, QColor(234, 230, 220));
    p.fillRect(QRectF(QPointF(), size), shade);
    // Squares of 32 points from the middle out, so the grid looks the same turned a quarter.
    const double step = 32;
    p.setPen(QPen(QColor(70, 120, 190, 34), 1));
    for (double x = std::fmod(size.width() / 2, step); x < size.width(); x += step)
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    for (double y = std::fmod(size.height() / 2, step); y < size.height(); y += step)
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
}

void drawCrosshair(QPainter& p, QSizeF size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2, size.height() / 2);
    const double ring = 20, arm = size.width() / 2 - 2, gap = 7;
    // A white halo under every stroke, so the marker reads on any paper.
    for (const auto& [color, width] :
        { std::pair { QColor(255, 255, 255, 220), 6.0 }, { kTargetRed, 2.5 } }) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, ring, ring);
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() - gap, c.y()));
        p.drawLine(QPointF(c.x() + gap, c.y()), QPointF(c.x() + arm, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() - gap));
        p.drawLine(QPointF(c.x(), c.y() + gap), QPointF(c.x(), c.y() + arm));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kTargetRed);
    p.drawEllipse(c, 2.5, 2.5);
}

// Two rings; the second frame has them further out, so alternating frames pulse outwards.
void drawRipple(QPainter& p, QSizeF size, double inner, double outer)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2, size.height() / 2);
    QColor fill = kRippleBlue;
    fill.setAlpha(28);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, outer, outer);
    QColor strong = kRippleBlue;
    strong.setAlpha(170);
    QColor faint = kRippleBlue;
    faint.setAlpha(90);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(strong, 3));
    p.drawEllipse(c, inner, inner);
    p.setPen(QPen(faint, 2));
    p.drawEllipse(c, outer, outer);
}

const ArtRegistration registration("calibration", [](const ArtContext& context) {
    const QSizeF screen(768, 1024);
    context.writeImage("calibration-background", screen, [&](QPainter& p) { drawBackground(p, screen); });
    const QSizeF marker(64, 64);
    context.writeImage("calibration-crosshair", marker, [&](QPainter& p) { drawCrosshair(p, marker); });
    const QSizeF ripple(120, 120);
    context.writeImage("ripple1", ripple, [&](QPainter& p) { drawRipple(p, ripple, 30, 44); });
    context.writeImage("ripple2", ripple, [&](QPainter& p) { drawRipple(p, ripple, 38, 56); });
});

} // namespace
