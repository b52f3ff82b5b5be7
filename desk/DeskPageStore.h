#pragma once
// The desk's model of the open notebook's pages: finding a page and reading its stored values,
// saving a page's ink image and thumbnail (on the main thread or through the ordered background
// save of DataServices), the notebook's state, the zoom position, and the three page-image slots
// (current, next, previous). On screens of scale above 1 the neighbour slots are filled ahead of
// time on threads of their own, each slot under its own lock.
//
// Ink is never lost:
// - every image write goes through the one ordered writer of DataServices (a save "now" waits
//   for it), so a page's saves land in order;
// - a page whose save is queued, running or has failed is read from that save's image, never
//   from the store (main-thread reads and neighbour loads alike);
// - a neighbour slot whose load has started is waited for, never used half-filled;
// - a save that fails (or an empty image) leaves the page dirty or its image waiting in memory
//   (read back by every reader and retried), and is reported to the delegate with a message for
//   the user, once per page until it is saved; no empty image is stored;
// - loader threads touch only their slot, are cancelled and joined when the store goes;
// - flush() waits for the writer (quit, window closing, termination signals);
// - every change on the page of the writing surface, a committed stroke or any other change of
//   the canvas (undo, redo, a clear, a placed image), goes to the notebook's change journal
//   (PageJournal) on the ordered writer the moment it ends: nothing on the input path but a
//   share of its points or pixels; the journal is replayed at the next start if the program is
//   killed before the page is saved (DeskJournalReplay). Every page save marks the entries it
//   holds. Without a journal (a notebook never stored) a change without a stroke saves the page
//   in the background kChangeSaveDelay seconds later (changes in quick succession are saved
//   once); an append that failed or found the journal full asks for a save of the page at once;
// - after kIdleSaveDelay seconds without input (noteInput()) a dirty page is saved in the
//   background, which keeps the journal short.
//
// Main thread only, except where a method says otherwise.
#include "platform/foundation/DelegatePointer.h"
#include "desk/DeskPageSaveResult.h"
#include "desk/DeskPageSnapshot.h"
#include "desk/DeskPageStoreDelegate.h"
#include "desk/PageWritingPositions.h"
#include "ink/InkChangeObserver.h"
#include "core/store/PageJournal.h"
#include "platform/objectstore/ManagedObjectID.h"

#include <QImage>
#include <QPointF>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DataServices;
class DeskPageSlot;
class ManagedObjectContext;
class Page;
class PaperCatalogue;
class ShelfItem;
class StoreStack;
class Timer;

class DeskPageStore : public InkChangeObserver {
public:
    // Seconds without input after which a dirty page is saved in the background.
    static constexpr double kIdleSaveDelay = 3.0;
    // Seconds after a change without a stroke (undo, redo, a clear) that nothing journals until
    // the page is saved.
    static constexpr double kChangeSaveDelay = 0.05;
    // String-table key of the message shown when a page cannot be saved.
    static constexpr const char* kSaveFailedKey = "PageSaveFailed";

    // `notebook` lives in the main context of `stack`. The screen scale at construction decides
    // whether the neighbour slots are preloaded (cacheNextPreviousPages()).
    DeskPageStore(StoreStack& stack, ShelfItem* notebook, DeskPageStoreDelegate* delegate,
        DataServices& services);
    // Cancels and joins the loaders; pending background saves go on without the store.
    ~DeskPageStore() override;
    DeskPageStore(const DeskPageStore&) = delete;
    DeskPageStore& operator=(const DeskPageStore&) = delete;

    ShelfItem* shelfItemManagedObject() const { return m_notebook; }
    DeskPageStoreDelegate* delegate() const { return m_delegate; }
    // Not owned; null stops the reports (the controller clears it before it goes).
    void setDelegate(DeskPageStoreDelegate* delegate) { m_delegate = delegate; }
    // The catalogue a page created by a save makes its paper current in; without one set, the
    // program's own.
    void setPaperCatalogue(PaperCatalogue* catalogue) { m_paperCatalogue = catalogue; }

    // --- page access
    // The number of stored pages (the curl view counts one more: the blank page past the last).
    int numberOfPages();
    // The notebook's page with this index, only when exactly one matches; null otherwise
    // (negative indices included).
    Page* getPageManagedObject(int index);
    // The page's ink image: the image of its queued, running or failed save when there is one,
    // else the stored image read under the DataServices lock; null past the stored pages.
    QImage getImageForPage(int index);
    // The page's paper GUID, or the notebook's paper without a page.
    QString getThemeForPage(int index);
    // Seconds since 1 January 2001: the page's creation date, or now without a page.
    double getCreationDateForPage(int index);
    // The page's zoom position when either coordinate is set (non-zero), else (zoomMargin, 0).
    QPointF getZoomAreaPositionForPage(int index);
    // What the writing surface takes for the page: the stored positions (an absent value reads 0),
    // or 800, 64, 64 without a page.
    PageWritingPositions getWritingPositionForPage(int index);

    // --- saving
    // Every save brings a snapshot of the page taken by the desk at the moment of the call; what
    // comes back says whether the surface may be marked clean (DeskPageSaveResult).
    // The ink changes the store has heard of (committed strokes, every other change of the
    // canvas), counted: a snapshot's inkChange. Journal entries take it as their sequence number.
    quint64 inkChanges() const { return m_inkChanges; }
    // Stores `page.image` as page `page.pageIndex`'s ink, creating the page when needed (its
    // paper is the snapshot's last applied one, its creation date now), with the snapshot's
    // writing positions and, in zoom mode, its zoom target's origin. With both flags YES image and
    // thumbnail go to the background save; otherwise both are stored before the call returns (by
    // the same ordered writer, waited for). Not saved, with the delegate told, when nothing could
    // be saved (an empty image, a store that refuses the write); a background part that fails
    // later is reported to the delegate then. A snapshot older than the page's last save is not
    // stored over it (saved, not clean).
    DeskPageSaveResult saveImageForPage(const DeskPageSnapshot& page, bool backgroundSavePage, bool backgroundSaveThumbnail);
    // Stores the snapshot's page index and, when it is dirty, its image (in the background when
    // `inBackground`, else before the call returns), clean only when the save was taken; then the
    // zoom position in zoom mode. The caller finalises text placement first. Not saved when the
    // page could not be saved (it stays dirty).
    DeskPageSaveResult saveNotebookState(const DeskPageSnapshot& page, bool inBackground);
    // The answer to deskPageStoreSaveDue(): a dirty snapshot is saved in the background.
    DeskPageSaveResult saveDirtyPage(const DeskPageSnapshot& page);
    // Stores the zoom target's origin on page `index` when it is a stored page.
    bool saveZoomPanelPosition(int index, QPointF origin);
    // The blank page past the last (the curl view's `currentIndex`) got its first change: true
    // (once, until the page is stored) when the curl view must grow by one page and refresh its
    // numbers.
    bool addPageIfNeeded(int currentIndex);
    bool newPageCreationFlag() const { return m_newPageCreationFlag; }
    void setNewPageCreationFlag(bool flag) { m_newPageCreationFlag = flag; }
    // The last save of page `index` failed and its image waits in memory.
    bool pageSaveFailed(int index);
    // Hands every failed background save of this notebook to the writer again.
    void retryFailedSaves();
    // Waits for the loaders and the writer (quit, closing, termination). True when every page of
    // this notebook is stored.
    bool flush();

    // --- the change journal (InkChangeObserver of the writing surface)
    void inkStrokeCommitted(const StrokeRecord& stroke) override;
    void inkCanvasChanged(const CanvasChangeRecord& change) override;
    // Null when nothing is journaled (no stored notebook, a store that cannot be written).
    std::shared_ptr<PageJournal> journal() const { return m_journal; }
    // The journal changes go to and saves are marked with (the replay of an older one).
    void setJournal(std::shared_ptr<PageJournal> journal) { m_journal = std::move(journal); }
    // The page the writing surface shows (the journal's entries name it); -1 before the first load.
    int surfacePageIndex() const { return m_surfacePage; }
    bool changeSaveScheduled() const;

    // --- idle save
    // The user gave input: the idle save is due kIdleSaveDelay seconds from now.
    void noteInput();
    bool idleSaveScheduled() const;

    // --- image slots
    bool cacheNextPreviousPages() const { return m_cacheNextPreviousPages; }
    QImage currentPageImage() const { return m_currentPageImage; }
    void setCurrentPageImage(const QImage& image) { m_currentPageImage = image; }
    // A neighbour slot's image; waits for a load that has been started (under the slot's lock).
    QImage nextPageImage();
    QImage previousPageImage();
    // Replace the image a neighbour slot holds for its page (a running load is cancelled); with an
    // index, the slot holds that page.
    void setNextPageImage(const QImage& image);
    void setPreviousPageImage(const QImage& image);
    void setNextPageImage(int index, const QImage& image);
    void setPreviousPageImage(int index, const QImage& image);
    // With a stored page at `index`, starts a loader thread that fills the slot; otherwise
    // empties the slot. Any thread's earlier load of the slot is cancelled first.
    void cacheNextPageImageWithIndex(int index);
    void cachePreviousPageImageWithIndex(int index);
    // Loads the current page at `index` (opening, re-appearing, a jump): the current slot is read
    // and, with preloading, both neighbours are started. A page whose save failed is reported
    // unsaved.
    QImage loadPageAtIndex(int index);

    // --- turns
    // How a turn starts: the page turned to, and what came of saving the page left.
    struct TurnStart {
        QImage target;
        DeskPageSaveResult left;
    };
    // A turn from `leaving.pageIndex` to `toIndex` starts: a dirty page's image becomes
    // currentPageImage and is saved in the background (clean once the writer has it or it is kept
    // for a retry); the image of page `toIndex` comes back (from its slot, or read now without
    // preloading or when the slot holds another page).
    TurnStart beginTurn(const DeskPageSnapshot& leaving, int toIndex);
    bool justTurnedNext() const { return m_justTurnedNext; }
    int previousPageIndex() const { return m_previousPageIndex; }
    // The turn ended on `newIndex`: the slots rotate the way it went and the image for the
    // writing surface is returned. A page whose save failed is reported unsaved again.
    QImage endTurn(int newIndex);
    // The rotations themselves. Forward: previous = current, current = next, the next slot is
    // reloaded for newIndex + 1 (without preloading, emptied); backward symmetrically.
    void rotateSlotsForward(int newIndex);
    void rotateSlotsBackward(int newIndex);

    // Tests: the index the slot holds or loads (-1 when empty) and whether a load is running.
    int nextSlotIndex() const;
    int previousSlotIndex() const;

private:
    class Liveness;

    ManagedObjectContext* context() const;
    void turnIntoFault(Page* page);
    Page* createPage(int index, const QString& lastAppliedTheme);
    void storePageValues(Page* page, const DeskPageSnapshot& values);
    bool commit();
    bool isOlderThanLastSave(const DeskPageSnapshot& page) const;
    bool saveImage(const DeskPageSnapshot& page, bool backgroundSavePage, bool backgroundSaveThumbnail);
    void startBackgroundSave(const ManagedObjectID& page, int index, const QImage& image, const QImage& textLayer,
        quint64 journalSequence);
    void saveDue();
    void appendToJournal(int page, quint64 sequence, PageJournal::Kind kind, std::function<QByteArray()> encode);
    void journalFailed(int index, const QString& error, bool full);
    void scheduleChangeSave();
    void saveFinished(const ManagedObjectID& page, int index, bool saved, const QString& error);
    void reportFailure(int index, const QString& detail);
    void keepImage(const DeskPageSnapshot& page);
    void pageStored(int index);
    void cacheSlot(DeskPageSlot& slot, int index);
    QImage slotImageForPage(DeskPageSlot& slot, int index);
    void placeSavedImageInSlots(int index, const QImage& image);
    void reportIfUnsaved(int index);
    void idleSaveDue();

    StoreStack& m_stack;
    ShelfItem* m_notebook;
    DelegatePointer<DeskPageStoreDelegate> m_delegate;
    DataServices& m_services;
    PaperCatalogue* m_paperCatalogue = nullptr;
    const bool m_cacheNextPreviousPages;

    QImage m_currentPageImage;
    std::unique_ptr<DeskPageSlot> m_nextSlot;
    std::unique_ptr<DeskPageSlot> m_previousSlot;
    bool m_justTurnedNext = false;
    int m_previousPageIndex = 0;
    bool m_newPageCreationFlag = false;

    QSet<ManagedObjectID> m_failedSaves; // the writer could not store the page
    // The main context could not store the page: its ink waits here, with what it was saved with.
    QHash<int, DeskPageSnapshot> m_keptPages;
    QHash<int, quint64> m_savedChanges; // the inkChange of each page's latest save
    QSet<int> m_reportedFailures; // the user is told once per page until it is saved
    std::shared_ptr<Timer> m_idleTimer;
    std::shared_ptr<Timer> m_changeSaveTimer;
    std::shared_ptr<PageJournal> m_journal;
    quint64 m_inkChanges = 0; // the last change heard of; journal entries are numbered by it
    int m_surfacePage = -1;
    double m_lastInput = 0;
    // Reports of background saves and the idle timer hold it weakly: once the store is gone
    // they do nothing.
    std::shared_ptr<Liveness> m_liveness;
};
