#pragma once
// Follows one touch on a view that can be picked up and dragged (a shelf tile, a finder page) and
// tells its kind: a tap, a long touch (kLongTouchInterval seconds without a drag) or a drag (more
// than kDragThreshold points before the long touch, which then never comes; after it, the touch
// drags no more). The view forwards its touches here and answers through the handlers. Only the
// touch that began the tracking counts: another one meanwhile is ignored.
#include "platform/ui/Touch.h"

#include <QPointF>
#include <QPointer>
#include <functional>
#include <memory>

class Timer;
class View;

class DragTracker {
public:
    enum class End { Released, Cancelled };

    static constexpr double kLongTouchInterval = 1.0;
    static constexpr double kDragThreshold = 10;

    struct Handlers {
        std::function<bool()> canDrag; // asked at touch-down; unset: it can
        std::function<void()> began;
        std::function<void()> dragStarted;
        // Where the touch is now against where the drag took hold, in the view's coordinates:
        // a view that moves by it stays under the finger.
        std::function<void(QPointF)> dragMoved;
        // A drag released, or a touch cancelled (dragging or not).
        std::function<void(End)> ended;
        std::function<void()> tapped; // released without a drag, on a single tap
        std::function<void()> touchedForLong;
    };

    DragTracker(View* view, Handlers handlers);
    ~DragTracker();
    DragTracker(const DragTracker&) = delete;
    DragTracker& operator=(const DragTracker&) = delete;

    void touchesBegan(const TouchSet& touches);
    void touchesMoved(const TouchSet& touches);
    void touchesEnded(const TouchSet& touches);
    void touchesCancelled(const TouchSet& touches);

    bool isDragging() const { return m_dragging; }
    bool draggingDisabled() const { return m_draggingDisabled; }
    // Where the touch began, or where the drag took hold, in the view's coordinates.
    QPointF touchLocation() const { return m_touchLocation; }

private:
    Touch* followed(const TouchSet& touches) const;
    void stopLongTouchTimer();
    void longTouchFired();
    void finish(End end);

    View* m_view;
    Handlers m_handlers;
    QPointer<Touch> m_touch;
    QPointF m_touchLocation;
    bool m_dragging = false;
    bool m_draggingDisabled = false;
    std::shared_ptr<Timer> m_longTouchTimer;
};
