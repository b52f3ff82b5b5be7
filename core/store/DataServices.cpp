#include "core/store/DataServices.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/PageSaver.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/RecentStickers.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "platform/services/StringTable.h"
#include "platform/foundation/RunLoop.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <chrono>
#include <cmath>
#include <thread>

namespace {
constexpr qint64 kReferenceDate = 978307200; // 1 January 2001 in Unix seconds

double now()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - double(kReferenceDate);
}
} // namespace

DataServices::DataServices()
{
    // The run loop that receives save reports must outlive this instance's worker thread.
    RunLoop::main();
}

DataServices& DataServices::sharedDataServices()
{
    static DataServices instance; // made once, under the language's own lock
    return instance;
}

const QList<int>& DataServices::seededRecentStickers()
{
    static const QList<int> stickers { 0xE022, 0xE057, 0xE335, 0xE021, 0xE336, 0xE11D, 0xE00E, 0xE231, 0xE04A,
        0xE04B, 0xE049, 0xE048, 0xE531, 0xE050, 0xE52B, 0xE303, 0xE112, 0xE325, 0xE127, 0xE008, 0xE009,
        0xE103, 0xE12F, 0xE130, 0xE332, 0xE333 };
    return stickers;
}

void DataServices::setStoreStack(StoreStack* stack)
{
    waitForPendingSaves();
    std::lock_guard guard(*this);
    m_storeStack.store(stack);
    m_appDefaults = nullptr;
}

void DataServices::setSleepFunction(std::function<void(double)> sleep)
{
    std::lock_guard guard(*this);
    m_sleep = std::move(sleep);
}

void DataServices::initializeDatabase()
{
    StoreStack* stack = storeStack();
    if (!stack) {
        qWarning("DataServices: no store to initialise");
        return;
    }
    const FetchResult records = stack->fetchData(FetchRequest(ApplicationDefaults::kEntityName));
    if (!records.objects.isEmpty()) {
        // With more than one record the first stays the one; the others are left alone.
        m_appDefaults = static_cast<ApplicationDefaults*>(records.objects.first());
        return;
    }
    firstTimeInitialize();
    if (!m_appDefaults)
        return;
    m_appDefaults->setDataMigrationVersion3To4Complete(true);
    m_appDefaults->setDataMigrationVersion5To6Complete(true);
    stack->commitDataChanges();
}

void DataServices::firstTimeInitialize()
{
    StoreStack* stack = storeStack();
    ManagedObjectContext* context = stack ? stack->managedObjectContext() : nullptr;
    if (!context)
        return;
    m_appDefaults = context->insertNewObject<ApplicationDefaults>(ApplicationDefaults::kEntityName);
    m_appDefaults->setCurrentPenSize(6.0f);
    m_appDefaults->setCurrentPenColor(16);
    m_appDefaults->setCurrentEraserSize(45.0);

    auto* notebook = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    notebook->setTitle(localized("SampleNotebook"));
    notebook->setCoverTheme(kSampleCoverTheme);
    notebook->setPaperTheme(kSamplePaperTheme);
    notebook->setType(0);
    notebook->setOrderOnShelf(0.0);
    notebook->setPasscode(std::nullopt);
    notebook->setLastUpdated(now());
    notebook->setDefaultFontName(QStringLiteral("ArialMT"));
    if (m_paperCatalogue) {
        m_paperCatalogue->setCurrentPaperTheme(kSamplePaperTheme);
        notebook->setZoomLineHeight(double(m_paperCatalogue->defaultLineHeight()));
        notebook->setDefaultFontSize(double(m_paperCatalogue->defaultFontSizeForFont(QStringLiteral("ArialMT"))));
    } else {
        qWarning() << "No paper catalogue handed to the store: the sample notebook keeps no line height or font size";
    }

    const QList<int>& stickers = seededRecentStickers();
    m_appDefaults->setMostRecentSticker(stickers.front());
    for (int i = 0; i < stickers.size(); ++i) {
        auto* sticker = context->insertNewObject<RecentStickers>(RecentStickers::kEntityName);
        sticker->setStickerHexCode(stickers[i]);
        sticker->setUsageOrder(i);
    }
    if (m_additionalSeed)
        m_additionalSeed(context);
}

QString DataServices::formatDateForShelfItem(double date)
{
    if (!std::isfinite(date))
        return {};
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64((double(kReferenceDate) + date) * 1000.0));
    return QLocale().toString(moment.date(), QLocale::ShortFormat);
}

void DataServices::deleteUnusedTags()
{
    StoreStack* stack = storeStack();
    if (!stack)
        return;
    const QList<Tag*> tags = stack->fetchObjects<Tag>(FetchRequest(Tag::kEntityName));
    for (Tag* tag : tags) {
        if (tag->pages().isEmpty())
            stack->managedObjectContext()->deleteObject(tag);
    }
    stack->commitDataChanges();
}

void DataServices::backgroundSave(const PageSaveRequest& request)
{
    quint64 sequence;
    {
        std::lock_guard lock(m_unsavedMutex);
        sequence = ++m_nextSequence;
        m_unsaved.insert(request.objectID, Unsaved { request, sequence });
        if (m_handedOverInk && m_handedOverInk->first == request.objectID)
            m_handedOverInk.reset();
    }
    m_queue.enqueue([this, request, sequence] { runSave(request, sequence); });
}

void DataServices::handOverInk(const ManagedObjectID& page, const QImage& image)
{
    std::lock_guard lock(m_unsavedMutex);
    m_handedOverInk.emplace(page, image);
}

std::optional<QImage> DataServices::takeHandedOverInk(const ManagedObjectID& page)
{
    std::lock_guard lock(m_unsavedMutex);
    if (!m_handedOverInk || m_handedOverInk->first != page)
        return std::nullopt;
    const QImage image = m_handedOverInk->second;
    m_handedOverInk.reset();
    return image;
}

void DataServices::runSave(const PageSaveRequest& request, quint64 sequence)
{
    PageSaveResult result;
    {
        std::lock_guard guard(*this);
        if (m_pauseSaving.exchange(false)) {
            if (m_sleep)
                m_sleep(kSavePause);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        StoreStack* stack = storeStack();
        result = PageSaver::save(stack ? stack->persistentStoreCoordinator() : nullptr, request);
    }
    {
        std::lock_guard lock(m_unsavedMutex);
        auto it = m_unsaved.find(request.objectID);
        if (result.saved && it != m_unsaved.end() && it->sequence == sequence)
            m_unsaved.erase(it);
    }
    if (result.saved && request.journal)
        request.journal->pageStored(request.journalPage, request.journalSequence);
    if (!result.saved)
        qWarning().noquote() << "Saving page" << request.objectID.URIRepresentation().toString()
                             << "failed:" << result.error.description();
    if (request.completion)
        RunLoop::main().runOnMain([completion = request.completion, result] { completion(result); }, false);
}

void DataServices::runInOrder(std::function<void()> job)
{
    m_queue.enqueue(std::move(job));
}

void DataServices::lock()
{
    m_lock.lock();
    noteLocked();
}

void DataServices::unlock()
{
    if (--m_lockDepth == 0) {
        m_lockOwner.store(std::thread::id());
        m_mainThreadHoldsLock.store(false);
    }
    m_lock.unlock();
}

bool DataServices::try_lock()
{
    if (!m_lock.try_lock())
        return false;
    noteLocked();
    return true;
}

void DataServices::noteLocked()
{
    m_lockOwner.store(std::this_thread::get_id());
    if (m_lockDepth++ == 0)
        m_mainThreadHoldsLock.store(RunLoop::main().isMainThread());
}

bool DataServices::lockOffMainThread(const std::atomic<bool>& cancelled)
{
    while (!cancelled.load()) {
        if (m_lock.try_lock_for(std::chrono::milliseconds(5))) {
            noteLocked();
            return true;
        }
        // A save or another worker lets go by itself; the main thread may be waiting for us.
        if (m_mainThreadHoldsLock.load())
            return false;
    }
    return false;
}

bool DataServices::isLockedByCurrentThread() const
{
    return m_lockOwner.load() == std::this_thread::get_id();
}

void DataServices::waitForPendingSaves()
{
    // The saves need the lock this thread holds: waiting for them would never end.
    if (isLockedByCurrentThread()) {
        qWarning("DataServices: not waiting for page saves while holding the page-storage lock");
        return;
    }
    m_queue.waitUntilIdle();
}

bool DataServices::hasPendingSaves() const
{
    return !m_queue.isIdle();
}

std::optional<PageSaveRequest> DataServices::unsavedPageSave(const ManagedObjectID& page) const
{
    std::lock_guard lock(m_unsavedMutex);
    auto it = m_unsaved.constFind(page);
    if (it == m_unsaved.constEnd())
        return std::nullopt;
    return it->request;
}

Page* DataServices::deepCopyPage(Page* source)
{
    Page* copy = insertCopyOfPage(source);
    if (copy)
        storeStack()->commitDataChanges();
    return copy;
}

Page* DataServices::insertCopyOfPage(Page* source)
{
    StoreStack* stack = storeStack();
    ManagedObjectContext* context = stack ? stack->managedObjectContext() : nullptr;
    if (!source || !context)
        return nullptr;
    // Saves still queued for the source would land after the copy was taken.
    waitForPendingSaves();

    auto* copy = context->insertNewObject<Page>(Page::kEntityName);
    std::optional<QByteArray> thumbnailData;
    std::optional<QByteArray> contentData;
    {
        std::lock_guard guard(*this);
        if (DrawingThumbnail* thumbnail = source->drawingThumbnail())
            thumbnailData = thumbnail->storedDataForKey(DrawingThumbnail::Keys::drawingThumbnailImage);
        if (DrawingContent* content = source->drawingContent())
            contentData = content->storedDataForKey(DrawingContent::Keys::drawingContentImage);
    }
    auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
    auto* thumbnail = context->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName);
    copy->setDrawingContent(content);
    copy->setDrawingThumbnail(thumbnail);
    // The stored PNG bytes are copied as they are, in the same commit as the page.
    thumbnail->setStoredDataForKey(thumbnailData, DrawingThumbnail::Keys::drawingThumbnailImage);
    content->setStoredDataForKey(contentData, DrawingContent::Keys::drawingContentImage);

    copy->setPaperTheme(source->paperTheme());
    copy->setCreationDate(source->creationDate());
    copy->setLastUpdated(source->lastUpdated());
    copy->setPageIndex(source->pageIndex());
    copy->addTags(source->tags());
    copy->setShelfItem(source->shelfItem());
    for (TextEntry* entry : source->textEntries()) {
        auto* entryCopy = context->insertNewObject<TextEntry>(TextEntry::kEntityName);
        entryCopy->setFont(entry->font());
        entryCopy->setHeight(entry->height());
        entryCopy->setIsInverted(entry->isInverted());
        entryCopy->setIsLandscape(entry->isLandscape());
        entryCopy->setPointSize(entry->pointSize());
        entryCopy->setText(entry->text());
        entryCopy->setTextAlignment(entry->textAlignment());
        entryCopy->setTextColor(entry->textColor());
        entryCopy->setWidth(entry->width());
        entryCopy->setX(entry->x());
        entryCopy->setY(entry->y());
        entryCopy->setPage(copy);
    }
    return copy;
}
