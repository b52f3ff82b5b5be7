#pragma once
// Turns raw pointer changes of one window (mouse, pen, fingers, test injections) into Touch objects
// and delivers them to views the way the platform does:
// - a new touch goes to the view hit at its location (with the multipleTouchEnabled and
//   exclusiveTouch rules); later phases go to that view whatever happened to it since, unless it
//   was destroyed;
// - per phase (began, moved, ended, cancelled), each view gets one call with only its own touches
//   that changed in this event, in creation order;
// - a touch that did not move is not reported as moved;
// - tapCount is one more than the previous touch's when a touch begins on the same view within
//   kDoubleTapInterval seconds and kDoubleTapDistance points of where that touch ended;
// - a view that is a TouchInterceptor (see there), the hit view or an ancestor, may follow a new
//   touch: it sees every change of it first and decides whether the touch's view gets it.
#include "platform/ui/Touch.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <map>
#include <memory>

class Window;

// One pointer change, in window coordinates. id identifies the finger (or device) across events.
struct TouchInput {
    int id;
    TouchPhase phase; // Began, Moved, Ended or Cancelled
    QPointF location;
};

class TouchDispatcher {
public:
    static constexpr double kDoubleTapInterval = 0.35;
    static constexpr double kDoubleTapDistance = 20.0;

    explicit TouchDispatcher(Window* window);
    ~TouchDispatcher();

    // Delivers one input event. Call inside a run-loop turn (Window::sendTouches does).
    void dispatch(const QList<TouchInput>& inputs);
    // Cancels every active touch; their ids are then ignored until they end.
    void cancelAll();
    int activeTouchCount() const;

    // For interceptors. deliverHeldBegan gives the touch's view the began it was held back (the
    // touch reads Began meanwhile); cancelTouchForView gives the view touchesCancelled now (the
    // touch reads Cancelled meanwhile) and nothing more of the touch, which the interceptor still
    // follows. Each does nothing when it has nothing left to do.
    void deliverHeldBegan(Touch* touch);
    void cancelTouchForView(Touch* touch);

private:
    struct Entry {
        std::unique_ptr<Touch> touch; // null: the touch went nowhere or was cancelled
        QPointer<View> interceptor; // follows the touch first, when set
        bool viewBegan = true; // the touch's view has had began
        bool cutOff = false; // the view gets no more of the touch
    };
    struct LastTap {
        QPointer<View> view;
        QPointF location;
        double time = 0;
        int tapCount = 0;
        bool valid = false;
    };

    View* targetForNewTouch(const QPointF& location, const std::map<int, Entry>& active) const;
    void deliver(const QList<TouchInput>& inputs, bool cancelAllActive);
    Entry* entryFor(const Touch* touch);
    TouchSet activeTouches() const;
    void deliverOutOfBand(Touch* touch, TouchPhase phase);

    Window* m_window;
    std::map<int, Entry> m_entries;
    LastTap m_lastTap;
    quint64 m_nextSerial = 1;
};
