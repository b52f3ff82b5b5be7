#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <condition_variable>
#include <future>
#include <limits>

namespace {

// Wakes a thread waiting for cross-thread calls (waitForCrossThreadCalls) when one arrives, so
// that it waits without taking a core from the threads it waits for. It lives for the process,
// as the main run loop (the only one) does.
std::condition_variable& crossCallArrived()
{
    static auto* arrived = new std::condition_variable;
    return *arrived;
}

} // namespace

RunLoop& RunLoop::main()
{
    static RunLoop* loop = new RunLoop; // lives for the process; worker threads may still post late
    return *loop;
}

RunLoop::RunLoop()
    : m_clock(std::make_unique<SystemClock>())
    , m_mainThread(QThread::currentThread())
{
}

bool RunLoop::isMainThread() const
{
    return QThread::currentThread() == m_mainThread;
}

ManualClock& RunLoop::useManualClock(double start)
{
    auto clock = std::make_unique<ManualClock>(start);
    m_manual = clock.get();
    m_clock = std::move(clock);
    ++m_clockEpoch;
    dropPending();
    if (m_wake)
        m_wake->stop();
    return *m_manual;
}

void RunLoop::useSystemClock()
{
    m_clock = std::make_unique<SystemClock>();
    m_manual = nullptr;
    ++m_clockEpoch;
    dropPending();
}

void RunLoop::dropPending()
{
    // The dropped calls die after the queue is empty: what they hold may cancel or schedule
    // calls while it goes.
    auto queue = std::move(m_queue);
    m_queue.clear();
    m_index.clear();
    queue.clear();
}

RunLoop::CallId RunLoop::performAfterDelay(Guard target, double delay, std::function<void()> fn,
                                           const QString& action)
{
    Q_ASSERT(isMainThread());
    if (!std::isfinite(delay) || delay < 0)
        delay = 0;
    const CallId id = ++m_sequence;
    const Key key { now() + delay, id };
    m_queue.emplace(key, Item { id, std::move(target), action, std::move(fn) });
    m_index.emplace(id, key);
    armWakeTimer();
    return id;
}

void RunLoop::cancel(CallId id)
{
    auto it = m_index.find(id);
    if (it == m_index.end())
        return;
    m_queue.erase(it->second);
    m_index.erase(it);
}

void RunLoop::cancelPerforms(const void* target)
{
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->second.target.identity() == target) {
            m_index.erase(it->second.id);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void RunLoop::cancelPerforms(const void* target, const QString& action)
{
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->second.target.identity() == target && it->second.action == action) {
            m_index.erase(it->second.id);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void RunLoop::runOnMain(std::function<void()> fn, bool wait)
{
    if (isMainThread()) {
        fn();
        return;
    }
    std::shared_ptr<std::promise<void>> done;
    std::future<void> finished;
    if (wait) {
        done = std::make_shared<std::promise<void>>();
        finished = done->get_future();
    }
    {
        std::lock_guard lock(m_crossMutex);
        m_crossCalls.push_back([fn = std::move(fn), done] {
            fn();
            if (done)
                done->set_value();
        });
    }
    crossCallArrived().notify_all();
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [this] { runCrossThreadCalls(); }, Qt::QueuedConnection);
    if (wait)
        finished.wait();
}

void RunLoop::runCrossThreadCalls()
{
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(m_crossMutex);
            if (m_crossCalls.empty())
                return;
            call = std::move(m_crossCalls.front());
            m_crossCalls.pop_front();
        }
        performTurn(call);
    }
}

bool RunLoop::waitForCrossThreadCalls(int timeoutMs)
{
    {
        std::unique_lock lock(m_crossMutex);
        if (!crossCallArrived().wait_for(
                lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_crossCalls.empty(); }))
            return false;
    }
    runCrossThreadCalls();
    return true;
}

void RunLoop::performTurn(const std::function<void()>& fn)
{
    fn();
    flush();
}

void RunLoop::flush()
{
    if (m_flushing)
        return;
    m_flushing = true;
    // Copy: a handler may register or remove handlers; one removed meanwhile (its owner went in
    // an earlier handler) does not run.
    const auto handlers = m_flushHandlers;
    for (const auto& [id, handler] : handlers)
        if (m_flushHandlers.count(id))
            handler();
    m_flushing = false;
}

int RunLoop::addFlushHandler(std::function<void()> handler)
{
    const int id = m_nextFlushId++;
    m_flushHandlers.emplace(id, std::move(handler));
    return id;
}

void RunLoop::removeFlushHandler(int id)
{
    m_flushHandlers.erase(id);
}

bool RunLoop::runOneDue(double upTo)
{
    // A hair of slack, so a step of n * interval reaches the n-th tick despite rounding.
    constexpr double kSlack = 1e-9;
    if (m_queue.empty() || m_queue.begin()->first.first > upTo + kSlack)
        return false;
    auto node = m_queue.extract(m_queue.begin());
    m_index.erase(node.mapped().id);
    if (m_manual && node.key().first > m_manual->now())
        m_manual->setNow(node.key().first);
    Item item = std::move(node.mapped());
    if (item.target.alive())
        performTurn(item.fn);
    return true;
}

void RunLoop::advance(double seconds)
{
    Q_ASSERT(m_manual);
    const double target = m_manual->now() + std::max(0.0, seconds);
    runCrossThreadCalls();
    while (runOneDue(target)) {
    }
    m_manual->setNow(std::max(target, m_manual->now()));
}

bool RunLoop::runUntilIdle(int maxTurns)
{
    runCrossThreadCalls();
    for (int i = 0; i < maxTurns; ++i) {
        if (!runOneDue(now())) {
            runCrossThreadCalls();
            if (!hasDueWork())
                return true;
        }
    }
    return false;
}

bool RunLoop::hasDueWork() const
{
    return !m_queue.empty() && m_queue.begin()->first.first <= now();
}

double RunLoop::nextFireTime() const
{
    return m_queue.empty() ? std::numeric_limits<double>::infinity() : m_queue.begin()->first.first;
}

void RunLoop::armWakeTimer()
{
    if (m_manual || !QCoreApplication::instance())
        return;
    if (!m_wake) {
        m_wake = new QTimer(QCoreApplication::instance());
        m_wake->setSingleShot(true);
        m_wake->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_wake, &QTimer::timeout, [this] { onWake(); });
    }
    if (m_queue.empty())
        return;
    const double wait = std::max(0.0, m_queue.begin()->first.first - now());
    const int ms = int(std::min(wait * 1000.0, 3600e3));
    if (!m_wake->isActive() || m_wake->remainingTime() > ms)
        m_wake->start(ms);
}

void RunLoop::onWake()
{
    // Only what is due when we woke; calls scheduled now with zero delay wait for the next wake,
    // so Qt gets to paint and deliver input in between.
    const double upTo = now();
    while (runOneDue(upTo)) {
    }
    armWakeTimer();
}
