#pragma once
// Memory for canvas patches (undo steps), kept for reuse. A fresh buffer of some megabytes costs a
// page fault for every 4 KiB on its first write, which on some machines takes longer than a whole
// stroke; buffers given back are kept up to a limit and handed out again. Images made here return
// their buffer when their last copy goes, from any thread, also after the pool's owner is gone.
#include <QImage>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class PatchBufferPool : public std::enable_shared_from_this<PatchBufferPool> {
public:
    // Keeps at most `keptBytes` of given-back buffers.
    static std::shared_ptr<PatchBufferPool> create(size_t keptBytes);
    PatchBufferPool(const PatchBufferPool&) = delete;
    PatchBufferPool& operator=(const PatchBufferPool&) = delete;

    // A w x h premultiplied RGBA image whose pixels are undefined; null when memory runs out.
    QImage image(int width, int height);
    // Makes sure `count` buffers that fit patches of `bytes` are kept, their memory touched, so
    // that the first patches of that size take no fresh memory. Any thread; stops at the limit.
    void warm(size_t bytes, int count);
    // Warming ends at the next buffer and makes no more (the pool's owner is going).
    void stopWarming() { m_stopWarming.store(true); }
    size_t keptBytes() const;

private:
    struct Buffer {
        std::unique_ptr<uchar[]> data;
        size_t capacity = 0;
    };
    struct Lease;

    explicit PatchBufferPool(size_t keptBytes);
    Buffer take(size_t bytes);
    size_t keptFitting(size_t bytes) const; // with m_mutex held
    void giveBack(Buffer buffer);
    static void release(void* lease);

    const size_t m_limit;
    mutable std::mutex m_mutex;
    std::vector<Buffer> m_free; // oldest first
    size_t m_freeBytes = 0;
    std::atomic<bool> m_stopWarming { false };
};
