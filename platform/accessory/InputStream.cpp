#include "platform/accessory/InputStream.h"

#include "platform/accessory/AccessoryChannel.h"

InputStream::InputStream(std::shared_ptr<AccessoryChannel> channel)
    : m_channel(std::move(channel))
{
}

InputStream::~InputStream()
{
    close();
}

void InputStream::open()
{
    if (m_status != Status::NotOpen)
        return;
    // Open before attaching: the worker may deliver the first event at once.
    m_status = Status::Open;
    if (!m_channel->attach(this))
        m_status = Status::Error;
}

void InputStream::close()
{
    if (m_status == Status::NotOpen || m_status == Status::Closed) {
        m_status = Status::Closed;
        return;
    }
    m_status = Status::Closed;
    m_channel->detach(this);
}

bool InputStream::hasBytesAvailable() const
{
    return m_status == Status::Open && m_channel->bytesAvailable() > 0;
}

qint64 InputStream::read(char* buffer, qint64 maxLength)
{
    if (m_status != Status::Open)
        return -1;
    qint64 got = 0;
    switch (m_channel->read(this, buffer, maxLength, &got)) {
    case AccessoryChannel::ReadResult::Data:
        return got;
    case AccessoryChannel::ReadResult::NoData:
        return 0;
    case AccessoryChannel::ReadResult::End:
        m_status = Status::AtEnd;
        return 0;
    case AccessoryChannel::ReadResult::Error:
        m_status = Status::Error;
        return -1;
    }
    return -1;
}
