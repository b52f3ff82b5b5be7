#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

Responder::~Responder()
{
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
        if (!current->resignFirstResponder())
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
    if (m_firstResponderOf)
        m_firstResponderOf->clearFirstResponder(this);
    return true;
}

bool Responder::isFirstResponder() const
{
    return m_firstResponderOf != nullptr;
}
