#include "platform/ui/Event.h"

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet out;
    for (Touch* t : m_all)
        if (t->view() && t->view() == view)
            out << t;
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const
{
    TouchSet out;
    for (Touch* t : m_all)
        if (t->window() == window)
            out << t;
    return out;
}
