#pragma once
// The byte stream behind one connected accessory: a file descriptor (socket or serial device)
// and the worker thread that watches it. Without an open stream the worker only watches for the
// peer going away; with one it reports readable bytes to the stream's delegate on that thread.
// Shared between the accessory, its session's stream and the worker; the descriptor is closed
// when the last of them lets go.
#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class InputStream;
enum class StreamEvent;

class AccessoryChannel : public std::enable_shared_from_this<AccessoryChannel> {
public:
    // Takes ownership of fd (made non-blocking). `alreadyRead` holds bytes read from it before
    // (the tail of a handshake); a stream reads them first.
    AccessoryChannel(int fd, QByteArray alreadyRead = {});
    ~AccessoryChannel();
    AccessoryChannel(const AccessoryChannel&) = delete;
    AccessoryChannel& operator=(const AccessoryChannel&) = delete;

    // Starts the worker. `onGone` runs on the worker once the peer has gone (end, hang-up, error).
    void start(std::function<void()> onGone);
    // Makes the worker leave without reporting anything. From any thread.
    void stop();
    bool isGone() const { return m_gone.load(); }

    // One session at a time may use the stream.
    bool claimSession();
    void releaseSession();

    // InputStream's side. detach() returns only when no event is being delivered to `stream`
    // (unless called from the worker itself); on the main thread it keeps running cross-thread
    // calls while it waits, since a delegate may be waiting for the main thread.
    bool attach(InputStream* stream);
    void detach(InputStream* stream);
    enum class ReadResult { Data, NoData, End, Error };
    ReadResult read(InputStream* stream, char* buffer, qint64 maxLength, qint64* got);
    qint64 bytesAvailable() const;

private:
    void run();
    void deliver(InputStream* stream, StreamEvent event);
    void wake();
    qint64 bytesAvailableLocked() const;

    int m_fd = -1;
    int m_wakeFd = -1;
    std::function<void()> m_onGone;

    mutable std::mutex m_mutex;
    QByteArray m_alreadyRead;
    InputStream* m_stream = nullptr;
    bool m_armed = false; // the stream has read since its last HasBytesAvailable
    bool m_ended = false; // a read met the end or an error
    bool m_failed = false; // ... an error
    int m_inFlight = 0;
    bool m_sessionClaimed = false;
    std::thread::id m_workerId;

    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_gone { false };
};
