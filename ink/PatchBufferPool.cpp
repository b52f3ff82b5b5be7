/*
 * Hands out pixel buffers as QImages and takes them back when the last image copy is released.
 * image() takes a kept buffer or allocates one and gives the QImage a cleanup callback that owns a
 * Lease. The lease holds a shared_ptr to the pool, so the buffer can return after the pool's owner
 * is gone. m_mutex guards the free list and its byte count.
 */
#include "ink/PatchBufferPool.h"

#include <algorithm>
#include <limits>
#include <new>

// Owned by the image's cleanup callback until release; it keeps the pool alive and holds the
// buffer.
struct PatchBufferPool::Lease {
    std::shared_ptr<PatchBufferPool> pool;
    Buffer buffer;
};

std::shared_ptr<PatchBufferPool> PatchBufferPool::create(size_t keptBytes)
{
    // The constructor is private, so make_shared cannot reach it; shared ownership is what lets
    // image() call shared_from_this.
    return std::shared_ptr<PatchBufferPool>(new PatchBufferPool(keptBytes));
}

PatchBufferPool::PatchBufferPool(size_t keptBytes)
    : m_limit(keptBytes)
{
}

size_t PatchBufferPool::keptBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_freeBytes;
}

namespace {
// Sizes are rounded up so that patches of similar sizes share buffers.
size_t roundedCapacity(size_t bytes)
{
    // From 1 MiB up, sizes are rounded to whole MiB, so 1.5 MiB becomes 2 MiB. Below that they are
    // powers of two from 64 KiB, so 100000 bytes becomes 128 KiB.
    constexpr size_t kStep = size_t(1) << 20;
    if (bytes >= kStep)
        return (bytes + kStep - 1) / kStep * kStep;
    size_t capacity = size_t(1) << 16;
    while (capacity < bytes)
        capacity *= 2;
    return capacity;
}

bool fits(size_t capacity, size_t bytes)
{
    // Large enough, and not wasting more than it holds.
    return capacity >= bytes && capacity / 2 <= bytes;
}
} // namespace

PatchBufferPool::Buffer PatchBufferPool::take(size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // The smallest kept buffer that fits.
        auto best = m_free.end();
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (fits(it->capacity, bytes) && (best == m_free.end() || it->capacity < best->capacity))
                best = it;
        }
        if (best != m_free.end()) {
            Buffer found = std::move(*best);
            m_free.erase(best);
            m_freeBytes -= found.capacity;
            return found;
        }
    }
    // Allocation runs outside the lock; on failure, null data and capacity 0 tell the caller there
    // is no memory.
    Buffer fresh;
    const size_t capacity = roundedCapacity(bytes);
    fresh.data.reset(new (std::nothrow) uchar[capacity]);
    fresh.capacity = fresh.data ? capacity : 0;
    return fresh;
}

size_t PatchBufferPool::keptFitting(size_t bytes) const
{
    size_t n = 0;
    for (const Buffer& buffer : m_free)
        n += fits(buffer.capacity, bytes) ? 1 : 0;
    return n;
}

void PatchBufferPool::warm(size_t bytes, int count)
{
    const size_t capacity = roundedCapacity(bytes);
    for (int i = 0; i < count && !m_stopWarming.load(); ++i) {
        {
            std::lock_guard lock(m_mutex);
            // Checked again each round because other threads may take or give back buffers
            // meanwhile.
            if (keptFitting(bytes) >= size_t(count) || m_freeBytes + capacity > m_limit)
                return;
        }
        Buffer fresh;
        fresh.data.reset(new (std::nothrow) uchar[capacity]);
        if (!fresh.data)
            return;
        fresh.capacity = capacity;
        // One write per page makes the system map it now, not on the input path.
        volatile uchar* memory = fresh.data.get();
        for (size_t offset = 0; offset < capacity; offset += 4096)
            memory[offset] = 0;
        if (m_stopWarming.load())
            return;
        giveBack(std::move(fresh));
    }
}

void PatchBufferPool::giveBack(Buffer buffer)
{
    // A null buffer, or one larger than the whole limit, is freed when this function returns.
    if (!buffer.data || buffer.capacity > m_limit)
        return;
    std::lock_guard lock(m_mutex);
    m_freeBytes += buffer.capacity;
    m_free.push_back(std::move(buffer));
    // Eviction goes from the oldest end. The buffer just added is never dropped, since its own
    // capacity is within the limit.
    while (m_freeBytes > m_limit) {
        m_freeBytes -= m_free.front().capacity;
        m_free.erase(m_free.begin());
    }
}

void PatchBufferPool::release(void* info)
{
    std::unique_ptr<Lease> lease(static_cast<Lease*>(info));
    lease->pool->giveBack(std::move(lease->buffer));
}

QImage PatchBufferPool::image(int width, int height)
{
    // Rejects sizes whose byte count overflows size_t or whose row stride overflows int.
    if (width <= 0 || height <= 0 || size_t(width) > std::numeric_limits<size_t>::max() / 4 / size_t(height)
        || width > std::numeric_limits<int>::max() / 4)
        return {};
    const size_t bytes = size_t(width) * size_t(height) * 4;
    auto lease = std::make_unique<Lease>();
    lease->buffer = take(bytes);
    if (!lease->buffer.data)
        return {};
    lease->pool = shared_from_this();
    uchar* data = lease->buffer.data.get();
    QImage image(data, width, height, width * 4, QImage::Format_RGBA8888_Premultiplied, &release, lease.get());
    if (image.isNull())
        return {}; // the lease goes back with `lease`'s buffer freed
    lease.release(); // now the image's
    return image;
}
