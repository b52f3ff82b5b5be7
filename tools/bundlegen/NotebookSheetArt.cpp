// The notebook sheet: a dark leather-like panel (568 x 648) with a sunken title field and two
// sunken wells for the paper strip (at 28, 92: 512 x 264) and the cover strip (at 28, 404:
// 512 x 220); the overlays that shade the wells' edges over the scrolling tiles; the Create
// button; the small arrow after the category names; the selection marks of cover and paper
// tiles (drawn so that the ring hugs the tile's picture where the tile places them); the "new"
// seal; the edit and delete buttons of photo papers; and the create tile of the photo papers.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// Panel size and well rectangles are in panel coordinates. The strip overlays take their size and
// colours from the wells, so moving a well changes both the panel and its overlay.
const QSizeF kPanel(568, 648);
const QRectF kTitleWell(18, 14, 396, 46);
const QRectF kPaperWell(28, 92, 512, 264);
const QRectF kCoverWell(28, 404, 512, 220);
constexpr double kPanelRadius = 16;
constexpr double kWellRadius = 10;

const QColor kPanelTop = art::rgb(0x3b3e45);
const QColor kPanelBottom = art::rgb(0x26282d);
const QColor kWellTop = art::rgb(0x17181b);
const QColor kWellBottom = art::rgb(0x202226);
const QColor kSelection = art::rgb(0xffc94a);
const QColor kCheck = art::rgb(0x2f86ea);

// The panel's colour at a height, without its grain.
QColor panelColourAt(double y)
{
    // Blends linearly by y over the panel's height, clamped to 0..1. For example, y 92 is 92 /
    // 648, about 0.14 of the way from the top colour to the bottom colour.
    return art::mix(kPanelTop, kPanelBottom, std::clamp(y / kPanel.height(), 0.0, 1.0));
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A sunken area: darker fill, a shadow along its top edge and a faint light lip along its bottom.
void paintWell(QPainter& p, const QRectF& well, double radius)
{
    const QPainterPath path = rounded(well, radius);
    QLinearGradient fill(well.topLeft(), well.bottomLeft());
    fill.setColorAt(0, kWellTop);
    fill.setColorAt(1, kWellBottom);
    p.fillPath(path, fill);
    p.save();
    p.setClipPath(path);
    // Six strokes, each with its top edge moved down one more point and alpha falling from 70 by
    // 11 to 15. The sides and bottom stay on the clipped border, so the darkening gathers along
    // the top edge.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 70 - i * 11), 1));
        p.drawPath(rounded(well.adjusted(-0.5 + 0, i + 0.5, 0, 0), radius));
    }
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    // The lip stops one radius short of each end so that it does not run under the rounded
    // corners.
    p.drawLine(QPointF(well.left() + radius, well.bottom() + 0.5), QPointF(well.right() - radius, well.bottom() + 0.5));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawPath(rounded(well.adjusted(0.5, 0.5, -0.5, -0.5), radius));
}

void paintPanel(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(QPointF(), kPanel).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = rounded(outer, kPanelRadius);
    p.save();
    // Clipping to the rounded outline keeps the per-pixel grain and the light out of the
    // transparent corners.
    p.setClipPath(shape);
    // Fine grain, like a pebbled leather.
    art::paintPixels(p, outer, [](double x, double y) {
        // Two noise scales: fine grain at 2.2 points weighted 0.10, and broad clouds at 90 points
        // weighted 0.08, both brightening or darkening the height colour.
        const double grain = art::fbm(x / 2.2, y / 2.2, 2, 71) - 0.5;
        const double cloud = art::fbm(x / 90, y / 90, 3, 72) - 0.5;
        return art::shade(panelColourAt(y), 1.0 + grain * 0.10 + cloud * 0.08).rgba();
    });
    // A soft light from above.
    QRadialGradient light(QPointF(kPanel.width() / 2, -120), kPanel.width() * 0.9);
    light.setColorAt(0, QColor(255, 255, 255, 26));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(outer, light);
    p.restore();

    // Stitching along the edge.
    QPen stitch(QColor(255, 255, 255, 46), 1.2, Qt::CustomDashLine, Qt::RoundCap);
    stitch.setDashPattern({ 3.5, 3 });
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded(outer.adjusted(7, 7, -7, -7), kPanelRadius - 6));
    // A dark copy of the stitching, one point lower, acts as its shadow.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.2, Qt::CustomDashLine, Qt::RoundCap));
    p.drawPath(rounded(outer.adjusted(7, 8, -7, -6), kPanelRadius - 6));

    // The wells are painted after the grain and stitching so that they cover both.
    paintWell(p, kTitleWell, 9);
    paintWell(p, kPaperWell, kWellRadius);
    paintWell(p, kCoverWell, kWellRadius);

    // Rim: light along the top, dark all round.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The light rim is drawn first and the dark outline last, so the outermost edge stays dark.
    p.drawPath(rounded(outer.adjusted(1, 1, -1, -1), kPanelRadius - 1));
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawPath(shape);
}

// Over a strip: the panel's colour outside the rounded corners, shade under the top edge and
// fades at both ends, so tiles seem to pass under the panel.
void paintStripShadow(QPainter& p, const QRectF& well)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The overlay is its own image, so it draws in the well's local coordinates starting at 0, 0.
    const QRectF box(QPointF(), well.size());
    QPainterPath outside;
    outside.addRect(box);
    // Only the four corner pieces outside the rounded well are filled with panel colour, which
    // makes the square overlay look rounded.
    outside = outside.subtracted(rounded(box, kWellRadius));
    QLinearGradient panel(QPointF(0, 0), QPointF(0, box.height()));
    // The gradient uses the panel colour at the well's real top and bottom. For the paper well
    // those are y 92 and 356, about 0.14 and 0.55 of the way down the panel.
    panel.setColorAt(0, panelColourAt(well.top()));
    panel.setColorAt(1, panelColourAt(well.bottom()));
    p.fillPath(outside, panel);

    p.save();
    p.setClipPath(rounded(box, kWellRadius));
    QLinearGradient top(QPointF(0, 0), QPointF(0, 14));
    top.setColorAt(0, QColor(0, 0, 0, 150));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    // A 14-point shade under the top edge from alpha 150, then an 8-point one above the bottom
    // from alpha 90.
    p.fillRect(QRectF(0, 0, box.width(), 14), top);
    QLinearGradient bottom(QPointF(0, box.height()), QPointF(0, box.height() - 8));
    bottom.setColorAt(0, QColor(0, 0, 0, 90));
    bottom.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, box.height() - 8, box.width(), 8), bottom);
    for (bool left : { true, false }) {
        // Each side fades over 18 points from the well's colour at alpha 235 to clear. The
        // right-hand gradient runs inward from the well's right edge.
        const double x0 = left ? 0 : box.width(), x1 = left ? 18 : box.width() - 18;
        QLinearGradient side(QPointF(x0, 0), QPointF(x1, 0));
        side.setColorAt(0, QColor(kWellTop.red(), kWellTop.green(), kWellTop.blue(), 235));
        side.setColorAt(1, QColor(kWellTop.red(), kWellTop.green(), kWellTop.blue(), 0));
        // std::min picks the strip's left edge: 0 for the left fade, and width − 18 for the right
        // fade, which is 494 for the 512-wide wells.
        p.fillRect(QRectF(std::min(x0, x1), 0, 18, box.height()), side);
    }
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded(box.adjusted(0.5, 0.5, -0.5, -0.5), kWellRadius));
}

void paintCreateButton(QPainter& p, const QSizeF& size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Inset 1.5 at the bottom so the light lip drawn one point lower stays inside the image.
    const QRectF box = QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawRoundedRect(box.translated(0, 1), 6, 6); // light lip under the button
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, art::rgb(0x6aa6f4));
    fill.setColorAt(0.5, art::rgb(0x3f82e6));
    // Stops at 0.5 and 0.51 make the same hard gloss step as the keypad faces.
    fill.setColorAt(0.51, art::rgb(0x2f72db));
    fill.setColorAt(1, art::rgb(0x2a63c4));
    p.setBrush(fill);
    p.setPen(QPen(art::rgb(0x173f86), 1));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
}

void paintArrow(QPainter& p, const QSizeF& size)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(0.5, 1);
    triangle.lineTo(size.width() - 0.5, 1);
    triangle.lineTo(size.width() / 2, size.height() - 0.5);
    triangle.closeSubpath();
    // The shadow copy is filled first, half a point lower, so only its lower edge shows under the
    // grey triangle.
    p.fillPath(triangle.translated(0, 0.5), QColor(0, 0, 0, 120));
    p.fillPath(triangle, art::rgb(0xb4b4b8));
}

// A ring around `picture` with a glow, and a check mark in a blue disc at its top-left corner.
void paintSelection(QPainter& p, const QRectF& picture, double radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The ring sits 2.5 points outside the picture. With a 3-point pen its stroke covers 1 to 4
    // points outside, leaving a one-point gap.
    const QRectF ring = picture.adjusted(-2.5, -2.5, 2.5, 2.5);
    // Glow strokes from widest to narrowest: widths 11, 9, 7, 5 with alphas 28, 38, 48, 58. Each
    // narrower, denser stroke is painted over the last, so the glow brightens towards the ring.
    for (int i = 4; i >= 1; --i) {
        p.setPen(QPen(art::withAlpha(kSelection, 28 + 10 * (4 - i)), 3 + 2 * i));
        p.drawRoundedRect(ring, radius, radius);
    }
    p.setPen(QPen(kSelection, 3));
    p.drawRoundedRect(ring, radius, radius);

    // The check disc is centred 4 points inside the picture's top-left corner, so it overlaps the
    // ring.
    const QPointF centre = picture.topLeft() + QPointF(4, 4);
    // The shadow's 22 x 22 box starts 11 left and 10 above the centre, one point lower than the
    // disc.
    art::softShadow(p, QRectF(centre - QPointF(11, 10), QSizeF(22, 22)), 11, 3, QColor(0, 0, 0, 110));
    QRadialGradient disc(centre - QPointF(3, 4), 14);
    disc.setColorAt(0, art::shade(kCheck, 1.35));
    disc.setColorAt(1, kCheck);
    p.setBrush(disc);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(centre, 11, 11);
    QPainterPath check;
    check.moveTo(centre + QPointF(-5, 0.5));
    check.lineTo(centre + QPointF(-1.5, 4));
    check.lineTo(centre + QPointF(5, -3.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
}

void paintNewSeal(QPainter& p, const QSizeF& size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2, size.height() / 2);
    QPainterPath star;
    const int points = 16;
    for (int i = 0; i < points * 2; ++i) {
        // 32 vertices alternate radii of 19.5 and 16.5 starting straight up, which makes 16
        // points. The outer radius fits within half of the 41-point height.
        const double angle = M_PI * i / points - M_PI / 2;
        const double r = i % 2 ? 16.5 : 19.5;
        const QPointF at = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        i ? star.lineTo(at) : star.moveTo(at);
    }
    star.closeSubpath();
    // The star's shadow is drawn one point lower before the star itself.
    p.fillPath(star.translated(0, 1), QColor(0, 0, 0, 90));
    QRadialGradient fill(centre - QPointF(5, 6), 22);
    fill.setColorAt(0, art::rgb(0xff7a5c));
    fill.setColorAt(1, art::rgb(0xd0261b));
    p.fillPath(star, fill);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 13, 13);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 90));
    // The text is drawn twice: a dark copy one point lower, then white on top.
    p.drawText(QRectF(0, 1, size.width(), size.height()), Qt::AlignCenter, QStringLiteral("NEW"));
    p.setPen(Qt::white);
    p.drawText(QRectF(QPointF(), size), Qt::AlignCenter, QStringLiteral("NEW"));
}

// A small round-cornered button face for the icons of photo papers.
void paintIconFace(QPainter& p, const QSizeF& size, const QColor& top, const QColor& bottom)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom inset is 1.5 so the shadow, moved down half a point, still fits.
    const QRectF box = QRectF(QPointF(), size).adjusted(1, 1, -1, -1.5);
    art::softShadow(p, box.translated(0, 0.5), 6, 1.5, QColor(0, 0, 0, 120));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawRoundedRect(box, 6, 6);
}

void paintEditIcon(QPainter& p, const QSizeF& size)
{
    paintIconFace(p, size, art::rgb(0x4d5059), art::rgb(0x25272c));
    p.save();
    // The pencil is drawn along the x axis around the icon's centre and then turned 45 degrees
    // counter-clockwise, so its tip at −9.5 ends up pointing down-left.
    p.translate(size.width() / 2, size.height() / 2);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-5, -2.2, 10, 4.4)); // the pencil's body
    p.setBrush(art::rgb(0xf2a3a3));
    p.drawRect(QRectF(5.5, -2.2, 2.5, 4.4)); // its eraser
    QPainterPath tip;
    tip.moveTo(-5.8, -2.2);
    tip.lineTo(-9.5, 0);
    tip.lineTo(-5.8, 2.2);
    tip.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tip);
    p.restore();
}

void paintDeleteIcon(QPainter& p, const QSizeF& size)
{
    paintIconFace(p, size, art::rgb(0xe8574c), art::rgb(0xb3241b));
    // Half a point below the image centre, to balance the handle at the top.
    const QPointF c(size.width() / 2, size.height() / 2 + 0.5);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(c + QPointF(-6, -5), c + QPointF(6, -5)); // lid
    p.drawLine(c + QPointF(-1.8, -7), c + QPointF(1.8, -7)); // handle
    QPainterPath can;
    can.moveTo(c + QPointF(-4.5, -3));
    can.lineTo(c + QPointF(-3.6, 6));
    can.lineTo(c + QPointF(3.6, 6));
    can.lineTo(c + QPointF(4.5, -3));
    p.drawPath(can);
    p.drawLine(c + QPointF(0, -1), c + QPointF(0, 4));
    p.drawLine(c + QPointF(-2, -1), c + QPointF(-1.7, 4));
    p.drawLine(c + QPointF(2, -1), c + QPointF(1.7, 4));
}

// The create tile: an empty sheet with a dashed edge, a plus above the caption and a small
// photograph below it (the caption itself is the button's).
void paintCreateTile(QPainter& p, const QSizeF& size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet is inset 6 at the sides, 5 at the top and 7 at the bottom, leaving room for the
    // soft shadow moved 2 points down.
    const QRectF sheet = QRectF(QPointF(), size).adjusted(6, 5, -6, -7);
    art::softShadow(p, sheet.translated(0, 2), 3, 4, QColor(0, 0, 0, 150));
    QLinearGradient fill(sheet.topLeft(), sheet.bottomLeft());
    fill.setColorAt(0, art::rgb(0xf7f6f2));
    fill.setColorAt(1, art::rgb(0xe6e4de));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(sheet, 3, 3);
    QPen dash(art::rgb(0xa9a9ae), 1.4, Qt::CustomDashLine, Qt::RoundCap);
    dash.setDashPattern({ 4, 3 });
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet.adjusted(9, 9, -9, -9), 6, 6);

    // The plus circle is centred at y 58 with radius 20. The photo below it starts at y 180,
    // leaving the space between for the button's caption.
    const QPointF plus(size.width() / 2, 58);
    p.setPen(QPen(art::rgb(0x9a9aa0), 2));
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(plus, 20, 20);
    p.setPen(QPen(art::rgb(0x7c7c83), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(plus + QPointF(-9, 0), plus + QPointF(9, 0));
    p.drawLine(plus + QPointF(0, -9), plus + QPointF(0, 9));

    const QRectF photo(size.width() / 2 - 22, 180, 44, 34);
    p.save();
    // Translate, rotate, translate back: the photo turns 6 degrees about its own centre rather
    // than the image origin.
    p.translate(photo.center());
    p.rotate(-6);
    p.translate(-photo.center());
    art::softShadow(p, photo, 2, 2, QColor(0, 0, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(photo);
    const QRectF picture = photo.adjusted(3, 3, -3, -3);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, art::rgb(0x9cc7ee));
    sky.setColorAt(1, art::rgb(0xd8e9f6));
    p.setBrush(sky);
    p.drawRect(picture);
    p.setBrush(art::rgb(0xf2c14e));
    p.drawEllipse(picture.topRight() + QPointF(-8, 7), 3.5, 3.5);
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left() + 12, picture.top() + 12);
    hills.lineTo(picture.left() + 20, picture.top() + 19);
    hills.lineTo(picture.left() + 27, picture.top() + 10);
    hills.lineTo(picture.right(), picture.bottom());
    hills.closeSubpath();
    p.setBrush(art::rgb(0x6c9a5a));
    p.drawPath(hills);
    p.restore();
}

const ArtRegistration registration("notebook sheet", [](const ArtContext& context) {
    // The panel, with its per-pixel noise, is one job, and all the smaller images form the other.
    // The lambdas capture context by reference and use it only during this call.
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] { context.writeImage("add-new", kPanel, paintPanel); });
    jobs.push_back([&] {
        context.writeImage("add-new-page-scroll-shadow", kPaperWell.size(),
            [](QPainter& p) { paintStripShadow(p, kPaperWell); });
        context.writeImage("add-new-cover-scroll-shadow", kCoverWell.size(),
            [](QPainter& p) { paintStripShadow(p, kCoverWell); });
        context.writeImage("create-button", QSizeF(61, 31), [](QPainter& p) { paintCreateButton(p, QSizeF(61, 31)); });
        context.writeImage("category", QSizeF(9, 7), [](QPainter& p) { paintArrow(p, QSizeF(9, 7)); });
        // The tiles centre their pictures 3 (cover: 3.5) points lower than their selection marks.
        context.writeImage("select-cover", QSizeF(148, 176),
            [](QPainter& p) { paintSelection(p, QRectF(8, 15.5, 132, 151), 5); });
        context.writeImage("select-page", QSizeF(212, 262),
            [](QPainter& p) { paintSelection(p, QRectF(9, 14, 194, 241), 4); });
        context.writeImage("new", QSizeF(43, 41), [](QPainter& p) { paintNewSeal(p, QSizeF(43, 41)); });
        context.writeImage("icon-edit", QSizeF(30, 27), [](QPainter& p) { paintEditIcon(p, QSizeF(30, 27)); });
        context.writeImage("icon-del", QSizeF(30, 27), [](QPainter& p) { paintDeleteIcon(p, QSizeF(30, 27)); });
        // The create tile is 194 x 241, the same size as the picture that select-page's ring
        // surrounds.
        context.writeImage("custom-notext", QSizeF(194, 241), [](QPainter& p) { paintCreateTile(p, QSizeF(194, 241)); });
    });
    art::runInParallel(jobs);
});

} // namespace
