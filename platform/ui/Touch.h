#pragma once
// One finger (or the mouse, or the pen) from touch-down to lift-off or cancellation. The same
// object is handed to every handler during that time; its phase is always the current one.
// Holders that outlive the touch keep a QPointer<Touch>: the object goes away once its end has
// been delivered.
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch : public QObject {
    Q_OBJECT
public:
    TouchPhase phase() const { return m_phase; }
    int tapCount() const { return m_tapCount; }
    // Run-loop time of the last change.
    double timestamp() const { return m_timestamp; }
    // The view hit at touch-down; fixed for the touch's life. Null once that view is gone.
    View* view() const;
    Window* window() const;
    // Current and previous location in v's coordinates (nullptr: the window's).
    QPointF locationInView(const View* v) const;
    QPointF previousLocationInView(const View* v) const;

    // Creation order; sets of touches are sorted by it.
    quint64 serial() const { return m_serial; }

private:
    friend class TouchDispatcher;
    Touch(Window* window, View* view, QPointF location, double timestamp, int tapCount, quint64 serial);

    QPointer<Window> m_window;
    QPointer<View> m_view;
    QPointF m_location;
    QPointF m_previous;
    double m_timestamp;
    int m_tapCount;
    quint64 m_serial;
    TouchPhase m_phase = TouchPhase::Began;
};

// Touches in creation order (the order is part of the contract: the first one is "any touch").
using TouchSet = QList<Touch*>;
