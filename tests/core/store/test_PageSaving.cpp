/*
 * Each test gets a new temporary data root and StoreStack from init, with a committed notebook,
 * and points the shared DataServices at that stack; cleanup detaches it and resets the sleep hook
 * and the pause flag, because DataServices is process-wide and would carry them into the next
 * test. A test builds pages with makePage, queues PageSaveRequest values with backgroundSave, then
 * calls deliverReports so the queue is drained and completions have run before it checks anything.
 * Results are read back with storedImage, which goes to the store rather than the main context's
 * objects. The replaceable sleep function lets a test act from inside a running save's pause.
 */
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <thread>

namespace test_PageSaving {

// Background page saves: one at a time in request order under the DataServices lock, with the
// pause; failures reported and kept; the thumbnail rule; page copies that keep their ink.
class TestPageSaving : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Owned here, while DataServices keeps only the pointer given to setStoreStack, so cleanup
    // detaches the services before resetting this.
    std::unique_ptr<StoreStack> m_stack;
    // Created and committed in init; every page a test makes is appended to it.
    ShelfItem* m_notebook = nullptr;

    // The single shared instance, so whatever a test sets on it outlives the test unless cleanup
    // undoes it.
    DataServices& services() { return DataServices::sharedDataServices(); }

    // One colour over the whole image, so pixelColor(0, 0) of what is read back shows which
    // request was stored last.
    static QImage filled(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }

    // Commits before returning, so the page is in the store when a save names its ID; the
    // "unsaved" row of failedSaveKeepsThePageUnsaved shows that a save for an uncommitted page
    // fails.
    Page* makePage(int index)
    {
        ManagedObjectContext* context = m_stack->managedObjectContext();
        auto* page = context->insertNewObject<Page>("Page");
        page->setPageIndex(index);
        page->setDrawingContent(context->insertNewObject<DrawingContent>("DrawingContent"));
        page->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>("DrawingThumbnail"));
        m_notebook->addPagesObject(page);
        m_stack->commitDataChanges();
        return page;
    }

    // What the store holds now, read through a context of its own.
    QImage storedImage(const ManagedObjectID& page, bool thumbnail = false)
    {
        // A separate context on the same coordinator, so the result reflects what was written and
        // not the objects cached in the main context.
        ManagedObjectContext context(m_stack->persistentStoreCoordinator());
        auto* stored = static_cast<Page*>(context.existingObjectWithID(page));
        // A page gone from the store gives a null image, as does a page without the content or
        // thumbnail object asked for.
        if (!stored)
            return {};
        return thumbnail
            ? (stored->drawingThumbnail() ? stored->drawingThumbnail()->drawingThumbnailImage() : QImage())
            : (stored->drawingContent() ? stored->drawingContent()->drawingContentImage() : QImage());
    }

    // Asks for both the page image and the thumbnail; with a log, the completion appends the tag,
    // plus " failed" when result.saved is false, so one list records both order and outcome.
    PageSaveRequest request(
        Page* page, const QImage& image, QStringList* log = nullptr, const QString& tag = {})
    {
        PageSaveRequest r;
        r.objectID = page->objectID();
        r.imageToSave = image;
        r.savePage = true;
        r.saveThumbnail = true;
        if (log)
            r.completion
                = [log, tag](const PageSaveResult& result) { *log << tag + (result.saved ? "" : " failed"); };
        return r;
    }

    // Checks come only after both steps: the save queue is emptied, then the main run loop runs
    // until it has nothing left to do.
    void deliverReports()
    {
        services().waitForPendingSaves();
        RunLoop::main().runUntilIdle();
    }

private slots:
    void init()
    {
        // Keeps the main run loop's timing under the test's control instead of the wall clock.
        RunLoop::main().useManualClock();
        // thumbnailRule sets its own scale per row; every other test runs at 2.
        Screen::setMainScale(2);
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
        m_notebook = m_stack->managedObjectContext()->insertNewObject<ShelfItem>("ShelfItem");
        m_stack->commitDataChanges();
    }

    void cleanup()
    {
        // Detached before the stack is reset, and the run loop drained in between, so nothing
        // queued can reach a destroyed stack.
        services().setStoreStack(nullptr);
        services().setSleepFunction({});
        services().setPauseSaving(false);
        RunLoop::main().runUntilIdle();
        m_stack.reset();
        Paths::setDataRoot({});
    }

    // The test holds the lock while it queues three requests, so none can start before all are
    // queued; the first page gets red (A) and later blue (C), so the stored colour shows which one
    // ran last.
    void savesRunInRequestOrderUnderTheLockWithThePause()
    {
        Page* first = makePage(0);
        Page* second = makePage(1);
        const QSize size(64, 72);
        QList<double> pauses;
        bool lockHeldDuringPause = false;
        // Records each pause and, from a second thread, tries the lock; try_lock failing there
        // means the saving thread holds the lock through its pause.
        services().setSleepFunction([&](double seconds) {
            pauses << seconds;
            std::thread other([&] {
                lockHeldDuringPause = !services().try_lock();
                // Released again at once if it was free, so the check never blocks the save.
                if (!lockHeldDuringPause)
                    services().unlock();
            });
            other.join();
        });
        QStringList log;
        {
            // While this guard lives no save can write, so the page is still empty in the store at
            // the end of the block.
            std::lock_guard guard(services());
            // Set before queuing; the test expects exactly one pause of 0.5 seconds and the flag
            // cleared again once the saves are done.
            services().setPauseSaving(true);
            services().backgroundSave(request(first, filled(size, Qt::red), &log, "first A"));
            services().backgroundSave(request(second, filled(size, Qt::green), &log, "second B"));
            services().backgroundSave(request(first, filled(size, Qt::blue), &log, "first C"));
            QVERIFY(services().hasPendingSaves());
            QVERIFY(storedImage(first->objectID()).isNull());
        }
        deliverReports();
        QCOMPARE(log, (QStringList { "first A", "second B", "first C" }));
        QCOMPARE(pauses, QList<double> { 0.5 }); // the first save waits, the others only for the lock
        QVERIFY(lockHeldDuringPause);
        QVERIFY(!services().pauseSaving());
        // Blue from request C, the later of the two for this page, has replaced red from A.
        QCOMPARE(storedImage(first->objectID()).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(storedImage(second->objectID()).pixelColor(0, 0), QColor(Qt::green));
        // After a successful save DataServices keeps no unsaved request for the page.
        QVERIFY(!services().unsavedPageSave(first->objectID()));
        QVERIFY(!services().hasPendingSaves());
    }

    // The sleep hook fulfils the promise, so once wait returns the save is inside its pause and
    // holds the lock; taking the lock then blocks until the save ends, so the image read under it
    // is already magenta.
    void readerWaitsForTheRunningSave()
    {
        Page* page = makePage(0);
        std::promise<void> entered;
        services().setSleepFunction([&](double) { entered.set_value(); });
        services().setPauseSaving(true);
        services().backgroundSave(request(page, filled({ 32, 32 }, Qt::magenta)));
        entered.get_future().wait(); // the save holds the lock from here to its end
        QImage seen;
        {
            std::lock_guard guard(services());
            seen = page->drawingContent()->drawingContentImage();
            // Refreshing with false drops the page's in-memory state, so later reads go back to
            // the store.
            m_stack->managedObjectContext()->refreshObject(page, false);
        }
        QCOMPARE(seen.pixelColor(0, 0), QColor(Qt::magenta));
        deliverReports();
    }

    // Three ways a save can fail: the page deleted and committed, an ID of a page inserted but
    // never committed, and no StoreStack attached.
    void failedSaveKeepsThePageUnsaved_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("page deleted before the save") << "deleted";
        QTest::newRow("page never stored") << "unsaved";
        QTest::newRow("no store") << "no store";
    }

    void failedSaveKeepsThePageUnsaved()
    {
        QFETCH(QString, why);
        Page* page = makePage(0);
        PageSaveRequest failing = request(page, filled({ 16, 16 }, Qt::yellow));
        if (why == "deleted") {
            m_stack->managedObjectContext()->deleteObject(page);
            m_stack->commitDataChanges();
        } else if (why == "unsaved") {
            failing.objectID = m_stack->managedObjectContext()->insertNewObject<Page>("Page")->objectID();
        } else {
            services().setStoreStack(nullptr);
        }
        QList<PageSaveResult> reports;
        failing.completion = [&](const PageSaveResult& result) { reports << result; };
        // Each failure logs a warning starting with "Saving page"; the test declares it expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Saving page .* failed: "));
        services().backgroundSave(failing);
        deliverReports();
        QCOMPARE(reports.size(), 1);
        QVERIFY(!reports[0].saved);
        QVERIFY(reports[0].error.isError());
        QCOMPARE(reports[0].objectID, failing.objectID);
        // Nothing marks it clean: the image is still in hand.
        const std::optional<PageSaveRequest> kept = services().unsavedPageSave(failing.objectID);
        QVERIFY(kept);
        // What is kept is the whole request, the image included, so it can be resubmitted as it
        // stands.
        QCOMPARE(kept->imageToSave, failing.imageToSave);

        // Once the stack is back, resubmitting the kept request stores yellow and clears the
        // unsaved entry; the completion is cleared so the retry adds nothing to reports.
        if (why == "no store") {
            services().setStoreStack(m_stack.get());
            failing.completion = {};
            services().backgroundSave(failing);
            deliverReports();
            QVERIFY(!services().unsavedPageSave(failing.objectID));
            QCOMPARE(storedImage(failing.objectID).pixelColor(0, 0), QColor(Qt::yellow));
        }
    }

    // Columns: screen scale, whether the page has a text entry, and whether the page image is
    // saved as well as the thumbnail.
    void thumbnailRule_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<bool>("savePage");
        QTest::newRow("scale 2, text, both") << 2 << true << true;
        QTest::newRow("scale 2, no text entries, thumbnail only") << 2 << false << false;
        QTest::newRow("scale 1, text") << 1 << true << true;
    }

    // The thumbnail is a quarter of the 736 x 864 point page each way, 184 x 216 points; at scale
    // 2 the 1472 x 1728 pixel ink gives 368 x 432 pixels. The green 100-point square becomes 25
    // points in the corner, so (2, 2) is green only when the text layer is drawn over the ink.
    void thumbnailRule()
    {
        QFETCH(int, scale);
        QFETCH(bool, hasText);
        QFETCH(bool, savePage);
        Screen::setMainScale(scale);
        Page* page = makePage(0);
        if (hasText) {
            page->addTextEntriesObject(
                m_stack->managedObjectContext()->insertNewObject<TextEntry>("TextEntry"));
            m_stack->commitDataChanges();
        }
        // The writing area at one image point per pixel: red, with a blue lower half.
        QImage ink = filled(QSize(736, 864) * scale, Qt::red);
        // Covers rows from 432 * scale down to the bottom, the lower half, so the thumbnail's
        // bottom-right corner must be blue and its top-right red.
        QPainter(&ink).fillRect(0, 432 * scale, 736 * scale, 432 * scale, Qt::blue);
        // A text layer in points whose top-left corner is green.
        QImage text(736, 864, QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        QPainter(&text).fillRect(0, 0, 100, 100, Qt::green);
        PageSaveRequest r = request(page, ink);
        r.savePage = savePage;
        r.textLayerImage = text; // given either way; used only for a page with text entries
        services().backgroundSave(r);
        deliverReports();

        const QImage thumbnail = storedImage(page->objectID(), true);
        QCOMPARE(thumbnail.size(), QSize(184, 216) * scale); // 184 x 216 points at the screen's scale
        QCOMPARE(thumbnail.pixelColor(2, 2), hasText ? QColor(Qt::green) : QColor(Qt::red));
        QCOMPARE(thumbnail.pixelColor(thumbnail.width() - 3, 3), QColor(Qt::red));
        QCOMPARE(thumbnail.pixelColor(thumbnail.width() - 3, thumbnail.height() - 3), QColor(Qt::blue));
        // The page image is in the store only when savePage was set; the thumbnail is stored
        // either way.
        QCOMPARE(storedImage(page->objectID()).isNull(), !savePage);
    }

    // The copy must carry fields, tags and new text entries, and the image from a save still
    // queued for the source; its thumbnail is 10 x 12, a quarter of the 40 x 48 cyan image each
    // way.
    void pageCopyKeepsItsInkWhenTheSourceGoes()
    {
        ManagedObjectContext* context = m_stack->managedObjectContext();
        Page* source = makePage(3);
        source->setPaperTheme("paper-guid");
        source->setCreationDate(100.0);
        source->setLastUpdated(200.0);
        for (const char* name : { "work", "ideas" }) {
            auto* tag = context->insertNewObject<Tag>("Tag");
            tag->setTagName(name);
            source->addTagsObject(tag);
        }
        auto* entry = context->insertNewObject<TextEntry>("TextEntry");
        entry->setText("hello");
        entry->setFont("ArialMT");
        entry->setPointSize(17.0);
        entry->setX(1.5f);
        entry->setY(2.5f);
        entry->setWidth(300.25f);
        entry->setHeight(40.0f);
        entry->setIsLandscape(true);
        entry->setIsInverted(false);
        entry->setTextColor(0x123456);
        entry->setTextAlignment(2);
        source->addTextEntriesObject(entry);
        m_stack->commitDataChanges();
        // A save still queued for the source is part of what gets copied.
        services().backgroundSave(request(source, filled({ 40, 48 }, Qt::cyan)));

        // deepCopyPage waits for pending saves first (the last test shows it skipping that wait
        // when the caller holds the lock), so the queued cyan image is stored before it is copied.
        Page* copy = services().deepCopyPage(source);
        // A permanent ID shows the copy has been committed.
        QVERIFY(copy && !copy->objectID().isTemporaryID());
        QCOMPARE(copy->pageIndex(), 3);
        QCOMPARE(copy->shelfItem(), m_notebook);
        QCOMPARE(copy->paperTheme(), QString("paper-guid"));
        QCOMPARE(copy->creationDate(), 100.0);
        QCOMPARE(copy->lastUpdated(), 200.0);
        QCOMPARE(copy->tags().size(), 2);
        QCOMPARE(copy->drawingThumbnail()->drawingThumbnailImage().size(), QSize(10, 12));
        QCOMPARE(copy->textEntries().size(), 1);
        TextEntry* copied = copy->textEntries().first();
        // The text entry is a new object with equal values, not the source's entry shared between
        // pages.
        QVERIFY(copied != entry);
        QCOMPARE(copied->text(), QString("hello"));
        QCOMPARE(copied->font(), QString("ArialMT"));
        QCOMPARE(copied->pointSize(), 17.0);
        QCOMPARE(copied->x(), 1.5f);
        QCOMPARE(copied->y(), 2.5f);
        QCOMPARE(copied->width(), 300.25f);
        QCOMPARE(copied->height(), 40.0f);
        QCOMPARE(copied->isLandscape(), true);
        QCOMPARE(copied->isInverted(), false);
        QCOMPARE(copied->textColor(), 0x123456);
        QCOMPARE(copied->textAlignment(), 2);

        // Kept as an ID because the copy's object belongs to the stack replaced below.
        const ManagedObjectID copyID = copy->objectID();
        context->deleteObject(source);
        m_stack->commitDataChanges();
        // The old stack is detached and a new one opened, so the reads come from the file; cyan
        // still there after the source is deleted shows the copy holds its own image.
        services().setStoreStack(nullptr);
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
        QCOMPARE(storedImage(copyID).pixelColor(0, 0), QColor(Qt::cyan));
        QCOMPARE(storedImage(copyID, true).size(), QSize(10, 12));
    }

    // Copying while holding the lock must not block on a queued save that needs the same lock;
    // deepCopyPage warns, skips the wait and still commits the copy, and deliverReports lets the
    // save finish after the guard is gone.
    void copyWhileHoldingTheLockDoesNotWaitForever()
    {
        Page* source = makePage(0);
        services().backgroundSave(request(source, filled({ 8, 8 }, Qt::red)));
        Page* copy = nullptr;
        {
            std::lock_guard guard(services());
            QTest::ignoreMessage(
                QtWarningMsg, "DataServices: not waiting for page saves while holding the page-storage lock");
            copy = services().deepCopyPage(source);
        }
        QVERIFY(copy && !copy->objectID().isTemporaryID());
        deliverReports();
    }
};

INKWARDEN_TEST_MAIN(TestPageSaving)

} // namespace test_PageSaving

#include "test_PageSaving.moc"
