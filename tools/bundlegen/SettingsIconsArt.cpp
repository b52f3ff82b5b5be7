// The icons of the notebook settings' rows (and the tag editor's tag): small blue glyphs of one
// style, 29 points square.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

// Side of every settings icon canvas; the path coordinates below assume this size.
constexpr double kSide = 29;

// The gradient spans the whole canvas height, lighter at the top, so every icon body shares the
// same light direction.
QBrush blueFill()
{
    QLinearGradient fill(0, 0, 0, kSide);
    fill.setColorAt(0, QColor(130, 165, 232));
    fill.setColorAt(1, QColor(70, 115, 210));
    return fill;
}

// Round caps and joins soften the corners of every outlined path.
QPen outline(double width = 1.2)
{
    return QPen(QColor(50, 85, 170), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen whiteLine(double width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Every icon starts here. Later pen and brush changes override these only for the rest of that
// icon.
void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline());
    p.setBrush(blueFill());
}

void drawTag(QPainter& p)
{
    prepare(p);
    QPainterPath tag;
    // For side 29 the pentagon's corners are (15.08, 2.5), (26, 2.5), (26, 13.92), (13.05, 26.5)
    // and (2.5, 15.95). The point nearest the origin is the tag's tip.
    tag.moveTo(kSide * 0.52, 2.5);
    tag.lineTo(kSide - 3, 2.5);
    tag.lineTo(kSide - 3, kSide * 0.48);
    tag.lineTo(kSide * 0.45, kSide - 2.5);
    tag.lineTo(2.5, kSide * 0.55);
    tag.closeSubpath();
    p.drawPath(tag);
    p.setBrush(Qt::white);
    // The hole keeps the outline pen from prepare, so it gets a blue rim on white.
    p.drawEllipse(QPointF(kSide - 8.5, 8.5), 2.3, 2.3);
}

// A sheet with a folded corner; `lines` ruled lines on it.
void drawSheet(QPainter& p, int lines)
{
    prepare(p);
    QPainterPath sheet;
    // The corner from (18, 3) to (24, 9) is cut off to show the fold.
    sheet.moveTo(6, 3);
    sheet.lineTo(18, 3);
    sheet.lineTo(24, 9);
    sheet.lineTo(24, 26);
    sheet.lineTo(6, 26);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(whiteLine(1.4));
    // Ruled lines fall at y = 12 + 4i. With 4 lines that gives 12, 16, 20 and 24, all above the
    // sheet's bottom at 26.
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(9.5, 12 + 4 * i), QPointF(20.5, 12 + 4 * i));
}

void drawClear(QPainter& p)
{
    // Reuses the blank sheet, then crosses it with a thicker white X.
    drawSheet(p, 0);
    p.setPen(whiteLine(2.2));
    p.drawLine(QPointF(10.5, 11.5), QPointF(19.5, 20.5));
    p.drawLine(QPointF(19.5, 11.5), QPointF(10.5, 20.5));
}

void drawSend(QPainter& p)
{
    prepare(p);
    QPainterPath plane;
    plane.moveTo(3, 14);
    plane.lineTo(26, 4);
    plane.lineTo(19, 25);
    plane.lineTo(13.5, 17);
    plane.closeSubpath();
    p.drawPath(plane);
    p.setPen(whiteLine(1.4));
    // The white crease runs from the plane's inner notch toward its nose.
    p.drawLine(QPointF(13.5, 17), QPointF(24, 6));
}

void drawLock(QPainter& p)
{
    prepare(p);
    p.setBrush(Qt::NoBrush);
    // The shackle is drawn first with a thick pen, so the body drawn afterwards covers its lower
    // ends.
    p.setPen(QPen(QColor(50, 85, 170), 3, Qt::SolidLine, Qt::RoundCap));
    // The upper half of an 11 x 13 ellipse ends at y = 10, on x = 9 and x = 20; the two straight
    // legs continue it down into the body, which starts at 12.5.
    p.drawArc(QRectF(9, 3.5, 11, 13), 0, 180 * 16);
    p.drawLine(QPointF(9, 10), QPointF(9, 13));
    p.drawLine(QPointF(20, 10), QPointF(20, 13));
    p.setPen(outline());
    p.setBrush(blueFill());
    p.drawRoundedRect(QRectF(5.5, 12.5, 18, 13.5), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(14.5, 18.5), 2, 2);
}

void drawLetters(QPainter& p, bool twoSizes)
{
    prepare(p);
    p.drawRoundedRect(QRectF(2.5, 2.5, 24, 24), 5, 5);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    // The two-sizes variant sets a small 9-pixel A beside a larger 16-pixel one for the size row.
    // Otherwise a single 18-pixel A is centred in the tile.
    if (twoSizes) {
        font.setPixelSize(9);
        p.setFont(font);
        p.drawText(QRectF(4, 8, 10, 16), Qt::AlignCenter, QStringLiteral("A"));
        font.setPixelSize(16);
        p.setFont(font);
        p.drawText(QRectF(11, 4, 14, 20), Qt::AlignCenter, QStringLiteral("A"));
    } else {
        font.setPixelSize(18);
        p.setFont(font);
        p.drawText(QRectF(2.5, 2.5, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
    }
}

void drawOrientation(QPainter& p)
{
    prepare(p);
    p.drawRoundedRect(QRectF(8, 3, 13, 19), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(50, 85, 170), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Starting at 200° and spanning 140° counter-clockwise, the arc passes under the upright
    // device and ends near (25.3, 20.4), where the open arrowhead path sits.
    p.drawArc(QRectF(3, 9, 23, 17), 200 * 16, 140 * 16);
    QPainterPath head;
    head.moveTo(22, 20.5);
    head.lineTo(25.5, 21.5);
    head.lineTo(24.5, 17.5);
    p.drawPath(head);
}

void drawPen(QPainter& p)
{
    prepare(p);
    // After translating to the centre and rotating 45°, the pen is drawn upright in local
    // coordinates. The tip at local (0, 12.5) maps to about (-8.8, 8.8) from the centre, pointing
    // down-left.
    p.translate(kSide / 2, kSide / 2);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-3.5, -12.5, 7, 19), 2, 2);
    QPainterPath tip;
    tip.moveTo(-3.5, 6.5);
    tip.lineTo(3.5, 6.5);
    tip.lineTo(0, 12.5);
    tip.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tip);
}

const ArtRegistration registration("settings-icons", [](const ArtContext& context) {
    const QSizeF size(kSide, kSide);
    context.writeImage("icon-tags", size, drawTag);
    // The paper choice uses the sheet with four ruled lines; the clear row uses the same sheet
    // with none.
    context.writeImage("icon-choosepaper", size, [](QPainter& p) { drawSheet(p, 4); });
    context.writeImage("icon-clear", size, drawClear);
    context.writeImage("icon-sendpage", size, drawSend);
    context.writeImage("icon-readonly", size, drawLock);
    context.writeImage("icon-font", size, [](QPainter& p) { drawLetters(p, false); });
    context.writeImage("icon-size", size, [](QPainter& p) { drawLetters(p, true); });
    context.writeImage("icon-orientation", size, drawOrientation);
    context.writeImage("icon-smartpen", size, drawPen);
});

} // namespace
