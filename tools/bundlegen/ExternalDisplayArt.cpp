// The background of the external display around the mirrored page: a dark woven linen tile,
// 64 x 64 points, seamless when repeated.
#include "ArtKit.h"
#include "ArtRegistry.h"

namespace {

constexpr double kLinenTile = 64;

// Value noise made periodic over the tile (the four shifted copies blended by position).
double tiledNoise(double x, double y, double sx, double sy, std::uint32_t seed)
{
    const double p = kLinenTile;
    const double u = x / p, v = y / p;
    auto n = [&](double dx, double dy) { return art::noise((x + dx) * sx, (y + dy) * sy, seed); };
    return n(0, 0) * (1 - u) * (1 - v) + n(-p, 0) * u * (1 - v) + n(0, -p) * (1 - u) * v + n(-p, -p) * u * v;
}

void drawLinen(QPainter& p)
{
    const QColor base = art::rgb(0x41454d);
    art::paintPixels(p, QRectF(0, 0, kLinenTile, kLinenTile), [&](double x, double y) {
        const double weft = tiledNoise(x, y, 0.35, 2.2, 71) - 0.5;
        const double warp = tiledNoise(x, y, 2.2, 0.35, 73) - 0.5;
        const double grain = tiledNoise(x, y, 1.6, 1.6, 79) - 0.5;
        return art::shade(base, 1.0 + 0.16 * weft + 0.12 * warp + 0.06 * grain).rgb();
    });
}

const ArtRegistration externalDisplayArt("external-display", [](const ArtContext& context) {
    context.writeImage("external-display-background", QSizeF(kLinenTile, kLinenTile), [](QPainter& p) { drawLinen(p); });
});

} // namespace
