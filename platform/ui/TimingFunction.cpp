#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2)
    : m_linear(x1 == y1 && x2 == y2)
{
    // Polynomial coefficients of B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3.
    m_cx = 3 * x1;
    m_bx = 3 * (x2 - x1) - m_cx;
    m_ax = 1 - m_cx - m_bx;
    m_cy = 3 * y1;
    m_by = 3 * (y2 - y1) - m_cy;
    m_ay = 1 - m_cy - m_by;
}

TimingFunction TimingFunction::forCurve(AnimationCurve curve)
{
    switch (curve) {
    case AnimationCurve::EaseInOut:
        return { 0.42, 0, 0.58, 1 };
    case AnimationCurve::EaseIn:
        return { 0.42, 0, 1, 1 };
    case AnimationCurve::EaseOut:
        return { 0, 0, 0.58, 1 };
    case AnimationCurve::Linear:
        break;
    }
    return {};
}

TimingFunction TimingFunction::layerDefault()
{
    return { 0.25, 0.1, 0.25, 1 };
}

double TimingFunction::valueAt(double x) const
{
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    if (m_linear)
        return x;
    // Solve sampleX(t) = x: Newton first, bisection when the slope is too flat.
    constexpr double kPrecision = 1e-12;
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = sampleX(t) - x;
        if (std::abs(error) < kPrecision)
            return sampleY(t);
        const double slope = slopeX(t);
        if (std::abs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 100 && lo < hi; ++i) {
        const double v = sampleX(t);
        if (std::abs(v - x) < kPrecision)
            break;
        (x > v ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return sampleY(t);
}
