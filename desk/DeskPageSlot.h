#pragma once
// One neighbour page-image slot of the desk (next or previous), with a lock of its own. A load
// runs on a thread of its own; the main thread waits for a started load before it reads the slot,
// so a half-filled slot is never used. Replacing the slot (or starting another load) cancels the
// running load, whose result is then dropped; the loader touches nothing but the slot's state,
// which outlives it, and the slot joins its thread before it goes.
#include <QImage>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class DeskPageSlot {
public:
    // Runs on the loader thread; `cancelled` turns true when the load is no longer wanted.
    // Nothing: the slot ends empty, so no image of another page stays under the index.
    using Loader = std::function<std::optional<QImage>(const std::atomic<bool>& cancelled)>;

    DeskPageSlot() = default;
    ~DeskPageSlot();
    DeskPageSlot(const DeskPageSlot&) = delete;
    DeskPageSlot& operator=(const DeskPageSlot&) = delete;

    // The page index the slot holds or loads; -1 when empty.
    int index() const;
    bool isLoading() const;
    // The slot's image once any started load has ended.
    QImage image();
    // The image when the slot holds (or is loading) page `index`, after the load has ended.
    std::optional<QImage> imageForIndex(int index);
    // Cancels a running load and holds `image` as page `index`.
    void set(int index, const QImage& image);
    void clear() { set(-1, {}); }
    // Cancels a running load and starts loading page `index` on a new thread.
    void startLoad(int index, Loader loader);
    // Cancels a running load and waits for its thread.
    void cancelAndJoin();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        int index = -1;
        QImage image;
        bool loading = false;
        quint64 generation = 0;
    };
    void waitForLoad(std::unique_lock<std::mutex>& lock);
    void retireLoad();

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_thread;
};
