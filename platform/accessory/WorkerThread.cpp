#include "platform/accessory/WorkerThread.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

WorkerThread::~WorkerThread()
{
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool WorkerThread::openWakeDescriptor()
{
    if (m_wakeFd < 0)
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return m_wakeFd >= 0;
}

void WorkerThread::start(std::function<void()> body)
{
    if (m_thread.joinable())
        return;
    openWakeDescriptor();
    m_thread = std::thread(std::move(body));
}

void WorkerThread::stop()
{
    m_stopping = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
}
