#pragma once
// What happened in one input event: the touches that changed, and every touch active in the window.
#include "platform/ui/Touch.h"

class Event {
public:
    Event(double timestamp, TouchSet allTouches)
        : m_timestamp(timestamp)
        , m_all(std::move(allTouches))
    {
    }

    double timestamp() const { return m_timestamp; }
    // Every touch of the window that is active or ended in this event, in creation order.
    const TouchSet& allTouches() const { return m_all; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;

private:
    double m_timestamp;
    TouchSet m_all;
};
