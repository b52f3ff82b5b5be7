#pragma once
// The input stream of an accessory session. Events reach the delegate on the accessory's worker
// thread; read() and hasBytesAvailable() are meant for that thread too. After close() returns no
// event is delivered any more.
#include <QtGlobal>
#include <atomic>
#include <memory>

class AccessoryChannel;
class StreamDelegate;

class InputStream {
public:
    enum class Status { NotOpen, Open, AtEnd, Closed, Error };

    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Not owned; set it before open().
    void setDelegate(StreamDelegate* delegate) { m_delegate = delegate; }
    StreamDelegate* delegate() const { return m_delegate; }

    void open();
    void close();
    Status streamStatus() const { return m_status; }

    bool hasBytesAvailable() const;
    // Bytes read (> 0); 0 when nothing is waiting or at the end; -1 on an error or when not open.
    qint64 read(char* buffer, qint64 maxLength);

private:
    friend class AccessorySession;
    explicit InputStream(std::shared_ptr<AccessoryChannel> channel);

    std::shared_ptr<AccessoryChannel> m_channel;
    std::atomic<StreamDelegate*> m_delegate { nullptr };
    std::atomic<Status> m_status { Status::NotOpen };
};
