#pragma once
// Scrolls the shelf while a dragged tile's grab point is within 60 points of the visible top or
// bottom: a repeating 0.01 s timer on the run loop moves the content and the tile together, so
// the tile stays under the finger. The nearer the edge, the faster: 1 point per tick just inside
// the zone, 12 at the edge, more beyond it. Scrolling stops at the top and at the end of the
// content.
#include "platform/foundation/Guard.h"

#include <memory>

class ScrollView;
class ShelfItemView;
class Timer;
class View;

class ShelfAutoscroller {
public:
    static constexpr double kZone = 60;
    static constexpr double kInterval = 0.01;

    // `owner` bounds the timer's calls; the scroll view is not owned.
    ShelfAutoscroller(Guard owner, ScrollView* scrollView);
    ~ShelfAutoscroller();

    // Recomputes the distance for the tile's grab point; starts the timer (unless one runs:
    // it goes on with its own tile) or stops it when the point is out of both zones.
    void maybeAutoscrollForThumb(ShelfItemView* tile);
    static float autoscrollDistanceForProximityToEdge(float distance);
    void legalizeAutoscrollDistance();
    void autoscrollTimerFired();
    void stop();

    void setScrollView(ScrollView* scrollView) { m_scrollView = scrollView; }
    float autoscrollDistance() const { return m_distance; }
    Timer* autoscrollTimer() const { return m_timer.get(); }

private:
    Guard m_owner;
    ScrollView* m_scrollView;
    float m_distance = 0;
    std::shared_ptr<Timer> m_timer;
    std::weak_ptr<View> m_tile;
};
