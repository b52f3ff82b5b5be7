#pragma once
// Picks exactly one touch as the pen among the fingers and the palm on the glass, and turns it
// into stroke points. The pen is the touch furthest up the page as the user holds the device; a
// touch close to the pen takes the stroke over, one well ahead of it starts a new stroke, and one
// behind it (the palm) is ignored for good. Views feed it their touch events; the points go to
// the sink in view points. The writing direction is the owner's: the sink tells it.
#include "ink/VertexType.h"

#include <QPointF>
#include <functional>
#include <vector>

class TouchSelection {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };
    // One touch as a view sees it in one event: its identity (stable from began to ended),
    // its current phase and its location in the view.
    struct Touch {
        const void* identity = nullptr;
        Phase phase = Phase::Began;
        QPointF location;
    };
    // How the user holds the device; the page stays upright in portrait coordinates.
    struct Orientation {
        bool isLandscape = false;
        bool isInverted = false; // with isLandscape: turned the other way
    };
    struct Sink {
        std::function<void(QPointF point, VertexType vertexType)> processVertex;
        std::function<void()> cancelCurrentStroke;
        std::function<Orientation()> orientation; // portrait when not given
    };

    explicit TouchSelection(Sink sink)
        : m_sink(std::move(sink))
    {
    }

    // Each call carries the touches of one event that changed phase, in the event's set order.
    void touchesBegan(const std::vector<Touch>& touches);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const std::vector<Touch>& touches);
    void touchesCancelled(const std::vector<Touch>& touches);

    // |x1 - x2| <= range and |y1 - y2| <= range.
    static bool pointIsClose(QPointF a, QPointF b, float range);

    QPointF activePosition() const { return m_activePosition; }
    const void* activeTouch() const { return m_activeTouch; }
    bool auxiliaryInputAvailable() const { return m_auxiliaryInputAvailable; }
    void setAuxiliaryInputAvailable(bool v) { m_auxiliaryInputAvailable = v; }

private:
    Orientation orientation() const;
    // True when a lies ahead of b in the writing direction (strictly).
    static bool isAhead(QPointF a, QPointF b, Orientation orientation);
    void finish(const std::vector<Touch>& touches, Phase phase);
    void send(QPointF p, VertexType type);

    Sink m_sink;
    QPointF m_activePosition;
    const void* m_activeTouch = nullptr;
    bool m_auxiliaryInputAvailable = false;
};
