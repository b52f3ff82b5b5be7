#pragma once
// Smart-pen input on the desk: strokes on the writing surface, the hover dot, page turns by a tap
// in the page footer, and the switch between finger and pen input when a pen comes or goes. The
// pen engine's delegate while the desk is on screen. Part of the desk, which owns it; it reaches
// the desk's views through the desk. A QObject so that an engine that outlives it finds no
// delegate. Main thread only.
#include "ink/VertexType.h"
#include "ink/pen/SmartPenDelegate.h"

#include <QObject>
#include <QPointF>

class DeskViewController;
class SmartPenEngine;

class DeskPenInput : public QObject, public SmartPenDelegate {
public:
    DeskPenInput(DeskViewController& desk, SmartPenEngine& pens);
    ~DeskPenInput() override;
    DeskPenInput(const DeskPenInput&) = delete;
    DeskPenInput& operator=(const DeskPenInput&) = delete;

    // Becomes the engine's delegate, or stops being it.
    void listen();
    void stopListening();

    // A stroke begun and not yet ended.
    bool penStrokeOpen() const { return m_penStrokeOpen; }
    // Ends a pen stroke still open where the pen was last seen, so that the ink stays and page
    // turning is not left blocked.
    void endOpenPenStroke();
    // The surface takes pen points, the curl turns by footer taps, the page shows the pen's mark.
    void applyPenState(bool connected);
    void showCalibrationSuggestionMessage();

    void penOutOfRange() override;
    void penUpEvent(QPointF point) override;
    void penDownEvent(QPointF point) override;
    void penMoveEvent(QPointF point) override;
    void penHoverEvent(QPointF point) override;
    void penConnected() override;
    void penDisconnected() override;
    int getCurrentOrientation() override;

private:
    void sendPenVertex(QPointF rootPoint, VertexType type);
    bool penTapTurnsPage(QPointF surfacePoint);

    DeskViewController& m_desk;
    SmartPenEngine& m_pens;
    // A down used for a page turn swallows its moves and lift; an open stroke is one that got its
    // first vertex and not yet its last.
    bool m_penSwallow = false;
    bool m_penStrokeOpen = false;
    QPointF m_penLastPoint;
};
