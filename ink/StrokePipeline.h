#pragma once
// From stroke points to stamps: each point (GL pixels) goes through the smoothing filter, the
// filtered points are the control points of a Catmull-Rom spline, and every segment is sampled and
// stamped densely along straight lines between the samples, the stamp size following the pen's
// speed when the brush is velocity sensitive. Keeps the bounding box of the stroke. Stamps that
// cannot touch the page are left out, so the work of a line is bounded by the page, not by how
// far off it the points lie.
#include "ink/PageGeometry.h"
#include "ink/StrokeBounds.h"
#include "ink/StrokeFilter.h"

#include <array>

class InkBrush;
class StampBatch;

class StrokePipeline {
public:
    static constexpr int kSampleCapacity = 100;
    // No stamp reaches further than this beyond the page (GL's points are far smaller).
    static constexpr int kLargestStampMargin = 4096;

    StrokePipeline(float scale, InkBrush& brush, StampBatch& stamps);

    // The last point received, whatever became of it.
    void setCurrentPoint(StrokePoint p) { m_currentPoint = p; }
    StrokePoint currentPoint() const { return m_currentPoint; }

    void begin(StrokePoint p);
    // True when a segment was drawn.
    bool addPoint(StrokePoint p);
    // Draws what is left of the stroke; false for a stray point that has no slot (nothing to complete).
    bool end(StrokePoint p);
    void markEnded() { m_inProgress = false; }

    void drawCatmullCurve(StrokePoint start, StrokePoint cp1, StrokePoint cp2, StrokePoint end);
    void renderLineFromPoint(StrokePoint from, StrokePoint to);

    bool inProgress() const { return m_inProgress; }
    const StrokeFilter& filter() const { return m_filter; }
    const StrokeFilterConstants& constants() const { return m_constants; }
    int controlPointCount() const { return m_count; }
    StrokePoint controlPoint(int i) const { return m_points[i]; }
    StrokeBounds& bounds() { return m_bounds; }
    const StrokeBounds& bounds() const { return m_bounds; }

private:
    void drawFinalSegments(int last);
    bool reachesPage(StrokePoint p, float margin) const;
    void renderVisiblePart(StrokePoint a, StrokePoint b, float length, float margin);

    PageGeometry m_page;
    InkBrush& m_brush;
    StampBatch& m_stamps;
    StrokeFilter m_filter;
    StrokeFilterConstants m_constants;
    StrokePoint m_points[4];
    int m_count = 0;
    std::array<StrokePoint, kSampleCapacity> m_samples;
    StrokePoint m_currentPoint;
    bool m_inProgress = false;
    StrokeBounds m_bounds;
};
