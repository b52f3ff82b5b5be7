/*
 * Colour arithmetic, seeded value noise, per-pixel texture fills, soft shadows and a parallel job
 * runner for the artwork generators. The noise functions depend only on their arguments, so a
 * given seed gives the same texture on every run and from any thread. paintPixels asks a callback
 * for one colour per device pixel and draws the result back through the painter, so textures stay
 * sharp at each output scale.
 */
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace art {

QColor rgb(unsigned hex, int alpha)
{
    // Unpacks 0xRRGGBB, e.g. 0xf4ecd9 gives red 244, green 236, blue 217; bits above 24 are
    // ignored.
    return QColor((hex >> 16) & 255, (hex >> 8) & 255, hex & 255, alpha);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor shade(const QColor& c, double factor)
{
    // At or below 1 the colour channels are multiplied and alpha is kept; above 1 the excess is
    // the share of white, so 1.12 moves 12% towards white.
    if (factor <= 1) {
        return QColor::fromRgbF(
            float(c.redF() * factor), float(c.greenF() * factor), float(c.blueF() * factor), c.alphaF());
    }
    return mix(c, QColor(255, 255, 255, c.alpha()), factor - 1);
}

QColor withAlpha(const QColor& c, int alpha)
{
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}

namespace {

double lattice(int x, int y, std::uint32_t seed)
{
    // Hashes the integer lattice point and seed to 32 bits; the low 24 bits are scaled to 0..1.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
}

double fade(double t)
{
    return t * t * (3 - 2 * t);
}

} // namespace

double noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    // A bilinear blend of the four surrounding lattice values, weighted by smoothed fractions, so
    // the result stays within 0..1 and is continuous across cell edges.
    const double tx = fade(x - fx), ty = fade(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed offset so octaves are not copies; dividing by the summed
        // weights (0.875 for three octaves) keeps the result in 0..1.
        sum += noise(x, y, seed + i * 101) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

int scaleOf(const QPainter& p)
{
    return std::max(1, int(std::lround(p.worldTransform().m11())));
}

void paintPixels(QPainter& p, const QRectF& rect, const std::function<QRgb(double, double)>& colour)
{
    // One sample per device pixel, whatever scale and offset the painter has.
    const QTransform t = p.worldTransform();
    // Rounds outward to whole device pixels, e.g. a 10.3 x 5 rect under a scale of 2 becomes 21 x
    // 10 pixels.
    const QRect device = t.mapRect(rect).toAlignedRect();
    if (device.isEmpty())
        return;
    const QTransform back = t.inverted();
    QImage img(device.size(), QImage::Format_ARGB32);
    for (int y = 0; y < device.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < device.width(); ++x) {
            const QPointF at = back.map(QPointF(device.x() + x + 0.5, device.y() + y + 0.5));
            line[x] = colour(at.x(), at.y());
        }
    }
    p.save();
    // The aligned pixel block can overhang the rect by part of a pixel; the clip trims that edge.
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawImage(back.mapRect(QRectF(device)), img);
    p.restore();
}

void softShadow(QPainter& p, const QRectF& rect, double radius, double blur, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    const int steps = std::max(4, int(blur * 2));
    for (int i = steps; i >= 1; --i) {
        const double grow = blur * i / steps;
        QColor c = colour;
        // The widest layer is drawn first with the least alpha and each smaller one adds more, so
        // overlaps darken towards the rect; blur 14 gives 28 layers, the innermost at 1.6/28 of
        // the colour's alpha.
        c.setAlphaF(float(colour.alphaF() / steps * 1.6 * (1.0 - double(i - 1) / steps)));
        p.setBrush(c);
        p.drawRoundedRect(rect.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    p.restore();
}

void fillGradient(QPainter& p, const QRectF& rect, const QColor& from, const QColor& to, bool vertical)
{
    QLinearGradient g(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(rect, g);
}

void runInParallel(const std::vector<std::function<void()>>& jobs)
{
    std::atomic<size_t> next { 0 };
    // At least one worker even with no jobs or when hardware_concurrency reports 0, and never more
    // workers than jobs.
    const unsigned count = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(jobs.size())));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i) {
        threads.emplace_back([&] {
            // Workers claim indices from the shared atomic counter until it passes the end, so
            // each job runs exactly once.
            for (size_t job = next++; job < jobs.size(); job = next++)
                jobs[job]();
        });
    }
    for (std::thread& t : threads)
        t.join();
}

} // namespace art
