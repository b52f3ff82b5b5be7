/*
 * Tracks a stroke's box in whole pixels. Coordinates are clamped to plus or minus 2^24, where
 * floats are still whole numbers, before conversion to int, so huge or infinite points cannot
 * overflow the cast.
 */
#include "ink/StrokeBounds.h"

#include <algorithm>

void StrokeBounds::start(StrokePoint p)
{
    constexpr float kFar = float(1 << 24);
    minX = maxX = int(std::clamp(p.x, -kFar, kFar));
    minY = maxY = int(std::clamp(p.y, -kFar, kFar));
}

void StrokeBounds::include(StrokePoint p)
{
    // Far beyond any page is as good as the limit, and stays a whole number of pixels.
    constexpr float kFar = float(1 << 24);
    const float x = std::clamp(p.x, -kFar, kFar);
    const float y = std::clamp(p.y, -kFar, kFar);
    maxX = int(std::max(x, float(maxX)));
    maxY = int(std::max(y, float(maxY)));
    minX = int(std::min(x, float(minX)));
    minY = int(std::min(y, float(minY)));
}

void StrokeBounds::grow(int by, int width, int height)
{
    maxX += by;
    maxY += by;
    minX -= by;
    minY -= by;
    // Clamping can leave max below min for a box wholly off the page, e.g. x from -50 to -20 grown
    // by 2 gives min 0 and max -18, which isValid reports.
    if (maxX >= width)
        maxX = width;
    if (maxY >= height)
        maxY = height;
    if (minX < 0)
        minX = 0;
    if (minY < 0)
        minY = 0;
}

QRectF StrokeBounds::viewRect(float s, float viewHeight) const
{
    // Each edge is divided by the scale and truncated on its own; y is flipped against viewHeight
    // because GL rows count upward.
    const int left = int(float(minX) / s);
    const int bottom = int(float(minY) / s);
    const int right = int(float(maxX) / s);
    const int top = int(float(maxY) / s);
    return QRectF(left, viewHeight - top, right - left, top - bottom);
}
