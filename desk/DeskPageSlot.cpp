/*
 * Holds one page image under one index, filled directly by set or by a background thread started
 * by startLoad. Readers block until a load ends. The state sits in a shared object with a mutex
 * and a condition variable, which the thread's lambda holds as well. Each set or startLoad first
 * cancels and joins the previous thread, then bumps the generation, so a load that was replaced
 * leaves the state alone.
 */
#include "desk/DeskPageSlot.h"

DeskPageSlot::~DeskPageSlot()
{
    cancelAndJoin();
}

int DeskPageSlot::index() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->index;
}

bool DeskPageSlot::isLoading() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->loading;
}

void DeskPageSlot::waitForLoad(std::unique_lock<std::mutex>& lock)
{
    m_state->done.wait(lock, [this] { return !m_state->loading; });
}

QImage DeskPageSlot::image()
{
    std::unique_lock lock(m_state->mutex);
    waitForLoad(lock);
    return m_state->image;
}

std::optional<QImage> DeskPageSlot::imageForIndex(int index)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->index != index)
        return std::nullopt;
    waitForLoad(lock);
    // Checked again after the wait because a failed or cancelled load sets the index to -1 while
    // the reader waits.
    if (m_state->index != index)
        return std::nullopt;
    return m_state->image;
}

void DeskPageSlot::retireLoad()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_cancel.reset();
}

void DeskPageSlot::cancelAndJoin()
{
    retireLoad();
    std::lock_guard lock(m_state->mutex);
    // A load still marked running after the join never delivered, so the index and image are
    // cleared rather than left standing for the page.
    if (m_state->loading) {
        m_state->index = -1;
        m_state->image = QImage();
    }
    m_state->loading = false;
    m_state->done.notify_all();
}

void DeskPageSlot::set(int index, const QImage& image)
{
    retireLoad();
    std::lock_guard lock(m_state->mutex);
    ++m_state->generation;
    m_state->index = index;
    m_state->image = image;
    m_state->loading = false;
    m_state->done.notify_all();
}

void DeskPageSlot::startLoad(int index, Loader loader)
{
    retireLoad();
    quint64 generation;
    {
        std::lock_guard lock(m_state->mutex);
        generation = ++m_state->generation;
        m_state->index = index;
        m_state->loading = true;
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([state = m_state, cancel = m_cancel, generation, loader = std::move(loader)] {
        std::optional<QImage> loaded;
        // The loader gets the cancel flag so it can stop early. The flag is read again after the
        // loader returns, so an image finished after a cancel is dropped.
        if (!cancel->load())
            loaded = loader(*cancel);
        std::lock_guard lock(state->mutex);
        if (state->generation != generation)
            return; // replaced meanwhile: the slot is someone else's now
        if (loaded && !cancel->load()) {
            state->image = *loaded;
        } else {
            // Never an image of another page under this index: the reader reads the store itself.
            state->index = -1;
            state->image = QImage();
        }
        state->loading = false;
        state->done.notify_all();
    });
}
