// The desk toolbar's button pictures, 40 x 44 points each: cream glyphs pressed into the bar with a
// dark drop shadow, drawn in four looks: normal, pressed (dimmer, sunk), disabled (faint) and
// selected (lit, in a recessed well with a warm glow). The selected pen and highlighter pictures
// carry a framed transparent window at (10, 4, 11, 9) through which the chosen ink colour shows.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace {

// Every picture is rendered at this size, and all glyph coordinates below are in these points.
const QSizeF kButton(40, 44);
const QRectF kColorWindow(10, 4, 11, 9);

enum class Look { Normal, Pressed, Disabled, Selected };

// ---- glyph construction helpers ----------------------------------------------------------------

QPainterPath rect(double x, double y, double w, double h, double r = 0)
{
    QPainterPath p;
    if (r > 0)
        p.addRoundedRect(QRectF(x, y, w, h), r, r);
    else
        p.addRect(QRectF(x, y, w, h));
    return p;
}

QPainterPath circle(QPointF c, double r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// The first point starts the outline and the rest extend it, and the path is closed back to the
// start.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : points) {
        first ? p.moveTo(pt) : p.lineTo(pt);
        first = false;
    }
    p.closeSubpath();
    return p;
}

// Turns a line into the filled area its stroke would cover. simplified() merges the overlapping
// pieces so later unions and subtractions see one clean outline.
QPainterPath stroked(const QPainterPath& line, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line).simplified();
}

// A tool drawn along +x from its tip at the origin, turned and moved so the tip lands at `tip`
// and the tool points up and to the right at `degrees` above the horizontal.
QPainterPath placeTool(const QPainterPath& local, QPointF tip, double degrees)
{
    // QTransform applies the rotation before the translation. Qt's positive angles turn clockwise
    // on a y-down canvas, so -degrees tilts upward: with 90 degrees, local (10, 0) lands at
    // (tip.x, tip.y - 10).
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(-degrees);
    return t.map(local);
}

// ---- glyphs ----------------------------------------------------------------------------------

QPainterPath shelfGlyph()
{
    // The frame is an outer rounded rectangle minus an inner one, plus a shelf board spanning y
    // 21.3 to 23.3.
    QPainterPath frame = rect(8.5, 10, 23, 25, 2).subtracted(rect(10.8, 12.3, 18.4, 20.4, 0.8));
    frame = frame.united(rect(10, 21.3, 20, 2));
    QPainterPath books;
    // Upper row (floor at 21.3).
    books.addRect(QRectF(12.3, 14.2, 2.5, 7.1));
    books.addRect(QRectF(15.5, 13.4, 2.1, 7.9));
    books.addRect(QRectF(18.3, 15.0, 2.9, 6.3));
    // The leaning book is laid along +x, stood up at 62 degrees from its foot at the shelf floor,
    // then nudged 0.5 right so it rests against the last upright book.
    books = books.united(placeTool(rect(0, -2.4, 8.2, 2.4), QPointF(21.9, 21.3), 62).translated(0.5, 0));
    // Lower row (floor at 32.7).
    books.addRect(QRectF(12.3, 25.3, 2.2, 7.4));
    books.addRect(QRectF(15.2, 26.4, 3.1, 6.3));
    books.addRect(QRectF(19.0, 24.9, 2.3, 7.8));
    books.addRect(QRectF(22.0, 26.0, 2.6, 6.7));
    books.addRect(QRectF(25.3, 25.5, 2.3, 7.2));
    return frame.united(books.simplified());
}

QPainterPath undoGlyph()
{
    QPainterPath line;
    line.moveTo(14, 17.5);
    line.lineTo(21.5, 17.5);
    // The arc rectangle is centred at (21.5, 24.5) with radius 7, and 90 degrees is its top point
    // (21.5, 17.5). The arc therefore continues the line without a jump and sweeps clockwise
    // through the right side to (21.5, 31.5).
    line.arcTo(QRectF(14.5, 17.5, 14, 14), 90, -180);
    line.lineTo(15, 31.5);
    QPainterPath arrow = stroked(line, 3.4);
    // The arrowhead is centred on y 17.5, spanning 10.8 to 24.2, with its tip at x 7.5.
    arrow = arrow.united(polygon({ QPointF(7.5, 17.5), QPointF(15.5, 10.8), QPointF(15.5, 24.2) }));
    return arrow;
}

QPainterPath redoGlyph()
{
    // x' = 40 - x mirrors undo across the button's vertical centre line at x = 20.
    return QTransform(-1, 0, 0, 1, 40, 0).map(undoGlyph());
}

QPainterPath copyPageGlyph()
{
    QPainterPath back = rect(9, 10, 16, 20, 1.5).subtracted(rect(10.8, 11.8, 12.4, 16.4, 0.5));
    QPainterPath front = polygon({ QPointF(15, 15), QPointF(26, 15), QPointF(31, 20), QPointF(31, 35),
        QPointF(15, 35) });
    QPainterPath fold = polygon({ QPointF(26, 15), QPointF(31, 20), QPointF(26, 20) });
    // Cutting this 2.6-wide outline of the front page out of the back page leaves a clear band
    // where the two pages overlap.
    QPainterPath gap = stroked(polygon({ QPointF(15, 15), QPointF(26, 15), QPointF(31, 20), QPointF(31, 35),
                                   QPointF(15, 35) }),
        2.6, Qt::SquareCap);
    QPainterPath lines;
    for (double y : { 24.0, 27.5, 31.0 })
        lines.addRect(QRectF(18, y, 10, 1.3));
    // The fold is intersected with a copy shifted by (-0.6, 0.6). This shaves a strip off its
    // diagonal, leaving a thin gap between the flap and the page.
    return back.subtracted(front.united(gap))
        .united(front.subtracted(fold).subtracted(lines))
        .united(fold.translated(-0.6, 0.6).intersected(fold));
}

QPainterPath penGlyph()
{
    QPainterPath local;
    // The tool is built along +x from its tip at the origin: nib, collar, barrel and cap, with the
    // clip above the barrel.
    local.addPath(polygon({ QPointF(0, 0), QPointF(6.2, -2.7), QPointF(6.2, 2.7) }));
    local.addPath(rect(7.0, -3.1, 2.4, 6.2, 0.6));
    local.addPath(rect(10.2, -3.1, 15.2, 6.2, 1.2));
    local.addPath(rect(26.2, -3.1, 5.3, 6.2, 2.2));
    local.addPath(rect(18.5, -5.0, 8.5, 1.3, 0.6)); // the clip
    return placeTool(local.simplified(), QPointF(11, 36), 56);
}

QPainterPath highlighterGlyph()
{
    QPainterPath local;
    local.addPath(polygon({ QPointF(0, -1.2), QPointF(5, -4.2), QPointF(5, 4.2), QPointF(1.6, 4.2) }));
    local.addPath(rect(5.8, -4.6, 2.6, 9.2, 0.6));
    local.addPath(rect(9.2, -4.9, 13.5, 9.8, 1.8));
    local.addPath(rect(23.5, -4.9, 7.5, 9.8, 2.6));
    // The chisel tip starts at the origin and the body extends along +x before placeTool tilts it
    // 54 degrees.
    QPainterPath glyph = placeTool(local.simplified(), QPointF(12.5, 33.5), 54);
    return glyph.united(rect(7.5, 35.2, 12, 2.6, 1.3)); // the swash it leaves
}

QPainterPath eraserGlyph()
{
    const QPainterPath sleeve = rect(0, -6.2, 11.6, 12.4, 1.6);
    const QPainterPath rubber = rect(12.8, -6.2, 13.2, 12.4, 2.4);
    QPainterPath block = sleeve.united(rubber);
    block = block.subtracted(rect(3, -3.2, 6, 1.1, 0.5)); // a label line on the sleeve
    // The block spans x 0 to 26. Shifting it by -13 centres it on the origin, so it turns 32
    // degrees about its middle, and the middle then lands at (20, 21.5).
    QTransform t;
    t.translate(20, 21.5);
    t.rotate(-32);
    t.translate(-13, 0);
    QPainterPath glyph = t.map(block);
    glyph = glyph.united(rect(8.5, 33.4, 23, 1.8, 0.9)); // the page it rubs on
    return glyph;
}

QPainterPath textGlyph()
{
    // This builds a serifed T from five rectangles: the top bar, a downward tick at each end, the
    // stem and the foot.
    QPainterPath t = rect(9.5, 10.5, 21, 3.6, 0.4);
    t = t.united(rect(9.5, 10.5, 2.3, 7.2, 0.4));
    t = t.united(rect(28.2, 10.5, 2.3, 7.2, 0.4));
    t = t.united(rect(18, 10.5, 4, 22, 0));
    t = t.united(rect(14.5, 30.4, 11, 3, 0.4));
    return t;
}

QPainterPath star(QPointF c, double outer, double inner)
{
    QPainterPath p;
    // Ten points alternate between the outer and inner radius, 36 degrees apart, giving five tips.
    // With i = 0 the angle is -90 degrees, so the first tip is straight up at (c.x, c.y - outer)
    // on the y-down canvas.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? p.lineTo(pt) : p.moveTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath iconsGlyph()
{
    QPainterPath sticker = rect(8.5, 10.5, 23, 23, 4.5);
    const QPainterPath corner = polygon({ QPointF(24, 34), QPointF(32, 34), QPointF(32, 26) });
    // The lower-right corner is cut off along with a flat 1.6 strip on its diagonal, so the flap
    // added below stays separate from the sticker.
    sticker = sticker.subtracted(corner).subtracted(stroked(
        [] {
            QPainterPath l;
            l.moveTo(23.6, 34.5);
            l.lineTo(32.5, 25.6);
            return l;
        }(),
        1.6, Qt::FlatCap));
    sticker = sticker.subtracted(star(QPointF(19.2, 21.3), 7.4, 3.1));
    const QPainterPath flap = polygon({ QPointF(25.4, 33.6), QPointF(31.6, 27.4), QPointF(25.9, 28.0) });
    return sticker.united(flap);
}

QPainterPath photosGlyph()
{
    QPainterPath frame = rect(7.5, 11.5, 25, 21, 2).subtracted(rect(9.8, 13.8, 20.4, 16.4, 0.6));
    // The base of the scene sits on the frame's inner bottom edge at y 30.2 (13.8 + 16.4) and
    // spans its inner width.
    QPainterPath scene = polygon({ QPointF(9.8, 30.2), QPointF(15.8, 21.2), QPointF(20.2, 26.6),
        QPointF(23.4, 23.2), QPointF(30.2, 30.2) });
    return frame.united(scene).united(circle(QPointF(25.2, 18.4), 2.3));
}

QPainterPath cutGlyph()
{
    QPainterPath rings = circle(QPointF(14, 30.5), 4.3).subtracted(circle(QPointF(14, 30.5), 2.4));
    rings = rings.united(circle(QPointF(26, 30.5), 4.3).subtracted(circle(QPointF(26, 30.5), 2.4)));
    const QPainterPath blade1 = polygon({ QPointF(15.2, 26.6), QPointF(17.6, 27.0), QPointF(26.6, 9.2),
        QPointF(25.6, 8.8) });
    const QPainterPath blade2 = polygon({ QPointF(24.8, 26.6), QPointF(22.4, 27.0), QPointF(13.4, 9.2),
        QPointF(14.4, 8.8) });
    QPainterPath glyph = rings.united(blade1).united(blade2);
    glyph = glyph.united(circle(QPointF(20, 18.9), 2.2)).subtracted(circle(QPointF(20, 18.9), 0.9));
    return glyph;
}

QPainterPath wristGlyph()
{
    // A raised hand: palm, four fingers side by side with hairline gaps, the thumb out to the right.
    QPainterPath hand;
    // Winding fill keeps the overlapping rounded rectangles solid. With the default odd-even fill,
    // the overlaps would become holes before simplified() merges the outline.
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(11.8, 19.5, 16.2, 13.5), 5, 5);
    const double fingers[4][2] = { { 11.8, 13.4 }, { 15.9, 10.6 }, { 20.0, 10.2 }, { 24.1, 12.6 } };
    for (const auto& f : fingers)
        hand.addRoundedRect(QRectF(f[0], f[1], 3.6, 24 - f[1]), 1.8, 1.8);
    QTransform t;
    t.translate(25.6, 28.2);
    t.rotate(-50);
    // The thumb is a rounded bar turned 50 degrees upward about its left end and placed at (25.6,
    // 28.2).
    hand.addPath(t.map(rect(-1.5, -2, 10, 4, 2)));
    hand.addRoundedRect(QRectF(14, 31, 12, 5.5), 1.5, 1.5);
    return hand.simplified();
}

QPainterPath zoomGlyph()
{
    QPainterPath ring = circle(QPointF(18, 19.5), 8.6).subtracted(circle(QPointF(18, 19.5), 5.9));
    QPainterPath handle;
    // The handle starts about 9 points from the ring's centre on a 45-degree line, just outside
    // the 8.6 outer radius.
    handle.moveTo(24.4, 25.9);
    handle.lineTo(30.5, 32.2);
    QPainterPath glyph = ring.united(stroked(handle, 4.4));
    // These two bars form a plus centred on the lens at (18, 19.5).
    glyph = glyph.united(rect(14.6, 18.7, 6.8, 1.6, 0.4)).united(rect(17.2, 16.1, 1.6, 6.8, 0.4));
    return glyph;
}

QPainterPath studioGlyph()
{
    const QPointF c(20, 22);
    QPainterPath gear = circle(c, 8.2);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        // Each tooth spans 6.2 to 11.2 from the centre, so it overlaps the 8.2 body by 2 and
        // stands 3 beyond it. Eight turns of 45 degrees space the teeth evenly.
        gear = gear.united(t.map(rect(-2.1, -11.2, 4.2, 5, 1)));
    }
    gear = gear.subtracted(circle(c, 3.6));
    return gear;
}

QPainterPath finderGlyph()
{
    QPainterPath grid;
    // This makes a two-by-two grid of pages, each with two line slots cut out.
    for (double x : { 9.5, 21.0 })
        for (double y : { 10.5, 23.0 }) {
            QPainterPath page = rect(x, y, 9.5, 10.5, 1.4);
            page = page.subtracted(rect(x + 2, y + 3, 5.5, 1, 0.4)).subtracted(rect(x + 2, y + 5.5, 5.5, 1, 0.4));
            grid = grid.united(page);
        }
    return grid;
}

// ---- looks ------------------------------------------------------------------------------------

void drawWell(QPainter& p)
{
    // The well sits inside the 40 x 44 button, leaving 3.5 points on each side and 3 points at top
    // and bottom.
    const QRectF well(3.5, 3, 33, 38);
    QPainterPath shape;
    shape.addRoundedRect(well, 6.5, 6.5);
    // The lower lip catches the light.
    p.setPen(QPen(QColor(255, 255, 255, 42), 1));
    p.setBrush(Qt::NoBrush);
    // The lip is drawn first and shifted down 1, so the body covers it everywhere except its lower
    // edge.
    p.drawRoundedRect(well.adjusted(0, 1, 0, 1), 6.5, 6.5);
    QLinearGradient body(well.topLeft(), well.bottomLeft());
    body.setColorAt(0, QColor(0, 0, 0, 125));
    body.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillPath(shape, body);
    p.save();
    // Clipping to the well confines the top inner shadow and the glow; restore() removes the clip
    // before the outline is stroked.
    p.setClipPath(shape);
    QLinearGradient inner(0, well.top(), 0, well.top() + 6);
    inner.setColorAt(0, QColor(0, 0, 0, 110));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(well.left(), well.top(), well.width(), 6), inner);
    QRadialGradient glow(QPointF(20, 23), 17);
    glow.setColorAt(0, QColor(255, 214, 150, 80));
    glow.setColorAt(1, QColor(255, 214, 150, 0));
    p.fillRect(well, glow);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.drawPath(shape);
}

void drawGlyph(QPainter& p, const QPainterPath& glyph, Look look)
{
    // The fill gradient runs across the glyph's own bounding box, so each glyph shades fully from
    // top to bottom wherever it sits.
    const QRectF box = glyph.boundingRect();
    QColor top, bottom;
    // Normal and Selected keep these defaults.
    int shadowAlpha = 150;
    double drop = 1.2;
    switch (look) {
    case Look::Normal:
        top = art::rgb(0xfffaf0);
        bottom = art::rgb(0xddd2bf);
        break;
    case Look::Pressed:
        top = art::rgb(0xb9ae9c);
        bottom = art::rgb(0x95897a);
        drop = 0.6;
        break;
    case Look::Disabled:
        top = QColor(240, 232, 218, 80);
        bottom = QColor(220, 210, 194, 70);
        shadowAlpha = 45;
        drop = 0.8;
        break;
    case Look::Selected:
        top = QColor(255, 255, 255);
        bottom = art::rgb(0xf6ecd6);
        break;
    }
    p.setPen(Qt::NoPen);
    // A soft shadow under a crisp one.
    p.fillPath(stroked(glyph, 1.6).united(glyph).translated(0, drop + 0.4), QColor(0, 0, 0, shadowAlpha / 4));
    p.fillPath(glyph.translated(0, drop), QColor(0, 0, 0, shadowAlpha));
    if (look == Look::Selected) {
        // The two halos reach 2.0 and 1.1 beyond the glyph edge and stack to give a brighter rim
        // nearer the glyph.
        p.fillPath(stroked(glyph, 4.0).united(glyph), QColor(255, 236, 200, 30));
        p.fillPath(stroked(glyph, 2.2).united(glyph), QColor(255, 240, 210, 45));
    }
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(glyph, fill);
}

// The frame of the colour window: opaque everywhere in the window's rectangle except the
// rounded opening, so the colour painted under the picture shows only through the opening.
void drawColorWindow(QPainter& p)
{
    // Insetting by 1.6 on each side leaves an opening of 7.8 x 5.8 at (11.6, 5.6).
    const QRectF opening = kColorWindow.adjusted(1.6, 1.6, -1.6, -1.6);
    p.setPen(Qt::NoPen);
    // The rim extends 0.8 beyond the window on the left, right and top, and 1.4 below it, reading
    // as a drop shadow.
    p.fillRect(kColorWindow.adjusted(-0.8, -0.8, 0.8, 1.4), QColor(0, 0, 0, 150)); // its shadow and rim
    QLinearGradient frame(kColorWindow.topLeft(), kColorWindow.bottomLeft());
    frame.setColorAt(0, art::rgb(0xfffaf0));
    frame.setColorAt(1, art::rgb(0xe2d7c3));
    p.fillRect(kColorWindow, frame);
    QPainterPath hole;
    hole.addRoundedRect(opening, 1.2, 1.2);
    // Clear mode erases to full transparency everything already drawn there, including the glyph
    // and the well, so the opening stays transparent. Source-over is restored afterwards for any
    // later drawing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(hole, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawButton(QPainter& p, const QPainterPath& glyph, Look look, bool colorWindow = false)
{
    // The order matters: the well goes under the glyph, and the colour window is drawn last so its
    // hole cuts through both.
    if (look == Look::Selected)
        drawWell(p);
    drawGlyph(p, glyph, look);
    if (colorWindow)
        drawColorWindow(p);
}

struct Picture {
    const char* name;
    // This is called once per picture to build the path that is drawn.
    QPainterPath (*glyph)();
    Look look;
    bool colorWindow;
};

// Only pen-sel and highlight-sel carry a colour window. For shelf, studio and finder, the -sel
// name has the normal look and the bare name the pressed look; for undo and redo, the bare name is
// the disabled look.
const Picture kPictures[] = {
    // Back to shelf, settings and finder: bright normally, sunk while pressed.
    { "shelf-sel", shelfGlyph, Look::Normal, false },
    { "shelf", shelfGlyph, Look::Pressed, false },
    { "studio-sel", studioGlyph, Look::Normal, false },
    { "studio", studioGlyph, Look::Pressed, false },
    { "finder-sel", finderGlyph, Look::Normal, false },
    { "finder", finderGlyph, Look::Pressed, false },
    // Undo and redo: bright when they can act, faint when not.
    { "undo-sel", undoGlyph, Look::Normal, false },
    { "undo", undoGlyph, Look::Disabled, false },
    { "redo-sel", redoGlyph, Look::Normal, false },
    { "redo", redoGlyph, Look::Disabled, false },
    { "copy_page", copyPageGlyph, Look::Normal, false },
    // Tools: normal and selected.
    { "pen", penGlyph, Look::Normal, false },
    { "pen-sel", penGlyph, Look::Selected, true },
    { "highlight", highlighterGlyph, Look::Normal, false },
    { "highlight-sel", highlighterGlyph, Look::Selected, true },
    { "eraser", eraserGlyph, Look::Normal, false },
    { "eraser-sel", eraserGlyph, Look::Selected, false },
    { "text", textGlyph, Look::Normal, false },
    { "text-sel", textGlyph, Look::Selected, false },
    { "icons", iconsGlyph, Look::Normal, false },
    { "icons-sel", iconsGlyph, Look::Selected, false },
    { "photos", photosGlyph, Look::Normal, false },
    { "photos-sel", photosGlyph, Look::Selected, false },
    { "cut", cutGlyph, Look::Normal, false },
    { "cut-sel", cutGlyph, Look::Selected, false },
    { "wrist", wristGlyph, Look::Normal, false },
    { "wrist-sel", wristGlyph, Look::Selected, false },
    { "zoom", zoomGlyph, Look::Normal, false },
    { "zoom-sel", zoomGlyph, Look::Selected, false },
};

const ArtRegistration toolbar("desk-toolbar-buttons", [](const ArtContext& context) {
    for (const Picture& picture : kPictures) {
        // Each glyph path is built once per picture, and the drawing callback draws it on a 40 x
        // 44 canvas under the picture's name.
        const QPainterPath glyph = picture.glyph();
        context.writeImage(picture.name, kButton,
            [&](QPainter& p) { drawButton(p, glyph, picture.look, picture.colorWindow); });
    }
});

} // namespace
