/*
 * Default responder behaviour: each touch and wheel call is forwarded to nextResponder() and
 * dropped where the chain ends, and actions are looked up along the same chain. First-responder
 * status is a back-pointer to the window, set by the window (a friend) and cleared through
 * clearFirstResponder. becomeFirstResponder makes the window's current holder resign before taking
 * its place.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

Responder::~Responder()
{
    // Clears the window's pointer so the window does not keep a destroyed responder as its first
    // responder.
    if (m_firstResponderOf)
        m_firstResponderOf->clearFirstResponder(this);
}

void Responder::touchesBegan(const TouchSet& touches, Event* event)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, Event* event)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, Event* event)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, Event* event)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touches, event);
}

void Responder::scrollWheel(const QPointF& delta)
{
    if (Responder* next = nextResponder())
        next->scrollWheel(delta);
}

bool Responder::becomeFirstResponder()
{
    if (!canBecomeFirstResponder())
        return false;
    Window* window = responderWindow();
    if (!window)
        return false;
    if (window->firstResponder() == this)
        return true;
    if (Responder* current = window->firstResponder()) {
        // Whoever watches the resign can tell that focus moves on (the keyboard stays up).
        Responder* const outer = window->m_incomingFirstResponder;
        window->m_incomingFirstResponder = this;
        const bool resigned = current->resignFirstResponder();
        // Restored rather than cleared, so a nested becomeFirstResponder during the resign leaves
        // the outer call's value in place.
        window->m_incomingFirstResponder = outer;
        if (!resigned)
            return false;
        // A resign that answered yes but kept the focus is not ours to override.
        if (window->firstResponder())
            return false;
    }
    window->setFirstResponder(this);
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!canResignFirstResponder())
        return false;
    // Returns true also when this responder was not a first responder at all.
    if (m_firstResponderOf)
        m_firstResponderOf->clearFirstResponder(this);
    return true;
}

bool Responder::isFirstResponder() const
{
    return m_firstResponderOf != nullptr;
}

bool Responder::canPerformAction(const QString& action, QObject* sender) const
{
    if (respondsToAction(action))
        return true;
    const Responder* next = nextResponder();
    return next && next->canPerformAction(action, sender);
}

bool Responder::sendActionAlongChain(const QString& action, QObject* sender)
{
    for (Responder* r = this; r; r = r->nextResponder()) {
        if (!r->respondsToAction(action))
            continue;
        // The first responder on the chain that has the action decides: if it refuses, the search
        // stops there instead of going further up.
        if (!r->canPerformAction(action, sender))
            return false;
        r->performAction(action, sender);
        return true;
    }
    return false;
}
