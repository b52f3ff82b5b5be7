#pragma once
// Receiver of smart-pen events (the desk). Called on the main thread; points are in the points of
// the current screen controller's root view: below the status bar, turned to the orientation.
#include <QPointF>

class SmartPenDelegate {
public:
    virtual ~SmartPenDelegate() = default;
    virtual void penOutOfRange() = 0;
    virtual void penUpEvent(QPointF point) = 0;
    virtual void penDownEvent(QPointF point) = 0;
    virtual void penMoveEvent(QPointF point) = 0;
    virtual void penHoverEvent(QPointF point) = 0;
    virtual void penConnected() = 0;
    virtual void penDisconnected() = 0;
    // Interface orientation 1 to 4, asked for every calibrated point and on every reload.
    virtual int getCurrentOrientation() = 0;
};
