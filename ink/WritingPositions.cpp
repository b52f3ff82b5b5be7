#include "ink/WritingPositions.h"

#include "ink/PageGeometry.h"
#include "ink/UndoCache.h"

#include <algorithm>

namespace {
constexpr float kWristReach = 74.0f;
constexpr float kViewWidth = PageGeometry::kViewWidth;
} // namespace

WritingPositions::WritingPositions(float scale)
    : m_scale(scale)
{
}

bool WritingPositions::dropsForWristProtection(const StrokeBounds& box) const
{
    if (!m_wristProtectionOn)
        return false;
    const float s = m_scale;
    if (!m_isLandscape)
        return float(box.maxY) / s < m_writingPosition - kWristReach;
    if (!m_isInverted)
        return float(box.minX) / s > m_writingPositionLanscape + kWristReach;
    return float(box.maxX) / s < kViewWidth - m_writingPositionLanscapeInverted - kWristReach;
}

void WritingPositions::advancePast(const StrokeBounds& box)
{
    const float s = m_scale;
    if (!m_isLandscape)
        m_writingPosition = std::min(m_writingPosition, float(box.minY) / s);
    else if (!m_isInverted)
        m_writingPositionLanscape = std::max(m_writingPositionLanscape, float(box.maxX) / s);
    else
        m_writingPositionLanscapeInverted
            = kViewWidth - std::min(kViewWidth - m_writingPositionLanscapeInverted, float(box.minX) / s);
}

void WritingPositions::reset()
{
    m_writingPosition = 800;
    m_writingPositionLanscape = 64;
    m_writingPositionLanscapeInverted = 64;
}

void WritingPositions::storeIn(UndoCache& step) const
{
    step.setWritingPosition(m_writingPosition);
    step.setWritingPositionLansdcape(m_writingPositionLanscape);
    step.setWritingPositionLansdcapeInverted(m_writingPositionLanscapeInverted);
}

void WritingPositions::swapWith(UndoCache& step)
{
    const float wp = step.writingPosition();
    const float wpl = step.writingPositionLansdcape();
    const float wpli = step.writingPositionLansdcapeInverted();
    storeIn(step);
    m_writingPosition = wp;
    m_writingPositionLanscape = wpl;
    m_writingPositionLanscapeInverted = wpli;
}
