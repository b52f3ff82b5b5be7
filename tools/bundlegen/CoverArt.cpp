// The covers. Each built-in cover is drawn once in full-cover points (768 x 960) and from that:
//   <image>-full    the full-size cover of the book animation,
//   <image>-shelf   the 132 x 151 shelf tile: the full cover shrunk 6.6 times into (8, -10 / 6.6),
//                   with the spine edge and a shadow, so the title frame fits both pictures,
//   <image>-top, -bottom, -right   the cover board seen around the open pages (768 x 28, 768 x 28,
//                   22 x 906),
//   <image>-corner  the 10 x 10 piece of board under the page's rounded top-left corner.
#include "ArtKit.h"
#include "ArtRegistry.h"
#include "ThemeDefinitions.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

using namespace themes;

namespace {

const QSizeF kFull(768, 960);
// Full cover to shelf tile ratio: the 768 x 960 face becomes about 116.4 x 145.5 points.
const double kTileFactor = 6.6;
// Puts full-cover y = 10 at tile y = 0; fullTitleFrame inverts this mapping, with tile x = 8
// matching full-cover x = 0.
const QPointF kTileOrigin(8, -10 / 6.6);
const QColor kCream = art::rgb(0xf4ecd9);

std::uint32_t seedOf(const CoverDef& d)
{
    // A 32-bit FNV-1a hash of the guid, giving each cover its own repeatable noise seed, shared by
    // its face, tile and strips.
    std::uint32_t h = 2166136261u;
    for (const char* c = d.guid; *c; ++c)
        h = (h ^ std::uint32_t(*c)) * 16777619u;
    return h;
}

QRgb scaled(const QColor& c, double v)
{
    // Multiplies each channel, rounds and clamps, e.g. 200 × 1.3 = 260 becomes 255; the result is
    // always opaque.
    auto ch = [v](int x) { return std::clamp(int(std::lround(x * v)), 0, 255); };
    return qRgb(ch(c.red()), ch(c.green()), ch(c.blue()));
}

double clothWeave(double x, double y, std::uint32_t seed)
{
    const double pitch = 3.0;
    // Cells of 3 points alternate like a checkerboard, and the sine runs along y in one cell and
    // along x in its neighbours, giving the over-and-under look of woven threads.
    const bool over = (int(std::floor(x / pitch)) + int(std::floor(y / pitch))) % 2 == 0;
    const double across
        = over ? 0.5 + 0.5 * std::sin(2 * M_PI * y / pitch) : 0.5 + 0.5 * std::sin(2 * M_PI * x / pitch);
    // Noise stretched 40 to 3 along each axis adds uneven threads; the return value lands roughly
    // between 0.86 and 1.1.
    const double slub = (art::noise(x / 40, y / 3, seed) - 0.5) + (art::noise(x / 3, y / 40, seed + 7) - 0.5);
    return 0.93 + 0.1 * across + 0.07 * slub;
}

// The cover material at a point of the full cover: leather, linen or smooth board.
void drawMaterial(QPainter& p, const CoverDef& d, const QRectF& rect);

void drawStripes(QPainter& p, const CoverDef& d, const QRectF& r)
{
    p.fillRect(r, art::rgb(d.accent));
    const double period = 96;
    // Bands start on a multiple of the 96-point period, so any sub-rect shows the stripes of that
    // part of the full face: a base band at 20..60 and a thin red line at 76..82 in each period.
    for (double y = std::floor(r.top() / period) * period; y < r.bottom(); y += period)
        p.fillRect(QRectF(r.left(), y + 20, r.width(), 40), art::rgb(d.base));
    for (double y = std::floor(r.top() / period) * period; y < r.bottom(); y += period)
        p.fillRect(QRectF(r.left(), y + 76, r.width(), 6), art::withAlpha(art::rgb(0xb8383b), 220));
}

void drawDots(QPainter& p, const CoverDef& d, const QRectF& r)
{
    p.fillRect(r, art::rgb(d.base));
    p.setPen(Qt::NoPen);
    p.setBrush(art::rgb(d.accent));
    const double pitch = 64;
    // Starts a row before the rect and runs a pitch past it, so dots cut by the edge are still
    // drawn; odd rows shift half a pitch to stagger the grid, and drawMaterial's clip trims the
    // overhang.
    for (int row = int(std::floor(r.top() / pitch)) - 1; row * pitch < r.bottom() + pitch; ++row)
        for (int col = -1; col * pitch < r.right() + pitch; ++col)
            p.drawEllipse(QPointF(col * pitch + (row % 2 ? pitch / 2 : 0), row * pitch + pitch / 2), 13, 13);
}

void drawTartan(QPainter& p, const CoverDef& d, const QRectF& r)
{
    const QColor red = art::rgb(d.base), green = art::rgb(d.accent), navy = art::rgb(0x1b2440),
                 gold = art::rgb(0xe8c25a);
    p.fillRect(r, red);
    const double period = 192;
    auto bands = [&](bool vertical) {
        // Each 192-point period lays the same five translucent bands, first across and then down,
        // so where they cross the alpha blends twice into the darker squares of a plaid.
        for (double o = std::floor((vertical ? r.left() : r.top()) / period) * period - period;
             o < (vertical ? r.right() : r.bottom()) + period; o += period) {
            auto band = [&](double at, double width, const QColor& c, int alpha) {
                const QRectF b = vertical ? QRectF(o + at, r.top(), width, r.height())
                                          : QRectF(r.left(), o + at, r.width(), width);
                p.fillRect(b, art::withAlpha(c, alpha));
            };
            band(0, 72, green, 120);
            band(26, 20, navy, 120);
            band(110, 6, navy, 130);
            band(150, 4, gold, 150);
            band(176, 10, navy, 110);
        }
    };
    bands(false);
    bands(true);
}

void drawChevron(QPainter& p, const CoverDef& d, const QRectF& r)
{
    const QColor colours[3] = { art::rgb(d.base), art::rgb(0xf3efe6), art::rgb(d.accent) };
    const double band = 48, width = 128, amp = 40;
    p.setPen(Qt::NoPen);
    int k = 0;
    // y starts on a multiple of three bands, one set early, so a given height always gets the same
    // colour and the zigzag's 40-point rise is covered at the top.
    for (double y = std::floor(r.top() / (3 * band)) * 3 * band - 3 * band; y < r.bottom() + band;
         y += band, ++k) {
        // Each band is one closed path: a zigzag left to right along its top edge, then the same
        // zigzag one band lower, traced right to left.
        QPainterPath path;
        path.moveTo(r.left() - width, y + amp);
        for (double x = std::floor(r.left() / width) * width - width; x < r.right() + width; x += width) {
            path.lineTo(x, y + amp);
            path.lineTo(x + width / 2, y);
            path.lineTo(x + width, y + amp);
        }
        path.lineTo(r.right() + width, y + amp + band);
        for (double x = std::ceil(r.right() / width) * width + width; x > r.left() - 2 * width; x -= width) {
            path.lineTo(x, y + amp + band);
            path.lineTo(x - width / 2, y + band);
            path.lineTo(x - width, y + amp + band);
        }
        path.closeSubpath();
        p.setBrush(colours[((k % 3) + 3) % 3]);
        p.drawPath(path);
    }
}

void drawMosaic(QPainter& p, const CoverDef& d, const QRectF& r)
{
    const QColor palette[5] = { art::rgb(d.base), art::rgb(d.accent), art::rgb(0xf2cc8f), art::rgb(0x81b29a),
        art::rgb(0xf4f1de) };
    const int weights[5] = { 4, 2, 2, 2, 3 };
    const double cell = 96;
    p.setPen(QPen(art::rgb(0xf4f1de), 3));
    for (int row = int(std::floor(r.top() / cell)); row * cell < r.bottom(); ++row) {
        for (int col = int(std::floor(r.left() / cell)); col * cell < r.right(); ++col) {
            const double x = col * cell, y = row * cell;
            for (int half = 0; half < 2; ++half) {
                // Noise in 0..1 times 13 picks a slot in the weights, which sum to 13; a noise of
                // exactly 1 wraps to 0.
                int pick = int(art::noise(col * 7.31 + half * 3.7, row * 5.17, seedOf(d)) * 13) % 13;
                int i = 0;
                // Walks the weights: pick 7 drops 4 and then 2, leaving 1, which is below the next
                // weight of 2, so palette[2] is used.
                while (pick >= weights[i]) {
                    pick -= weights[i];
                    ++i;
                }
                QPolygonF tri;
                // The diagonal that splits each cell flips between neighbouring cells.
                if ((col + row) % 2 == 0)
                    tri = half ? QPolygonF({ { x, y }, { x + cell, y }, { x + cell, y + cell } })
                               : QPolygonF({ { x, y }, { x, y + cell }, { x + cell, y + cell } });
                else
                    tri = half ? QPolygonF({ { x + cell, y }, { x + cell, y + cell }, { x, y + cell } })
                               : QPolygonF({ { x, y }, { x + cell, y }, { x, y + cell } });
                p.setBrush(palette[i]);
                p.drawPolygon(tri);
            }
        }
    }
}

void drawWaves(QPainter& p, const CoverDef& d, const QRectF& r)
{
    const QColor dark = art::rgb(d.base), light = art::rgb(d.accent), mid = art::mix(dark, light, 0.35);
    const double radius = 64;
    p.fillRect(r, dark);
    p.setPen(Qt::NoPen);
    // Rows are half a radius apart and each later row is drawn over the one before, so every
    // scallop hides the lower part of the ones above it.
    for (int row = int(std::floor(r.top() / (radius / 2))) - 2; row * radius / 2 < r.bottom() + radius;
         ++row) {
        const double y = row * radius / 2;
        for (int col = -1; col * 2 * radius < r.right() + 2 * radius; ++col) {
            // ((row % 2 + 2) % 2) keeps the half-radius offset right for the negative rows the
            // loop starts with.
            const QPointF c(col * 2 * radius + ((row % 2 + 2) % 2 ? radius : 0), y);
            const double rings[4] = { radius, radius * 0.78, radius * 0.56, radius * 0.34 };
            const QColor fills[4] = { light, dark, mid, dark };
            // Concentric discs from the outside in: light, dark, mid, dark, followed by a small
            // light centre.
            for (int i = 0; i < 4; ++i) {
                p.setBrush(i == 0 ? light : fills[i]);
                p.drawEllipse(c, rings[i] - (i == 0 ? 0 : 0), rings[i]);
            }
            p.setBrush(light);
            p.drawEllipse(c, radius * 0.14, radius * 0.14);
        }
    }
}

// A faint cloth texture over printed patterns.
void drawPrintTexture(QPainter& p, const CoverDef& d, const QRectF& r)
{
    const std::uint32_t seed = seedOf(d);
    art::paintPixels(p, r, [&](double x, double y) {
        const double v = clothWeave(x, y, seed) - 1; // about -0.07 .. 0.1
        // Lighter weave becomes translucent white and darker weave black, e.g. v = 0.1 gives white
        // at alpha 42 and v = -0.07 black at alpha 36.
        return v >= 0 ? qRgba(255, 255, 255, int(std::min(255.0, v * 420)))
                      : qRgba(0, 0, 0, int(std::min(255.0, -v * 520)));
    });
}

void drawMaterial(QPainter& p, const CoverDef& d, const QRectF& rect)
{
    const std::uint32_t seed = seedOf(d);
    const QColor base = art::rgb(d.base);
    switch (d.style) {
    case CoverStyle::Leather:
        // Leather multiplies the base by broad mottling over about 110 points and fine grain at
        // about 2 points, swings of roughly ±7% and ±2.5%.
        art::paintPixels(p, rect, [&](double x, double y) {
            const double mottle = art::fbm(x / 110, y / 110, 3, seed);
            const double grain = art::noise(x / 2.2, y / 2.2, seed + 31);
            return scaled(base, 0.95 + 0.14 * (mottle - 0.5) + 0.05 * (grain - 0.5));
        });
        break;
    case CoverStyle::Guide:
        art::paintPixels(p, rect, [&](double x, double y) {
            // Guide follows the same recipe with wider, fainter mottling.
            const double mottle = art::fbm(x / 140, y / 140, 3, seed);
            const double grain = art::noise(x / 2.2, y / 2.2, seed + 31);
            return scaled(base, 0.97 + 0.08 * (mottle - 0.5) + 0.03 * (grain - 0.5));
        });
        break;
    case CoverStyle::Cloth:
        art::paintPixels(p, rect, [&](double x, double y) { return scaled(base, clothWeave(x, y, seed)); });
        break;
    default:
        // The printed patterns draw past their rect, so they are clipped to it; the cloth texture
        // then goes over the pattern.
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
        switch (d.style) {
        case CoverStyle::Stripes:
            drawStripes(p, d, rect);
            break;
        case CoverStyle::Dots:
            drawDots(p, d, rect);
            break;
        case CoverStyle::Tartan:
            drawTartan(p, d, rect);
            break;
        case CoverStyle::Chevron:
            drawChevron(p, d, rect);
            break;
        case CoverStyle::Mosaic:
            drawMosaic(p, d, rect);
            break;
        // Any other style falls through to the waves pattern.
        default:
            drawWaves(p, d, rect);
            break;
        }
        drawPrintTexture(p, d, rect);
        p.restore();
        break;
    }
}

QRectF fullTitleFrame(const CoverDef& d)
{
    // Maps the tile's title frame back to full-cover points by inverting kTileOrigin: a tile frame
    // at x 20, y 40 lands at 79.2, 274.
    const TitleFrame f = titleFrameFor(d.style);
    return QRectF(
        (f.x - 8) * kTileFactor, f.y * kTileFactor + 10, f.width * kTileFactor, f.height * kTileFactor);
}

QPainterPath boardPath()
{
    // Square at the hinge (left), rounded at the fore-edge corners.
    const double r = 18;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(kFull.width() - r, 0);
    path.quadTo(kFull.width(), 0, kFull.width(), r);
    path.lineTo(kFull.width(), kFull.height() - r);
    path.quadTo(kFull.width(), kFull.height(), kFull.width() - r, kFull.height());
    path.lineTo(0, kFull.height());
    path.closeSubpath();
    return path;
}

void drawLabel(QPainter& p, const QRectF& r, const QColor& paper, const QColor& rule, double radius)
{
    // The label's shadow 6 points lower, then the paper, a light-to-dark sheen, and two inset
    // rules at 14 and 22 points whose radii shrink with the inset but never below 2.
    art::softShadow(p, r.translated(0, 6), radius, 14, QColor(0, 0, 0, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(r, radius, radius);
    QLinearGradient sheen(r.topLeft(), r.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1, QColor(0, 0, 0, 18));
    p.setBrush(sheen);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rule, 4));
    p.drawRoundedRect(r.adjusted(14, 14, -14, -14), std::max(2.0, radius - 8), std::max(2.0, radius - 8));
    p.setPen(QPen(art::withAlpha(rule, 150), 1.5));
    p.drawRoundedRect(r.adjusted(22, 22, -22, -22), std::max(2.0, radius - 12), std::max(2.0, radius - 12));
}

void drawStitches(QPainter& p, const QRectF& r, const QColor& thread)
{
    QPen shadow(QColor(0, 0, 0, 90), 4.5, Qt::CustomDashLine, Qt::RoundCap);
    shadow.setDashPattern({ 3.2, 2.6 });
    p.setBrush(Qt::NoBrush);
    p.setPen(shadow);
    // A darker, wider copy 1.5 points lower sits under the thread.
    p.drawRoundedRect(r.translated(0, 1.5), 10, 10);
    QPen pen(thread, 3.5, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths count in pen widths: 3.2 and 2.6 at width 3.5 make 11.2-point stitches and
    // 9.1-point gaps.
    pen.setDashPattern({ 3.2, 2.6 });
    p.setPen(pen);
    p.drawRoundedRect(r, 10, 10);
}

void drawDeboss(QPainter& p, const QRectF& r, double radius)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 70), 4));
    p.drawRoundedRect(r.translated(0, 3), radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 95), 4));
    p.drawRoundedRect(r, radius, radius);
}

void drawNib(QPainter& p, QPointF centre, double size, const QColor& colour)
{
    // A pen nib pointing down: the emblem of the guide.
    const double w = size * 0.55;
    QPainterPath nib;
    // The outline runs from the tip up the right side, across the top and back down the left side.
    nib.moveTo(centre.x(), centre.y() + size * 0.62);
    nib.cubicTo(centre.x() + w * 0.35, centre.y() + size * 0.2, centre.x() + w, centre.y() - size * 0.05,
        centre.x() + w * 0.62, centre.y() - size * 0.5);
    nib.lineTo(centre.x() - w * 0.62, centre.y() - size * 0.5);
    nib.cubicTo(centre.x() - w, centre.y() - size * 0.05, centre.x() - w * 0.35, centre.y() + size * 0.2,
        centre.x(), centre.y() + size * 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(nib);
    // An orange dot and a line from it towards the tip mark the nib's middle; a rounded bar then
    // caps the top.
    p.setBrush(art::rgb(0xe0672a));
    p.drawEllipse(QPointF(centre.x(), centre.y() - size * 0.05), size * 0.07, size * 0.07);
    p.setPen(QPen(art::rgb(0xe0672a), size * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y() + size * 0.02), QPointF(centre.x(), centre.y() + size * 0.58));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(centre.x() - w * 0.7, centre.y() - size * 0.68, w * 1.4, size * 0.14), 6, 6);
}

void drawCoverFace(QPainter& p, const CoverDef& d)
{
    const QRectF board(QPointF(), kFull);
    const QColor base = art::rgb(d.base), accent = art::rgb(d.accent);
    p.save();
    // The clip makes the material and every decoration follow the rounded fore-edge corners; it is
    // removed before the outline so that stroke is not cut in half.
    p.setClipPath(boardPath());
    drawMaterial(p, d, board);

    const QRectF title = fullTitleFrame(d);
    switch (d.style) {
    case CoverStyle::Leather: {
        drawStitches(p, QRectF(60, 34, 676, 892), art::withAlpha(accent, 230));
        // An elastic band along the fore-edge.
        const QRectF band(666, 0, 30, kFull.height());
        // The band's shadow 5 points to its right, then a darker gradient band with a thin
        // highlight near its left edge.
        p.fillRect(band.translated(5, 0), QColor(0, 0, 0, 70));
        art::fillGradient(p, band, art::shade(base, 0.42), art::shade(base, 0.3), false);
        p.fillRect(QRectF(band.left() + 3, 0, 2, kFull.height()), QColor(255, 255, 255, 30));
        drawLabel(p, title.adjusted(-30, -26, 30, 26), kCream, art::mix(base, kCream, 0.25), 14);
        break;
    }
    case CoverStyle::Guide: {
        // The banner runs from x 34 to the right edge and reaches 34 points above and below the
        // title; the nib's centre at 384 + 17 sits in the banner's horizontal middle.
        const QRectF banner(34, title.top() - 34, kFull.width() - 34, title.height() + 68);
        p.fillRect(banner.translated(0, 8), QColor(0, 0, 0, 60));
        p.fillRect(banner, accent);
        p.fillRect(QRectF(banner.left(), banner.top() + 12, banner.width(), 4), art::withAlpha(base, 200));
        p.fillRect(QRectF(banner.left(), banner.bottom() - 16, banner.width(), 4), art::withAlpha(base, 200));
        drawNib(p, QPointF(kFull.width() / 2 + 17, 640), 250, accent);
        break;
    }
    case CoverStyle::Cloth: {
        // Quarter binding: a leather strip along the spine, then the linen.
        const QRectF strip(0, 0, 132, kFull.height());
        // The strip uses the base at half brightness and its own seed offset; drawTile's spine
        // uses the same darker colour for cloth covers.
        art::paintPixels(p, strip, [&](double x, double y) {
            const double mottle = art::fbm(x / 80, y / 80, 3, seedOf(d) + 5);
            return scaled(art::shade(base, 0.5), 0.94 + 0.16 * (mottle - 0.5));
        });
        // The edge gradient spans 124..142, across the strip's edge at 132: a shadow followed by a
        // highlight.
        QLinearGradient edge(124, 0, 142, 0);
        edge.setColorAt(0, QColor(0, 0, 0, 0));
        edge.setColorAt(0.45, QColor(0, 0, 0, 90));
        edge.setColorAt(0.5, QColor(255, 255, 255, 40));
        edge.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(124, 0, 18, kFull.height()), edge);
        const QRectF panel = title.adjusted(-36, -40, 36, 40);
        drawDeboss(p, panel, 16);
        drawDeboss(p, panel.adjusted(14, 14, -14, -14), 8);
        break;
    }
    default:
        drawLabel(p, title.adjusted(-28, -24, 28, 24), art::rgb(0xfbf8f1), art::rgb(d.title), 18);
        break;
    }

    // Light from the top left, the hinge groove, and the board's edge.
    QLinearGradient light(0, 0, kFull.width(), kFull.height());
    // Drawn after the decorations so the light and the hinge groove fall over labels and bands
    // too.
    light.setColorAt(0, QColor(255, 255, 255, 34));
    light.setColorAt(0.5, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 46));
    p.fillRect(board, light);
    QLinearGradient hinge(0, 0, 44, 0);
    hinge.setColorAt(0, QColor(0, 0, 0, 70));
    hinge.setColorAt(0.6, QColor(0, 0, 0, 20));
    hinge.setColorAt(0.75, QColor(0, 0, 0, 95));
    hinge.setColorAt(0.82, QColor(255, 255, 255, 45));
    hinge.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 44, kFull.height()), hinge);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 80), 3));
    p.drawPath(boardPath());
}

// The board seen beside the open pages: material, a rim at the outer edge, the pages' shadow.
void drawInsideStrip(
    QPainter& p, const CoverDef& d, const QRectF& area, Qt::Edge outer, double shadowFrom, double shadowTo)
{
    drawMaterial(p, d, area);
    p.fillRect(area, QColor(0, 0, 0, 40)); // the inside of the board lies in the book's shade
    QLinearGradient shadow;
    QLinearGradient rim;
    switch (outer) {
    case Qt::TopEdge:
        rim = QLinearGradient(0, area.top(), 0, area.top() + 4);
        // The pages' shadow is clear at shadowTo and darkest at shadowFrom, padded beyond both;
        // for the top strip it is clear at y 10 and darkest from y 18 down, next to the pages.
        shadow = QLinearGradient(0, shadowTo, 0, shadowFrom);
        break;
    case Qt::BottomEdge:
        rim = QLinearGradient(0, area.bottom(), 0, area.bottom() - 4);
        shadow = QLinearGradient(0, shadowTo, 0, shadowFrom);
        break;
    default:
        // Right strip: the rim is at the right edge and the shadow darkens leftwards, reaching
        // full strength at x 2.
        rim = QLinearGradient(area.right(), 0, area.right() - 4, 0);
        shadow = QLinearGradient(shadowTo, 0, shadowFrom, 0);
        break;
    }
    rim.setColorAt(0, QColor(0, 0, 0, 110));
    rim.setColorAt(0.5, QColor(255, 255, 255, 50));
    rim.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(area, rim);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 120));
    p.fillRect(area, shadow);
}

void drawTile(QPainter& p, const CoverDef& d, const QImage& face)
{
    const QRectF cover(8, 0, kFull.width() / kTileFactor, 144);
    // Shadow on the shelf and to the right.
    QRadialGradient floor(QPointF(68, 146), 72);
    floor.setColorAt(0, QColor(0, 0, 0, 120));
    floor.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    // Squashes y to 0.09 so the floor shadow becomes a flat ellipse; its coordinates are divided
    // by 0.09 so it lands at y 146 with a half-height of 6.
    p.scale(1, 0.09);
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawEllipse(QPointF(68, 146 / 0.09), 70, 6 / 0.09);
    p.restore();
    art::softShadow(p, cover.adjusted(2, 3, 2, 1), 3, 4, QColor(0, 0, 0, 80));
    // The spine's edge, rounded towards the viewer.
    QLinearGradient spine(0, 0, 9, 0);
    // Cloth covers show their darker leather strip on the spine, matching drawCoverFace.
    const QColor sc = d.style == CoverStyle::Cloth ? art::shade(art::rgb(d.base), 0.5) : art::rgb(d.base);
    spine.setColorAt(0, art::shade(sc, 0.45));
    spine.setColorAt(0.45, art::shade(sc, 1.12));
    spine.setColorAt(1, art::shade(sc, 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(spine);
    p.drawRoundedRect(QRectF(1, 0.5, 9, 143), 2.5, 2.5);
    p.save();
    p.setClipRect(cover);
    // The face is slightly taller than the 144-point cover (about 145.5 from y -1.5), and the clip
    // trims it to the cover.
    p.drawImage(QRectF(kTileOrigin, kFull / kTileFactor), face);
    p.restore();
}

void writeCover(const ArtContext& context, const CoverDef& d)
{
    {
        const QString base = d.image;
        context.writeImage(base + "-full", kFull, [&](QPainter& p) { drawCoverFace(p, d); });

        // The tile is shrunk from a face drawn at three times its pixel size, so textures average out.
        for (int scale : { 1, 2 }) {
            // Face pixels per point are 3 × scale / 6.6, e.g. 0.4545 at scale 1, giving a 350 x
            // 437 face that is shrunk to 116 x 145.
            const double px = 3.0 * scale / kTileFactor;
            QImage face(int(std::ceil(kFull.width() * px)), int(std::ceil(kFull.height() * px)),
                QImage::Format_ARGB32_Premultiplied);
            face.fill(Qt::transparent);
            {
                QPainter fp(&face);
                fp.setRenderHint(QPainter::Antialiasing);
                fp.scale(px, px);
                drawCoverFace(fp, d);
            }
            const QImage small = face.scaled(int(std::round(kFull.width() / kTileFactor * scale)),
                int(std::round(kFull.height() / kTileFactor * scale)), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
            // The tile is built in pixels here, so it is saved with writeImageOnce rather than
            // writeImage.
            QImage tile(132 * scale, 151 * scale, QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::transparent);
            {
                QPainter tp(&tile);
                tp.setRenderHint(QPainter::Antialiasing);
                tp.setRenderHint(QPainter::SmoothPixmapTransform);
                tp.scale(scale, scale);
                drawTile(tp, d, small);
            }
            context.writeImageOnce(scale == 1 ? base + "-shelf.png" : base + "-shelf@2x.png", tile);
        }

        context.writeImage(base + "-top", QSizeF(768, 28),
            [&](QPainter& p) { drawInsideStrip(p, d, QRectF(0, 0, 768, 28), Qt::TopEdge, 18, 10); });
        context.writeImage(base + "-bottom", QSizeF(768, 28),
            [&](QPainter& p) { drawInsideStrip(p, d, QRectF(0, 0, 768, 28), Qt::BottomEdge, 9, 18); });
        context.writeImage(base + "-right", QSizeF(22, 906),
            [&](QPainter& p) { drawInsideStrip(p, d, QRectF(0, 0, 22, 906), Qt::RightEdge, 2, 10); });
        context.writeImage(base + "-corner", QSizeF(10, 10), [&](QPainter& p) {
            // Shifting up 18 points shows rows 18..28 of the top strip, its darkest part next to
            // the pages, in the 10 x 10 corner.
            p.translate(0, -18);
            drawInsideStrip(p, d, QRectF(0, 0, 768, 28), Qt::TopEdge, 18, 10);
        });
    }
}

const ArtRegistration covers("covers", [](const ArtContext& context) {
    std::vector<std::function<void()>> jobs;
    // Covers do not depend on each other, so each is one job; the captured references outlive the
    // jobs because runInParallel returns only after all of them finish.
    for (const CoverDef& d : kCovers)
        jobs.emplace_back([&context, &d] { writeCover(context, d); });
    art::runInParallel(jobs);
});

} // namespace
