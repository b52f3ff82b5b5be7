#include "platform/objectstore/NumberClamp.h"

#include <cmath>
#include <limits>

namespace {
template <typename T> T truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // Compare in double: the limits of 64-bit integers are not exact doubles, so test against
    // the first value that no longer fits.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits); // 2^bits
    if (value >= upper)
        return std::numeric_limits<T>::max();
    if (value < -upper)
        return std::numeric_limits<T>::min();
    return static_cast<T>(std::trunc(value));
}
} // namespace

qint64 NumberClamp::toInt64(double value)
{
    return truncated<qint64>(value);
}

int NumberClamp::toInt32(double value)
{
    return truncated<int>(value);
}

qint16 NumberClamp::toInt16(double value)
{
    return truncated<qint16>(value);
}

qint64 NumberClamp::clamp(qint64 value, qint64 min, qint64 max)
{
    return value < min ? min : (value > max ? max : value);
}
