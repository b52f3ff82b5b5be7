#pragma once
// An ordered background queue: one thread, started with the first job, runs the jobs given to it
// one at a time in the order they were given. Callers can wait until everything given so far has
// run. Destroying the queue (or stop()) runs every job already given, then ends the thread; jobs
// given after that are refused.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialQueue {
public:
    // Background: the thread yields to the program's other threads when they compete for a core
    // (housekeeping that must not slow down input).
    enum class Priority { Normal, Background };

    explicit SerialQueue(Priority priority = Priority::Normal)
        : m_priority(priority)
    {
    }
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Queues the job behind every job given before; false (the job dropped) once stopped.
    bool enqueue(std::function<void()> job);
    // Blocks until every job given so far has run. From one of the queue's own jobs it cannot
    // wait for itself: it returns false at once.
    bool waitUntilIdle();
    bool isIdle() const;
    // Runs what is queued, then ends the thread. Later jobs are refused. Not from a job.
    void stop();
    // True on the queue's own thread (inside a job).
    bool isCurrentThread() const;

private:
    void run();

    const Priority m_priority;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};
