#pragma once
// Picks exactly one touch as the pen among the fingers and the palm on the glass, and turns it
// into stroke points. The pen is the touch furthest up the page as the user holds the device; a
// touch close to the pen takes the stroke over, one well ahead of it starts a new stroke, and one
// behind it (the palm) is ignored for good. Views feed it their touch events; the points go to
// the sink in view points.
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
    struct Sink {
        std::function<void(QPointF point, int vertexType)> processVertex;
        std::function<void()> cancelCurrentStroke;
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
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool v) { m_isLandscape = v; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool v) { m_isInverted = v; }
    bool auxiliaryInputAvailable() const { return m_auxiliaryInputAvailable; }
    void setAuxiliaryInputAvailable(bool v) { m_auxiliaryInputAvailable = v; }

private:
    // True when a lies ahead of b in the writing direction (strictly).
    bool isAhead(QPointF a, QPointF b) const;
    void finish(const std::vector<Touch>& touches, Phase phase);
    void send(QPointF p, int type);

    Sink m_sink;
    QPointF m_activePosition;
    const void* m_activeTouch = nullptr;
    bool m_isLandscape = false;
    bool m_isInverted = false;
    bool m_auxiliaryInputAvailable = false;
};
