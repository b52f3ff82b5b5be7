#pragma once
// One-shot and repeating timers on the main run loop. The run loop keeps a valid timer alive;
// holders keep a shared or weak pointer. invalidate() is idempotent. A repeating timer whose
// turn overran skips the ticks it missed instead of firing them in a burst.
#include "platform/foundation/RunLoop.h"

#include <QVariant>
#include <functional>
#include <memory>

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(Guard target, double interval, bool repeats, Action action,
                                            QVariant userInfo = {});

    void invalidate();
    bool isValid() const { return m_valid; }
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    double fireDate() const { return m_fireDate; }
    const QVariant& userInfo() const { return m_userInfo; }
    // Fires now, outside the schedule (a one-shot timer is then invalid).
    void fire();

private:
    Timer(Guard target, double interval, bool repeats, Action action, QVariant userInfo);
    void schedule();
    void tick();

    Guard m_target;
    double m_interval;
    bool m_repeats;
    Action m_action;
    QVariant m_userInfo;
    bool m_valid = true;
    double m_fireDate = 0;
    double m_base = 0;
    quint64 m_ticks = 0;
    RunLoop::CallId m_call = 0;
};
