#pragma once
// The base of everything that takes touches and can hold the keyboard focus: views, the window,
// the application, and (later) view controllers. Touch handlers that a subclass does not override
// pass the touches on to nextResponder(), so a superview or a controller sees them.
#include "platform/ui/Touch.h"

class Event;
class Window;

class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    // Views answer their controller (for a controller's root view) or their superview.
    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);

    // One first responder per window. becomeFirstResponder() fails unless canBecomeFirstResponder()
    // and the responder is in a window; the previous first responder of that window resigns first
    // (and may refuse, which makes this fail too).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // The window this responder belongs to (a view's window, a controller's view's window).
    virtual Window* responderWindow() const { return nullptr; }

private:
    friend class Window;
    Window* m_firstResponderOf = nullptr; // the window whose first responder this is
};
