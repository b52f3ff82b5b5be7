#pragma once
// The base of everything that takes touches and can hold the keyboard focus: views, the window,
// the application, and (later) view controllers. Touch handlers that a subclass does not override
// pass the touches on to nextResponder(), so a superview or a controller sees them.
#include "platform/ui/Touch.h"

#include <QString>

class Event;
class QObject;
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
    // A mouse wheel (or touchpad) turned over the view: how far the content should move, in window
    // points (positive y: the content moves down, showing what lies above). Passed on like touches.
    virtual void scrollWheel(const QPointF& delta);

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

    // Named actions (a selector's first keyword, e.g. "pasteMenuAction"), as the edit menu sends
    // them. A responder that has an action answers respondsToAction() and runs it in
    // performAction(). canPerformAction() decides whether the action is offered: by default yes
    // when this responder has it, else the next responder's answer.
    virtual bool respondsToAction(const QString& action) const { return false; }
    virtual void performAction(const QString& action, QObject* sender) { }
    virtual bool canPerformAction(const QString& action, QObject* sender) const;
    // Runs the action on the first responder from this one up the chain that has it, if that one
    // may perform it. False when none did.
    bool sendActionAlongChain(const QString& action, QObject* sender);

private:
    friend class Window;
    Window* m_firstResponderOf = nullptr; // the window whose first responder this is
};
