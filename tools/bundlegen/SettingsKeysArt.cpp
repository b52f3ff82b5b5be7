// The step keys of the settings popovers (the zoom factor and line spacing, the default font
// size): a light round key, 30 x 30 points, with a dark triangle pointing left or right.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace {

void drawSettingsStepKey(QPainter& p, bool left)
{
    const QPointF c(15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(c + QPointF(0, 1), 12.5, 12.5);
    QLinearGradient body(0, 3, 0, 27);
    body.setColorAt(0, art::rgb(0xfbfbfc));
    body.setColorAt(0.55, art::rgb(0xe3e4e8));
    body.setColorAt(1, art::rgb(0xc9cbd1));
    p.setBrush(body);
    p.setPen(QPen(art::rgb(0x8c8f97), 1));
    p.drawEllipse(c, 12, 12);
    // A thin highlight inside the upper rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
    p.drawArc(QRectF(c.x() - 10.8, c.y() - 10.8, 21.6, 21.6), 30 * 16, 120 * 16);

    const double dir = left ? -1 : 1;
    const double tipX = c.x() + dir * 5.5;
    const double baseX = c.x() - dir * 4;
    QPainterPath arrow;
    arrow.moveTo(tipX, c.y());
    arrow.lineTo(baseX, c.y() - 6.2);
    arrow.lineTo(baseX, c.y() + 6.2);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(arrow.translated(0, 1), QColor(255, 255, 255, 170));
    QLinearGradient fill(0, c.y() - 6, 0, c.y() + 6);
    fill.setColorAt(0, art::rgb(0x5d616b));
    fill.setColorAt(1, art::rgb(0x33363d));
    p.fillPath(arrow, fill);
}

const ArtRegistration settingsKeys("settings-keys", [](const ArtContext& context) {
    context.writeImage("arrow-left", QSizeF(30, 30), [](QPainter& p) { drawSettingsStepKey(p, true); });
    context.writeImage("arrow-right", QSizeF(30, 30), [](QPainter& p) { drawSettingsStepKey(p, false); });
});

} // namespace
