// The zoom panel's keys and marks. Keys are light glyphs with a dark drop shadow, made to sit on
// the panel's grey gradient; a selected key sits in a dark recessed well. The help key is a small
// question mark in a ring. The pen keys leave a
// round window in their middle (the 16 x 16 colour patch under the key shows through it), and
// the pan keys are rounded tiles of their own.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

namespace {

// Turns an open line into a filled outline of the given width with round ends and corners.
// simplified() merges the overlapping pieces into one outline, so the result can be united with or
// subtracted from other shapes.
QPainterPath strokedPath(const QPainterPath& line, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line).simplified();
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    p.lineTo(c);
    p.closeSubpath();
    return p;
}

// Draws the backing for a selected key: a dark top-to-bottom gradient, then a faint light rim
// drawn half a pixel inside the rect so the 1-pixel line falls on whole pixels.
void drawWell(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    QLinearGradient well(r.topLeft(), r.bottomLeft());
    well.setColorAt(0, QColor(30, 30, 36, 200));
    well.setColorAt(1, QColor(60, 60, 68, 150));
    p.setBrush(well);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// Paints a shadow one unit below the glyph first, then the glyph over it. The gradient spans the
// glyph's own bounding box, so every glyph runs through the full shade range whatever its size;
// lit swaps in a whiter, warmer pair for selected keys.
void drawGlyph(QPainter& p, const QPainterPath& glyph, bool lit)
{
    p.setPen(Qt::NoPen);
    p.fillPath(glyph.translated(0, 1), QColor(0, 0, 0, 130));
    const QRectF box = glyph.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, lit ? QColor(255, 255, 255) : QColor(250, 248, 242));
    fill.setColorAt(1, lit ? art::rgb(0xffe7b0) : QColor(214, 210, 204));
    p.fillPath(glyph, fill);
}

// A line runs right, then a half turn of radius 6 around (20.5, 21.5) bends it back to end at the
// bottom left. A left-pointing head tips at (8, 15.5), and the line is 3 units wide.
QPainterPath undoGlyph()
{
    QPainterPath line;
    line.moveTo(14, 15.5);
    line.lineTo(21, 15.5);
    line.arcTo(QRectF(14.5, 15.5, 12, 12), 90, -180);
    line.lineTo(15, 27.5);
    return strokedPath(line, 3).united(triangle(QPointF(8, 15.5), QPointF(15, 9.5), QPointF(15, 21.5)));
}

// A pen lying from bottom left to top right, with a window left open in the key's middle.
QPainterPath penGlyph()
{
    QPainterPath body;
    body.moveTo(9, 31);
    body.lineTo(11, 25);
    body.lineTo(27, 9);
    body.lineTo(31, 13);
    body.lineTo(15, 29);
    body.closeSubpath();
    // The ring of radius 9.5 minus the window of radius 7.2 leaves a 2.3-unit rim, and the window
    // is also cut from the pen body. The selected pen key clears a circle of the same radius, so
    // both radii must change together.
    QPainterPath ring;
    ring.addEllipse(QPointF(20, 20), 9.5, 9.5);
    QPainterPath window;
    window.addEllipse(QPointF(20, 20), 7.2, 7.2);
    return body.united(ring).subtracted(window);
}

QPainterPath eraseGlyph()
{
    // An 18 x 10 block centred on the origin. The transform rotates it by -35 degrees and then
    // moves it to the key's centre (20, 20), because QTransform applies the later rotate to points
    // first.
    QPainterPath block;
    block.addRoundedRect(QRectF(-9, -5, 18, 10), 2, 2);
    QTransform t;
    t.translate(20, 20);
    t.rotate(-35);
    QPainterPath glyph = t.map(block);
    QPainterPath band;
    // The band is taller than the block (11.2 against 10), so subtracting it cuts the block fully
    // in two.
    band.addRect(QRectF(-2, -5.6, 1.6, 11.2));
    glyph = glyph.subtracted(t.map(band));
    QPainterPath floor;
    floor.addRoundedRect(QRectF(9, 30, 22, 1.8), 0.9, 0.9);
    return glyph.united(floor);
}

QPainterPath highlightGlyph()
{
    QPainterPath body;
    body.moveTo(10, 26);
    body.lineTo(24, 12);
    body.lineTo(29, 17);
    body.lineTo(15, 31);
    body.closeSubpath();
    // The point closes the body's lower-left end, and the separate stripe sits under the body at y
    // 32.
    QPainterPath tip = triangle(QPointF(10, 26), QPointF(15, 31), QPointF(8, 32));
    QPainterPath stripe;
    stripe.addRoundedRect(QRectF(18, 32, 14, 2.4), 1.2, 1.2);
    return body.united(tip).united(stripe);
}

QPainterPath pageKeyGlyph(bool next)
{
    QPainterPath page;
    page.addRoundedRect(QRectF(9, 12, 12, 16), 1.5, 1.5);
    // Subtracting the inner rect, inset 1.6 on each side, leaves a page outline 1.6 units wide.
    page = page.subtracted([] {
        QPainterPath in;
        in.addRect(QRectF(10.6, 13.6, 8.8, 12.8));
        return in;
    }());
    const QPainterPath glyph = page.united(triangle(QPointF(22, 15), QPointF(28, 20), QPointF(22, 25)));
    // The glyph points right. For the previous key, QTransform(-1, 0, 0, 1, 30, 0) maps x to 30 -
    // x and mirrors it inside the 30-wide key, so the tip at (28, 20) lands at (2, 20).
    return next ? glyph : QTransform(-1, 0, 0, 1, 30, 0).map(glyph);
}

QPainterPath settingGlyph()
{
    QPainterPath gear;
    const QPointF c(20, 20);
    // Eight teeth at 45-degree steps cover the full circle. Each tooth reaches from 11 to 5 units
    // from the centre, so its inner end lies inside the ring of radius 7.5 and joins it.
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.2, -11, 4.4, 6), 1, 1);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        gear = gear.united(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(c, 7.5, 7.5);
    QPainterPath hole;
    hole.addEllipse(c, 3, 3);
    return gear.united(ring).subtracted(hole);
}

QPainterPath closeGlyph()
{
    QPainterPath cross;
    cross.moveTo(14, 14);
    cross.lineTo(26, 26);
    cross.moveTo(26, 14);
    cross.lineTo(14, 26);
    QPainterPath disc;
    disc.addEllipse(QPointF(20, 20), 11, 11);
    // The cross is cut out of the disc rather than drawn on it, so the key's background shows
    // through it.
    return disc.subtracted(strokedPath(cross, 3.2));
}

// A question mark in a ring, for the small help key (30 x 40).
QPainterPath helpGlyph()
{
    // The ring is 1.8 units wide (11 less 9.2). The hook starts at the left of a circle of radius
    // 3.6 around (15, 16.5), turns 220 degrees clockwise over the top, then drops to (15, 23.2),
    // with the dot below at y 26.8. All of it is centred on x 15, the middle of the 30-wide key.
    QPainterPath ring;
    ring.addEllipse(QPointF(15, 20), 11, 11);
    QPainterPath inside;
    inside.addEllipse(QPointF(15, 20), 9.2, 9.2);
    QPainterPath hook;
    hook.moveTo(11.4, 16.5);
    hook.arcTo(QRectF(11.4, 12.9, 7.2, 7.2), 180, -220);
    hook.lineTo(15, 21.6);
    hook.lineTo(15, 23.2);
    QPainterPath dot;
    dot.addEllipse(QPointF(15, 26.8), 1.6, 1.6);
    return ring.subtracted(inside).united(strokedPath(hook, 2.6)).united(dot);
}

// Draws a pan tile: a shadow 1.2 units lower, a light-to-grey face, and a dark rim half a pixel
// inside.
void drawTile(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(r.translated(0, 1.2), 7, 7);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(248, 247, 250));
    face.setColorAt(1, QColor(196, 194, 204));
    p.setBrush(face);
    p.drawRoundedRect(r, 7, 7);
    p.setPen(QPen(QColor(90, 88, 96), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

// On the light tile the glyph is dark, so its offset copy is a white highlight rather than a dark
// shadow.
void drawTileGlyph(QPainter& p, const QPainterPath& glyph)
{
    p.setPen(Qt::NoPen);
    p.fillPath(glyph.translated(0, 1), QColor(255, 255, 255, 200));
    p.fillPath(glyph, QColor(64, 62, 72));
}

// The backward arrow mirrors the forward one about x = 24.5, the middle of the 49-wide tile: 13
// becomes 36 and 38 becomes 11. The 5-wide shaft ends past the head's base, so the two overlap and
// unite into one shape.
QPainterPath panArrow(bool forward)
{
    QPainterPath shaft;
    shaft.moveTo(forward ? 13 : 36, 24.5);
    shaft.lineTo(forward ? 30 : 19, 24.5);
    QPainterPath head = forward ? triangle(QPointF(28, 15), QPointF(38, 24.5), QPointF(28, 34))
                                : triangle(QPointF(21, 15), QPointF(11, 24.5), QPointF(21, 34));
    return strokedPath(shaft, 5).united(head);
}

// An L-shaped return arrow: down from (35, 13), then left to a head tipped at (12, 27).
QPainterPath enterArrow()
{
    QPainterPath line;
    line.moveTo(35, 13);
    line.lineTo(35, 27);
    line.lineTo(20, 27);
    return strokedPath(line, 4.5).united(triangle(QPointF(21, 19), QPointF(12, 27), QPointF(21, 35)));
}

// A namespace-scope object, so it is built before main runs; main later calls every generator in
// ArtRegistry::generators() with one ArtContext. Each writeImage call names an image, gives its
// size and paints it.
const ArtRegistration registration("zoom-panel", [](const ArtContext& context) {
    const QSizeF key(40, 40);
    context.writeImage("icon-undo", key, [](QPainter& p) { drawGlyph(p, undoGlyph(), false); });
    context.writeImage("icon-redo", key, [](QPainter& p) {
        // Mapping x to 40 - x mirrors the undo glyph inside the 40-wide key.
        drawGlyph(p, QTransform(-1, 0, 0, 1, 40, 0).map(undoGlyph()), false);
    });
    // The function pointer builds the glyph and, compared with penGlyph below, also picks out the
    // pen.
    struct Tool {
        const char* name;
        QPainterPath (*glyph)();
    };
    // Each tool yields a plain key and a "-sel" key that has the dark well behind a lit glyph.
    for (const Tool& tool : { Tool { "icon-pen", penGlyph }, Tool { "icon-erase", eraseGlyph },
             Tool { "icon-highlight", highlightGlyph } }) {
        const QPainterPath glyph = tool.glyph();
        // Both painters capture glyph and tool by reference, so they rely on the current
        // iteration's values still existing when writeImage runs them.
        context.writeImage(tool.name, key, [&](QPainter& p) { drawGlyph(p, glyph, false); });
        context.writeImage(QString(tool.name) + "-sel", key, [&](QPainter& p) {
            drawWell(p, QRectF(2, 2, 36, 36));
            // Only the pen key punches its window through the well.
            if (glyph.boundingRect().isValid() && tool.glyph == penGlyph) {
                // The well must not cover the colour window.
                p.setCompositionMode(QPainter::CompositionMode_Clear);
                p.setBrush(Qt::black);
                p.setPen(Qt::NoPen);
                // The radius 7.2 matches the window cut in penGlyph. Clear mode erases the well
                // there to transparent whatever the brush colour.
                p.drawEllipse(QPointF(20, 20), 7.2, 7.2);
                // Blending is set back to normal, or the glyph would erase the well too.
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            drawGlyph(p, glyph, true);
        });
    }
    context.writeImage("icon-previouspage", QSizeF(30, 40), [](QPainter& p) { drawGlyph(p, pageKeyGlyph(false), false); });
    context.writeImage("icon-nextpage", QSizeF(30, 40), [](QPainter& p) { drawGlyph(p, pageKeyGlyph(true), false); });
    context.writeImage("icon-setting", key, [](QPainter& p) { drawGlyph(p, settingGlyph(), false); });
    context.writeImage("zoom-close", key, [](QPainter& p) { drawGlyph(p, closeGlyph(), false); });
    context.writeImage("icon-help", QSizeF(30, 40), [](QPainter& p) { drawGlyph(p, helpGlyph(), false); });
    const QSizeF tile(49, 49);
    context.writeImage("button-previous", tile, [](QPainter& p) {
        // The 47 x 46 face at (1, 1) leaves room inside the 49 x 49 image for the shadow 1.2 units
        // below it.
        drawTile(p, QRectF(1, 1, 47, 46));
        drawTileGlyph(p, panArrow(false));
    });
    context.writeImage("button-next", tile, [](QPainter& p) {
        drawTile(p, QRectF(1, 1, 47, 46));
        drawTileGlyph(p, panArrow(true));
    });
    context.writeImage("button-enter", tile, [](QPainter& p) {
        drawTile(p, QRectF(1, 1, 47, 46));
        drawTileGlyph(p, enterArrow());
    });
    // The drag handle: three grip lines.
    context.writeImage("icon-drag", QSizeF(17, 18), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // The lines sit at y 4, 8.5 and 13, each 2 high. The shadow copy one unit lower ends
            // by y 16, inside the 18-high image.
            const QRectF line(1, 4 + 4.5 * i, 15, 2);
            p.fillRect(line.translated(0, 1), QColor(0, 0, 0, 120));
            p.fillRect(line, QColor(236, 234, 240));
        }
    });
    // The autoscroll pointer: a downward marker whose tip is its middle.
    context.writeImage("zoompointer", QSizeF(27, 21), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath marker;
        marker.moveTo(3, 2);
        marker.lineTo(24, 2);
        marker.lineTo(24, 10);
        // The tip (13.5, 20) is midway between the sides at x 3 and 24, and the gradient below
        // runs from the top edge at y 2 down to it.
        marker.lineTo(13.5, 20);
        marker.lineTo(3, 10);
        marker.closeSubpath();
        p.fillPath(marker.translated(0, 0.8), QColor(0, 0, 0, 110));
        QLinearGradient face(QPointF(0, 2), QPointF(0, 20));
        face.setColorAt(0, QColor(255, 214, 120));
        face.setColorAt(1, QColor(222, 146, 40));
        p.fillPath(marker, face);
        p.setPen(QPen(QColor(120, 70, 10), 0.8));
        p.drawPath(marker);
    });
    // The margin's marker at the top of the dashed margin line.
    context.writeImage("margin", QSizeF(13, 7), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(176, 48, 48));
        // The apex at (6.5, 7) is the middle of the 13-wide image's bottom edge.
        p.drawPolygon(QPolygonF({ QPointF(0.5, 0), QPointF(12.5, 0), QPointF(6.5, 7) }));
    });
});

} // namespace
