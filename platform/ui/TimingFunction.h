#pragma once
// Pacing of an animation: a cubic Bezier from (0, 0) to (1, 1) through two control points,
// mapping elapsed time (0-1) to progress (0-1).
#include "platform/ui/ViewAnimation.h"

class TimingFunction {
public:
    TimingFunction() = default; // linear
    TimingFunction(double x1, double y1, double x2, double y2);

    // The platform's curves: ease-in-out (0.42, 0, 0.58, 1), ease-in (0.42, 0, 1, 1),
    // ease-out (0, 0, 0.58, 1), linear.
    static TimingFunction forCurve(AnimationCurve curve);
    // The pacing of implicit layer animations (0.25, 0.1, 0.25, 1).
    static TimingFunction layerDefault();

    double valueAt(double time) const;

private:
    double sampleX(double t) const { return ((m_ax * t + m_bx) * t + m_cx) * t; }
    double sampleY(double t) const { return ((m_ay * t + m_by) * t + m_cy) * t; }
    double slopeX(double t) const { return (3 * m_ax * t + 2 * m_bx) * t + m_cx; }

    bool m_linear = true;
    double m_ax = 0, m_bx = 0, m_cx = 0;
    double m_ay = 0, m_by = 0, m_cy = 0;
};
