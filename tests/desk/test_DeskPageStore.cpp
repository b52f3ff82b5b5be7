#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "desk/DeskPageStore.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/StrokeRecord.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

namespace test_DeskPageStore {

namespace {
// The desk as the page store sees it: a writing surface reduced to its image and dirty flag,
// handed to the store as a snapshot with every save and turn.
class FakeDesk : public DeskPageStoreDelegate {
public:
    DeskPageStore* store = nullptr;
    int index = 0;
    bool dirty = false;
    QImage surface;
    PageWritingPositions positions { 500, 90, 120 };
    std::optional<QPointF> zoomOrigin;
    QString lastAppliedTheme;
    QImage textLayer;
    QList<int> failures;
    QList<int> created;

    // The page as it is now; with `image`, a save of that image asked for.
    DeskPageSnapshot snapshot(const std::optional<QImage>& image = std::nullopt)
    {
        DeskPageSnapshot page;
        page.pageIndex = index;
        page.dirty = dirty || image;
        page.image = image.value_or(surface);
        page.inkChange = store->inkChanges();
        page.writingPositions = positions;
        page.zoomTargetOrigin = zoomOrigin;
        page.lastAppliedTheme = lastAppliedTheme;
        page.textLayerImage = [this] { return textLayer; };
        return page;
    }
    bool apply(const DeskPageSaveResult& result)
    {
        if (result.clean)
            dirty = false;
        return result.saved;
    }
    bool saveNotebookState(bool inBackground) { return apply(store->saveNotebookState(snapshot(), inBackground)); }
    bool saveImage(const QImage& image, bool inBackground)
    {
        return apply(store->saveImageForPage(snapshot(image), inBackground, inBackground));
    }
    // A turn from page `from` (the surface's page) to `to`.
    QImage beginTurn(int from, int to)
    {
        index = from;
        const DeskPageStore::TurnStart start = store->beginTurn(snapshot(), to);
        apply(start.left);
        return start.target;
    }

    void deskPageStoreSaveDue() override { apply(store->saveDirtyPage(snapshot())); }
    void deskPageStorePageUnsaved(int i) override { dirty = dirty || i == index; }
    void deskPageStoreSaveFailed(int i, const QString& message) override
    {
        QVERIFY(!message.isEmpty());
        failures << i;
    }
    void deskPageStoreDidCreatePage(int i) override { created << i; }

    // A stroke on the surface: a filled square at `spot`.
    void write(QPoint spot, QColor colour)
    {
        if (surface.isNull()) {
            surface = QImage(kSize, QImage::Format_ARGB32_Premultiplied);
            surface.fill(Qt::transparent);
        }
        QPainter painter(&surface);
        painter.fillRect(QRect(spot, QSize(8, 8)), colour);
        dirty = true;
    }
    static constexpr QSize kSize { 92, 108 };
};

class FakePapers : public PaperCatalogue {
public:
    QString current;
    void setCurrentPaperTheme(const QString& guid) override { current = guid; }
    float defaultLineHeight() override { return 30; }
    float defaultFontSizeForFont(const QString&) override { return 20; }
    QString paperThemeForPage(const QString& page, const QString& notebook) override
    {
        return page.isEmpty() || page == QLatin1String("deleted-paper") ? notebook : page;
    }
};

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QColor at(const QImage& image, QPoint p)
{
    return image.isNull() ? QColor() : image.pixelColor(p);
}
} // namespace

// The desk's page model: reading pages, saving them in order without losing ink, the thumbnails,
// the neighbour slots and their loader threads, failures and the idle save.
class TestDeskPageStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<StoreStack> m_stack;
    ShelfItem* m_notebook = nullptr;
    FakeDesk m_desk;
    FakePapers m_papers;
    std::unique_ptr<DeskPageStore> m_store;

    DataServices& services() { return DataServices::sharedDataServices(); }

    void open(int scale)
    {
        Screen::setMainScale(scale);
        m_store = std::make_unique<DeskPageStore>(*m_stack, m_notebook, &m_desk, services());
        m_store->setPaperCatalogue(&m_papers);
        m_desk.store = m_store.get();
    }

    // Pages 0..count-1, each filled with its own colour, stored through the main context.
    QList<QColor> storePages(int count)
    {
        static const QList<QColor> colours { Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta };
        ManagedObjectContext* context = m_stack->managedObjectContext();
        for (int i = 0; i < count; ++i) {
            auto* page = context->insertNewObject<Page>("Page");
            page->setPageIndex(i);
            auto* content = context->insertNewObject<DrawingContent>("DrawingContent");
            content->setDrawingContentImage(filled(FakeDesk::kSize, colours[i]));
            page->setDrawingContent(content);
            page->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>("DrawingThumbnail"));
            m_notebook->addPagesObject(page);
        }
        m_stack->commitDataChanges();
        return colours.mid(0, count);
    }

    // What the store holds now, read through a context of its own.
    Page* storedPage(ManagedObjectContext& context, int index)
    {
        FetchRequest request("Page");
        request.setPredicate(Predicate::key("pageIndex") == index);
        const QList<ManagedObject*> pages = context.executeFetchRequest(request)->objects;
        return pages.size() == 1 ? static_cast<Page*>(pages.first()) : nullptr;
    }
    QImage storedImage(int index, bool thumbnail = false)
    {
        ManagedObjectContext context(m_stack->persistentStoreCoordinator());
        Page* page = storedPage(context, index);
        if (!page)
            return {};
        return thumbnail ? page->drawingThumbnail()->drawingThumbnailImage()
                         : page->drawingContent()->drawingContentImage();
    }

    void settle()
    {
        services().waitForPendingSaves();
        RunLoop::main().runUntilIdle();
    }

    // A stroke ends on page 0: the surface has it and the store journals it.
    void strokeEnds(QPoint spot, QColor colour)
    {
        m_desk.write(spot, colour);
        m_store->inkStrokeCommitted(StrokeRecord());
    }

    // The ways a snapshot reaches the store.
    DeskPageSaveResult saveBy(const QString& way, const DeskPageSnapshot& page)
    {
        if (way == "notebook state")
            return m_store->saveNotebookState(page, true);
        if (way == "save due")
            return m_store->saveDirtyPage(page);
        return m_store->beginTurn(page, 1).left;
    }

    static void ways()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : { "notebook state", "save due", "turn" })
            QTest::newRow(way) << QString(way);
    }

private slots:
    void init()
    {
        RunLoop::main().useManualClock(1000);
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
        m_notebook = m_stack->managedObjectContext()->insertNewObject<ShelfItem>("ShelfItem");
        m_notebook->setPaperTheme("notebook-paper");
        m_notebook->setZoomMargin(12);
        m_stack->commitDataChanges();
        m_desk = FakeDesk();
        m_papers = FakePapers();
    }

    void cleanup()
    {
        m_store.reset();
        services().setStoreStack(nullptr);
        RunLoop::main().runUntilIdle();
        m_stack.reset();
        Paths::setDataRoot({});
        Screen::setMainScale(2);
    }

    void aPageWithoutARowReadsTheNotebookDefaults()
    {
        open(2);
        QCOMPARE(m_store->numberOfPages(), 0);
        for (int index : { -1, 0, 3 }) {
            QVERIFY(!m_store->getPageManagedObject(index));
            QVERIFY(m_store->getImageForPage(index).isNull());
            QCOMPARE(m_store->getThemeForPage(index), QString("notebook-paper"));
            QCOMPARE(m_store->getCreationDateForPage(index), 1000.0);
            QCOMPARE(m_store->getZoomAreaPositionForPage(index), QPointF(12, 0));
            QCOMPARE(m_store->getWritingPositionForPage(index), (PageWritingPositions { 800, 64, 64 }));
        }
    }

    void aStoredPageReadsItsOwnValues()
    {
        storePages(1);
        Page* page = m_notebook->pages().first();
        page->setPaperTheme("page-paper");
        page->setCreationDate(55);
        page->setZoomPositionY(40);
        page->setWritingPosition(300);
        page->setWritingPositionLand(std::nullopt);
        page->setWritingPositionLandInverted(std::nullopt);
        m_stack->commitDataChanges();
        open(2);
        QCOMPARE(m_store->getThemeForPage(0), QString("page-paper"));
        QCOMPARE(m_store->getCreationDateForPage(0), 55.0);
        QCOMPARE(m_store->getZoomAreaPositionForPage(0), QPointF(0, 40));
        // Positions that were never stored read 0.
        QCOMPARE(m_store->getWritingPositionForPage(0), (PageWritingPositions { 300, 0, 0 }));
        QCOMPARE(at(m_store->getImageForPage(0), { 1, 1 }), QColor(Qt::red));
        QVERIFY(m_store->getImageForPage(1).isNull());
    }

    // A page whose paper the catalogue no longer has lies on the notebook's paper, not on the
    // catalogue's fallback.
    void aPageOnADeletedPaperLiesOnTheNotebooksPaper()
    {
        storePages(2);
        for (Page* page : m_notebook->pages())
            page->setPaperTheme(page->pageIndex() == 0 ? "deleted-paper" : "page-paper");
        m_stack->commitDataChanges();
        open(1);
        QCOMPARE(m_store->getThemeForPage(0), QString("notebook-paper"));
        QCOMPARE(m_store->getThemeForPage(1), QString("page-paper"));
    }

    void twoRowsWithOneIndexGiveNoPage()
    {
        storePages(2);
        m_notebook->pages().last()->setPageIndex(0);
        m_stack->commitDataChanges();
        open(2);
        QVERIFY(!m_store->getPageManagedObject(0));
    }

    void saveNotebookState_data()
    {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("before returning") << false;
        QTest::newRow("in the background") << true;
    }

    void saveNotebookState()
    {
        QFETCH(bool, inBackground);
        open(2);
        m_desk.index = 0;
        m_desk.lastAppliedTheme = "shown-paper";
        m_desk.zoomOrigin = QPointF(30, 70);
        m_desk.write({ 10, 10 }, Qt::blue);
        QVERIFY(m_store->addPageIfNeeded(0));
        QVERIFY(!m_store->addPageIfNeeded(0)); // once until the page is stored
        RunLoop::main().advance(5);

        std::unique_lock writer(services(), std::defer_lock);
        if (inBackground)
            writer.lock(); // the writer waits: what is stored before it runs shows
        QVERIFY(m_desk.saveNotebookState(inBackground));
        QVERIFY(!m_desk.dirty);
        QVERIFY(!m_store->newPageCreationFlag());
        QCOMPARE(m_desk.created, QList<int> { 0 });
        QCOMPARE(m_papers.current, QString("shown-paper"));
        QCOMPARE(m_store->getWritingPositionForPage(0), m_desk.positions);
        QCOMPARE(m_store->getZoomAreaPositionForPage(0), QPointF(30, 70));
        QCOMPARE(m_store->getCreationDateForPage(0), 1005.0);
        QCOMPARE(m_store->getThemeForPage(0), QString("shown-paper"));
        QCOMPARE(storedImage(0).isNull(), inBackground);
        QCOMPARE(storedImage(0, true).isNull(), inBackground);
        // The page reads as written either way.
        QCOMPARE(at(m_store->getImageForPage(0), { 12, 12 }), QColor(Qt::blue));
        if (writer.owns_lock())
            writer.unlock();
        settle();
        QCOMPARE(at(storedImage(0), { 12, 12 }), QColor(Qt::blue));
        QVERIFY(!storedImage(0, true).isNull());
        QCOMPARE(m_notebook->currentPageIndex(), 0);
        QVERIFY(m_desk.failures.isEmpty());
    }

    void aCleanPageStoresOnlyItsIndex()
    {
        storePages(2);
        open(2);
        m_store->loadPageAtIndex(0);
        m_desk.index = 1;
        m_desk.zoomOrigin = QPointF(15, 25);
        QVERIFY(m_desk.saveNotebookState(true));
        QVERIFY(!services().hasPendingSaves());
        QCOMPARE(m_notebook->currentPageIndex(), 1);
        QCOMPARE(m_store->getZoomAreaPositionForPage(1), QPointF(15, 25)); // zoom mode keeps its place
        m_desk.zoomOrigin.reset();
        // Turning away from an unchanged page stores nothing either.
        m_desk.index = 0;
        m_desk.beginTurn(0, 1);
        QVERIFY(!services().hasPendingSaves());
    }

    void thumbnails_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("withText");
        QTest::newRow("scale 1") << 1 << false;
        QTest::newRow("scale 2") << 2 << false;
        QTest::newRow("scale 2 with text boxes") << 2 << true;
    }

    void thumbnails()
    {
        QFETCH(int, scale);
        QFETCH(bool, withText);
        open(scale);
        QImage page = filled(QSize(736, 864) * scale, Qt::black);
        page.setDevicePixelRatio(scale);
        if (withText) {
            storePages(1);
            auto* entry = m_stack->managedObjectContext()->insertNewObject<TextEntry>("TextEntry");
            m_notebook->pages().first()->addTextEntriesObject(entry);
            m_stack->commitDataChanges();
            m_desk.textLayer = filled(QSize(736, 864), Qt::transparent);
            QPainter(&m_desk.textLayer).fillRect(QRect(0, 0, 368, 864), Qt::yellow);
        }
        QVERIFY(m_desk.saveImage(page, false));
        const QImage thumbnail = storedImage(0, true);
        QCOMPARE(thumbnail.size(), QSize(184, 216) * scale); // 184 x 216 points on every screen
        QCOMPARE(at(thumbnail, { 2, 2 }), withText ? QColor(Qt::yellow) : QColor(Qt::black));
        QCOMPARE(at(thumbnail, { thumbnail.width() - 2, 2 }), QColor(Qt::black));
    }

    void slotRotation_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("preloaded on threads (scale 2)") << 2;
        QTest::newRow("read at the turn (scale 1)") << 1;
    }

    void slotRotation()
    {
        QFETCH(int, scale);
        const QList<QColor> colours = storePages(4);
        open(scale);
        const bool preloads = scale > 1;
        QCOMPARE(m_store->cacheNextPreviousPages(), preloads);
        const QPoint p(3, 3);
        QCOMPARE(at(m_store->loadPageAtIndex(1), p), colours[1]);
        QCOMPARE(m_store->nextSlotIndex(), preloads ? 2 : -1);
        QCOMPARE(m_store->previousSlotIndex(), preloads ? 0 : -1);

        // Forward 1 -> 2.
        QCOMPARE(at(m_desk.beginTurn(1, 2), p), colours[2]);
        QVERIFY(m_store->justTurnedNext());
        QCOMPARE(at(m_store->endTurn(2), p), colours[2]);
        QCOMPARE(at(m_store->currentPageImage(), p), colours[2]);
        if (preloads) {
            QCOMPARE(m_store->previousSlotIndex(), 1);
            QCOMPARE(at(m_store->previousPageImage(), p), colours[1]);
            QCOMPARE(m_store->nextSlotIndex(), 3);
            QCOMPARE(at(m_store->nextPageImage(), p), colours[3]);
        } else {
            QCOMPARE(m_store->nextSlotIndex(), -1);
            QCOMPARE(m_store->previousSlotIndex(), -1);
        }

        // Back 2 -> 1.
        QCOMPARE(at(m_desk.beginTurn(2, 1), p), colours[1]);
        QVERIFY(!m_store->justTurnedNext());
        QCOMPARE(m_store->previousPageIndex(), 2);
        QCOMPARE(at(m_store->endTurn(1), p), colours[1]);
        if (preloads) {
            QCOMPARE(m_store->nextSlotIndex(), 2);
            QCOMPARE(at(m_store->nextPageImage(), p), colours[2]);
            QCOMPARE(m_store->previousSlotIndex(), 0);
            QCOMPARE(at(m_store->previousPageImage(), p), colours[0]);
        }

        // Back to page 0: the previous slot asks for -1, which matches no page.
        m_desk.beginTurn(1, 0);
        QCOMPARE(at(m_store->endTurn(0), p), colours[0]);
        if (preloads) {
            QCOMPARE(m_store->previousSlotIndex(), -1);
            QVERIFY(m_store->previousPageImage().isNull());
        }
    }

    // Both neighbours start loading at once; reading a whole page at scale 2 keeps the storage
    // lock far longer than a moment, and the second loader waits for it instead of giving up.
    void bothNeighboursFillWhenTheirLoadsOverlap()
    {
        const QList<QColor> colours = storePages(3);
        const QSize page(1472, 1728);
        ManagedObjectContext* context = m_stack->managedObjectContext();
        for (int i : { 0, 2 }) {
            QImage noise(page, QImage::Format_ARGB32_Premultiplied); // slow to decode
            for (int y = 0; y < page.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
                for (int x = 0; x < page.width(); ++x)
                    row[x] = QRandomGenerator::global()->generate() | 0xff000000;
            }
            QPainter(&noise).fillRect(QRect(0, 0, 8, 8), colours[i]);
            storedPage(*context, i)->drawingContent()->setDrawingContentImage(noise);
        }
        m_stack->commitDataChanges();
        open(2);
        m_store->loadPageAtIndex(1);
        QCOMPARE(at(m_store->nextPageImage(), { 3, 3 }), colours[2]);
        QCOMPARE(at(m_store->previousPageImage(), { 3, 3 }), colours[0]);
        QCOMPARE(m_store->nextSlotIndex(), 2);
        QCOMPARE(m_store->previousSlotIndex(), 0);
    }

    // The writer is held back (this thread holds the storage lock) while the user writes, turns,
    // turns back and writes again: reads take the queued image, and after reopening the store
    // the page holds every stroke.
    void writeTurnBackBeforeTheWriterFinishesKeepsEveryStroke_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("reload");
        QTest::newRow("scale 1") << 1 << false;
        QTest::newRow("scale 2") << 2 << false;
        QTest::newRow("scale 2, neighbours reloaded on threads") << 2 << true;
    }

    void writeTurnBackBeforeTheWriterFinishesKeepsEveryStroke()
    {
        QFETCH(int, scale);
        QFETCH(bool, reload);
        storePages(1);
        open(scale);
        m_desk.surface = m_store->loadPageAtIndex(0);
        const QPoint strokeA(20, 20), strokeB(60, 60);
        {
            std::lock_guard slowWriter(services());
            m_desk.write(strokeA, Qt::black);
            m_desk.beginTurn(0, 1);
            QVERIFY(!m_desk.dirty);
            m_desk.index = 1;
            m_desk.surface = m_store->endTurn(1);
            if (reload)
                m_desk.surface = m_store->loadPageAtIndex(1); // the loader of page 0 runs now
            QVERIFY(m_desk.surface.isNull()); // the blank page past the last

            const QImage back = m_desk.beginTurn(1, 0);
            QCOMPARE(at(back, strokeA), QColor(Qt::black));
            m_desk.index = 0;
            m_desk.surface = m_store->endTurn(0);
            QCOMPARE(at(m_desk.surface, strokeA), QColor(Qt::black));
            QVERIFY(storedImage(0).pixelColor(strokeA) == QColor(Qt::red)); // still the old image
            m_desk.write(strokeB, Qt::darkGreen);
            m_desk.beginTurn(0, 1);
            m_desk.index = 1;
            m_store->endTurn(1);
            QCOMPARE(at(m_store->previousPageImage(), strokeB), scale > 1 ? QColor(Qt::darkGreen) : QColor());
        }
        QVERIFY(m_store->flush());
        m_store.reset();
        services().setStoreStack(nullptr);
        m_stack = std::make_unique<StoreStack>(); // reopened from the file
        services().setStoreStack(m_stack.get());
        const QImage stored = storedImage(0);
        QCOMPARE(at(stored, strokeA), QColor(Qt::black));
        QCOMPARE(at(stored, strokeB), QColor(Qt::darkGreen));
        QCOMPARE(at(stored, { 2, 2 }), QColor(Qt::red));
    }

    void aSaveOnTheMainThreadLandsAfterTheQueuedOnes()
    {
        storePages(1);
        open(2);
        {
            std::lock_guard slowWriter(services());
            QVERIFY(m_desk.saveImage(filled(FakeDesk::kSize, Qt::yellow), true));
        }
        QVERIFY(m_desk.saveImage(filled(FakeDesk::kSize, Qt::gray), false));
        QVERIFY(!services().hasPendingSaves());
        QCOMPARE(at(storedImage(0), { 1, 1 }), QColor(Qt::gray));
    }

    void anEmptyImageIsNeverStoredOverInk()
    {
        storePages(1);
        open(2);
        m_desk.dirty = true;
        m_desk.surface = QImage(); // the surface could not give its image
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Page 1 was not saved"));
        QVERIFY(!m_desk.saveNotebookState(false));
        QVERIFY(m_desk.dirty);
        QCOMPARE(m_desk.failures, QList<int> { 0 });
        settle();
        QCOMPARE(at(storedImage(0), { 1, 1 }), QColor(Qt::red));
    }

    void aFailedSaveKeepsTheInkAndTellsTheUser()
    {
        storePages(2);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        m_desk.write({ 30, 30 }, Qt::black);
        services().setStoreStack(nullptr); // the writer finds no store
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Saving page .* failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Page 1 was not saved"));
        m_desk.beginTurn(0, 1);
        m_desk.index = 1;
        m_desk.surface = m_store->endTurn(1);
        settle();
        QCOMPARE(m_desk.failures, QList<int> { 0 });
        QVERIFY(m_store->pageSaveFailed(0));
        QVERIFY(!m_desk.dirty); // page 1 is clean

        // Back on page 0: the ink is there and the page is dirty again.
        m_desk.beginTurn(1, 0);
        m_desk.index = 0;
        m_desk.surface = m_store->endTurn(0);
        QCOMPARE(at(m_desk.surface, { 30, 30 }), QColor(Qt::black));
        QVERIFY(m_desk.dirty);

        // The store is back: flushing stores the kept image.
        services().setStoreStack(m_stack.get());
        QVERIFY(m_store->flush());
        QCOMPARE(at(storedImage(0), { 30, 30 }), QColor(Qt::black));
    }

    void aFailureOnTheCurrentPageMarksItDirty()
    {
        storePages(1);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        m_desk.write({ 30, 30 }, Qt::black);
        services().setStoreStack(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Saving page .* failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Page 1 was not saved"));
        QVERIFY(m_desk.saveNotebookState(true));
        QVERIFY(!m_desk.dirty);
        settle();
        QVERIFY(m_desk.dirty);
        QCOMPARE(m_desk.failures, QList<int> { 0 });
        services().setStoreStack(m_stack.get());
    }

    // A store that cannot be written refuses the page on the main thread: the ink stays in
    // memory, comes back with the page, and the user is told once.
    void aStoreThatRefusesTheWriteKeepsTheInkInMemory()
    {
        storePages(2);
        services().setStoreStack(nullptr);
        m_stack.reset();
        ReadOnlyPath readOnly(QFileInfo(StoreStack().storePath()).absolutePath());
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only for this user");
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
        QVERIFY(m_stack->isReadOnly());
        m_notebook = m_stack->fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        m_desk.write({ 30, 30 }, Qt::black);
        m_desk.beginTurn(0, 1);
        QCOMPARE(m_desk.failures, QList<int> { 0 });
        QVERIFY(!m_desk.dirty); // the surface moves on; the ink is kept for the page
        m_desk.index = 1;
        m_desk.surface = m_store->endTurn(1);

        m_desk.beginTurn(1, 0);
        m_desk.index = 0;
        m_desk.surface = m_store->endTurn(0);
        QCOMPARE(at(m_desk.surface, { 30, 30 }), QColor(Qt::black));
        QVERIFY(m_desk.dirty);
        // Neighbours loaded afresh (a jump to page 1) bring the kept ink too.
        m_store->loadPageAtIndex(1);
        QCOMPARE(at(m_store->previousPageImage(), { 30, 30 }), QColor(Qt::black));
        QVERIFY(!m_desk.saveNotebookState(true));
        QVERIFY(m_desk.dirty);
        QCOMPARE(m_desk.failures, QList<int> { 0 }); // not asked again
        QVERIFY(!m_store->flush());
        m_store.reset();
        services().setStoreStack(nullptr);
        m_stack.reset();
    }

    // A stroke that ends after the snapshot was taken is not in its image: its save leaves the
    // page dirty, and the stroke's journal entry is not counted as stored with the page (a kill
    // now replays it).
    void aStrokeEndingAfterTheSnapshotKeepsThePageDirty_data() { ways(); }
    void aStrokeEndingAfterTheSnapshotKeepsThePageDirty()
    {
        QFETCH(QString, way);
        storePages(1);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        strokeEnds({ 20, 20 }, Qt::black);
        const DeskPageSnapshot before = m_desk.snapshot();
        strokeEnds({ 60, 60 }, Qt::darkGreen);
        const DeskPageSaveResult result = saveBy(way, before);
        QVERIFY(result.saved);
        QVERIFY(!result.clean);
        m_desk.apply(result);
        QVERIFY(m_desk.dirty);
        settle();
        const QImage stored = storedImage(0);
        QCOMPARE(at(stored, { 22, 22 }), QColor(Qt::black));
        QCOMPARE(at(stored, { 62, 62 }), QColor(Qt::red));
        const PageJournal::Contents journal = PageJournal::read(m_store->journal()->path());
        QCOMPARE(journal.entries.size(), 2);
        const std::optional<PageJournal::Mark> mark = PageJournal::markOf(stored);
        QVERIFY(PageJournal::holds(mark, journal.generation, journal.entries[0].sequence));
        QVERIFY(!PageJournal::holds(mark, journal.generation, journal.entries[1].sequence));
        if (way == "turn")
            return;
        // Taken now, the snapshot holds the stroke: its save leaves the page clean.
        QVERIFY(m_desk.saveNotebookState(true));
        QVERIFY(!m_desk.dirty);
    }

    // A snapshot older than the page's last save (say, one held across a turn of the run loop)
    // does not put the older ink back over the newer.
    void anOlderSnapshotIsNotStoredOverNewerInk_data() { ways(); }
    void anOlderSnapshotIsNotStoredOverNewerInk()
    {
        QFETCH(QString, way);
        storePages(1);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        strokeEnds({ 20, 20 }, Qt::black);
        const DeskPageSnapshot older = m_desk.snapshot();
        strokeEnds({ 60, 60 }, Qt::darkGreen);
        QVERIFY(m_desk.saveNotebookState(true));
        QVERIFY(!m_desk.dirty);
        const DeskPageSaveResult result = saveBy(way, older);
        QVERIFY(result.saved);
        QVERIFY(!result.clean);
        settle();
        QCOMPARE(at(storedImage(0), { 62, 62 }), QColor(Qt::darkGreen));
        QCOMPARE(at(m_store->getImageForPage(0), { 62, 62 }), QColor(Qt::darkGreen));
        QCOMPARE(at(m_store->currentPageImage(), { 62, 62 }), QColor(Qt::darkGreen));
        QVERIFY(m_desk.failures.isEmpty());
    }

    void idleSave()
    {
        storePages(1);
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        m_desk.write({ 40, 40 }, Qt::black);
        m_store->noteInput();
        RunLoop::main().advance(2);
        m_store->noteInput(); // still writing
        RunLoop::main().advance(DeskPageStore::kIdleSaveDelay - 0.1);
        QVERIFY(m_desk.dirty);
        QVERIFY(!services().hasPendingSaves());
        RunLoop::main().advance(0.2);
        QVERIFY(!m_desk.dirty);
        QVERIFY(!m_store->idleSaveScheduled());
        settle();
        QCOMPARE(at(storedImage(0), { 40, 40 }), QColor(Qt::black));
        // A clean page saves nothing.
        m_store->noteInput();
        RunLoop::main().advance(DeskPageStore::kIdleSaveDelay + 1);
        QVERIFY(!services().hasPendingSaves());
    }

    // A change without a stroke (undo, a clear, a placed image) goes to the journal at once, as a
    // stroke does; where the journal cannot take it (full, or no journal for a notebook never
    // stored), the page is saved instead.
    void aChangeWithoutAStrokeIsJournaledOrSaved_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("journaled") << "journal";
        QTest::newRow("too large for the journal") << "full";
        QTest::newRow("no journal") << "none";
    }
    void aChangeWithoutAStrokeIsJournaledOrSaved()
    {
        QFETCH(QString, journal);
        storePages(1);
        if (journal == "none") {
            m_notebook = m_stack->managedObjectContext()->insertNewObject<ShelfItem>("ShelfItem"); // not stored
            m_notebook->addPagesObject(m_stack->managedObjectContext()->insertNewObject<Page>("Page"));
        }
        open(2);
        m_desk.surface = m_store->loadPageAtIndex(0);
        m_desk.write({ 40, 40 }, Qt::black);
        CanvasChangeRecord change;
        change.pageSize = QSize(3000, 3000);
        change.rect = QRect(10, 20, 30, 40);
        if (journal == "full") {
            // Noise does not compress: more than any entry may hold.
            change.rect = QRect(0, 0, 3000, 3000);
            change.pixels = QImage(3000, 3000, QImage::Format_RGBA8888_Premultiplied);
            QRandomGenerator random(7);
            for (int y = 0; y < 3000; ++y)
                random.fillRange(reinterpret_cast<quint32*>(change.pixels.scanLine(y)), 3000);
        }
        m_store->inkCanvasChanged(change);
        QVERIFY(m_store->idleSaveScheduled());
        services().waitForPendingSaves();
        RunLoop::main().runUntilIdle();
        if (journal == "journal") {
            QVERIFY(!m_store->changeSaveScheduled());
            QVERIFY(m_desk.dirty); // the page itself waits for the idle save
            const PageJournal::Contents contents = PageJournal::read(m_store->journal()->path());
            QCOMPARE(contents.entries.size(), 1);
            QCOMPARE(contents.entries[0].kind, PageJournal::Kind::CanvasChange);
            QCOMPARE(contents.entries[0].sequence, m_store->inkChanges());
            QCOMPARE(CanvasChangeRecord::decoded(contents.entries[0].payload)->rect, change.rect);
            return;
        }
        if (journal == "none")
            RunLoop::main().advance(DeskPageStore::kChangeSaveDelay);
        settle();
        QVERIFY(!m_desk.dirty);
        QVERIFY(m_desk.failures.isEmpty()); // a full journal is no failure of the user's
        if (journal == "full")
            QCOMPARE(at(storedImage(0), { 42, 42 }), QColor(Qt::black));
    }

    void nothingRunsOnAStoreThatIsGone()
    {
        storePages(3);
        for (int round = 0; round < 20; ++round) {
            open(2);
            m_store->loadPageAtIndex(1); // two loader threads start
            m_store.reset();
        }
        // A save report arriving after the store went is dropped.
        open(2);
        {
            std::lock_guard slowWriter(services());
            m_desk.write({ 5, 5 }, Qt::black);
            QVERIFY(m_desk.saveNotebookState(true));
            m_store.reset();
        }
        settle();
        QCOMPARE(at(storedImage(0), { 5, 5 }), QColor(Qt::black));
    }
};

INKWARDEN_TEST_MAIN(TestDeskPageStore)

} // namespace test_DeskPageStore

#include "test_DeskPageStore.moc"
