#pragma once
// The storage service of the whole process: the single ApplicationDefaults record, the first-run
// seed, the shelf's date text, the removal of unused tags, and the page images written in the
// background. It is also the one lock of page storage: every background save holds it for its
// whole run, and main-thread readers of stored page images hold it around their reads
// (std::lock_guard<DataServices> works on it). Background saves run one at a time on a worker
// thread in the order they were asked for.
#include "core/store/PageSaveRequest.h"
#include "core/store/ThemeGUIDs.h"
#include "platform/foundation/SerialQueue.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ApplicationDefaults;
class ManagedObjectContext;
class Page;
class PaperCatalogue;
class StoreStack;

class DataServices {
public:
    static DataServices& sharedDataServices();

    // The application delegate's store; set before initializeDatabase(). Changing it waits for
    // the pending saves and forgets the settings record of the old one.
    StoreStack* storeStack() const { return m_storeStack.load(); }
    void setStoreStack(StoreStack* stack);

    // Finds the settings record, seeding the store on first run: everything the seed makes,
    // the upgrade flags included, is committed in one transaction.
    void initializeDatabase();
    // Inserts the settings record, the sample notebook and the recent stickers; commits nothing.
    void firstTimeInitialize();
    ApplicationDefaults* appDefaultsManageObject() const { return m_appDefaults; }
    void setAppDefaultsManageObject(ApplicationDefaults* record) { m_appDefaults = record; }
    // The shared services' settings record (null until initializeDatabase() found it).
    static ApplicationDefaults* sharedAppDefaults() { return sharedDataServices().appDefaultsManageObject(); }

    // The date (seconds since 1 January 2001) in the user's short date style, without time.
    QString formatDateForShelfItem(double date);
    void deleteUnusedTags();

    // The next background save first waits 0.5 s. Any thread.
    bool pauseSaving() const { return m_pauseSaving.load(); }
    void setPauseSaving(bool pause) { m_pauseSaving.store(pause); }

    // Queues the save; it runs on the worker thread under the lock. A failure is logged and
    // reported to the request's completion on the main thread.
    void backgroundSave(const PageSaveRequest& request);
    // Runs `job` on the ordered writer, after every save and job given before (the stroke
    // journal's appends).
    void runInOrder(std::function<void()> job);
    // Blocks until every queued save has run (quit, close, resign).
    void waitForPendingSaves();
    bool hasPendingSaves() const;
    // The latest request of a page that is queued, running or failed; none once it is stored.
    std::optional<PageSaveRequest> unsavedPageSave(const ManagedObjectID& page) const;

    // The ink just read to show a page opening (the book animation's), left for the next read of
    // that page (the desk's), so that it is not decoded twice. Taken once; a save of the page
    // queued meanwhile drops it. Any thread.
    void handOverInk(const ManagedObjectID& page, const QImage& image);
    std::optional<QImage> takeHandedOverInk(const ManagedObjectID& page);

    // A copy of the page in the same notebook with its tags, text boxes, thumbnail and ink image,
    // all stored in one commit of the main context.
    Page* deepCopyPage(Page* source);
    // The same copy inserted into the main context, uncommitted, so that the caller can place it
    // among the notebook's pages and commit everything at once.
    Page* insertCopyOfPage(Page* source);

    // The lock of page storage (re-entrant).
    void lock();
    void unlock();
    bool try_lock();
    bool isLockedByCurrentThread() const;
    // Off the main thread: takes the lock, waiting while a background save or another worker
    // holds it. False, not locked, when `cancelled` turns true or the main thread holds the lock
    // (it may be waiting for the caller).
    bool lockOffMainThread(const std::atomic<bool>& cancelled);

    // What the seed and the data upgrades ask of the paper catalogue, handed in by whoever starts
    // the store (the program's theme catalogue); without one the seed leaves the sample
    // notebook's line height and font size unset.
    void setPaperCatalogue(PaperCatalogue* catalogue) { m_paperCatalogue = catalogue; }
    PaperCatalogue* paperCatalogue() const { return m_paperCatalogue; }
    // More for the first-run seed to insert (the program's user guide on the shelf), in the same
    // transaction; the store and the stack never know what it is.
    void setAdditionalSeed(std::function<void(ManagedObjectContext*)> seed) { m_additionalSeed = std::move(seed); }
    // How the save pause waits; tests count the pause instead of sleeping.
    void setSleepFunction(std::function<void(double seconds)> sleep);

    static const QList<int>& seededRecentStickers();
    static constexpr const char* kSampleCoverTheme = ThemeGUIDs::kCoverClassicRed;
    static constexpr const char* kSamplePaperTheme = ThemeGUIDs::kPaperCollegeRuledWhite;
    static constexpr double kSavePause = 0.5;

private:
    DataServices();
    void runSave(const PageSaveRequest& request, quint64 sequence);
    void noteLocked(); // by the thread that just took the lock

    struct Unsaved {
        PageSaveRequest request;
        quint64 sequence = 0;
    };

    std::atomic<StoreStack*> m_storeStack { nullptr };
    ApplicationDefaults* m_appDefaults = nullptr;
    PaperCatalogue* m_paperCatalogue = nullptr;
    std::function<void(ManagedObjectContext*)> m_additionalSeed;
    std::atomic<bool> m_pauseSaving { false };
    std::recursive_timed_mutex m_lock;
    std::atomic<std::thread::id> m_lockOwner {};
    std::atomic<bool> m_mainThreadHoldsLock { false };
    int m_lockDepth = 0; // changed only by the owner
    std::function<void(double)> m_sleep;
    mutable std::mutex m_unsavedMutex;
    QHash<ManagedObjectID, Unsaved> m_unsaved;
    std::optional<std::pair<ManagedObjectID, QImage>> m_handedOverInk; // under m_unsavedMutex
    quint64 m_nextSequence = 0;
    SerialQueue m_queue; // last: its thread stops before the rest goes
};
