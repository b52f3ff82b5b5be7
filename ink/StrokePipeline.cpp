#include "ink/StrokePipeline.h"

#include "ink/CatmullRom.h"
#include "ink/InkBrush.h"
#include "ink/StampBatch.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

StrokePipeline::StrokePipeline(float scale, InkBrush& brush, StampBatch& stamps)
    : m_brush(brush)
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
    int n = int(float(std::sqrt(double(dx * dx + dy * dy))) * 0.25f);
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

void StrokePipeline::renderLineFromPoint(StrokePoint a, StrokePoint b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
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
