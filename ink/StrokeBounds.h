#pragma once
// The bounding box of a stroke in whole GL pixels, as the stroke grows and when it is committed.
#include "ink/StrokeFilter.h"

#include <QRect>
#include <QRectF>

struct StrokeBounds {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;

    void start(StrokePoint p);
    void include(StrokePoint p);
    // Grows by `by` on every side, kept within 0..width and 0..height.
    void grow(int by, int width, int height);
    // False once growing and clamping left nothing of a stroke wholly off the page.
    bool isValid() const { return maxX - minX >= 0 && maxY - minY >= 0; }
    QRect rect() const { return QRect(minX, minY, maxX - minX, maxY - minY); }
    // In view points, whole points truncated from the pixels.
    QRectF viewRect(float scale, float viewHeight) const;
};
