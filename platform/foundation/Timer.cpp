#include "platform/foundation/Timer.h"

#include <cmath>

std::shared_ptr<Timer> Timer::scheduled(Guard target, double interval, bool repeats, Action action,
                                        QVariant userInfo)
{
    std::shared_ptr<Timer> timer(
        new Timer(std::move(target), interval, repeats, std::move(action), std::move(userInfo)));
    timer->m_base = RunLoop::main().now();
    timer->m_fireDate = timer->m_base + timer->m_interval;
    timer->schedule();
    return timer;
}

Timer::Timer(Guard target, double interval, bool repeats, Action action, QVariant userInfo)
    : m_target(std::move(target))
    // The platform treats non-positive intervals as 0.1 ms for repeating timers.
    , m_interval(std::isfinite(interval) && interval > 0 ? interval : (repeats ? 0.0001 : 0))
    , m_repeats(repeats)
    , m_action(std::move(action))
    , m_userInfo(std::move(userInfo))
{
}

void Timer::schedule()
{
    auto& loop = RunLoop::main();
    // The scheduled call owns the timer while it is valid: that is what keeps it alive.
    auto self = shared_from_this();
    m_call = loop.performAfterDelay(Guard(), std::max(0.0, m_fireDate - loop.now()), [self] { self->tick(); });
}

void Timer::tick()
{
    m_call = 0;
    if (!m_valid)
        return;
    if (!m_target.alive()) {
        invalidate();
        return;
    }
    auto keep = shared_from_this();
    if (!m_repeats)
        m_valid = false;
    m_action(*this);
    if (m_repeats && m_valid) {
        const double now = RunLoop::main().now();
        // From the start time, so repeated steps do not drift.
        m_fireDate = m_base + double(++m_ticks + 1) * m_interval;
        if (m_fireDate <= now && !RunLoop::main().isManual()) {
            m_base = now;
            m_ticks = 0;
            m_fireDate = now + m_interval;
        }
        schedule();
    }
}

void Timer::fire()
{
    if (!m_valid)
        return;
    auto keep = shared_from_this();
    if (!m_repeats) {
        RunLoop::main().cancel(m_call);
        m_call = 0;
        m_valid = false;
    }
    if (m_target.alive())
        m_action(*this);
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    if (m_call) {
        auto call = m_call;
        m_call = 0;
        RunLoop::main().cancel(call); // may release the last reference; touch nothing after this
    }
}
