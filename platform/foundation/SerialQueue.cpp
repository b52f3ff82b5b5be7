#include "platform/foundation/SerialQueue.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// A nice value of its own for the calling thread (Linux keeps one per thread), counted from the
// one it inherited so that a program started under nice still keeps its queue below itself;
// raising it is always allowed.
void lowerThreadPriority()
{
    constexpr int kBackgroundSteps = 10;
    constexpr int kLowestPriority = 19;
    errno = 0;
    const int inherited = getpriority(PRIO_PROCESS, id_t(gettid()));
    if (errno != 0)
        return;
    const int nice = std::min(kLowestPriority, inherited + kBackgroundSteps);
    if (setpriority(PRIO_PROCESS, id_t(gettid()), nice) != 0)
        qWarning("SerialQueue: cannot lower the priority of a background thread");
}
} // namespace

SerialQueue::~SerialQueue()
{
    stop();
}

bool SerialQueue::enqueue(std::function<void()> job)
{
    if (!job)
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
            m_threadId = m_thread.get_id();
        }
    }
    m_wake.notify_one();
    return true;
}

bool SerialQueue::isCurrentThread() const
{
    std::lock_guard lock(m_mutex);
    return m_threadId == std::this_thread::get_id();
}

bool SerialQueue::waitUntilIdle()
{
    if (isCurrentThread()) {
        qWarning("SerialQueue: a job cannot wait for its own queue");
        return false;
    }
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
    return true;
}

bool SerialQueue::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.empty() && !m_running;
}

void SerialQueue::stop()
{
    if (isCurrentThread()) {
        qWarning("SerialQueue: a job cannot stop its own queue");
        return;
    }
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void SerialQueue::run()
{
    if (m_priority == Priority::Background)
        lowerThreadPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return; // stopping with nothing left
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        job = nullptr; // what the job holds goes before anyone learns it ran
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}
