// The shelf themes: for each of the two built-in themes the repeating shelf (portrait 768 x 480,
// landscape 1024 x 468: two rows each, boards under the tiles' feet), what shows above the shelf
// when it is pulled down (768 / 1024 x 720, the last row matching the shelf's first), the shelf and
// desk toolbars (44 points of bar and 16 of shadow), the three rack drawers, the size knob and the
// theme's icon; and the icons and knobs of the three stored themes the bundle knows.
#include "ArtKit.h"
#include "ArtRegistry.h"
#include "ThemeDefinitions.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

using namespace themes;

namespace {

// Where the tiles stand: the covers' bottom edge in the background's coordinates (first row),
// and the row period. The hidden picture's board is the one of the row above the first.
struct Rows {
    // y of the first row's tile feet in the shelf image; the board's top surface is drawn just
    // above it.
    double firstFoot;
    // Vertical distance between rows. Each shelf image is exactly two periods tall (480 = 2 × 240,
    // 468 = 2 × 234), so it tiles vertically.
    double period;
};
const Rows kPortraitRows { 225, 240 };
const Rows kLandscapeRows { 219, 234 };
// Both layouts put the row above the first at firstFoot - period = -15. In the 720-tall hidden
// picture that is 720 - 15 = 705, so its board lines up with the shelf placed below it.
const double kHiddenFoot = 705;

struct Wood {
    QColor light, dark;
};

// Colours for one shelf style. bar1 and bar2 are read only on the non-wooden paths, so the wooden
// looks leave them empty.
struct Look {
    bool wooden;
    Wood wall, board;
    QColor paint; // the wall above the bookcase
    QColor felt; // inside the drawers
    QColor bar1, bar2; // toolbar gradient (non-wooden looks)
    QColor knob1, knob2, ring; // size knob
};

// Every enum case returns directly. The trailing call covers any other value by falling back to
// Walnut, which returns from the switch, so the recursion ends.
Look lookFor(ShelfStyle style)
{
    switch (style) {
    case ShelfStyle::Walnut:
        return { true, { art::rgb(0x7a4b2b), art::rgb(0x3e2212) }, { art::rgb(0x9a6840), art::rgb(0x5a3318) },
            art::rgb(0x5f5348), art::rgb(0x2e4739), {}, {}, art::rgb(0xd4ad6c), art::rgb(0x7d5526),
            art::rgb(0x4a2f12) };
    case ShelfStyle::Gallery:
        return { false, { art::rgb(0xdedbd5), art::rgb(0xcfcbc4) },
            { art::rgb(0xfafaf8), art::rgb(0xeeeeeb) }, art::rgb(0xe9e6e0), art::rgb(0x3b3f45),
            art::rgb(0x50555d), art::rgb(0x2a2d32), art::rgb(0x9aa6b8), art::rgb(0x4a5566),
            art::rgb(0x2c333d) };
    case ShelfStyle::LightWood:
        return { true, { art::rgb(0xd8b98c), art::rgb(0xb48a58) }, { art::rgb(0xe2c597), art::rgb(0xb98f5c) },
            art::rgb(0xece4d6), art::rgb(0x6d7f5a), {}, {}, art::rgb(0xf4e3c2), art::rgb(0xc49a62),
            art::rgb(0x8a6538) };
    case ShelfStyle::Black:
        return { false, { art::rgb(0x2a2b2e), art::rgb(0x1c1d20) },
            { art::rgb(0x3a3c40), art::rgb(0x202124) }, art::rgb(0x2f3033), art::rgb(0x55585e),
            art::rgb(0x3a3c40), art::rgb(0x111214), art::rgb(0x6a6d73), art::rgb(0x1d1e21),
            art::rgb(0x0b0b0c) };
    case ShelfStyle::Oak:
        return { true, { art::rgb(0xb07c45), art::rgb(0x7a4f26) }, { art::rgb(0xc28d52), art::rgb(0x86582b) },
            art::rgb(0xd9cdb8), art::rgb(0x7a2f2f), {}, {}, art::rgb(0xf0d29a), art::rgb(0xb07c45),
            art::rgb(0x6a4320) };
    }
    return lookFor(ShelfStyle::Walnut);
}

// Wood grain running along x (horizontal) or y; `seed` picks the plank.
QRgb woodAt(const Wood& w, double x, double y, bool alongX, std::uint32_t seed)
{
    // u runs along the grain and v across it.
    const double u = alongX ? x : y, v = alongX ? y : x;
    // The large-scale warp bends the rings along the plank.
    const double warp = art::fbm(u / 260, v / 40, 3, seed) * 22;
    // A sine across v at 0.5 per point gives stripes about 12.6 points apart. The second fbm term
    // shifts their phase for irregular rings.
    const double rings = 0.5 + 0.5 * std::sin((v + warp) * 0.5 + art::fbm(u / 120, v / 10, 2, seed + 3) * 4);
    // rings lies in [0, 1]; the fourth power keeps it low except near the crests, turning the
    // stripes into thin dark lines.
    const double lines = std::pow(rings, 4);
    const double streak = art::fbm(u / 500, v / 5, 2, seed + 9);
    // Blends from light toward dark. The base of 0.25 plus the ring lines and a slow streak term
    // varies colour along the plank.
    const QColor c = art::mix(w.light, w.dark, 0.25 + 0.45 * lines + 0.4 * (streak - 0.3));
    return c.rgb();
}

void paintWood(QPainter& p, const QRectF& r, const Wood& w, bool alongX, std::uint32_t seed)
{
    art::paintPixels(p, r, [&](double x, double y) { return woodAt(w, x, y, alongX, seed); });
}

// The back of the bookcase: vertical planks (wood) or a quiet painted wall.
void drawBackWall(QPainter& p, const Look& look, const QRectF& r)
{
    if (look.wooden) {
        const double plank = 128;
        // Planks are 128 wide, starting at x = 0; every caller passes a rectangle whose left edge
        // is 0. Each plank is cut to r, so the last one may be narrower: 6 planks at 768 wide, 8
        // at 1024.
        for (double x = 0; x < r.right(); x += plank) {
            const QRectF part(x, r.top(), plank, r.height());
            // The seed, plank index × 7919 + 17, gives each plank a different grain.
            paintWood(p, part.intersected(r), look.wall, false, std::uint32_t(x / plank) * 7919u + 17);
            // A dark 1.5-point line followed by a faint light one draws the joint between planks.
            p.fillRect(QRectF(x, r.top(), 1.5, r.height()), QColor(0, 0, 0, 90));
            p.fillRect(QRectF(x + 1.5, r.top(), 1, r.height()), QColor(255, 255, 255, 22));
        }
        p.fillRect(r, QColor(0, 0, 0, 40)); // the back lies in the shelf's shade
    } else {
        art::paintPixels(p, r, [&](double x, double y) {
            // The painted wall gets only faint brightness variation: ±0.035 times the centred
            // noise.
            const double n = art::fbm(x / 90, y / 90, 2, 5) - 0.5;
            return art::shade(look.wall.light, 1.0 + 0.035 * n).rgb();
        });
    }
}

// One board under the tiles standing at `foot`: its top, its front edge and its shadow on the wall.
void drawBoard(QPainter& p, const Look& look, double width, double foot)
{
    // Wooden boards are thicker. At foot 225, a wooden board has its top at 211, its face at 226
    // and its bottom at 251; a non-wooden one spans 216 to 244.
    const double top = foot - (look.wooden ? 14 : 9), face = foot + 1,
                 bottom = foot + (look.wooden ? 26 : 19);
    // A 34-point shadow falls on the wall below the board, and a 10-point darkening sits just
    // above its top.
    QLinearGradient shadow(0, bottom, 0, bottom + 34);
    shadow.setColorAt(0, QColor(0, 0, 0, look.wooden ? 150 : 60));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, bottom, width, 34), shadow);
    QLinearGradient under(0, top - 10, 0, top);
    under.setColorAt(0, QColor(0, 0, 0, 0));
    under.setColorAt(1, QColor(0, 0, 0, look.wooden ? 60 : 26));
    p.fillRect(QRectF(0, top - 10, width, 10), under);
    if (look.wooden) {
        paintWood(p, QRectF(0, top, width, face - top), look.board, true, 101);
        p.fillRect(QRectF(0, top, width, face - top), QColor(255, 255, 255, 26));
        // The front face's seed depends on foot, so each board's front grain differs; the top
        // surface always uses seed 101.
        paintWood(p, QRectF(0, face, width, bottom - face), look.board, true, 211 + std::uint32_t(foot));
        p.fillRect(QRectF(0, face, width, bottom - face), QColor(0, 0, 0, 30));
    } else {
        art::fillGradient(
            p, QRectF(0, top, width, face - top), art::shade(look.board.dark, 0.96), look.board.light, true);
        art::fillGradient(p, QRectF(0, face, width, bottom - face), look.board.light, look.board.dark, true);
    }
    // Light line at the front edge, dark line along the bottom.
    p.fillRect(QRectF(0, face, width, 1), QColor(255, 255, 255, look.wooden ? 70 : 200));
    p.fillRect(QRectF(0, bottom - 1.5, width, 1.5), QColor(0, 0, 0, look.wooden ? 120 : 40));
}

void drawUprights(QPainter& p, const Look& look, const QRectF& r)
{
    if (!look.wooden)
        return;
    // Posts 14 wide stand at both sides. Each one's gradient shades the next 14 points inward:
    // right of the left post, and left of the right post.
    for (double x : { 0.0, r.width() - 14 }) {
        paintWood(p, QRectF(x, r.top(), 14, r.height()), look.board, false, 307);
        QLinearGradient side(x == 0 ? 14 : x, 0, x == 0 ? 28 : x - 14, 0);
        side.setColorAt(0, QColor(0, 0, 0, 90));
        side.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(x == 0 ? 14 : x - 14, r.top(), 14, r.height()), side);
    }
}

void drawShelf(QPainter& p, const Look& look, QSizeF size, Rows rows)
{
    const QRectF r(QPointF(), size);
    drawBackWall(p, look, r);
    drawUprights(p, look, r);
    // Starts one period above the first row and runs past the bottom. For portrait the feet are
    // -15, 225, 465 and 705. The board at -15 supplies the top of the image, continuing the shadow
    // of the board at 465 when the image repeats. Boards lying wholly outside the canvas leave no
    // pixels.
    for (double foot = rows.firstFoot - rows.period; foot < size.height() + rows.period; foot += rows.period)
        drawBoard(p, look, size.width(), foot);
}

void drawHidden(QPainter& p, const Look& look, QSizeF size)
{
    // Everything above y = 470 is the room; below it is the bookcase, with its back wall and
    // uprights.
    const double crownBottom = 470;
    const QRectF r(QPointF(), size);
    // The room above the bookcase.
    art::paintPixels(p, QRectF(0, 0, size.width(), crownBottom), [&](double x, double y) {
        const double n = art::fbm(x / 120, y / 120, 2, 77) - 0.5;
        // The room darkens toward the top: the factor falls by 0.10 at y = 0 and reaches 1 at the
        // crown.
        return art::shade(look.paint, 1.0 + 0.04 * n - 0.10 * (1 - y / crownBottom)).rgb();
    });
    drawBackWall(p, look, QRectF(0, crownBottom, size.width(), size.height() - crownBottom));
    drawUprights(p, look, QRectF(0, crownBottom, size.width(), size.height() - crownBottom));
    // The bookcase's top: a crown moulding (wood) or a slim top edge, shading the first row.
    QLinearGradient shade(0, crownBottom, 0, crownBottom + 40);
    shade.setColorAt(0, QColor(0, 0, 0, look.wooden ? 150 : 50));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, crownBottom, size.width(), 40), shade);
    if (look.wooden) {
        // The wooden crown is four moulding bands from 422 to 470.
        const double bands[][2] = { { 422, 432 }, { 432, 446 }, { 446, 452 }, { 452, 470 } };
        // Positive lift brightens a band with white at that alpha. Negative lift darkens it with
        // black at three times its size, so -10 gives alpha 30.
        const int lift[] = { 40, 0, 50, -10 };
        for (int i = 0; i < 4; ++i) {
            const QRectF band(0, bands[i][0], size.width(), bands[i][1] - bands[i][0]);
            paintWood(p, band, look.board, true, 400 + i);
            p.fillRect(band, lift[i] >= 0 ? QColor(255, 255, 255, lift[i]) : QColor(0, 0, 0, -lift[i] * 3));
            p.fillRect(QRectF(0, band.bottom() - 1, size.width(), 1), QColor(0, 0, 0, 90));
        }
        // Soft shadow of the crown on the wall above it, from 400 to 422.
        QLinearGradient drop(0, 400, 0, 422);
        drop.setColorAt(0, QColor(0, 0, 0, 0));
        drop.setColorAt(1, QColor(0, 0, 0, 60));
        p.fillRect(QRectF(0, 400, size.width(), 22), drop);
    } else {
        // Non-wooden looks get only a slim 12-point top edge, from 458 to 470.
        art::fillGradient(p, QRectF(0, 458, size.width(), 12), look.board.light, look.board.dark, true);
        p.fillRect(QRectF(0, 458, size.width(), 1), QColor(255, 255, 255, 220));
    }
    // The board at 705 matches the shelf's row above its first (see kHiddenFoot).
    drawBoard(p, look, size.width(), kHiddenFoot);
    Q_UNUSED(r);
}

void drawToolbar(QPainter& p, const Look& look, double width)
{
    // The bar fills 0–44 and its shadow 44–60, matching the 60-tall canvases.
    const QRectF bar(0, 0, width, 44);
    QLinearGradient shadow(0, 44, 0, 60);
    shadow.setColorAt(0, QColor(0, 0, 0, 120));
    shadow.setColorAt(0.3, QColor(0, 0, 0, 50));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 44, width, 16), shadow);
    if (look.wooden) {
        // Wooden bars reuse the wall's wood, darkened (0.9 light, 0.8 dark), with grain along x.
        paintWood(
            p, bar, Wood { art::shade(look.wall.light, 0.9), art::shade(look.wall.dark, 0.8) }, true, 503);
        QLinearGradient sheen(0, 0, 0, 44);
        sheen.setColorAt(0, QColor(255, 255, 255, 46));
        sheen.setColorAt(0.5, QColor(255, 255, 255, 8));
        sheen.setColorAt(1, QColor(0, 0, 0, 50));
        p.fillRect(bar, sheen);
    } else {
        art::fillGradient(p, bar, look.bar1, look.bar2, true);
    }
    p.fillRect(QRectF(0, 0, width, 1), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(0, 43, width, 1), QColor(0, 0, 0, 160));
}

// A drawer: a frame with rounded lower corners around a felt lining; its top hides under the toolbar.
void drawDrawer(QPainter& p, const Look& look, QSizeF size)
{
    // margin leaves room at the sides and bottom for the stacked shadow. frame is the width of the
    // border around the felt; radius rounds only the lower corners.
    const double margin = 6, frame = 12, radius = 16;
    const QRectF body(margin, 0, size.width() - 2 * margin, size.height() - margin);
    QPainterPath outline;
    outline.moveTo(body.topLeft());
    outline.lineTo(body.topRight());
    outline.lineTo(body.right(), body.bottom() - radius);
    // quadTo, with the rectangle's corner as control point, rounds the corner over 16 points; the
    // top corners stay square.
    outline.quadTo(body.bottomRight(), QPointF(body.right() - radius, body.bottom()));
    outline.lineTo(body.left() + radius, body.bottom());
    outline.quadTo(body.bottomLeft(), QPointF(body.left(), body.bottom() - radius));
    outline.closeSubpath();
    // Four copies offset 4.8 to 1.2 points down, each at alpha 22, add up to a soft shadow. They
    // are drawn before the body so it covers them.
    for (int i = 4; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawPath(outline.translated(0, i * 1.2));
    }
    p.save();
    p.setClipPath(outline);
    if (look.wooden)
        paintWood(p, body, look.board, true, 601);
    else
        art::fillGradient(p, body, look.bar1, look.bar2, true);
    // The lining is inset by the frame at the left, right and bottom only. Its top runs flush with
    // the image top, which lies under the toolbar.
    const QRectF lining = body.adjusted(frame, 0, -frame, -frame);
    art::paintPixels(p, lining, [&](double x, double y) {
        // Fine-grained noise at 1.3-point scale gives the felt texture; the broad fbm adds slow
        // mottling.
        const double n = art::noise(x / 1.3, y / 1.3, 11) - 0.5;
        const double m = art::fbm(x / 60, y / 60, 2, 13) - 0.5;
        return art::shade(look.felt, 1.0 + 0.05 * n + 0.06 * m).rgb();
    });
    // Inner shade along the frame, the frame's bevel.
    for (int i = 0; i < 8; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 34 - i * 4), 1));
        p.setBrush(Qt::NoBrush);
        // Eight nested rectangles, alpha 34 down to 6, darken the felt toward the frame. Raising
        // their tops by 10 puts the top edges above the canvas, so no shade line appears along the
        // hidden top.
        p.drawRect(lining.adjusted(i + 0.5, -10, -i - 0.5, -i - 0.5));
    }
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(lining.left() - 0.5, 0), QPointF(lining.left() - 0.5, lining.bottom()));
    // Restoring drops the clip, so the outline is stroked whole, on top.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawPath(outline);
}

void drawKnob(QPainter& p, const Look& look)
{
    // The 25 x 22 canvas is centred on (12.5, 10.5), with room for the shadow 1.5 points below.
    const QPointF c(12.5, 10.5);
    art::softShadow(p, QRectF(c.x() - 9, c.y() - 8 + 1.5, 18, 17), 8.5, 2, QColor(0, 0, 0, 110));
    // The radial gradient's centre lies up and to the left of the knob's centre, so the knob looks
    // lit from there.
    QRadialGradient g(QPointF(c.x() - 3, c.y() - 4), 13);
    g.setColorAt(0, look.knob1);
    g.setColorAt(1, look.knob2);
    p.setPen(QPen(look.ring, 1));
    p.setBrush(g);
    p.drawEllipse(c, 9.5, 9);
    p.setPen(QPen(QColor(255, 255, 255, 110), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.5, 5);
}

void drawIcon(QPainter& p, const Look& look)
{
    // A 32-point tile with a 2-point margin in the 36-point canvas.
    const QRectF r(2, 2, 32, 32);
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    p.save();
    p.setClipPath(clip);
    p.fillRect(r, look.wooden ? art::mix(look.wall.light, look.wall.dark, 0.5) : look.wall.light);
    const QColor books[] = { art::rgb(0x8e2127), art::rgb(0x1f2f52), art::rgb(0xd9a536), art::rgb(0x24503a) };
    for (int row = 0; row < 2; ++row) {
        // Two rows of four books, with feet at 15 and 30. Odd books are one point shorter, and the
        // colour order shifts by one per row.
        const double foot = 15 + row * 15;
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(6 + i * 6.5, foot - 9 + (i % 2), 5, 9 - (i % 2)), books[(i + row) % 4]);
        p.fillRect(QRectF(2, foot, 32, 3), look.wooden ? look.board.light : look.board.dark);
        p.fillRect(QRectF(2, foot + 3, 32, 1), QColor(0, 0, 0, 70));
    }
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

const ArtRegistration shelves("shelf-themes", [](const ArtContext& context) {
    // Each image becomes a job, and all run together at the end. The jobs hold context by
    // reference, so they have to finish before this registration function returns.
    std::vector<std::function<void()>> jobs;
    auto add = [&](const QString& name, QSizeF size, std::function<void(QPainter&)> draw) {
        jobs.emplace_back([&context, name, size, draw] { context.writeImage(name, size, draw); });
    };
    for (const ShelfDef& d : kShelfThemes) {
        // The drawing lambdas capture look by value, so each job keeps its own copy after this
        // iteration ends.
        const Look look = lookFor(d.style);
        const QString base = d.image;
        // Each built-in theme yields eleven images: two shelves, two hidden pictures, two
        // toolbars, three racks, a knob and an icon.
        add(base + "-portrait", QSizeF(768, 480),
            [look](QPainter& p) { drawShelf(p, look, QSizeF(768, 480), kPortraitRows); });
        add(base + "-landscape", QSizeF(1024, 468),
            [look](QPainter& p) { drawShelf(p, look, QSizeF(1024, 468), kLandscapeRows); });
        add(base + "-portrait-hidden", QSizeF(768, 720),
            [look](QPainter& p) { drawHidden(p, look, QSizeF(768, 720)); });
        add(base + "-landscape-hidden", QSizeF(1024, 720),
            [look](QPainter& p) { drawHidden(p, look, QSizeF(1024, 720)); });
        add(base + "-toolbar", QSizeF(1024, 60), [look](QPainter& p) { drawToolbar(p, look, 1024); });
        add(base + "-desk-toolbar", QSizeF(768, 60), [look](QPainter& p) { drawToolbar(p, look, 768); });
        add(base + "-pen-rack", QSizeF(750, 222),
            [look](QPainter& p) { drawDrawer(p, look, QSizeF(750, 222)); });
        add(base + "-marker-rack", QSizeF(464, 222),
            [look](QPainter& p) { drawDrawer(p, look, QSizeF(464, 222)); });
        add(base + "-eraser-rack", QSizeF(356, 190),
            [look](QPainter& p) { drawDrawer(p, look, QSizeF(356, 190)); });
        add(base + "-knob", QSizeF(25, 22), [look](QPainter& p) { drawKnob(p, look); });
        add(base + "-icon", QSizeF(36, 36), [look](QPainter& p) { drawIcon(p, look); });
    }
    // Stored themes get only an icon and a knob, under the names their definitions give.
    for (const StoredShelfArtDef& d : kStoredShelfArt) {
        const Look look = lookFor(d.style);
        add(d.icon, QSizeF(36, 36), [look](QPainter& p) { drawIcon(p, look); });
        add(d.knob, QSizeF(25, 22), [look](QPainter& p) { drawKnob(p, look); });
    }
    art::runInParallel(jobs);
});

} // namespace
