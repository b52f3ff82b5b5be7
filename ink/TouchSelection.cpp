#include "ink/TouchSelection.h"

#include <cmath>

namespace {
constexpr float kTouchRange = 15.0f;
}

bool TouchSelection::pointIsClose(QPointF a, QPointF b, float range)
{
    return std::fabs(float(a.x()) - float(b.x())) <= range && std::fabs(float(a.y()) - float(b.y())) <= range;
}

TouchSelection::Orientation TouchSelection::orientation() const
{
    return m_sink.orientation ? m_sink.orientation() : Orientation();
}

bool TouchSelection::isAhead(QPointF a, QPointF b, Orientation orientation)
{
    if (!orientation.isLandscape)
        return a.y() < b.y();
    if (!orientation.isInverted)
        return a.x() < b.x();
    return a.x() > b.x();
}

void TouchSelection::send(QPointF p, VertexType type)
{
    if (m_sink.processVertex)
        m_sink.processVertex(p, type);
}

void TouchSelection::touchesBegan(const std::vector<Touch>& touches)
{
    if (m_auxiliaryInputAvailable || touches.empty())
        return;
    const Orientation held = orientation();
    const Touch* best = &touches.front();
    for (const Touch& t : touches) {
        if (isAhead(t.location, best->location, held))
            best = &t;
    }
    const QPointF p = best->location;

    if (!m_activeTouch) {
        m_activeTouch = best->identity;
        m_activePosition = p;
        send(p, kFirstVertex);
        return;
    }
    if (pointIsClose(p, m_activePosition, kTouchRange)) {
        // The stroke passes to the new touch without a break.
        send(m_activePosition, kInterimVertex);
        send(p, kInterimVertex);
        m_activePosition = p;
        m_activeTouch = best->identity;
        return;
    }
    const float ax = float(m_activePosition.x());
    const float ay = float(m_activePosition.y());
    const float px = float(p.x());
    const float py = float(p.y());
    bool wellAhead;
    if (!held.isLandscape)
        wellAhead = ay > py + kTouchRange;
    else if (!held.isInverted)
        wellAhead = ax > px + kTouchRange;
    else
        wellAhead = ax < px - kTouchRange;
    if (wellAhead) {
        // The active touch was the palm: its stroke vanishes and the pen starts afresh.
        if (m_sink.cancelCurrentStroke)
            m_sink.cancelCurrentStroke();
        m_activeTouch = best->identity;
        m_activePosition = p;
        send(p, kFirstVertex);
    }
    // Otherwise the new touch rests behind the pen and never draws.
}

void TouchSelection::touchesMoved(const std::vector<Touch>& touches)
{
    if (!m_activeTouch)
        return;
    for (const Touch& t : touches) {
        if (t.identity == m_activeTouch && t.phase == Phase::Moved) {
            m_activePosition = t.location;
            send(t.location, kInterimVertex);
            return;
        }
    }
}

void TouchSelection::finish(const std::vector<Touch>& touches, Phase phase)
{
    if (!m_activeTouch)
        return;
    for (const Touch& t : touches) {
        if (t.identity == m_activeTouch && t.phase == phase) {
            m_activePosition = t.location;
            m_activeTouch = nullptr;
            send(t.location, kLastVertex);
            return;
        }
    }
}

void TouchSelection::touchesEnded(const std::vector<Touch>& touches)
{
    finish(touches, Phase::Ended);
}

void TouchSelection::touchesCancelled(const std::vector<Touch>& touches)
{
    // A cancelled pen completes its stroke as if it had lifted.
    finish(touches, Phase::Cancelled);
}
