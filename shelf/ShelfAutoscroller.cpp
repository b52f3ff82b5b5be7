/*
 * Scrolls the shelf while a dragged tile's touch is within kZone of the visible top or bottom.
 * maybeAutoscrollForThumb works out a signed step and starts a repeating timer. Each tick clamps
 * the step to the content, moves the offset and moves the tile by the same amount so it stays
 * under the touch. A zero step, a lost tile or a lost scroll view stops the timer.
 */
#include "shelf/ShelfAutoscroller.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/ScrollView.h"
#include "shelf/ShelfItemView.h"

#include <algorithm>
#include <cmath>

ShelfAutoscroller::ShelfAutoscroller(Guard owner, ScrollView* scrollView)
    : m_owner(std::move(owner))
    , m_scrollView(scrollView)
{
}

ShelfAutoscroller::~ShelfAutoscroller()
{
    stop();
}

float ShelfAutoscroller::autoscrollDistanceForProximityToEdge(float distance)
{
    // The closer the touch is to the edge, the larger the step; a touch right at the edge gives
    // kZone / 5, rounded up.
    return std::ceil((float(kZone) - distance) / 5.0f);
}

void ShelfAutoscroller::maybeAutoscrollForThumb(ShelfItemView* tile)
{
    m_distance = 0;
    if (!m_scrollView || !tile)
        return;
    const QRectF visible = m_scrollView->bounds();
    if (tile->frame().intersects(visible)) {
        const double y = tile->convertPointToView(tile->touchLocation(), m_scrollView).y();
        const double top = visible.top();
        const double bottom = visible.bottom();
        if (y - top < kZone)
            m_distance = -autoscrollDistanceForProximityToEdge(float(y - top));
        else if (bottom - y < kZone)
            m_distance = autoscrollDistanceForProximityToEdge(float(bottom - y));
    }
    if (m_distance == 0) {
        stop();
        return;
    }
    // A running timer keeps the tile it started with and picks up the new step on its next tick.
    if (m_timer && m_timer->isValid())
        return;
    // The tile is held weakly, so a tile that goes away stops the timer at the next tick.
    m_tile = tile->shared_from_this();
    m_timer = Timer::scheduled(m_owner, kInterval, true, [this](Timer&) { autoscrollTimerFired(); });
}

void ShelfAutoscroller::legalizeAutoscrollDistance()
{
    const double offset = m_scrollView->contentOffset().y();
    const double room = m_scrollView->contentSize().height() - (offset + m_scrollView->frame().height());
    // For example, at offset 100 a step of -150 becomes -100. With content 1000 high and a
    // 400-high frame, the room is 500, which caps downward steps.
    m_distance = float(std::min(std::max(double(m_distance), -offset), room));
}

void ShelfAutoscroller::autoscrollTimerFired()
{
    auto tile = std::dynamic_pointer_cast<ShelfItemView>(m_tile.lock());
    if (!m_scrollView || !tile) {
        stop();
        return;
    }
    legalizeAutoscrollDistance();
    const QPointF offset = m_scrollView->contentOffset();
    const double y = offset.y() + m_distance;
    if (y < 0)
        return;
    m_scrollView->setContentOffset(QPointF(offset.x(), y));
    tile->moveByOffset(0, m_distance);
}

void ShelfAutoscroller::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}
