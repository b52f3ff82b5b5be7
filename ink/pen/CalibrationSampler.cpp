#include "ink/pen/CalibrationSampler.h"

#include <cmath>

void CalibrationSampler::generateDisplaySamples(QSizeF bounds)
{
    const double w = bounds.width(), h = bounds.height();
    const double xs[3] = { 50, w / 2, w - 50 };
    const double ys[3] = { 50, h / 2, h - 50 };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m_perfectDisplaySample[size_t(row * 3 + column)] = QPointF(xs[column], ys[row]);
    }
    restart();
}

void CalibrationSampler::restart()
{
    m_curPoint = 0;
    m_currentSample = 0;
    m_stopProcessingPoints = false;
    m_finished = false;
}

bool CalibrationSampler::skipToNextTarget()
{
    if (m_finished || m_curPoint >= kTargetCount - 1)
        return false;
    ++m_curPoint;
    m_currentSample = 0;
    m_stopProcessingPoints = false;
    return true;
}

bool CalibrationSampler::pointInVicinity(QPointF point, QPointF target)
{
    return std::fabs(point.x() - target.x()) < kVicinity && std::fabs(point.y() - target.y()) < kVicinity;
}

CalibrationSampler::Step CalibrationSampler::penDown(QPointF point)
{
    if (m_finished)
        return Step::None;
    m_currentSample = 0;
    m_stopProcessingPoints = false;
    if (!pointInVicinity(point, currentTarget()))
        return Step::None;
    m_sessionSamples[0] = point;
    m_currentSample = 1;
    return Step::Started;
}

CalibrationSampler::Step CalibrationSampler::penMove(QPointF point)
{
    if (m_finished || m_stopProcessingPoints)
        return Step::None;
    if (!pointInVicinity(point, currentTarget())) {
        m_currentSample = 0;
        m_stopProcessingPoints = false;
        return Step::Restarted;
    }
    m_sessionSamples[size_t(m_currentSample++)] = point;
    if (m_currentSample < kSamplesPerTarget)
        return Step::None;

    m_stopProcessingPoints = true;
    float sx = 0, sy = 0;
    for (const QPointF& sample : m_sessionSamples) {
        sx += float(sample.x());
        sy += float(sample.y());
    }
    m_perfectPenSample[size_t(m_curPoint)] = QPointF(sx / kSamplesPerTarget, sy / kSamplesPerTarget);
    if (m_curPoint == kTargetCount - 1) {
        m_finished = true;
        return Step::Finished;
    }
    ++m_curPoint;
    return Step::TargetCompleted;
}

CalibrationSampler::Step CalibrationSampler::penUp()
{
    if (m_finished)
        return Step::None;
    m_currentSample = 0;
    m_stopProcessingPoints = false;
    return Step::Restarted;
}
