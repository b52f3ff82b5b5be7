#pragma once
// Small drawing helpers shared by the theme artwork generators: colours, smooth noise for wood and
// leather, textures rendered pixel by pixel at the painter's scale, and soft shadows.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

QColor rgb(unsigned hex, int alpha = 255);
QColor mix(const QColor& a, const QColor& b, double t);
// factor < 1 darkens, > 1 lightens towards white.
QColor shade(const QColor& c, double factor);
QColor withAlpha(const QColor& c, int alpha);

// Smooth value noise in [0, 1] and its fractal sum (octaves halve in size and weight).
double noise(double x, double y, std::uint32_t seed);
double fbm(double x, double y, int octaves, std::uint32_t seed);
double smoothstep(double e0, double e1, double x);

// The pixel scale of a painter set up by ArtContext::writeImage (1 or 2).
int scaleOf(const QPainter& p);

// Fills `rect` with a texture computed per device pixel: `colour(x, y)` gets the pixel centre in
// the painter's coordinates and returns a (not premultiplied) qRgba. The painter may be scaled and
// moved, not turned.
void paintPixels(QPainter& p, const QRectF& rect, const std::function<QRgb(double, double)>& colour);

// A soft drop shadow of a rounded rectangle (blur by stacked translucent outlines).
void softShadow(QPainter& p, const QRectF& rect, double radius, double blur, const QColor& colour);

// Linear gradient fill of a rectangle between two colours, vertical or horizontal.
void fillGradient(QPainter& p, const QRectF& rect, const QColor& from, const QColor& to, bool vertical);

// Runs the jobs on all processors and returns when every one has finished. Generators use it for
// images that do not depend on each other; ArtContext's writers may be called from the jobs.
void runInParallel(const std::vector<std::function<void()>>& jobs);

} // namespace art
