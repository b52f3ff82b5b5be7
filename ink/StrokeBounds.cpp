#include "ink/StrokeBounds.h"

#include <algorithm>

void StrokeBounds::start(StrokePoint p)
{
    minX = maxX = int(p.x);
    minY = maxY = int(p.y);
}

void StrokeBounds::include(StrokePoint p)
{
    maxX = int(std::max(p.x, float(maxX)));
    maxY = int(std::max(p.y, float(maxY)));
    minX = int(std::min(p.x, float(minX)));
    minY = int(std::min(p.y, float(minY)));
}

void StrokeBounds::grow(int by, int width, int height)
{
    maxX += by;
    maxY += by;
    minX -= by;
    minY -= by;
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
    const int left = int(float(minX) / s);
    const int bottom = int(float(minY) / s);
    const int right = int(float(maxX) / s);
    const int top = int(float(maxY) / s);
    return QRectF(left, viewHeight - top, right - left, top - bottom);
}
