#pragma once
// Things worth keeping between the pages of one export (a worker's encoder and its buffers, a
// page's picture): whoever needs one takes it, and gives it back when done, from any thread.
// The one given back last is taken first, as its memory is the likeliest still to be in cache.
#include <mutex>
#include <utility>
#include <vector>

template <typename T> class ReusePool {
public:
    // One given back before, or a default-constructed T when none is left.
    T take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept.empty())
            return T();
        T item = std::move(m_kept.back());
        m_kept.pop_back();
        return item;
    }

    void giveBack(T item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kept.push_back(std::move(item));
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_kept;
};
