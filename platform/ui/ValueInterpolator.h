#pragma once
// Values between two animated property values: numbers, points, sizes, rectangles component by
// component, colours by RGBA, transforms (QTransform or Transform3D) by decomposition.
#include <QVariant>

class ValueInterpolator {
public:
    // Whether a transition from `from` to `to` can be shown (both of one supported kind).
    static bool canInterpolate(const QVariant& from, const QVariant& to);
    // The value at progress (0 = from, 1 = to), of the type of `to`. Values that cannot be
    // interpolated give `to`.
    static QVariant interpolate(const QVariant& from, const QVariant& to, double progress);
};
