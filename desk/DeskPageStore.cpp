/*
 * Keeps the desk's view of one notebook's pages and their saving. Stored values are read through
 * the main context, and each fetched page is turned back into a fault afterwards. A save writes
 * the snapshot's values into the context and commits them, then hands image and text layer to the
 * ordered background writer of DataServices, waiting for it unless both background flags are set.
 * A save that fails keeps its snapshot in m_keptPages, which every reader looks at first, and is
 * reported once per page. Ink changes are counted in m_inkChanges, which numbers journal entries
 * and decides whether the surface may be marked clean. Callbacks from timers, the writer and the
 * main run loop reach the store only through a weak Liveness and do nothing once the destructor
 * has cleared its owner.
 */
#include "desk/DeskPageStore.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/PageInkReader.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskPageSlot.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/StrokeRecord.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/StringTable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Timer.h"

#include <QDebug>

// What reports and timers hold weakly: the store while it lives.
class DeskPageStore::Liveness {
public:
    explicit Liveness(DeskPageStore* owner) : owner(owner) {}
    // Set to null by the destructor. A callback that still holds the shared object after that
    // finds null and returns.
    DeskPageStore* owner;
};

namespace {
double now()
{
    // The main run loop's clock is the one source for creation and update dates and for measuring
    // the idle save's quiet time.
    return RunLoop::main().now();
}

// Pages are painted and put on the writing surface premultiplied: a stored page is converted
// once when it is read (on the loader's thread where there is one), not at every paint and turn.
QImage readyImage(QImage image)
{
    // A null image and an image already in the paint format come back untouched. Moving the image
    // into convertToFormat lets Qt reuse its buffer when nothing else shares it.
    if (image.isNull() || image.format() == QImage::Format_RGBA8888_Premultiplied)
        return image;
    return std::move(image).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// The loader of a neighbour slot: runs on its own thread with a context of its own and touches
// nothing of the desk.
DeskPageSlot::Loader slotLoader(PersistentStoreCoordinator* coordinator, ManagedObjectID page, DataServices* services)
{
    // Captures only the coordinator, the page's ID and the services pointer, never the store. A
    // cancelled or failed read gives nothing, and a read image is converted here, off the main
    // thread.
    return [coordinator, page, services](const std::atomic<bool>& cancelled) -> std::optional<QImage> {
        std::optional<QImage> image = PageInkReader(*services).readOnOwnThread(coordinator, page, cancelled);
        if (!image)
            return std::nullopt;
        return readyImage(std::move(*image));
    };
}
} // namespace

// Preloading is decided once, from the screen scale at construction. A scale of 2 fills the
// neighbour slots on loader threads, while a scale of 1 empties them at every load and turn.
DeskPageStore::DeskPageStore(
    StoreStack& stack, ShelfItem* notebook, DeskPageStoreDelegate* delegate, DataServices& services)
    : m_stack(stack)
    , m_notebook(notebook)
    , m_delegate(delegate)
    , m_services(services)
    , m_cacheNextPreviousPages(Screen::mainScale() > 1)
    , m_nextSlot(std::make_unique<DeskPageSlot>())
    , m_previousSlot(std::make_unique<DeskPageSlot>())
    , m_liveness(std::make_shared<Liveness>(this))
{
    // A notebook not yet stored, or a store that cannot be written, keeps no journal: there
    // would be nothing to replay it into.
    PersistentStoreCoordinator* coordinator = stack.persistentStoreCoordinator();
    // All three checks must pass. Otherwise m_journal stays null, and canvas changes fall back to
    // the kChangeSaveDelay save in inkCanvasChanged.
    if (m_notebook && !m_notebook->objectID().isTemporaryID() && coordinator && !coordinator->isReadOnly())
        m_journal = std::make_shared<PageJournal>(m_notebook->objectID().URIRepresentation().toString());
}

DeskPageStore::~DeskPageStore()
{
    // Cleared first, so a timer or writer completion that runs during the rest of the teardown
    // does nothing.
    m_liveness->owner = nullptr;
    if (m_idleTimer)
        m_idleTimer->invalidate();
    if (m_changeSaveTimer)
        m_changeSaveTimer->invalidate();
    // Joined here, before the slots are destroyed, so no loader thread is still reading when they
    // go. Background saves are not waited for.
    m_nextSlot->cancelAndJoin();
    m_previousSlot->cancelAndJoin();
}

ManagedObjectContext* DeskPageStore::context() const
{
    return m_stack.managedObjectContext();
}

// Called after every read of a page, so the main context keeps no page values or images between
// calls. A null page or a missing context does nothing.
void DeskPageStore::turnIntoFault(Page* page)
{
    ManagedObjectContext* mainContext = context();
    if (!page || !mainContext)
        return;
    // The images hang on the content and thumbnail rows: they go too, so nothing stays cached.
    if (DrawingContent* content = page->drawingContent())
        mainContext->refreshObject(content, false);
    if (DrawingThumbnail* thumbnail = page->drawingThumbnail())
        mainContext->refreshObject(thumbnail, false);
    // The page is refreshed last: its content and thumbnail are reached through it above, and
    // reaching them after the page was faulted would load it again.
    mainContext->refreshObject(page, false);
}

// --- page access

int DeskPageStore::numberOfPages()
{
    // Counts the notebook's stored pages. Without a notebook the count is 0, so every index is
    // past the last page.
    return m_notebook ? int(m_notebook->pages().size()) : 0;
}

Page* DeskPageStore::getPageManagedObject(int index)
{
    if (!m_notebook || index < 0 || !context())
        return nullptr;
    FetchRequest request(Page::kEntityName);
    request.setPredicate(
        Predicate::key(Page::Keys::shelfItem) == m_notebook && Predicate::key(Page::Keys::pageIndex) == index);
    const QList<Page*> pages = m_stack.fetchObjects<Page>(request);
    // Zero matches means the page is not stored. Two or more pages with the same index also give
    // null, so a duplicated index reads as no page.
    return pages.size() == 1 ? pages.first() : nullptr;
}

QImage DeskPageStore::getImageForPage(int index)
{
    // A kept snapshot wins over the store and over the bounds check. Its ink is newer than
    // anything stored.
    if (const auto kept = m_keptPages.constFind(index); kept != m_keptPages.constEnd())
        return kept->image;
    // Past the stored pages, for example the blank page at index numberOfPages(), the image is
    // null.
    if (index < 0 || index >= numberOfPages())
        return {};
    Page* page = getPageManagedObject(index);
    if (!page)
        return {};
    QImage image = PageInkReader(m_services).read(page);
    // Faulted right after the read, so the stored image does not stay cached on the page's rows.
    turnIntoFault(page);
    return readyImage(std::move(image));
}

QString DeskPageStore::getThemeForPage(int index)
{
    // Computed first, because every early return falls back to it.
    const QString notebookPaper = m_notebook ? m_notebook->paperTheme() : QString();
    if (index < 0 || index >= numberOfPages())
        return notebookPaper;
    Page* page = getPageManagedObject(index);
    if (!page)
        return notebookPaper;
    // Read before the fault; after the fault the page would have to be loaded again.
    const QString paper = page->paperTheme();
    turnIntoFault(page);
    // A page whose paper has gone (a deleted photo paper) lies on its notebook's paper.
    return (m_paperCatalogue ? *m_paperCatalogue : PaperThemes::sharedPaperThemes()).paperThemeForPage(paper, notebookPaper);
}

double DeskPageStore::getCreationDateForPage(int index)
{
    Page* page = getPageManagedObject(index);
    // A page not stored, or one without a date, reads as created now.
    if (!page)
        return now();
    const std::optional<double> date = page->creationDate();
    turnIntoFault(page);
    return date.value_or(now());
}

QPointF DeskPageStore::getZoomAreaPositionForPage(int index)
{
    // For example, a notebook with zoomMargin 40 falls back to (40, 0); without a margin or
    // notebook the fallback is (0, 0).
    const QPointF fallback(m_notebook ? double(m_notebook->zoomMargin().value_or(0)) : 0.0, 0.0);
    Page* page = getPageManagedObject(index);
    if (!page)
        return fallback;
    const float x = page->zoomPositionX().value_or(0);
    const float y = page->zoomPositionY().value_or(0);
    turnIntoFault(page);
    // Both coordinates zero counts as unset, so a position actually stored at (0, 0) also reads
    // the fallback.
    if (x == 0 && y == 0)
        return fallback;
    return { double(x), double(y) };
}

PageWritingPositions DeskPageStore::getWritingPositionForPage(int index)
{
    Page* page = getPageManagedObject(index);
    // Without a page, the type's default positions come back.
    if (!page)
        return {};
    PageWritingPositions positions;
    positions.writingPosition = page->writingPosition().value_or(0);
    positions.writingPositionLanscape = page->writingPositionLand().value_or(0);
    positions.writingPositionLanscapeInverted = page->writingPositionLandInverted().value_or(0);
    turnIntoFault(page);
    return positions;
}

// --- saving

Page* DeskPageStore::createPage(int index, const QString& lastAppliedTheme)
{
    // Inserts the page, its content row and its thumbnail row into the main context only. Nothing
    // is stored until the caller commits.
    ManagedObjectContext* mainContext = context();
    if (!mainContext || !m_notebook)
        return nullptr;
    QString paper = lastAppliedTheme;
    // An empty last applied theme means the page takes the notebook's paper.
    if (paper.isEmpty())
        paper = m_notebook->paperTheme();
    auto* page = mainContext->insertNewObject<Page>(Page::kEntityName);
    page->setPageIndex(index);
    page->setDrawingContent(mainContext->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
    page->setDrawingThumbnail(mainContext->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName));
    page->setPaperTheme(paper);
    (m_paperCatalogue ? *m_paperCatalogue : PaperThemes::sharedPaperThemes()).setCurrentPaperTheme(paper);
    page->setCreationDate(now());
    m_notebook->addPagesObject(page);
    // Cleared so that addPageIfNeeded can report the next blank page past the last.
    m_newPageCreationFlag = false;
    return page;
}

// Needs m_notebook; saveImage checks it first. A snapshot without a zoom origin leaves the page's
// stored zoom position as it was.
void DeskPageStore::storePageValues(Page* page, const DeskPageSnapshot& values)
{
    page->setLastUpdated(now());
    const PageWritingPositions& positions = values.writingPositions;
    page->setWritingPosition(positions.writingPosition);
    page->setWritingPositionLand(positions.writingPositionLanscape);
    page->setWritingPositionLandInverted(positions.writingPositionLanscapeInverted);
    if (const std::optional<QPointF>& origin = values.zoomTargetOrigin) {
        page->setZoomPositionX(float(origin->x()));
        page->setZoomPositionY(float(origin->y()));
    }
    m_notebook->setLastUpdated(now());
}

bool DeskPageStore::commit()
{
    ManagedObjectContext* mainContext = context();
    if (!mainContext)
        return false;
    // Success is judged afterwards by whether the context still has changes. A read-only store
    // leaves them there, so this returns false.
    m_stack.commitDataChanges();
    // A store that refuses the write (read-only) keeps the changes in the context.
    return !mainContext->hasChanges();
}

// For example, if page 2's last save carried inkChange 7, a snapshot with 5 is older, while one
// with 7 is not. A page never saved is never older.
bool DeskPageStore::isOlderThanLastSave(const DeskPageSnapshot& page) const
{
    const auto saved = m_savedChanges.constFind(page.pageIndex);
    return saved != m_savedChanges.constEnd() && page.inkChange < *saved;
}

DeskPageSaveResult DeskPageStore::saveImageForPage(
    const DeskPageSnapshot& page, bool backgroundSavePage, bool backgroundSaveThumbnail)
{
    // A newer save of the page holds everything this one does, and more.
    if (isOlderThanLastSave(page))
        return {};
    DeskPageSaveResult result;
    result.saved = saveImage(page, backgroundSavePage, backgroundSaveThumbnail);
    // Clean only when nothing changed after the snapshot. A snapshot taken at 7 while m_inkChanges
    // is 8 is saved but not clean.
    result.clean = result.saved && page.inkChange == m_inkChanges;
    return result;
}

bool DeskPageStore::saveImage(const DeskPageSnapshot& values, bool backgroundSavePage, bool backgroundSaveThumbnail)
{
    const int index = values.pageIndex;
    if (values.image.isNull()) {
        // An image that could not be taken would store an empty page over the ink.
        reportFailure(index, QStringLiteral("there is no page image to save"));
        return false;
    }
    if (index < 0 || !m_notebook) {
        reportFailure(index, QStringLiteral("no such page"));
        return false;
    }
    // Recorded before the page is looked up, so even a save that is then kept counts, and an older
    // snapshot is not stored over the kept one. max stops a lower value from lowering it; an
    // absent entry reads 0.
    m_savedChanges[index] = std::max(m_savedChanges.value(index), values.inkChange);
    Page* page = getPageManagedObject(index);
    const bool created = !page;
    if (created)
        page = createPage(index, values.lastAppliedTheme);
    // Covers createPage failing (no context); the snapshot waits in memory for flush or a later
    // save.
    if (!page) {
        keepImage(values);
        reportFailure(index, QStringLiteral("there is no store"));
        return false;
    }
    storePageValues(page, values);
    if (!commit()) {
        keepImage(values);
        reportFailure(index, QStringLiteral("the store did not take the page"));
        return false;
    }
    // The commit took the values and the image goes to the writer next, so the kept snapshot is no
    // longer needed.
    m_keptPages.remove(index);
    const ManagedObjectID pageID = page->objectID();
    // The ID and the text check are read before the fault.
    const bool hasText = !page->textEntries().isEmpty();
    turnIntoFault(page);
    // The delegate hears of a new page only after the commit has taken it.
    if (created && m_delegate)
        m_delegate->deskPageStoreDidCreatePage(index);

    // Every image write goes through the one ordered writer, so a page's saves land in order;
    // a save "now" waits for it.
    const QImage textLayer = hasText && values.textLayerImage ? values.textLayerImage() : QImage();
    // The snapshot's inkChange goes along as the journal sequence, so the writer can mark the
    // journal entries that this image holds.
    startBackgroundSave(pageID, index, values.image, textLayer, values.inkChange);
    // A slot holding this page now shows the saved image, not an older one.
    placeSavedImageInSlots(index, values.image);
    // Both flags must be set to skip the wait; (true, false) still waits for the writer.
    if (backgroundSavePage && backgroundSaveThumbnail)
        return true;
    m_services.waitForPendingSaves();
    if (m_services.hasPendingSaves())
        return true; // could not wait (the caller holds the storage lock): it stays queued
    // After the wait, the save succeeded only if the writer holds no unsaved save for the page.
    return !m_services.unsavedPageSave(pageID).has_value();
}

void DeskPageStore::startBackgroundSave(const ManagedObjectID& page, int index, const QImage& image,
    const QImage& textLayer, quint64 journalSequence)
{
    PageSaveRequest request;
    request.objectID = page;
    request.imageToSave = image;
    request.textLayerImage = textLayer;
    // Both parts always: a save on the main thread writes image and thumbnail too.
    request.savePage = true;
    request.saveThumbnail = true;
    request.journal = m_journal;
    request.journalPage = index;
    request.journalSequence = journalSequence;
    std::weak_ptr<Liveness> liveness = m_liveness;
    // The index is captured at queue time. saveFinished looks up the page's current index.
    request.completion = [liveness, index](const PageSaveResult& result) {
        const std::shared_ptr<Liveness> alive = liveness.lock();
        if (alive && alive->owner)
            alive->owner->saveFinished(result.objectID, index, result.saved, result.error.description());
    };
    m_services.backgroundSave(request);
}

void DeskPageStore::saveFinished(const ManagedObjectID& page, int savedIndex, bool saved, const QString& error)
{
    // The finder may have moved the page since: its index now, as stored.
    int index = savedIndex;
    if (ManagedObjectContext* mainContext = context()) {
        // If the page no longer exists in the context, the index it was saved under is used.
        if (auto* stored = static_cast<Page*>(mainContext->existingObjectWithID(page)))
            index = stored->pageIndex().value_or(savedIndex);
    }
    if (saved) {
        // A later save may have failed meanwhile: only the latest state of the page counts.
        if (!m_services.unsavedPageSave(page)) {
            m_failedSaves.remove(page);
            pageStored(index);
        }
        return;
    }
    // Recorded by ID for retryFailedSaves and pageSaveFailed.
    m_failedSaves.insert(page);
    if (m_delegate)
        m_delegate->deskPageStorePageUnsaved(index);
    reportFailure(index, error);
}

void DeskPageStore::reportFailure(int index, const QString& detail)
{
    // Logged 1-based, so index 0 reads "Page 1".
    qWarning().noquote() << "Page" << index + 1 << "was not saved:" << detail;
    // Retries that fail again (the idle save, a disk that stays full) do not ask again.
    if (m_reportedFailures.contains(index))
        return;
    // Keyed by page index and removed only by pageStored, so one message per page until a save of
    // it succeeds.
    m_reportedFailures.insert(index);
    if (m_delegate)
        m_delegate->deskPageStoreSaveFailed(index, localized(kSaveFailedKey));
}

void DeskPageStore::keepImage(const DeskPageSnapshot& page)
{
    // A copy of the snapshot.
    DeskPageSnapshot kept = page;
    // Rendered now: the retry may come when the desk that could render it is gone.
    if (kept.textLayerImage)
        kept.textLayerImage = [layer = kept.textLayerImage()] { return layer; };
    // Replaces any earlier kept snapshot of the same page, so the latest one wins.
    m_keptPages.insert(page.pageIndex, kept);
    // Neighbour slots holding the page show the kept ink, not the store's older image.
    placeSavedImageInSlots(page.pageIndex, page.image);
}

void DeskPageStore::pageStored(int index)
{
    m_reportedFailures.remove(index);
}

// Either failure counts: a kept snapshot, or a failed writer save that the writer still holds. A
// page that is not stored and not kept is not failed.
bool DeskPageStore::pageSaveFailed(int index)
{
    if (m_keptPages.contains(index))
        return true;
    Page* page = getPageManagedObject(index);
    if (!page)
        return false;
    const ManagedObjectID id = page->objectID();
    return m_failedSaves.contains(id) && m_services.unsavedPageSave(id).has_value();
}

void DeskPageStore::retryFailedSaves()
{
    // Iterates a copy, because the loop removes entries from m_failedSaves.
    const QSet<ManagedObjectID> failed = m_failedSaves;
    for (const ManagedObjectID& page : failed) {
        if (const std::optional<PageSaveRequest> unsaved = m_services.unsavedPageSave(page))
            m_services.backgroundSave(*unsaved);
        else
            m_failedSaves.remove(page);
    }
}

DeskPageSaveResult DeskPageStore::saveNotebookState(const DeskPageSnapshot& page, bool inBackground)
{
    if (!m_notebook)
        return { false, false };
    // The current index is stored and committed whether or not the page is dirty. The commit's
    // result is not used.
    m_notebook->setCurrentPageIndex(page.pageIndex);
    commit();
    DeskPageSaveResult result;
    if (page.dirty) {
        result = saveImageForPage(page, inBackground, inBackground);
        // The store's current image changes only when the save left the surface clean.
        if (result.clean)
            m_currentPageImage = page.image;
    }
    if (page.zoomTargetOrigin)
        saveZoomPanelPosition(page.pageIndex, *page.zoomTargetOrigin);
    return result;
}

DeskPageSaveResult DeskPageStore::saveDirtyPage(const DeskPageSnapshot& page)
{
    // A clean surface gives back the default result and nothing is saved.
    if (!page.dirty)
        return {};
    const DeskPageSaveResult result = saveImageForPage(page, true, true);
    if (result.clean)
        m_currentPageImage = page.image;
    return result;
}

bool DeskPageStore::saveZoomPanelPosition(int index, QPointF origin)
{
    // Only a stored page takes a zoom position.
    Page* page = getPageManagedObject(index);
    if (!page)
        return false;
    page->setZoomPositionX(float(origin.x()));
    page->setZoomPositionY(float(origin.y()));
    const bool saved = commit();
    // Faulted only once the commit has taken the values. On failure, the changed page stays in the
    // context as it is.
    if (saved)
        turnIntoFault(page);
    return saved;
}

bool DeskPageStore::addPageIfNeeded(int currentIndex)
{
    // For example, with 5 stored pages and currentIndex 5 this is true once. Further calls are
    // false until createPage clears the flag; currentIndex 3 is always false.
    if (m_newPageCreationFlag || currentIndex < numberOfPages())
        return false;
    m_newPageCreationFlag = true;
    return true;
}

bool DeskPageStore::flush()
{
    // Loaders are stopped first and the writer is drained, so nothing is still running against the
    // store.
    m_nextSlot->cancelAndJoin();
    m_previousSlot->cancelAndJoin();
    m_services.waitForPendingSaves();
    if (!m_notebook)
        return true;
    // Saves that failed get one more try before the store closes.
    const QHash<int, DeskPageSnapshot> kept = m_keptPages;
    // Iterates a copy, because saveImage removes a snapshot from m_keptPages, or keeps it again.
    for (const DeskPageSnapshot& page : kept)
        saveImage(page, true, true);
    m_services.waitForPendingSaves();
    // A snapshot still kept means the main context still refuses the page; the writer's saves are
    // not tried then.
    if (!m_keptPages.isEmpty())
        return false;
    bool retried = false;
    for (Page* page : m_notebook->pages()) {
        if (const std::optional<PageSaveRequest> unsaved = m_services.unsavedPageSave(page->objectID())) {
            m_services.backgroundSave(*unsaved);
            retried = true;
        }
    }
    if (!retried)
        return true;
    m_services.waitForPendingSaves();
    // Any page the writer still holds as unsaved makes the flush fail.
    for (Page* page : m_notebook->pages()) {
        if (m_services.unsavedPageSave(page->objectID()))
            return false;
    }
    return true;
}

// --- idle save

void DeskPageStore::noteInput()
{
    // For example, input at t=0 starts the timer for t=3. Input at t=2 only moves m_lastInput; at
    // t=3 the quiet time is 1, so the timer is set again for t=5.
    m_lastInput = now();
    if (m_idleTimer && m_idleTimer->isValid())
        return; // it looks at the time of the last input when it fires
    std::weak_ptr<Liveness> liveness = m_liveness;
    m_idleTimer = Timer::scheduled(Guard(m_liveness), kIdleSaveDelay, false, [liveness](Timer&) {
        const std::shared_ptr<Liveness> alive = liveness.lock();
        if (alive && alive->owner)
            alive->owner->idleSaveDue();
    });
}

bool DeskPageStore::idleSaveScheduled() const
{
    return m_idleTimer && m_idleTimer->isValid();
}

void DeskPageStore::idleSaveDue()
{
    // Reset first, so idleSaveScheduled() reads false while the save runs and any input after it
    // starts a new timer.
    m_idleTimer.reset();
    const double quiet = now() - m_lastInput;
    if (quiet < kIdleSaveDelay) {
        // Input came meanwhile: wait for the rest of the quiet time.
        std::weak_ptr<Liveness> liveness = m_liveness;
        m_idleTimer = Timer::scheduled(Guard(m_liveness), kIdleSaveDelay - quiet, false, [liveness](Timer&) {
            const std::shared_ptr<Liveness> alive = liveness.lock();
            if (alive && alive->owner)
                alive->owner->idleSaveDue();
        });
        return;
    }
    // Failed writer saves are handed over again before the delegate is asked to save the dirty
    // page.
    retryFailedSaves();
    saveDue();
}

// The delegate answers with saveDirtyPage. Without a delegate, nothing is saved.
void DeskPageStore::saveDue()
{
    if (m_delegate)
        m_delegate->deskPageStoreSaveDue();
}

// --- the change journal

void DeskPageStore::inkStrokeCommitted(const StrokeRecord& stroke)
{
    // Counted even without a journal, so snapshots' inkChange still tells whether a save left the
    // surface clean.
    const quint64 sequence = ++m_inkChanges;
    if (!m_journal || m_surfacePage < 0)
        return;
    // The record's lists are shared, not copied: the bytes are made on the writer's thread.
    appendToJournal(m_surfacePage, sequence, PageJournal::Kind::Stroke, [stroke] { return stroke.encoded(); });
}

void DeskPageStore::inkCanvasChanged(const CanvasChangeRecord& change)
{
    const quint64 sequence = ++m_inkChanges;
    // Canvas changes also move the idle save.
    noteInput();
    if (!m_journal || m_surfacePage < 0) {
        // Nothing journals it: a save soon keeps it.
        scheduleChangeSave();
        return;
    }
    // The pixels are shared with the surface's write and compressed on the writer's thread.
    appendToJournal(m_surfacePage, sequence, PageJournal::Kind::CanvasChange, [change] { return change.encoded(); });
}

void DeskPageStore::appendToJournal(int page, quint64 sequence, PageJournal::Kind kind, std::function<QByteArray()> encode)
{
    std::weak_ptr<Liveness> liveness = m_liveness;
    // The journal is captured by value, so a later setJournal does not move this append, and the
    // journal lives until the append runs. Because it runs on the writer's queue, the append lands
    // in order with page saves.
    m_services.runInOrder([journal = m_journal, encode = std::move(encode), kind, page, sequence, liveness] {
        PageJournal::Entry entry;
        entry.pageIndex = page;
        entry.sequence = sequence;
        entry.kind = kind;
        entry.payload = encode();
        QString error;
        bool full = false;
        if (journal->append(entry, &error, &full))
            return;
        // A failure goes back to the main thread, where the store may already be gone.
        RunLoop::main().runOnMain([liveness, page, error, full] {
            const std::shared_ptr<Liveness> alive = liveness.lock();
            if (alive && alive->owner)
                alive->owner->journalFailed(page, error, full);
        }, false);
    });
}

void DeskPageStore::journalFailed(int index, const QString& error, bool full)
{
    // A full journal is emptied by saving the page, which keeps the change as well; any other
    // failure is the user's to know of.
    if (!full)
        reportFailure(index, QStringLiteral("the change journal could not be written: ") + error);
    // Only the page on the surface can be saved from the surface; a failure on another page is
    // only reported.
    if (index == m_surfacePage)
        saveDue();
}

void DeskPageStore::scheduleChangeSave()
{
    // Coalesces: changes within kChangeSaveDelay of the first one share its save.
    if (changeSaveScheduled())
        return;
    std::weak_ptr<Liveness> liveness = m_liveness;
    m_changeSaveTimer = Timer::scheduled(Guard(m_liveness), kChangeSaveDelay, false, [liveness](Timer&) {
        const std::shared_ptr<Liveness> alive = liveness.lock();
        if (!alive || !alive->owner)
            return;
        // Reset before saveDue, so a change during the save schedules a new one.
        alive->owner->m_changeSaveTimer.reset();
        alive->owner->saveDue();
    });
}

bool DeskPageStore::changeSaveScheduled() const
{
    return m_changeSaveTimer && m_changeSaveTimer->isValid();
}

// --- image slots

QImage DeskPageStore::nextPageImage()
{
    // Waits under the slot's lock for a started load to end.
    return m_nextSlot->image();
}

QImage DeskPageStore::previousPageImage()
{
    return m_previousSlot->image();
}

void DeskPageStore::setNextPageImage(const QImage& image)
{
    // Keeps the slot's page index and cancels a running load.
    m_nextSlot->set(m_nextSlot->index(), image);
}

void DeskPageStore::setPreviousPageImage(const QImage& image)
{
    m_previousSlot->set(m_previousSlot->index(), image);
}

void DeskPageStore::setNextPageImage(int index, const QImage& image)
{
    m_nextSlot->set(index, image);
}

void DeskPageStore::setPreviousPageImage(int index, const QImage& image)
{
    m_previousSlot->set(index, image);
}

int DeskPageStore::nextSlotIndex() const
{
    return m_nextSlot->index();
}

int DeskPageStore::previousSlotIndex() const
{
    return m_previousSlot->index();
}

void DeskPageStore::cacheSlot(DeskPageSlot& slot, int index)
{
    // A kept snapshot goes straight into the slot without starting a thread.
    if (const auto kept = m_keptPages.constFind(index); kept != m_keptPages.constEnd()) {
        slot.set(index, kept->image); // newer than anything the store holds
        return;
    }
    Page* page = getPageManagedObject(index);
    // No stored page (the blank page past the last, or index -1): the slot holds the index with an
    // empty image, so it is not read again.
    if (!page) {
        slot.set(index, QImage());
        return;
    }
    const ManagedObjectID id = page->objectID();
    // Only the ID crosses to the loader thread. The page itself is faulted here on the main
    // thread.
    turnIntoFault(page);
    slot.startLoad(index, slotLoader(m_stack.persistentStoreCoordinator(), id, &m_services));
}

void DeskPageStore::cacheNextPageImageWithIndex(int index)
{
    cacheSlot(*m_nextSlot, index);
}

void DeskPageStore::cachePreviousPageImageWithIndex(int index)
{
    cacheSlot(*m_previousSlot, index);
}

QImage DeskPageStore::slotImageForPage(DeskPageSlot& slot, int index)
{
    // Waits for a running load of the same page; another page, or an empty slot, gives nothing.
    if (std::optional<QImage> held = slot.imageForIndex(index))
        return *held;
    // Without preloading, or the slot holds another page: read it now.
    const QImage image = getImageForPage(index);
    // The slot then holds the page read now, so the next request for it is served from the slot.
    slot.set(index, image);
    return image;
}

void DeskPageStore::placeSavedImageInSlots(int index, const QImage& image)
{
    // A load of this page that started before the save would bring the older image.
    for (DeskPageSlot* slot : { m_nextSlot.get(), m_previousSlot.get() }) {
        // Only a slot holding this page index is replaced.
        if (slot->index() == index)
            slot->set(index, image);
    }
}

void DeskPageStore::reportIfUnsaved(int index)
{
    if (m_delegate && pageSaveFailed(index))
        m_delegate->deskPageStorePageUnsaved(index);
}

QImage DeskPageStore::loadPageAtIndex(int index)
{
    // Set first, so journal entries from now on name this page.
    m_surfacePage = index;
    m_currentPageImage = getImageForPage(index);
    if (m_cacheNextPreviousPages) {
        // At index 0 the previous slot is asked for -1, which has no page, so it becomes empty
        // under index -1.
        cachePreviousPageImageWithIndex(index - 1);
        cacheNextPageImageWithIndex(index + 1);
    } else {
        m_nextSlot->clear();
        m_previousSlot->clear();
    }
    reportIfUnsaved(index);
    return m_currentPageImage;
}

// --- turns

DeskPageStore::TurnStart DeskPageStore::beginTurn(const DeskPageSnapshot& leaving, int toIndex)
{
    const int fromIndex = leaving.pageIndex;
    m_previousPageIndex = fromIndex;
    // For example, 4 to 5 uses the next slot, 4 to 2 the previous one. After a jump the slot may
    // hold another page, and slotImageForPage then reads page 2 now.
    m_justTurnedNext = fromIndex < toIndex;
    // A clean page or an older snapshot is not saved, and currentPageImage keeps what it had.
    const bool save = leaving.dirty && !isOlderThanLastSave(leaving);
    if (save)
        m_currentPageImage = leaving.image;
    DeskPageSlot& slot = m_justTurnedNext ? *m_nextSlot : *m_previousSlot;
    // The target image is taken before the left page is saved.
    TurnStart start { slotImageForPage(slot, toIndex), {} };
    if (save) {
        // Clean only with the image in the writer's hands, or kept for a retry.
        start.left.saved = saveImage(leaving, true, true);
        // Saved or kept, and no change after the snapshot. For example, a snapshot at 7 with
        // m_inkChanges at 8 stays dirty.
        start.left.clean = (start.left.saved || m_keptPages.contains(fromIndex)) && leaving.inkChange == m_inkChanges;
    }
    return start;
}

QImage DeskPageStore::endTurn(int newIndex)
{
    // The direction comes from beginTurn, which must have run for this turn.
    m_surfacePage = newIndex;
    if (m_justTurnedNext)
        rotateSlotsForward(newIndex);
    else
        rotateSlotsBackward(newIndex);
    reportIfUnsaved(newIndex);
    return m_currentPageImage;
}

void DeskPageStore::rotateSlotsForward(int newIndex)
{
    const QImage left = m_currentPageImage;
    // For example, on a turn from 4 to 5 the next slot gives page 5's image, and page 4's image
    // moves into the previous slot under index 4.
    m_currentPageImage = slotImageForPage(*m_nextSlot, newIndex);
    if (m_cacheNextPreviousPages) {
        m_previousSlot->set(newIndex - 1, left);
        cacheNextPageImageWithIndex(newIndex + 1);
    } else {
        m_nextSlot->clear();
        m_previousSlot->clear();
    }
}

void DeskPageStore::rotateSlotsBackward(int newIndex)
{
    const QImage left = m_currentPageImage;
    // Mirrors the forward rotation: from 5 to 4, page 5's image goes into the next slot under
    // index 5, and page 3 starts loading.
    m_currentPageImage = slotImageForPage(*m_previousSlot, newIndex);
    if (m_cacheNextPreviousPages) {
        m_nextSlot->set(newIndex + 1, left);
        cachePreviousPageImageWithIndex(newIndex - 1);
    } else {
        m_nextSlot->clear();
        m_previousSlot->clear();
    }
}
