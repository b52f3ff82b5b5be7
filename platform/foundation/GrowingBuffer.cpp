#include "platform/foundation/GrowingBuffer.h"

uchar* GrowingBuffer::reserve(std::size_t size)
{
    if (size > m_capacity) {
        // Left uninitialised: every caller writes what it reads back.
        m_data.reset();
        m_data = std::make_unique_for_overwrite<uchar[]>(size);
        m_capacity = size;
    }
    return m_data.get();
}
