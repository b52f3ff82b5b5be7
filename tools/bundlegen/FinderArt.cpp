// The finder's pictures: the grey background under the page grid, the back-to-desk button (a
// small notebook), the export checkmark (off and on) and the page buttons under each thumbnail
// (add, duplicate, move), dark round badges with a white glyph like the delete badge.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

void drawFinderBackground(QPainter& p, QSizeF size)
{
    art::fillGradient(p, QRectF(QPointF(), size), art::rgb(0x474747), art::rgb(0x343434), true);
    // A per-pixel speckle over the gradient: the sign of the centred noise picks white or black
    // and its size the alpha, so a grain of 0.3 gives alpha int(7.8) = 7 and a grain of 0 adds
    // nothing.
    art::paintPixels(p, QRectF(QPointF(), size), [](double x, double y) {
        const double grain = art::noise(x * 0.9, y * 0.9, 11) - 0.5;
        const int alpha = int(std::abs(grain) * 26);
        return grain > 0 ? qRgba(255, 255, 255, alpha) : qRgba(0, 0, 0, alpha);
    });
}

void drawNotebookGlyph(QPainter& p, bool pressed)
{
    // Both states draw the same notebook; `pressed` only dims the cover, binding strip and rules.
    // The shadow sits 1 right and 2 down from the cover, and the rules fall at y 16, 20, 24 and
    // 28, the loop stopping before 32.
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = pressed ? QColor(170, 170, 170) : QColor(245, 245, 245);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(QRectF(9, 12, 19, 24), 2, 2);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(8, 10, 19, 24), 2, 2);
    p.setBrush(pressed ? QColor(90, 90, 90) : QColor(60, 60, 60));
    p.drawRect(QRectF(10.5, 10, 1.6, 24));
    p.setPen(QPen(pressed ? QColor(120, 120, 120) : QColor(150, 150, 150), 1));
    for (double y = 16; y < 32; y += 4)
        p.drawLine(QPointF(14, y), QPointF(24, y));
}

// The page buttons stand partly below the thumbnail, which clips them: their badge sits at the
// top of the picture (`top` true) so that it shows whole.
void drawBadge(QPainter& p, QSizeF size, const QColor& top, const QColor& bottom, bool atTop = false)
{
    p.setRenderHint(QPainter::Antialiasing);
    // A centred badge keeps a 2-point margin, a top one a 4-point margin and sits 1.5 below the
    // top: for 30 x 31 that gives r = 15 - 4 = 11 at y 12.5, and for 38 x 38 centred r = 17 at
    // (19, 19).
    const double r = std::min(size.width(), size.height()) / 2 - (atTop ? 4 : 2);
    const QPointF c(size.width() / 2, atTop ? r + 1.5 : size.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(c + QPointF(0, 1.2), r + 0.5, r + 0.5);
    // The gradient's centre lies up and left of the badge's by r/3 and r/2.5, lighting it from the
    // upper left.
    QRadialGradient fill(c - QPointF(r / 3, r / 2.5), r * 1.4);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

void drawCheck(QPainter& p, QSizeF size, bool on)
{
    if (on)
        drawBadge(p, size, QColor(90, 160, 255), QColor(20, 80, 200));
    else
        drawBadge(p, size, QColor(120, 120, 126), QColor(50, 50, 56));
    // The off state is the grey badge alone; only the on state gets the tick, centred on the
    // picture like its badge.
    if (!on)
        return;
    QPainterPath tick;
    const QPointF c(size.width() / 2, size.height() / 2);
    tick.moveTo(c + QPointF(-6, 0.5));
    tick.lineTo(c + QPointF(-1.5, 5));
    tick.lineTo(c + QPointF(6.5, -5));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

enum class PageGlyph { Add, Duplicate, Move };

void drawPageButton(QPainter& p, QSizeF size, PageGlyph glyph)
{
    drawBadge(p, size, QColor(80, 80, 86), QColor(14, 14, 16), true);
    // Matches the centre drawBadge computes with atTop: for 30 x 31, 30 / 2 - 2.5 = 12.5, which is
    // r + 1.5 with r = 11.
    const QPointF c(size.width() / 2, std::min(size.width(), size.height()) / 2 - 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case PageGlyph::Add:
        p.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
        p.drawLine(c + QPointF(0, -5), c + QPointF(0, 5));
        break;
    case PageGlyph::Duplicate:
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRect(QRectF(c + QPointF(-5.5, -6), QSizeF(7.5, 9)));
        // The front sheet is filled with a dark close to the badge's, so it hides the part of the
        // back sheet it overlaps.
        p.setBrush(QColor(40, 40, 44));
        p.drawRect(QRectF(c + QPointF(-2, -2.5), QSizeF(7.5, 9)));
        break;
    case PageGlyph::Move: {
        p.drawLine(c + QPointF(-5.5, 0), c + QPointF(5, 0));
        QPainterPath head;
        head.moveTo(c + QPointF(1, -4.5));
        head.lineTo(c + QPointF(5.5, 0));
        head.lineTo(c + QPointF(1, 4.5));
        p.drawPath(head);
        break;
    }
    }
}

const ArtRegistration registration("finder", [](const ArtContext& context) {
    context.writeImage("bg", QSizeF(768, 1024), [](QPainter& p) { drawFinderBackground(p, QSizeF(768, 1024)); });
    // notebook-sel takes the bright unpressed ink and notebook the dimmed pressed one.
    context.writeImage("notebook-sel", QSizeF(35, 44), [](QPainter& p) { drawNotebookGlyph(p, false); });
    context.writeImage("notebook", QSizeF(35, 44), [](QPainter& p) { drawNotebookGlyph(p, true); });
    context.writeImage("icon-check-off", QSizeF(38, 38), [](QPainter& p) { drawCheck(p, QSizeF(38, 38), false); });
    context.writeImage("icon-check-on", QSizeF(38, 38), [](QPainter& p) { drawCheck(p, QSizeF(38, 38), true); });
    context.writeImage("icon-check-addnew", QSizeF(30, 31),
        [](QPainter& p) { drawPageButton(p, QSizeF(30, 31), PageGlyph::Add); });
    context.writeImage("icon-check-duplicate", QSizeF(30, 31),
        [](QPainter& p) { drawPageButton(p, QSizeF(30, 31), PageGlyph::Duplicate); });
    context.writeImage("icon-check-move", QSizeF(30, 31),
        [](QPainter& p) { drawPageButton(p, QSizeF(30, 31), PageGlyph::Move); });
});

} // namespace
