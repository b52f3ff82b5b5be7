// The shelf screen's own pictures: the toolbar buttons (plain, pressed, selected, and the Back
// arrow), the shadow the toolbar casts on the shelf, the search field's frame, the tile buttons of
// edit mode (delete, edit, passcode, move; a group's edit and passcode), the padlock badge of a
// protected item, the glow under a tile that another tile is dropped on, and the coloured labels
// under groups.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// A glossy dark rounded button, 31 points high; `pressed` darker, `selected` near black.
void drawBarButton(QPainter& p, QSizeF size, int look, bool backArrow)
{
    // Antialiasing stays on after return. The shape is inset half a point at the sides and 1.5
    // points at top and bottom, leaving room below for the 1-point light edge.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 1.5, size.width() - 1, size.height() - 3);
    QPainterPath shape;
    if (backArrow) {
        const double tip = 12;
        // For the back arrow, the point sits at mid-height on the left, the slopes meet the top
        // and bottom 12 points in, and the right corners are rounded by 5 through quadratic
        // curves. In the 54 × 31 picture the point is at (0.5, 15.5) and the slopes end at x 12.5.
        shape.moveTo(r.left(), r.center().y());
        shape.lineTo(r.left() + tip, r.top());
        shape.lineTo(r.right() - 5, r.top());
        shape.quadTo(r.right(), r.top(), r.right(), r.top() + 5);
        shape.lineTo(r.right(), r.bottom() - 5);
        shape.quadTo(r.right(), r.bottom(), r.right() - 5, r.bottom());
        shape.lineTo(r.left() + tip, r.bottom());
        shape.closeSubpath();
    } else {
        shape.addRoundedRect(r, 5, 5);
    }
    // A light edge below, as if set into the bar.
    p.fillPath(shape.translated(0, 1), QColor(255, 255, 255, 40));
    QColor top = art::rgb(0x6b5a4c), bottom = art::rgb(0x3a2e25);
    // look 0 is the plain gradient, look 1 (the "-sel" pictures) is darker and gets half the
    // gloss, and look 2 (buttonblack) is near black.
    if (look == 1) {
        top = art::rgb(0x4a3d33);
        bottom = art::rgb(0x2a211b);
    } else if (look == 2) {
        top = art::rgb(0x2c2c2e);
        bottom = art::rgb(0x111113);
    }
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(shape, fill);
    // Gloss on the upper half.
    p.save();
    // Clipping to the shape keeps the gloss rectangle off the back arrow's sloped point.
    p.setClipPath(shape);
    QLinearGradient gloss(0, r.top(), 0, r.center().y());
    gloss.setColorAt(0, QColor(255, 255, 255, look == 1 ? 30 : 60));
    gloss.setColorAt(1, QColor(255, 255, 255, 8));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), gloss);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawPath(shape);
}

// A round tile button: coloured disc with a white rim and a symbol, in a 35 x 38 picture.
void drawTileButton(QPainter& p, const QColor& colour, const std::function<void(QPainter&, QPointF)>& symbol)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The centre is (17.5, 19) in the 35 × 38 picture. The disc has radius 13, leaving 4.5 points
    // at the sides and 6 at top and bottom for the shadow, which is offset 1.5 points down.
    const QPointF c(17.5, 19);
    const double radius = 13;
    art::softShadow(p, QRectF(c.x() - radius, c.y() - radius + 1.5, radius * 2, radius * 2), radius, 3, QColor(0, 0, 0, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, radius, radius);
    QRadialGradient disc(c + QPointF(-3, -4), radius * 1.3);
    disc.setColorAt(0, art::shade(colour, 1.35));
    disc.setColorAt(1, art::shade(colour, 0.8));
    p.setBrush(disc);
    // The coloured disc, radius 11, leaves a 2-point ring of the white disc as the rim; its
    // gradient centre is offset up and to the left.
    p.drawEllipse(c, radius - 2, radius - 2);
    // Symbols inherit this 2.4-point white pen and no brush; the ones that need another pen or
    // brush save and restore it themselves.
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    symbol(p, c);
}

void minus(QPainter& p, QPointF c)
{
    p.drawLine(c + QPointF(-5.5, 0), c + QPointF(5.5, 0));
}

void pencil(QPainter& p, QPointF c)
{
    p.save();
    p.translate(c);
    // A rotation of −45° turns counter-clockwise on screen, so the tip (x 3.8..7) points up and to
    // the right.
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-5, -1.8, 8, 3.6));
    QPainterPath tip;
    tip.moveTo(3.8, -1.8);
    tip.lineTo(7, 0);
    tip.lineTo(3.8, 1.8);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void padlock(QPainter& p, QPointF c, double s, const QColor& body)
{
    p.save();
    p.translate(c);
    // Scaling about the centre scales the pen too, so at 1.5 in the passcode badge the shackle
    // stroke is 2.7 wide.
    p.scale(s, s);
    p.setPen(QPen(body, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes angles in sixteenths of a degree: 0 to 180·16 is the upper half of the 7.2 × 8
    // ellipse centred at y −3. The straight legs carry its ends down to the body's top at −1.5.
    p.drawArc(QRectF(-3.6, -7, 7.2, 8), 0, 180 * 16);
    p.drawLine(QPointF(-3.6, -3), QPointF(-3.6, -1));
    p.drawLine(QPointF(3.6, -3), QPointF(3.6, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-5.5, -1.5, 11, 8.5), 1.5, 1.5);
    p.restore();
}

void arrowUp(QPainter& p, QPointF c)
{
    p.drawLine(c + QPointF(0, 5.5), c + QPointF(0, -5));
    // The head lines meet 0.3 points above the shaft's end, so their round caps merge with it.
    p.drawLine(c + QPointF(-4.5, -0.8), c + QPointF(0, -5.3));
    p.drawLine(c + QPointF(4.5, -0.8), c + QPointF(0, -5.3));
}

void stack(QPainter& p, QPointF c)
{
    p.save();
    p.setPen(QPen(Qt::white, 1.6));
    // A front square (x −4.5..2.5, y −2.5..5.5), plus the top and right edges of a second square
    // offset 2 right and 2 up behind it; the pen is thinned to 1.6 for this small shape.
    p.drawRect(QRectF(c.x() - 4.5, c.y() - 2.5, 7, 8));
    p.drawLine(c + QPointF(-2.5, -4.5), c + QPointF(4.5, -4.5));
    p.drawLine(c + QPointF(4.5, -4.5), c + QPointF(4.5, 3.5));
    p.restore();
}

// The coloured cloth label under a group's covers, 149 x 50, pinked lower edge.
void drawNapkin(QPainter& p, const QColor& colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cloth;
    cloth.moveTo(6, 8);
    cloth.lineTo(143, 8);
    cloth.lineTo(143, 40);
    const int teeth = 14;
    // This walks back from right to left along the lower edge with x = 6 + 137·i/14, odd i at y 44
    // and even i at y 40. So i = 14 and i = 0 meet the straight sides at 40, and seven teeth hang
    // down to 44.
    for (int i = teeth; i >= 0; --i) {
        const double x = 6 + (143.0 - 6) * i / teeth;
        cloth.lineTo(x, i % 2 ? 44 : 40);
    }
    cloth.closeSubpath();
    art::softShadow(p, QRectF(6, 10, 137, 34), 3, 4, QColor(0, 0, 0, 90));
    QLinearGradient fill(0, 8, 0, 44);
    fill.setColorAt(0, art::shade(colour, 1.12));
    fill.setColorAt(1, art::shade(colour, 0.86));
    p.fillPath(cloth, fill);
    // Stitching.
    p.setPen(QPen(QColor(255, 255, 255, colour.lightness() > 200 ? 0 : 110), 1, Qt::DashLine));
    p.drawLine(QPointF(10, 12), QPointF(139, 12));
    p.setPen(QPen(QColor(0, 0, 0, 50), 1, Qt::DashLine));
    p.drawLine(QPointF(10, 36), QPointF(139, 36));
    // The fold under the covers.
    QLinearGradient fold(0, 8, 0, 14);
    fold.setColorAt(0, QColor(0, 0, 0, 70));
    fold.setColorAt(1, QColor(0, 0, 0, 0));
    // A 6-point band under the top edge, fading from alpha 70 to clear.
    p.fillRect(QRectF(6, 8, 137, 6), fold);
}

void writeButtons(const ArtContext& context)
{
    // The buttons are 51 × 31 and the back arrows 54 × 31; drawBarButton reads its size from this
    // argument.
    const QSizeF bar(51, 31);
    context.writeImage("button", bar, [&](QPainter& p) { drawBarButton(p, bar, 0, false); });
    context.writeImage("button-sel", bar, [&](QPainter& p) { drawBarButton(p, bar, 1, false); });
    context.writeImage("buttonblack", bar, [&](QPainter& p) { drawBarButton(p, bar, 2, false); });
    const QSizeF back(54, 31);
    context.writeImage("button-back", back, [&](QPainter& p) { drawBarButton(p, back, 0, true); });
    context.writeImage("button-back-sel", back, [&](QPainter& p) { drawBarButton(p, back, 1, true); });
}

void writeTileButtons(const ArtContext& context)
{
    const QSizeF size(35, 38);
    const QColor red = art::rgb(0xc8332b), blue = art::rgb(0x2f6db5), gold = art::rgb(0xb88a2e),
                 green = art::rgb(0x3b8a4a), plum = art::rgb(0x6d4a8a);
    // notebook-pass and group-pass draw the same padlock, moved half a point up. Only the disc
    // colour differs: gold for one, and for the other the plum shared with group-edit.
    context.writeImage("notebook-del", size, [&](QPainter& p) { drawTileButton(p, red, minus); });
    context.writeImage("notebook-edit", size, [&](QPainter& p) { drawTileButton(p, blue, pencil); });
    context.writeImage("notebook-pass", size, [&](QPainter& p) {
        drawTileButton(p, gold, [](QPainter& q, QPointF c) { padlock(q, c + QPointF(0, -0.5), 1.0, Qt::white); });
    });
    context.writeImage("notebook-move", size, [&](QPainter& p) { drawTileButton(p, green, arrowUp); });
    context.writeImage("group-edit", size, [&](QPainter& p) {
        drawTileButton(p, plum, [](QPainter& q, QPointF c) {
            stack(q, c + QPointF(-1, 0.5));
        });
    });
    context.writeImage("group-pass", size, [&](QPainter& p) {
        drawTileButton(p, plum, [](QPainter& q, QPointF c) { padlock(q, c + QPointF(0, -0.5), 1.0, Qt::white); });
    });
}

void writeBadgeAndGlow(const ArtContext& context)
{
    context.writeImage("passcode", QSizeF(116, 42), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The 40 × 30 plate is centred across the 116-point width (38 + 20 = 58); the padlock is
        // drawn at 1.5 scale, one point below the plate's centre.
        const QRectF plate(38, 6, 40, 30);
        art::softShadow(p, plate, 8, 4, QColor(0, 0, 0, 120));
        QLinearGradient metal(0, plate.top(), 0, plate.bottom());
        metal.setColorAt(0, art::rgb(0xf3dca0));
        metal.setColorAt(1, art::rgb(0xb2863a));
        p.setPen(QPen(art::rgb(0x6e4f1c), 1));
        p.setBrush(metal);
        p.drawRoundedRect(plate, 8, 8);
        padlock(p, plate.center() + QPointF(0, 1), 1.5, art::rgb(0x4a3310));
    });
    context.writeImage("shelf-item-grouping-bg", QSizeF(160, 180), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The radial glow, radius 95 from (80, 100), is fully transparent at its rim. The rounded
        // rectangle covers the whole picture, so only its 20-point corners stay empty.
        QRadialGradient glow(QPointF(80, 100), 95);
        glow.setColorAt(0, QColor(255, 236, 170, 170));
        glow.setColorAt(0.6, QColor(255, 214, 120, 90));
        glow.setColorAt(1, QColor(255, 214, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(QRectF(0, 0, 160, 180), 20, 20);
        p.setPen(QPen(QColor(255, 244, 210, 200), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 14, 144, 160), 10, 10);
    });
}

void writeNapkins(const ArtContext& context)
{
    // drawNapkin draws at fixed coordinates (x 6..143, y 8..44), so this size must stay 149 × 50.
    const QSizeF size(149, 50);
    context.writeImage("category-red", size, [](QPainter& p) { drawNapkin(p, art::rgb(0xb3302a)); });
    context.writeImage("category-green", size, [](QPainter& p) { drawNapkin(p, art::rgb(0x3d7a45)); });
    context.writeImage("category-white", size, [](QPainter& p) { drawNapkin(p, art::rgb(0xf2efe8)); });
}

void writeShadowAndSearch(const ArtContext& context)
{
    context.writeImage("shelf-shadow-landscape", QSizeF(1024, 53), [](QPainter& p) {
        // Alpha drops from 150 to 60 over the first quarter (about 13 points), then fades to
        // nothing at the bottom.
        QLinearGradient shade(0, 0, 0, 53);
        shade.setColorAt(0, QColor(0, 0, 0, 150));
        shade.setColorAt(0.25, QColor(0, 0, 0, 60));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, 0, 1024, 53), shade);
    });
    context.writeImage("search", QSizeF(308, 30), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF field(1, 1, 306, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        // A faint white copy of the field, 1 point lower and painted first, shows as a light lip
        // under the dark field.
        p.drawRoundedRect(field.translated(0, 1), 14, 14);
        QLinearGradient fill(0, field.top(), 0, field.bottom());
        fill.setColorAt(0, QColor(12, 9, 7, 210));
        fill.setColorAt(1, QColor(40, 32, 26, 190));
        p.setBrush(fill);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        // A corner radius of 14 is half the 28-point height, so the ends are fully round.
        p.drawRoundedRect(field, 14, 14);
        // The magnifier, left of where the text starts (x 33).
        p.setPen(QPen(QColor(220, 210, 195), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 14), 5.5, 5.5);
        p.drawLine(QPointF(20, 18), QPointF(24.5, 22.5));
    });
}

const ArtRegistration shelfTiles("shelf-screen", [](const ArtContext& context) {
    // Each writer adds its own pictures to this one registration, in this order.
    writeButtons(context);
    writeTileButtons(context);
    writeBadgeAndGlow(context);
    writeNapkins(context);
    writeShadowAndSearch(context);
});

} // namespace
