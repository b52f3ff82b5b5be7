#include "platform/accessory/AccessoryChannel.h"

#include "platform/accessory/InputStream.h"
#include "platform/accessory/StreamDelegate.h"
#include "platform/foundation/RunLoop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

AccessoryChannel::AccessoryChannel(int fd, QByteArray alreadyRead)
    : m_fd(fd)
    , m_alreadyRead(std::move(alreadyRead))
{
    if (m_fd >= 0) {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

AccessoryChannel::~AccessoryChannel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void AccessoryChannel::start(std::function<void()> onGone)
{
    m_onGone = std::move(onGone);
    // Detached: the worker may be waiting for the main thread inside a delegate, so nobody on
    // the main thread can join it. It keeps the channel alive until it leaves.
    std::thread([self = shared_from_this()] { self->run(); }).detach();
}

void AccessoryChannel::stop()
{
    m_stopping = true;
    wake();
}

void AccessoryChannel::wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0) [[maybe_unused]]
        auto n = ::write(m_wakeFd, &one, sizeof one);
}

bool AccessoryChannel::claimSession()
{
    std::lock_guard lock(m_mutex);
    if (m_sessionClaimed || m_gone)
        return false;
    m_sessionClaimed = true;
    return true;
}

void AccessoryChannel::releaseSession()
{
    std::lock_guard lock(m_mutex);
    m_sessionClaimed = false;
}

bool AccessoryChannel::attach(InputStream* stream)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stream || m_gone)
            return false;
        m_stream = stream;
        m_armed = true;
    }
    wake();
    return true;
}

void AccessoryChannel::detach(InputStream* stream)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stream == stream) {
            m_stream = nullptr;
            m_armed = false;
        }
        if (std::this_thread::get_id() == m_workerId)
            return;
    }
    wake();
    auto& loop = RunLoop::main();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_inFlight == 0)
                return;
        }
        if (loop.isMainThread())
            loop.waitForCrossThreadCalls(1);
        else
            std::this_thread::yield();
    }
}

qint64 AccessoryChannel::bytesAvailableLocked() const
{
    int pending = 0;
    if (m_ended || ::ioctl(m_fd, FIONREAD, &pending) < 0 || pending < 0)
        pending = 0;
    return m_alreadyRead.size() + pending;
}

qint64 AccessoryChannel::bytesAvailable() const
{
    std::lock_guard lock(m_mutex);
    return bytesAvailableLocked();
}

AccessoryChannel::ReadResult AccessoryChannel::read(
    InputStream* stream, char* buffer, qint64 maxLength, qint64* got)
{
    *got = 0;
    bool rearmed = false;
    ReadResult result = ReadResult::NoData;
    {
        std::lock_guard lock(m_mutex);
        if (m_stream != stream)
            return ReadResult::Error;
        rearmed = !m_armed;
        m_armed = true;
        if (maxLength <= 0) {
            result = ReadResult::NoData;
        } else if (!m_alreadyRead.isEmpty()) {
            const qint64 n = std::min<qint64>(maxLength, m_alreadyRead.size());
            std::memcpy(buffer, m_alreadyRead.constData(), size_t(n));
            m_alreadyRead.remove(0, n);
            *got = n;
            result = ReadResult::Data;
        } else if (m_ended) {
            result = ReadResult::End;
        } else {
            const ssize_t n = ::read(m_fd, buffer, size_t(maxLength));
            if (n > 0) {
                *got = n;
                result = ReadResult::Data;
            } else if (n == 0) {
                m_ended = true;
                result = ReadResult::End;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                result = ReadResult::NoData;
            } else if (errno == EIO || errno == ECONNRESET) {
                // A serial line or pseudo-terminal that hung up, a socket reset by its peer.
                m_ended = true;
                result = ReadResult::End;
            } else {
                m_ended = m_failed = true;
                result = ReadResult::Error;
            }
        }
        if (std::this_thread::get_id() == m_workerId)
            rearmed = false;
    }
    if (rearmed)
        wake();
    return result;
}

void AccessoryChannel::deliver(InputStream* stream, StreamEvent event)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stream != stream)
            return;
        ++m_inFlight;
        if (event == StreamEvent::HasBytesAvailable)
            m_armed = false;
    }
    if (StreamDelegate* delegate = stream->delegate())
        delegate->streamHandleEvent(*stream, event);
    std::lock_guard lock(m_mutex);
    --m_inFlight;
}

void AccessoryChannel::run()
{
    {
        std::lock_guard lock(m_mutex);
        m_workerId = std::this_thread::get_id();
    }
    bool failed = false;
    while (!m_stopping) {
        InputStream* stream;
        bool armed, pending;
        {
            std::lock_guard lock(m_mutex);
            if (m_ended)
                break;
            stream = m_stream;
            armed = stream && m_armed;
            pending = armed && !m_alreadyRead.isEmpty();
        }
        // Without a reading stream only a hang-up wakes us, so unread bytes wait in the kernel.
        pollfd fds[2] = { { m_wakeFd, POLLIN, 0 }, { m_fd, short(POLLRDHUP | (armed ? POLLIN : 0)), 0 } };
        if (::poll(fds, 2, pending ? 0 : -1) < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            [[maybe_unused]] auto n = ::read(m_wakeFd, &count, sizeof count);
        }
        if (m_stopping)
            return;
        const bool hangup = fds[1].revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL);
        if (armed && (pending || hangup || (fds[1].revents & POLLIN)))
            deliver(stream, StreamEvent::HasBytesAvailable);
        if (hangup) {
            // Gone once the stream has taken all it wants of what the peer sent before leaving.
            std::lock_guard lock(m_mutex);
            if (m_ended || !m_stream || !m_armed || bytesAvailableLocked() == 0)
                break;
        }
    }
    if (m_stopping)
        return;
    InputStream* stream;
    {
        std::lock_guard lock(m_mutex);
        m_gone = true;
        failed = failed || m_failed;
        stream = m_stream;
    }
    if (stream)
        deliver(stream, failed ? StreamEvent::ErrorOccurred : StreamEvent::EndEncountered);
    if (m_onGone)
        m_onGone();
}
