#include "ink/StrokePipeline.h"

#include "ink/CatmullRom.h"
#include "ink/InkBrush.h"
#include "ink/StampBatch.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

StrokePipeline::StrokePipeline(float scale, InkBrush& brush, StampBatch& stamps)
    : m_page(scale)
    , m_brush(brush)
    , m_stamps(stamps)
{
    m_constants.mass = 0.2f;
    m_constants.drag = 0.15f;
    m_constants.widthDivisor = scale > 1 ? 1.2f : 1.0f;
}

void StrokePipeline::begin(StrokePoint p)
{
    m_filter.reset(p);
    FilterStrokePoint(m_filter, p, m_constants);
    m_points[0] = m_filter.position;
    m_count = 1;
    m_bounds.start(p);
    m_inProgress = true;
}

bool StrokePipeline::addPoint(StrokePoint p)
{
    if (m_count >= 4) {
        // A stray point after a finished stroke: there is no slot for it.
        qWarning("Unexpected Error: Process Vertex: kInterimVertex index: %d", m_count + 1);
        return false;
    }
    if (!FilterStrokePoint(m_filter, p, m_constants))
        return false;
    const int n = m_count;
    m_points[n] = m_filter.position;
    m_count = n + 1;
    switch (n) {
    case 1:
        return false; // nothing to draw before a third point
    case 2:
        m_filter.w2 = m_filter.w1;
        drawCatmullCurve(m_points[0], m_points[0], m_points[1], m_points[2]);
        return true;
    case 3:
        drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[3]);
        std::copy(m_points + 1, m_points + 4, m_points);
        m_count = 3;
        return true;
    default:
        qWarning("Unexpected Error: Process Vertex: kInterimVertex index: %d", n + 1);
        return false;
    }
}

bool StrokePipeline::end(StrokePoint p)
{
    if (m_count >= 4) {
        qWarning("Unexpected Error: Process Vertex: kLastVertex index: %d", m_count + 1);
        return false;
    }
    if (m_count == 1) {
        // A tap draws a dot of the full brush size.
        m_filter.w2 = m_filter.w1;
        drawCatmullCurve(m_points[0], m_points[0], p, p);
    }
    if (FilterStrokePoint(m_filter, p, m_constants)) {
        const int n = m_count;
        m_points[n] = m_filter.position;
        m_count = n + 1;
        drawFinalSegments(n);
    }
    m_inProgress = false;
    return true;
}

void StrokePipeline::drawFinalSegments(int last)
{
    switch (last) {
    case 3:
        drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[3]);
        m_filter.w2 = m_filter.w1;
        drawCatmullCurve(m_points[1], m_points[2], m_points[3], m_points[3]);
        break;
    case 2:
        drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[2]);
        break;
    case 1:
        drawCatmullCurve(m_points[0], m_points[0], m_points[1], m_points[1]);
        break;
    default:
        qWarning("Unexpected Error: Process Vertex: kLastVertex index: %d", last + 1);
        break;
    }
}

void StrokePipeline::drawCatmullCurve(StrokePoint start, StrokePoint cp1, StrokePoint cp2, StrokePoint end)
{
    const float dx = cp2.x - cp1.x;
    const float dy = cp2.y - cp1.y;
    const float quarter = float(std::sqrt(double(dx * dx + dy * dy))) * 0.25f;
    // Compared as a float first: a segment millions of pixels long is not a number of samples.
    int n = quarter < float(kSampleCapacity) ? int(quarter) : kSampleCapacity;
    n = std::clamp(n, 2, kSampleCapacity);
    StrokePoint* samples = m_samples.data();
    SampleCatmullRomSegment(samples, n, start, cp1, cp2, end);

    const float width = float(m_brush.brushWidth());
    const bool velocitySensitive = m_brush.velocitySensitive();
    if (velocitySensitive)
        m_brush.setPointSize(width * m_filter.w2);
    renderLineFromPoint(cp1, samples[0]);
    for (int i = 0; i <= n - 2; ++i) {
        if (velocitySensitive)
            m_brush.setPointSize(width * (m_filter.w2 + (m_filter.w1 - m_filter.w2) * float(i) / float(n)));
        renderLineFromPoint(samples[i], samples[i + 1]);
    }
    m_stamps.flush();
}

bool StrokePipeline::reachesPage(StrokePoint p, float margin) const
{
    return p.x >= -margin && p.y >= -margin && p.x <= float(m_page.width()) + margin
        && p.y <= float(m_page.height()) + margin;
}

void StrokePipeline::renderLineFromPoint(StrokePoint a, StrokePoint b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A stamp further than this from the page cannot touch it (the two pixels cover rounding).
    const float margin = std::min(m_brush.pointSize() / 2 + 2, float(kLargestStampMargin));
    if (!reachesPage(a, margin) || !reachesPage(b, margin)) {
        renderVisiblePart(a, b, length, margin);
        return;
    }
    int steps = 2;
    if (std::ceil(length) > 1)
        steps = int(std::ceil(length));
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) / float(steps);
        const StrokePoint p { a.x + dx * t, a.y + dy * t };
        m_bounds.include(p);
        m_stamps.add(p, m_brush.pointSize());
    }
}

// The stamps of a line that leaves the page: only those that can touch the page are laid down,
// each where the whole line would have put it, so a line far off the page (a point in the
// millions) costs no more than one across it. The bounds take the first and last stamp, which are
// the line's extremes, as if every stamp had been laid.
void StrokePipeline::renderVisiblePart(StrokePoint a, StrokePoint b, float length, float margin)
{
    // Lines up to the longest a whole number of steps can hold are stamped with the float
    // arithmetic of a line on the page (the same stamps); longer ones in doubles.
    const bool exact = std::isfinite(length) && std::ceil(length) <= float(std::numeric_limits<int>::max() / 2);
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double longLength = std::hypot(dx, dy);
    if (!std::isfinite(longLength)) {
        m_bounds.include(a);
        m_bounds.include(b);
        return;
    }
    int whole = 2;
    if (exact && std::ceil(length) > 1)
        whole = int(std::ceil(length));
    const double steps = exact ? double(whole) : std::max(2.0, std::ceil(longLength));
    const float fdx = b.x - a.x;
    const float fdy = b.y - a.y;
    auto stampAt = [&](double i) -> StrokePoint {
        if (exact) {
            const float t = float(int(i)) / float(whole);
            return { a.x + fdx * t, a.y + fdy * t };
        }
        const double t = i / steps;
        return { float(a.x + dx * t), float(a.y + dy * t) };
    };
    // The first and last stamp are the line's extremes: the bounds as if every stamp were laid.
    m_bounds.include(stampAt(0));
    m_bounds.include(stampAt(steps - 1));
    // The part of the line within the page and its margin, as t in [t0, t1] (Liang-Barsky).
    double t0 = 0, t1 = 1;
    auto within = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 <= t1;
    };
    const double low = -double(margin);
    if (!within(-dx, a.x - low) || !within(dx, double(m_page.width()) + margin - a.x) || !within(-dy, a.y - low)
        || !within(dy, double(m_page.height()) + margin - a.y))
        return;
    const double last = std::min(steps - 1, std::floor(t1 * steps));
    const float size = m_brush.pointSize();
    for (double i = std::ceil(t0 * steps); i <= last; ++i)
        m_stamps.add(stampAt(i), size);
}
