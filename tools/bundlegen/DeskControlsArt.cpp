// The desk's small controls: the wrist-protection pointer, the drag strip and its arrow of the
// always-in-portrait page container, the page navigator's background and arrows, the size
// picker's bar and the brush preview's paper sample.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// A tab pointing left, its tip at the middle of the left edge; three grip ridges on its body.
void drawPointer(QPainter& p)
{
    QPainterPath tab;
    tab.moveTo(2, 24);
    tab.cubicTo(6, 19, 10, 11.5, 15, 9);
    tab.lineTo(27, 9);
    tab.quadTo(32, 9, 32, 14);
    tab.lineTo(32, 34);
    tab.quadTo(32, 39, 27, 39);
    tab.lineTo(15, 39);
    tab.cubicTo(10, 36.5, 6, 29, 2, 24);
    tab.closeSubpath();
    for (int i = 4; i >= 1; --i)
        p.fillPath(tab.translated(0.3 * i, 0.6 * i), QColor(0, 0, 0, 26));
    QLinearGradient body(0, 9, 0, 39);
    body.setColorAt(0, art::rgb(0x6fa8ec));
    body.setColorAt(0.5, art::rgb(0x3a7bd5));
    body.setColorAt(1, art::rgb(0x2157a8));
    p.fillPath(tab, body);
    // Gloss on the upper half.
    p.save();
    p.setClipPath(tab);
    QLinearGradient gloss(0, 9, 0, 24);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.fillRect(QRectF(0, 9, 35, 15), gloss);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawPath(tab);
    p.setPen(QPen(art::rgb(0x163f7f), 0.6));
    p.drawPath(tab);
    for (int i = -1; i <= 1; ++i) {
        const double y = 24 + i * 4.5;
        p.fillRect(QRectF(17, y - 0.9, 10, 1.1), QColor(10, 40, 90, 150));
        p.fillRect(QRectF(17, y + 0.2, 10, 0.8), QColor(255, 255, 255, 90));
    }
}

// One tile of the drag strip (tiled downwards): a dark channel with bevelled sides and a ridge.
void drawScrollRepeat(QPainter& p, QSizeF size)
{
    p.fillRect(QRectF(QPointF(), size), QColor(20, 16, 12, 120));
    QLinearGradient side(0, 0, 14, 0);
    side.setColorAt(0, QColor(0, 0, 0, 90));
    side.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 14, size.height()), side);
    QLinearGradient right(size.width(), 0, size.width() - 10, 0);
    right.setColorAt(0, QColor(0, 0, 0, 60));
    right.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(size.width() - 10, 0, 10, size.height()), right);
    p.fillRect(QRectF(0, 0, 1, size.height()), QColor(0, 0, 0, 150));
    p.fillRect(QRectF(1, 0, 1, size.height()), QColor(255, 255, 255, 30));
    const double y = size.height() / 2;
    p.fillRect(QRectF(36, y - 1, 28, 1), QColor(0, 0, 0, 110));
    p.fillRect(QRectF(36, y, 28, 1), QColor(255, 255, 255, 45));
}

// An up-pointing chevron in a dark disc with a light rim.
void drawScrollArrow(QPainter& p)
{
    const QPointF c(12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(0, 0.8), 11, 11);
    QRadialGradient disc(c - QPointF(0, 4), 14);
    disc.setColorAt(0, QColor(90, 90, 96, 235));
    disc.setColorAt(1, QColor(28, 28, 32, 235));
    p.setBrush(disc);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawEllipse(c, 10.5, 10.5);
    QPainterPath chevron;
    chevron.moveTo(6.8, 14.6);
    chevron.lineTo(12, 9.2);
    chevron.lineTo(17.2, 14.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron.translated(0, 0.8));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
}

// The navigator: a dark rounded plate 34 points high with a soft shadow below, split into three.
void drawNavigatorBackground(QPainter& p)
{
    const QRectF plate(1, 0.5, 114, 33);
    art::softShadow(p, plate.adjusted(1, 2.5, -1, 2.5), 8, 3, QColor(0, 0, 0, 120));
    QPainterPath shape;
    shape.addRoundedRect(plate, 8, 8);
    QLinearGradient body(plate.topLeft(), plate.bottomLeft());
    body.setColorAt(0, QColor(72, 72, 78, 235));
    body.setColorAt(0.5, QColor(40, 40, 45, 235));
    body.setColorAt(1, QColor(22, 22, 26, 240));
    p.fillPath(shape, body);
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(plate.left(), plate.top(), plate.width(), 1), QColor(255, 255, 255, 60));
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    for (double x : { 30.0, 86.0 }) {
        p.fillRect(QRectF(x - 0.5, 7, 1, 20), QColor(0, 0, 0, 140));
        p.fillRect(QRectF(x + 0.5, 7, 1, 20), QColor(255, 255, 255, 35));
    }
}

// A white triangle pointing left (or right), centred on `centreX` of a 40 x 34 button.
void drawNavigatorArrow(QPainter& p, bool left, double centreX)
{
    const double dir = left ? -1 : 1;
    QPainterPath arrow;
    arrow.moveTo(centreX + dir * 5, 17);
    arrow.lineTo(centreX - dir * 3.5, 11);
    arrow.lineTo(centreX - dir * 3.5, 23);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(arrow.translated(0, -1), QColor(0, 0, 0, 150));
    QLinearGradient fill(0, 11, 0, 23);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(214, 214, 220));
    p.fillPath(arrow, fill);
}

// A groove the numbers and the knob sit on; its ends are 30-point caps for stretching.
void drawSizeBar(QPainter& p, QSizeF size)
{
    const QRectF groove(0.5, 0.5, size.width() - 1, size.height() - 1.5);
    const double r = groove.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(groove, r, r);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(groove.translated(0, 1), r, r);
    QLinearGradient body(groove.topLeft(), groove.bottomLeft());
    body.setColorAt(0, QColor(0, 0, 0, 150));
    body.setColorAt(1, QColor(0, 0, 0, 95));
    p.fillPath(shape, body);
    p.save();
    p.setClipPath(shape);
    QLinearGradient inner(0, groove.top(), 0, groove.top() + 4);
    inner.setColorAt(0, QColor(0, 0, 0, 110));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(groove.left(), groove.top(), groove.width(), 4), inner);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.8));
    p.drawPath(shape);
}

// A piece of ruled paper with a margin line and a soft shadow.
void drawTester(QPainter& p, QSizeF size)
{
    const QRectF card(3, 2.5, size.width() - 6, size.height() - 6.5);
    art::softShadow(p, card.translated(0, 1.5), 4, 2.5, QColor(0, 0, 0, 110));
    QPainterPath shape;
    shape.addRoundedRect(card, 4, 4);
    p.save();
    p.setClipPath(shape);
    art::paintPixels(p, card, [](double x, double y) {
        const double n = art::noise(x * 1.7, y * 1.7, 41) - 0.5;
        const double m = art::fbm(x / 25, y / 25, 2, 43) - 0.5;
        return art::shade(art::rgb(0xf7f2e6), 1.0 + 0.025 * n + 0.03 * m).rgb();
    });
    for (double y = card.top() + 12; y < card.bottom() - 2; y += 10)
        p.fillRect(QRectF(card.left(), y, card.width(), 0.7), QColor(110, 160, 215, 120));
    p.fillRect(QRectF(card.left() + 11, card.top(), 0.7, card.height()), QColor(220, 80, 80, 120));
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

const ArtRegistration deskControls("desk-controls", [](const ArtContext& context) {
    context.writeImage("pointer", QSizeF(35, 48), [](QPainter& p) { drawPointer(p); });
    context.writeImage("scroll-repeat", QSizeF(100, 20), [](QPainter& p) { drawScrollRepeat(p, QSizeF(100, 20)); });
    context.writeImage("scroll-arrow", QSizeF(24, 24), [](QPainter& p) { drawScrollArrow(p); });
    context.writeImage("footer-alt-bg", QSizeF(116, 40), [](QPainter& p) { drawNavigatorBackground(p); });
    context.writeImage("footer-alt-left", QSizeF(40, 34), [](QPainter& p) { drawNavigatorArrow(p, true, 15); });
    context.writeImage("footer-alt-right", QSizeF(40, 34), [](QPainter& p) { drawNavigatorArrow(p, false, 25); });
    context.writeImage("size-bar", QSizeF(80, 14), [](QPainter& p) { drawSizeBar(p, QSizeF(80, 14)); });
    context.writeImage("tester", QSizeF(74, 66), [](QPainter& p) { drawTester(p, QSizeF(74, 66)); });
});

} // namespace
