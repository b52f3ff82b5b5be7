#pragma once
// One worker thread that runs jobs one at a time in the order they were queued. The owner can
// wait until every queued job has run.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PageSaveQueue {
public:
    PageSaveQueue() = default;
    ~PageSaveQueue(); // runs what is queued, then stops
    PageSaveQueue(const PageSaveQueue&) = delete;
    PageSaveQueue& operator=(const PageSaveQueue&) = delete;

    void enqueue(std::function<void()> job);
    void waitUntilIdle();
    bool isIdle() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
