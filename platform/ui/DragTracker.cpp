#include "platform/ui/DragTracker.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

#include <QLineF>

DragTracker::DragTracker(View* view, Handlers handlers)
    : m_view(view)
    , m_handlers(std::move(handlers))
{
}

DragTracker::~DragTracker()
{
    stopLongTouchTimer();
}

Touch* DragTracker::followed(const TouchSet& touches) const
{
    return m_touch && touches.contains(m_touch.data()) ? m_touch.data() : nullptr;
}

void DragTracker::touchesBegan(const TouchSet& touches)
{
    if (touches.isEmpty())
        return;
    if (m_touch && m_touch->phase() != TouchPhase::Ended && m_touch->phase() != TouchPhase::Cancelled)
        return;
    m_touch = touches.first();
    m_touchLocation = m_touch->locationInView(m_view);
    stopLongTouchTimer();
    m_longTouchTimer = Timer::scheduled(m_view, kLongTouchInterval, false, [this](Timer&) { longTouchFired(); });
    m_draggingDisabled = m_handlers.canDrag && !m_handlers.canDrag();
    if (m_handlers.began)
        m_handlers.began();
}

void DragTracker::touchesMoved(const TouchSet& touches)
{
    Touch* touch = followed(touches);
    if (m_draggingDisabled || !touch)
        return;
    const QPointF point = touch->locationInView(m_view);
    if (m_dragging) {
        if (m_handlers.dragMoved)
            m_handlers.dragMoved(point - m_touchLocation);
        return;
    }
    if (QLineF(point, m_touchLocation).length() > kDragThreshold) {
        m_touchLocation = point;
        stopLongTouchTimer();
        m_dragging = true;
        if (m_handlers.dragStarted)
            m_handlers.dragStarted();
    }
}

void DragTracker::touchesEnded(const TouchSet& touches)
{
    Touch* touch = followed(touches);
    if (!touch)
        return;
    m_touch.clear();
    stopLongTouchTimer();
    if (m_dragging)
        finish(End::Released);
    else if (touch->tapCount() == 1 && m_handlers.tapped)
        m_handlers.tapped();
}

void DragTracker::touchesCancelled(const TouchSet& touches)
{
    if (!followed(touches))
        return;
    m_touch.clear();
    stopLongTouchTimer();
    finish(End::Cancelled);
}

void DragTracker::finish(End end)
{
    m_dragging = false;
    if (m_handlers.ended)
        m_handlers.ended(end);
}

void DragTracker::stopLongTouchTimer()
{
    if (m_longTouchTimer)
        m_longTouchTimer->invalidate();
    m_longTouchTimer.reset();
}

void DragTracker::longTouchFired()
{
    m_longTouchTimer.reset();
    m_draggingDisabled = true;
    if (m_handlers.touchedForLong)
        m_handlers.touchedForLong();
}
