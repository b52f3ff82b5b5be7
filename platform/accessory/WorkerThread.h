#pragma once
// A thread that waits in poll() and can be told to leave: it owns an eventfd that the thread's
// body polls along with its own descriptors and that stop() makes readable before joining. The
// owner stops it (the destructor does too) before anything the body uses goes away.
#include <atomic>
#include <functional>
#include <thread>

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread(); // stops the thread and closes the wake-up descriptor
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Makes the wake-up descriptor unless there is one; false when the system gives none.
    bool openWakeDescriptor();
    // Runs `body` on the thread, opening the wake-up descriptor first if that was not done (should
    // that fail, the body polls without one and stop() waits for its next time-out).
    void start(std::function<void()> body);
    bool isRunning() const { return m_thread.joinable(); }

    // For the body: leave once this is true.
    bool isStopping() const { return m_stopping.load(); }
    // For the body's poll(): readable once stop() was called; -1 when there is none.
    int wakeDescriptor() const { return m_wakeFd; }

    // Tells the body to leave and waits until it has. Harmless when not running.
    void stop();

private:
    int m_wakeFd = -1;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};
