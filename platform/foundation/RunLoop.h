#pragma once
// The main run loop: delayed calls, timers and cross-thread calls, each run as its own turn,
// and after every turn the flush (layout, display, rendering) that the view layer registers.
// On the application the clock is the wall; tests install a ManualClock and step it.
#include "platform/foundation/Clock.h"
#include "platform/foundation/Guard.h"

#include <QString>
#include <QThread>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QTimer;

class RunLoop {
public:
    using CallId = quint64;

    static RunLoop& main();

    double now() const { return m_clock->now(); }
    // Tests: a clock that only moves through advance(). Drops every pending call.
    ManualClock& useManualClock(double start = 0);
    void useSystemClock();
    bool isManual() const { return m_manual != nullptr; }
    // Changes whenever the clock is replaced (and pending calls dropped), so services that keep
    // state tied to pending calls can tell theirs are gone.
    quint64 clockEpoch() const { return m_clockEpoch; }

    // Runs fn in a later turn, at least `delay` seconds from now, unless target dies or it is
    // cancelled. Calls due at the same time run in the order they were scheduled.
    CallId performAfterDelay(Guard target, double delay, std::function<void()> fn, const QString& action = {});
    void cancel(CallId id);
    void cancelPerforms(const void* target);
    void cancelPerforms(const void* target, const QString& action);
    bool isScheduled(CallId id) const { return m_index.count(id) != 0; }

    // From any thread. With wait, blocks until the main thread ran fn (inline on the main thread).
    void runOnMain(std::function<void()> fn, bool wait);

    // One unit of work followed by the flush. Input events enter through here.
    void performTurn(const std::function<void()>& fn);
    void flush();
    int addFlushHandler(std::function<void()> handler);
    // A handler removed during a flush (by an earlier one) does not run in it.
    void removeFlushHandler(int id);

    // Tests: move the manual clock forward, running every call that falls due on the way at its
    // own time, each as its own turn.
    void advance(double seconds);
    // Runs everything due now (including zero-delay calls those schedule) and pending
    // cross-thread calls. Returns false if it gave up on an endless chain.
    bool runUntilIdle(int maxTurns = 100000);
    // Waits (real time, up to timeoutMs) for at least one cross-thread call and runs those queued.
    bool waitForCrossThreadCalls(int timeoutMs = 5000);
    bool hasDueWork() const;
    double nextFireTime() const;

    bool isMainThread() const;

private:
    RunLoop();
    struct Item {
        CallId id;
        Guard target;
        QString action;
        std::function<void()> fn;
    };
    using Key = std::pair<double, quint64>;

    bool runOneDue(double upTo);
    void dropPending();
    void runCrossThreadCalls();
    void armWakeTimer();
    void onWake();

    std::unique_ptr<Clock> m_clock;
    ManualClock* m_manual = nullptr;
    quint64 m_clockEpoch = 0;
    std::map<Key, Item> m_queue;
    std::map<CallId, Key> m_index;
    quint64 m_sequence = 0;
    std::map<int, std::function<void()>> m_flushHandlers;
    int m_nextFlushId = 1;
    bool m_flushing = false;

    mutable std::mutex m_crossMutex;
    std::deque<std::function<void()>> m_crossCalls;
    QThread* m_mainThread = nullptr;
    QTimer* m_wake = nullptr;
};
