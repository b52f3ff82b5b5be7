#pragma once
// Drives a window the way a user and time would, for tests: touches injected at window (scene)
// points through the same path as real input, the run-loop clock stepped, the scene or a view
// rendered, views found. Each touch call is one input event and one run-loop turn. The pointer
// calls send real Qt mouse and tablet events to the window's view instead, which turns them into
// touches as it does for the user.
#include "platform/ui/Touch.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <QEvent>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>

class ActionSheet;
class AlertView;
class ManualClock;
class QPointingDevice;
class Window;

class TestDriver {
public:
    explicit TestDriver(Window* window);
    ~TestDriver();

    Window* window() const { return m_window; }

    // The run loop on a manual clock at `start` seconds (drops pending calls).
    static ManualClock& useManualClock(double start = 1000);
    void advance(double seconds);
    bool runUntilIdle();
    // The end-of-turn work now (layout, drawing, releases) without a turn.
    void flush();

    // Touches. began() returns the new touch's id for the later calls.
    int began(const QPointF& point);
    void moved(int id, const QPointF& point);
    void ended(int id, const QPointF& point);
    void ended(int id);
    void cancelled(int id);
    // Several changes in one event (ids of new touches are the caller's choice, e.g. from newId()).
    void send(const QList<TouchInput>& inputs);
    int newId() { return m_nextId++; }
    // A touch down and up at one point (two events, no time passing between them).
    void tap(const QPointF& point);
    // A tap in the middle of a view (a button, a bar item's view). False, without a tap, when
    // the view is in no window, hidden, or covered there by another view.
    bool tapView(View* view);
    // A tap at a window point that lands outside the popovers and action sheets shown (on the
    // layer that dismisses them). False, without a tap, when something else would take it.
    bool tapOutsideOverlays(const QPointF& point);
    // A tap on the button of an index of an alert or action sheet that shows. False, without a
    // tap, when that button does not show (a sheet in its own popover shows no cancel button:
    // tap outside it instead).
    bool tapAlertButton(AlertView* alert, int index);
    bool tapActionSheetButton(ActionSheet* sheet, int index);
    void cancelAllTouches();

    // The mouse's left button or a tablet's pen, as Qt events to the window's view at window
    // points: pressed, moved while down, released.
    enum class Pointer { Mouse, Pen };
    void pointerPressed(const QPointF& point, Pointer pointer = Pointer::Mouse);
    void pointerMoved(const QPointF& point, Pointer pointer = Pointer::Mouse);
    void pointerReleased(const QPointF& point, Pointer pointer = Pointer::Mouse);

    QImage renderScene(double scale = 1);
    QImage renderView(View* view, double scale = 1);

    View* hitTest(const QPointF& point) const;
    View* viewWithTag(int tag) const;
    // Every view below root (the window when null), pre-order, that matches.
    QList<View*> findViews(const std::function<bool(View*)>& match, View* root = nullptr) const;
    template <class T> QList<T*> findViews(View* root = nullptr) const
    {
        QList<T*> out;
        for (View* v : findViews([](View* v) { return dynamic_cast<T*>(v) != nullptr; }, root))
            out << static_cast<T*>(v);
        return out;
    }

private:
    QPointF lastLocation(int id) const;
    void sendPointer(QEvent::Type type, const QPointF& point, Pointer pointer);

    Window* m_window;
    int m_nextId = 1;
    QHash<int, QPointF> m_locations;
    std::unique_ptr<QPointingDevice> m_pen; // made for the first pen event
};
