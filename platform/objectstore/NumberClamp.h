#pragma once
// Reading a stored number as an integer: truncation toward zero, with infinities and values
// beyond the type's range clamped to its limits and NaN read as 0, so no conversion is undefined.
#include <QtGlobal>

class NumberClamp {
public:
    static qint64 toInt64(double value);
    static int toInt32(double value);
    static qint16 toInt16(double value);
    // An integer of a wider type brought into [min, max].
    static qint64 clamp(qint64 value, qint64 min, qint64 max);
};
