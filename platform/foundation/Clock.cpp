#include "platform/foundation/Clock.h"

#include <QDateTime>

namespace {
constexpr qint64 kSecondsFrom1970To2001 = 978307200;
}

SystemClock::SystemClock()
    : m_start(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - double(kSecondsFrom1970To2001))
{
    m_elapsed.start();
}

double SystemClock::now() const
{
    // Monotonic after start, so a wall-clock jump cannot reorder delayed calls.
    return m_start + double(m_elapsed.nsecsElapsed()) / 1e9;
}
