#pragma once
// Bytes kept from one picture to the next by the worker that owns them: the buffer grows when a
// larger size is asked for and is never cleared or shrunk, so a worker that reuses it writes into
// memory it has touched before instead of a freshly mapped (and zeroed) block every page.
#include <QtGlobal>
#include <cstddef>
#include <memory>

class GrowingBuffer {
public:
    // At least `size` bytes; what they hold is left as it was (unspecified after a growth).
    uchar* reserve(std::size_t size);
    uchar* data() const { return m_data.get(); }
    std::size_t capacity() const { return m_capacity; }

private:
    std::unique_ptr<uchar[]> m_data;
    std::size_t m_capacity = 0;
};
