#pragma once
// The pixel geometry of the writing area shared by the parts of the ink engine: its size in points
// and in GL pixels at the screen's scale, and the conversions between view points and GL pixels.
#include "ink/StrokeFilter.h"

#include <QPointF>
#include <QRect>

class PageGeometry {
public:
    // The writing area in points.
    static constexpr float kViewWidth = 736;
    static constexpr float kViewHeight = 864;

    explicit PageGeometry(float scale);

    float scale() const { return m_scale; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QRect fullRect() const { return QRect(0, 0, m_width, m_height); }
    // View point (origin top left) to GL pixel (origin bottom left).
    StrokePoint toGLPoint(QPointF viewPoint) const { return toGLPoint(viewPoint, m_scale, kViewHeight); }
    // The same for a view `viewHeight` points high drawn at `scale`: (x * s, (H - y) * s).
    static StrokePoint toGLPoint(QPointF viewPoint, float scale, float viewHeight);

    // Geometry from callers becomes whole pixels without overflowing: anything beyond the layer by
    // far is as good as the limit, and a value that is not a number counts as 0.
    static int toPixel(double v);
    // The whole-pixel rectangle around the float corners.
    static QRect enclosing(float x0, float y0, float x1, float y1);

private:
    float m_scale;
    int m_width;
    int m_height;
};
