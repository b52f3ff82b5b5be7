#pragma once
// The undo history of the open page. Only the two steps next to the current position (the next
// undo and the next redo) keep their patch in memory; the others are spilled to PNG files
// "undo2755581<serial>.png" in the Caches folder by one worker thread, which also reads them back,
// one transfer at a time in request order. The list and counts belong to the main thread.
#include "ink/UndoCache.h"
#include "platform/foundation/SerialQueue.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class UndoManager {
public:
    UndoManager() = default;
    ~UndoManager(); // finishes pending transfers
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Drops the redo part, numbers the step and appends it; the step two back is spilled.
    void updateUndoCache(std::shared_ptr<UndoCache> step);
    // The step to undo (or nothing), moving the window of patches held in memory.
    std::shared_ptr<UndoCache> performUndo();
    // The step to redo (or nothing).
    std::shared_ptr<UndoCache> performRedo();
    // Empties the history and deletes every patch file in the Caches folder, also those of
    // earlier pages and runs (after the transfers already requested).
    void clearCache();

    int32_t undoCount() const { return m_undoCount; }
    int32_t redoCount() const { return int32_t(m_steps.size()) - m_undoCount; }
    const std::vector<std::shared_ptr<UndoCache>>& undoCacheArray() const { return m_steps; }

    // Spill and reload requests, carried out by the worker.
    void serializUndoCacheImage(const std::shared_ptr<UndoCache>& step);
    void getUndoCacheImage(const std::shared_ptr<UndoCache>& step);
    // Other work that must not hold up the main thread, in order with the transfers.
    void runInBackground(std::function<void()> job) { m_worker.enqueue(std::move(job)); }
    // Blocks until every requested transfer and deletion has run.
    void waitUntilIdle() { m_worker.waitUntilIdle(); }

    static QString patchFileName(int32_t serial);
    static bool isPatchFileName(const QString& name);
    static QString patchFilePath(int32_t serial);

private:
    std::vector<std::shared_ptr<UndoCache>> m_steps;
    int32_t m_undoCount = 0;
    SerialQueue m_worker { SerialQueue::Priority::Background };
};
