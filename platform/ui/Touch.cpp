#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

Touch::Touch(Window* window, View* view, QPointF location, double timestamp, int tapCount, quint64 serial)
    : m_window(window)
    , m_view(view)
    , m_location(location)
    , m_previous(location)
    , m_timestamp(timestamp)
    , m_tapCount(tapCount)
    , m_serial(serial)
{
}

View* Touch::view() const
{
    return m_view.data();
}

Window* Touch::window() const
{
    return m_window.data();
}

QPointF Touch::locationInView(const View* v) const
{
    if (!v || !m_window)
        return m_location;
    return v->convertPointFromView(m_location, m_window.data());
}

QPointF Touch::previousLocationInView(const View* v) const
{
    if (!v || !m_window)
        return m_previous;
    return v->convertPointFromView(m_previous, m_window.data());
}
