// Artwork of the shelf's settings popovers: the three row icons of the options page, the colour
// swatches of the group colour codes, and the five pictures that explain a notebook's orientation
// modes (a tablet held upright or sideways, the page with its spine where the mode puts it).
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// ---- Row icons (36 x 36, the size of the shelf theme icons) ----

void iconTile(QPainter& p, const QColor& top, const QColor& bottom)
{
    // Antialiasing is switched on here and never switched off, so the three icon functions that
    // begin with this tile draw their symbols antialiased without setting it themselves. The tile
    // is the 32-point square inset 2 points from each edge of the 36-point icon.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, 32, 32);
    QPainterPath tile;
    tile.addRoundedRect(r, 7, 7);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(tile, fill);
    // A soft sheen on the upper half.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
    // The gradient ends at the tile's vertical centre (y 18), and the default pad spread keeps its
    // last, fully transparent stop below that, so filling the whole tile path only lightens the
    // upper half.
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(tile, sheen);
    p.setPen(QPen(QColor(0, 0, 0, 80), 1));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by half a point puts the 1-point outline wholly on the tile's outer
    // pixel ring instead of straddling its edge.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

void drawThemeIcon(QPainter& p)
{
    iconTile(p, art::rgb(0xc98b4e), art::rgb(0x8a5428));
    const QColor spines[] = { art::rgb(0xb8262c), art::rgb(0x24447a), art::rgb(0xe2b23c), art::rgb(0x2f6b45),
        art::rgb(0xf3efe6) };
    // Two shelves, with feet at y 17 and y 29. Across a row the widths alternate 3.6 and 4.4 with
    // 0.8 gaps, so the five spines run from x 7 to 29.8, inside the board from 5 to 31. Heights
    // cycle 9, 7.8, 6.6 with the row as an offset, and the colour index shifts by two per row, so
    // the lower shelf's first spine is 7.8 high and takes the third colour.
    for (int row = 0; row < 2; ++row) {
        const double foot = 17 + row * 12;
        double x = 7;
        for (int i = 0; i < 5; ++i) {
            const double w = 3.6 + (i % 2) * 0.8;
            const double h = 9 - ((i + row) % 3) * 1.2;
            p.fillRect(QRectF(x, foot - h, w, h), spines[(i + row * 2) % 5]);
            p.fillRect(QRectF(x, foot - h, 0.8, h), QColor(255, 255, 255, 60));
            x += w + 0.8;
        }
        // The board sits just under the spines' foot and is 2.5 high, with a 1-point dark strip
        // beneath it as its shadow.
        p.fillRect(QRectF(5, foot, 26, 2.5), art::rgb(0x5a3418));
        p.fillRect(QRectF(5, foot + 2.5, 26, 1), QColor(0, 0, 0, 70));
    }
}

void drawDatePageIcon(QPainter& p)
{
    iconTile(p, art::rgb(0x5b8fd6), art::rgb(0x2a5aa6));
    const QRectF sheet(8, 8, 20, 21);
    // No pen from here on: iconTile leaves its 1-point outline pen set, which would otherwise
    // stroke the shadow, the sheet, the rings and the day cells.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the same sheet moved 1 point down and painted first, so the sheet covers all
    // of it but its lower edge.
    p.drawRoundedRect(sheet.translated(0, 1), 2.5, 2.5);
    p.setBrush(QColor(252, 252, 250));
    p.drawRoundedRect(sheet, 2.5, 2.5);
    QPainterPath header;
    header.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 6), 2.5, 2.5);
    // The rounded rectangle alone would also round the header's lower corners. Adding a plain
    // rectangle over its lower half and simplifying the union keeps the top corners rounded and
    // the bottom edge square.
    header.addRect(QRectF(sheet.left(), sheet.top() + 3, sheet.width(), 3));
    p.fillPath(header.simplified(), art::rgb(0xd8393b));
    // The rings that hold the sheet.
    p.setBrush(art::rgb(0x6b6b70));
    // The rings sit 5 points in from each side and reach 2 points above the sheet's top.
    for (double x : { sheet.left() + 5, sheet.right() - 5 })
        p.drawRoundedRect(QRectF(x - 1, sheet.top() - 2, 2, 4.5), 1, 1);
    // Day grid.
    p.setBrush(art::rgb(0x9aa3b2));
    // Three rows of four cells, spaced 4 points across and 3.8 points down, starting 3 points in
    // from the sheet's left edge and 9 points below its top, which puts them under the 6-point
    // header.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(sheet.left() + 3 + col * 4, sheet.top() + 9 + row * 3.8, 2.4, 2.2));
    }
    p.setBrush(art::rgb(0xd8393b));
    // This repaints the cell at column 2, row 1 in the header red, using the grid's own formula: x
    // = 8 + 3 + 8 = 19 and y = 8 + 9 + 3.8 = 20.8.
    p.drawRect(QRectF(sheet.left() + 3 + 2 * 4, sheet.top() + 9 + 3.8, 2.4, 2.2));
}

void drawUserGuideIcon(QPainter& p)
{
    iconTile(p, art::rgb(0x4fb59a), art::rgb(0x1f7a64));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(18, 18), 10.5, 10.5);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    // The mark is drawn twice: a dark translucent copy one point lower goes first, then the white
    // one, which gives it a drop shadow.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QRectF(0, 1, 36, 36), Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 36, 36), Qt::AlignCenter, QStringLiteral("?"));
}

// ---- Colour-code swatches (100 x 28: a cloth label with a stitched edge) ----

void drawSwatch(QPainter& p, const QColor& cloth, const QColor& stitch, const QColor& edge)
{
    // The label takes 94 of the picture's 100 points and 19 of its 28, leaving room around it for
    // the soft shadow, which is offset 1.5 points down.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF label(3, 4, 94, 19);
    art::softShadow(p, label.translated(0, 1.5), 4, 3, QColor(0, 0, 0, 70));
    QPainterPath body;
    body.addRoundedRect(label, 4, 4);
    QLinearGradient fill(label.topLeft(), label.bottomLeft());
    fill.setColorAt(0, art::shade(cloth, 1.12));
    fill.setColorAt(1, art::shade(cloth, 0.86));
    p.fillPath(body, fill);
    // A fine weave.
    p.save();
    // The weave is clipped to the label body, and the clip is undone before the stitching and the
    // edge, so those strokes near the outline are not cut.
    p.setClipPath(body);
    art::paintPixels(p, label, [](double x, double y) {
        // A checkerboard of cells about 0.67 points wide (from floor of x·1.5) contributes ±0.25,
        // plus the noise term minus 0.5. Alpha is 10 + 18·weave, clamped to 0..40. Where the noise
        // term is zero, a cell reads 14 or 5 out of 255, so the weave only darkens the cloth
        // faintly.
        const double weave = (std::fmod(std::floor(x * 1.5) + std::floor(y * 1.5), 2.0) - 0.5) * 0.5
            + (art::noise(x / 2, y / 2, 7) - 0.5);
        return qRgba(0, 0, 0, int(std::clamp(10 + weave * 18, 0.0, 40.0)));
    });
    p.restore();
    // Qt scales custom dash lengths by the pen width, so 2.5 and 2.0 give 2.75-point dashes and
    // 2.2-point gaps; the round caps soften each dash's ends.
    QPen dashes(stitch, 1.1, Qt::CustomDashLine, Qt::RoundCap);
    dashes.setDashPattern({ 2.5, 2.0 });
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    // The stitching runs 3 points inside the label with smaller corners, and the solid edge sits
    // on the label's outer pixel ring.
    p.drawRoundedRect(label.adjusted(3, 3, -3, -3), 2, 2);
    p.setPen(QPen(edge, 1));
    p.drawRoundedRect(label.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- Orientation pictures (193 x 193) ----

enum class Spine { Left, Top, Bottom };

const QColor kPaper(252, 249, 240);
const QColor kRule(150, 184, 226);
const QColor kInk(30, 52, 110);

// The screen's content: paper with blue rules and a few handwritten lines, the binding on `spine`.
// `pageRect` may reach beyond the screen (a page that scrolls); the caller clips.
void drawPage(QPainter& p, const QRectF& pageRect, Spine spine)
{
    p.fillRect(pageRect, kPaper);
    // Only the upright page (spine left) is not sideways; for it the red margin sits 11 points
    // into the writing area instead of 14.
    const bool sideways = spine != Spine::Left;
    const double spineWidth = 7;
    QRectF writing = pageRect;
    QRectF binding;
    // The 7-point binding strip is cut from the spine's side of the page, and the writing area is
    // what remains. For example, with the page at x 0..100 and the spine on the left, the binding
    // covers x 0..7 and the writing starts at 7.
    if (spine == Spine::Left) {
        binding = QRectF(pageRect.left(), pageRect.top(), spineWidth, pageRect.height());
        writing.setLeft(binding.right());
    } else if (spine == Spine::Top) {
        binding = QRectF(pageRect.left(), pageRect.top(), pageRect.width(), spineWidth);
        writing.setTop(binding.bottom());
    } else {
        binding = QRectF(pageRect.left(), pageRect.bottom() - spineWidth, pageRect.width(), spineWidth);
        writing.setBottom(binding.top());
    }
    // Rules across the writing area and the red margin.
    const double step = 7.5;
    p.setPen(QPen(kRule, 0.8));
    // Rules start 10 points below the writing area's top and repeat every 7.5 points until they
    // come within 2 points of its bottom; each one stops a point short of either side.
    for (double y = writing.top() + 10; y < writing.bottom() - 2; y += step)
        p.drawLine(QPointF(writing.left() + 1, y), QPointF(writing.right() - 1, y));
    p.setPen(QPen(QColor(226, 120, 120), 0.8));
    const double margin = writing.left() + (sideways ? 14 : 11);
    p.drawLine(QPointF(margin, writing.top()), QPointF(margin, writing.bottom()));
    // Handwriting: words of loops and strokes sitting on the rules.
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    int line = 0;
    // Handwriting starts one step below the first rule, at top + 17.5, so each line sits on a
    // rule. At most six lines are written, and none within 4 points of the bottom.
    for (double y = writing.top() + 10 + step; y < writing.bottom() - 4 && line < 6; y += step, ++line) {
        const double end = margin + 4 + (writing.right() - margin - 8) * (line % 3 == 2 ? 0.55 : 0.88);
        double x = margin + 4;
        int word = 0;
        while (x < end - 4) {
            const double length = std::min(end - x, 6.0 + std::fmod((line * 7 + word * 5) * 1.7, 11.0));
            QPainterPath stroke;
            stroke.moveTo(x, y - 1);
            // The stroke is sampled every half point. It is a sine wobble whose amplitude varies
            // between 0.5 and 1.3, lifted by up to 1.6 points only where the second sine exceeds
            // 0.75, around a baseline 2.2 points above the rule.
            for (double t = 0; t <= length; t += 0.5) {
                const double loop = std::sin(t * 1.3 + word) * (0.9 + 0.4 * std::sin(t * 0.5 + line));
                const double rise = -1.6 * std::max(0.0, std::sin(t * 0.45 + word * 2.0) - 0.75) * 4; // an ascender now and then
                stroke.lineTo(x + t, y - 2.2 + loop + rise);
            }
            p.drawPath(stroke);
            x += length + 3;
            ++word;
        }
    }
    // The binding: a dark cloth strip with rings.
    QLinearGradient cloth(binding.topLeft(), spine == Spine::Left ? binding.topRight() : binding.bottomLeft());
    cloth.setColorAt(0, art::rgb(0x5a2a22));
    cloth.setColorAt(1, art::rgb(0x2f1410));
    p.fillRect(binding, cloth);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 210, 216));
    const bool vertical = spine == Spine::Left;
    const double extent = vertical ? binding.height() : binding.width();
    // Rings are placed every 9 points along the strip, starting 8 points in and stopping 4 points
    // before its far end, centred across its 7-point width.
    for (double t = 8; t < extent - 4; t += 9) {
        const QPointF c = vertical ? QPointF(binding.center().x(), binding.top() + t)
                                   : QPointF(binding.left() + t, binding.center().y());
        p.drawEllipse(c, 1.5, 1.5);
    }
}

struct Tablet {
    QRectF body;
    // This flag chooses which pair of sides gets the wider 15-point bezel and where the home
    // button goes. It does not turn the page, which follows the Spine passed separately.
    bool portrait;
};

// A tablet with its screen; returns the screen rectangle. The home button sits below the screen
// in portrait and on the right in landscape.
QRectF drawTabletBody(QPainter& p, const Tablet& t, double opacity = 1)
{
    // Opacity is set inside a save/restore, so callers must set it again for anything they draw
    // over the screen.
    p.save();
    p.setOpacity(opacity);
    art::softShadow(p, t.body.translated(0, 3), 14, 6, QColor(0, 0, 0, 90));
    QPainterPath shell;
    shell.addRoundedRect(t.body, 14, 14);
    QLinearGradient metal(t.body.topLeft(), t.body.bottomRight());
    metal.setColorAt(0, art::rgb(0x4a4d55));
    metal.setColorAt(1, art::rgb(0x1b1c21));
    p.fillPath(shell, metal);
    p.setPen(QPen(art::rgb(0xa9adb6), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(t.body.adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
    const double side = 9, end = 15;
    // The bezel is 9 points on the long sides and 15 on the ends. For kLandscape (24, 34, 146 ×
    // 108) the screen is x 39..155 and y 43..133, which is 116 × 90, and the home button sits at
    // (162.5, 88).
    const QRectF screen = t.portrait ? t.body.adjusted(side, end, -side, -end) : t.body.adjusted(end, side, -end, -side);
    const QPointF home = t.portrait ? QPointF(t.body.center().x(), t.body.bottom() - end / 2)
                                    : QPointF(t.body.right() - end / 2, t.body.center().y());
    p.setPen(QPen(art::rgb(0x6d717b), 1));
    p.drawEllipse(home, 3.6, 3.6);
    // The screen is filled last, so it covers the shell; it is the rectangle returned for callers
    // to clip to.
    p.fillRect(screen, art::rgb(0x3d4452));
    p.restore();
    return screen;
}

void drawScreenGlass(QPainter& p, const QRectF& screen)
{
    QLinearGradient glare(screen.topLeft(), screen.bottomRight());
    // Bright at the top-left corner, nearly gone at 45% of the diagonal and cut to nothing at 46%,
    // which gives the glare a hard edge. Pad spread leaves the rest of the screen untouched.
    glare.setColorAt(0, QColor(255, 255, 255, 46));
    glare.setColorAt(0.45, QColor(255, 255, 255, 10));
    glare.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.fillRect(screen, glare);
}

// A tablet showing a page: upright (spine left) or turned on its side (spine top or bottom).
void drawTabletWithPage(QPainter& p, const Tablet& t, Spine spine, bool scrolls = false, double opacity = 1)
{
    // The order is body, page, scroll bar, then glass, all clipped to the screen, so the glare
    // lies over the page.
    const QRectF screen = drawTabletBody(p, t, opacity);
    p.save();
    p.setOpacity(opacity);
    p.setClipRect(screen);
    QRectF page = screen.adjusted(2, 2, -2, -2);
    // With scrolls set, the page height becomes width × 924/736. In drawAlwaysInPortrait the page
    // is 112 wide, so it is about 140.6 high against about 86 visible, and the screen clip cuts
    // off the rest.
    if (scrolls) {
        // The upright page keeps its proportions at the screen's full width and runs off the bottom.
        page.setHeight(page.width() * 924.0 / 736.0);
    }
    drawPage(p, page, spine);
    if (scrolls) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        // The scroll bar is 2.5 wide, 4.5 points in from the screen's right edge, and covers half
        // the screen's height from the top.
        p.drawRoundedRect(QRectF(screen.right() - 4.5, screen.top() + 4, 2.5, screen.height() * 0.5), 1.2, 1.2);
    }
    drawScreenGlass(p, screen);
    p.restore();
}

void drawPadlock(QPainter& p, QPointF c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The white halo, radius 22 and nearly opaque out to 75% of it, keeps the lock readable over
    // whatever it overlaps.
    QRadialGradient halo(c, 22);
    halo.setColorAt(0, QColor(255, 255, 255, 230));
    halo.setColorAt(0.75, QColor(255, 255, 255, 200));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, 22, 22);
    p.setPen(QPen(art::rgb(0x8d6a1c), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(c.x() - 6.5, c.y() - 1);
    shackle.lineTo(c.x() - 6.5, c.y() - 7);
    // Starting at 180° (the left) and sweeping −180° runs clockwise over the top of the 13-point
    // circle, joining the two legs at ±6.5 into a shackle.
    shackle.arcTo(QRectF(c.x() - 6.5, c.y() - 14, 13, 13), 180, -180);
    shackle.lineTo(c.x() + 6.5, c.y() - 1);
    p.drawPath(shackle);
    const QRectF body(c.x() - 10, c.y() - 2, 20, 15);
    QLinearGradient gold(body.topLeft(), body.bottomLeft());
    gold.setColorAt(0, art::rgb(0xf3cf6a));
    gold.setColorAt(1, art::rgb(0xc08d23));
    p.setPen(QPen(art::rgb(0x8d6a1c), 1));
    p.setBrush(gold);
    p.drawRoundedRect(body, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(art::rgb(0x5c4312));
    p.drawEllipse(QPointF(c.x(), c.y() + 3.5), 2.2, 2.2);
    p.drawRect(QRectF(c.x() - 0.9, c.y() + 4.5, 1.8, 4.5));
    p.restore();
}

// A curved arrow around `c` from `startDeg` sweeping `sweepDeg` (counter-clockwise positive).
void drawTurnArrow(QPainter& p, QPointF c, double radius, double startDeg, double sweepDeg)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = art::rgb(0x2a7fd4);
    QPainterPath arc;
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, sweepDeg);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    // The head, along the arc's tangent at its end.
    const double end = (startDeg + sweepDeg) * M_PI / 180;
    const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
    const double dir = sweepDeg > 0 ? 1 : -1;
    const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF normal(-tangent.y(), tangent.x());
    QPolygonF head;
    // The head's apex is 6 points ahead of the tip, and its base is 2 points behind the tip and 5
    // points to each side.
    head << tip + tangent * 6 << tip - tangent * 2 + normal * 5 << tip - tangent * 2 - normal * 5;
    p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(head);
    p.restore();
}

const Tablet kLandscape { QRectF(24, 34, 146, 108), false };

void drawAlwaysInPortrait(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The device was turned: the upright outline behind, the page still upright in front.
    p.save();
    p.setPen(QPen(QColor(90, 96, 110, 120), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed upright outline, 78 × 106, is centred on x 97, about the middle of the 193-point
    // picture.
    p.drawRoundedRect(QRectF(58, 10, 78, 106), 12, 12);
    p.restore();
    drawTabletWithPage(p, { QRectF(24, 54, 146, 108), false }, Spine::Left, true);
    drawTurnArrow(p, QPointF(150, 40), 17, 160, -110);
}

void drawDynamic(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The landscape tablet is drawn second, so it covers the portrait one where they overlap (x
    // 70..80, y 92..112).
    drawTabletWithPage(p, { QRectF(8, 14, 72, 98), true }, Spine::Left);
    drawTabletWithPage(p, { QRectF(70, 92, 116, 86), false }, Spine::Top);
    // Both arrows sweep −100°, which is clockwise: one starts at 165° around the upper right, the
    // other at −15° around the lower left.
    drawTurnArrow(p, QPointF(130, 62), 24, 165, -100);
    drawTurnArrow(p, QPointF(40, 140), 20, -15, -100);
}

void drawLockedPortrait(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    drawTabletWithPage(p, { QRectF(46, 14, 102, 140), true }, Spine::Left);
    // The padlock's centre is 2 points left of the body's lower-right corner (148, 154), so its
    // halo covers that corner.
    drawPadlock(p, QPointF(146, 154));
}

void drawLockedLandscape(QPainter& p, Spine spine)
{
    p.setRenderHint(QPainter::Antialiasing);
    drawTabletWithPage(p, kLandscape, spine);
    // The lock sits 10 points left of kLandscape's right edge and 10 points below its bottom, over
    // the body's lower-right corner.
    drawPadlock(p, QPointF(160, 152));
}

const ArtRegistration registration("shelf-settings", [](const ArtContext& context) {
    // The drawing functions use fixed coordinates and never read the size given here, so each size
    // must stay matched to them: 36 for iconTile's 2..34 tile, 100 × 28 for drawSwatch's label,
    // and 193 for the orientation pictures.
    const QSizeF icon(36, 36);
    context.writeImage(QStringLiteral("shelf-theme"), icon, drawThemeIcon);
    context.writeImage(QStringLiteral("shelf-datepage"), icon, drawDatePageIcon);
    context.writeImage(QStringLiteral("shelf-userguide"), icon, drawUserGuideIcon);

    const QSizeF swatch(100, 28);
    context.writeImage(QStringLiteral("category-red-preview"), swatch, [](QPainter& p) {
        drawSwatch(p, art::rgb(0xc0282e), QColor(255, 214, 214, 200), art::rgb(0x7c1418));
    });
    context.writeImage(QStringLiteral("category-green-preview"), swatch, [](QPainter& p) {
        drawSwatch(p, art::rgb(0x2f8a4a), QColor(210, 246, 220, 200), art::rgb(0x185a2c));
    });
    context.writeImage(QStringLiteral("category-white-preview"), swatch, [](QPainter& p) {
        // The white swatch takes a grey stitch and edge, while the red and green ones take a pale
        // tint of their cloth and a darker edge.
        drawSwatch(p, art::rgb(0xf4f2ec), QColor(150, 150, 156, 220), art::rgb(0x9a9aa2));
    });

    const QSizeF picture(193, 193);
    context.writeImage(QStringLiteral("ipad-alwaysinport"), picture, drawAlwaysInPortrait);
    context.writeImage(QStringLiteral("ipad-default"), picture, drawDynamic);
    context.writeImage(QStringLiteral("ipad-lockinport"), picture, drawLockedPortrait);
    // The spine-up and spine-down pictures differ only in the Spine passed, which moves the
    // binding to the screen's top or bottom.
    context.writeImage(QStringLiteral("ipad-spineup"), picture, [](QPainter& p) { drawLockedLandscape(p, Spine::Top); });
    context.writeImage(QStringLiteral("ipad-spinedown"), picture, [](QPainter& p) { drawLockedLandscape(p, Spine::Bottom); });
});

} // namespace
