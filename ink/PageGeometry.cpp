/*
 * Derives the page's pixel size from the scale and turns view points and float bounds into whole
 * GL pixels.
 */
#include "ink/PageGeometry.h"

#include <algorithm>
#include <cmath>

PageGeometry::PageGeometry(float scale)
    : m_scale(scale)
    , m_width(int(kViewWidth * scale))
    , m_height(int(kViewHeight * scale))
{
}

StrokePoint PageGeometry::toGLPoint(QPointF p, float scale, float viewHeight)
{
    // Flips y about the view height: at scale 2, view point (10, 4) becomes (20, 1720).
    return { float(p.x()) * scale, (viewHeight - float(p.y())) * scale };
}

int PageGeometry::toPixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -268435456.0, 268435456.0)); // differences of two still fit an int
}

QRect PageGeometry::enclosing(float x0, float y0, float x1, float y1)
{
    const int left = int(std::floor(x0));
    const int bottom = int(std::floor(y0));
    return QRect(left, bottom, int(std::ceil(x1)) - left, int(std::ceil(y1)) - bottom);
}
