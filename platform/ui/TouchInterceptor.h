#pragma once
// A view that watches the touches beginning inside it before the hit view gets them, and may hold
// them back or take them over (a scroll view panning its content). The dispatcher asks the hit
// view and then its ancestors, innermost first; the first that accepts follows the touch to its
// end. A touch's view only ever gets later phases after it got began, and nothing after it was
// cut off (TouchDispatcher::deliverHeldBegan, TouchDispatcher::cancelTouchForView).
class Event;
class Touch;
class View;

class TouchInterceptor {
public:
    virtual ~TouchInterceptor() = default;

    // A touch begins on `view` (this interceptor's own view or one inside it). True: follow it.
    virtual bool shouldInterceptTouch(Touch* touch, View* view) = 0;
    // The followed touch changed (its phase is current), before any view hears of this event;
    // began included. Answers whether the touch's view gets this change now.
    virtual bool interceptTouch(Touch* touch, Event* event) = 0;
};
