#pragma once
// Receiver of the pen while it is being calibrated. Down and move carry the pen's point scaled to
// the screen but neither oriented nor calibrated; up carries the calibrated point.
#include <QPointF>

class SmartPenCalibrationDelegate {
public:
    virtual ~SmartPenCalibrationDelegate() = default;
    virtual void penDownEventForCalibration(QPointF point) = 0;
    virtual void penMoveEventForCalibration(QPointF point) = 0;
    virtual void penUpEventForCalibration(QPointF point) = 0;
};
