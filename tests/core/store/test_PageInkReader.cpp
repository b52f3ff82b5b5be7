/*
 * Tests PageInkReader, which gives the ink image a page currently holds. Holding a lock on the
 * shared DataServices keeps its save worker waiting, so tests take that lock to keep a save
 * queued. HeldSave replaces the service's sleep function to freeze a save while it runs. Each test
 * builds a store in a temporary folder with one notebook, and puts the main run loop on a manual
 * clock. Loader reads run readOnOwnThread with the coordinator and a cancellation flag on a
 * std::async thread, while main-thread reads go through read or readForHandOver.
 */
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/PageInkReader.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Paths.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <mutex>

namespace test_PageInkReader {

// The one reader of a page's ink: a save not yet stored (queued, running or failed) is the
// answer, else the stored image under the page-storage lock, on the main thread and on a
// loader's own thread alike.
namespace {

QImage filled(const QColor& colour)
{
    // Every test image is 24 by 16 and a single colour, so colourOf can sample any pixel inside
    // it.
    QImage image(24, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QColor colourOf(const QImage& image)
{
    // A null image gives an invalid QColor, which compares unequal to every colour a test expects.
    return image.isNull() ? QColor() : image.pixelColor(3, 3);
}

// Lets a save start (it takes the lock) and holds it inside its pause until released.
class HeldSave {
public:
    HeldSave()
    {
        // Runs on the save worker inside its pause: it reports that the save is holding, then
        // blocks until release is called.
        DataServices::sharedDataServices().setSleepFunction([this](double) {
            m_started.set_value();
            m_release.get_future().wait();
        });
        // With saving paused, a save enters its pause and so reaches the sleep function above;
        // cleanup turns pausing off again.
        DataServices::sharedDataServices().setPauseSaving(true);
    }
    // release must have been called before this, or the worker stays blocked. Each promise can be
    // set only once, so waitUntilHolding and release are each called once per HeldSave.
    ~HeldSave() { DataServices::sharedDataServices().setSleepFunction({}); }
    void waitUntilHolding() { m_started.get_future().wait(); }
    void release() { m_release.set_value(); }

private:
    std::promise<void> m_started;
    std::promise<void> m_release;
};

} // namespace

class TestPageInkReader : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<StoreStack> m_stack;
    ShelfItem* m_notebook = nullptr;

    DataServices& services() { return DataServices::sharedDataServices(); }
    // A new reader per call; the hand-over test shows that the handed-over image outlives the
    // reader that produced it.
    PageInkReader reader() { return PageInkReader(services()); }

    Page* storedPage(int index, const QColor& ink)
    {
        ManagedObjectContext* context = m_stack->managedObjectContext();
        // Builds a page with a single-colour drawing image, adds it to the notebook and commits,
        // so the image is in the store and no save is pending.
        auto* page = context->insertNewObject<Page>(Page::kEntityName);
        page->setPageIndex(index);
        auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        content->setDrawingContentImage(filled(ink));
        page->setDrawingContent(content);
        m_notebook->addPagesObject(page);
        m_stack->commitDataChanges();
        return page;
    }

    PageSaveRequest request(const ManagedObjectID& page, const QColor& ink, bool savePage = true)
    {
        PageSaveRequest r;
        r.objectID = page;
        r.imageToSave = filled(ink);
        r.savePage = savePage;
        r.saveThumbnail = true;
        return r;
    }

    std::optional<QImage> readOnOwnThread(const ManagedObjectID& page, const std::atomic<bool>& cancelled)
    {
        PersistentStoreCoordinator* coordinator = m_stack->persistentStoreCoordinator();
        // get() blocks the main thread until the loader thread returns, so capturing locals by
        // reference is safe here.
        return std::async(std::launch::async, [&] {
            return reader().readOnOwnThread(coordinator, page, cancelled);
        }).get();
    }

private slots:
    void init()
    {
        // With a manual clock, timed work on the main loop runs only when a test drives it, for
        // example with runUntilIdle.
        RunLoop::main().useManualClock();
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
        m_notebook = m_stack->managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        m_stack->commitDataChanges();
    }

    void cleanup()
    {
        // Order matters: pending saves finish before the stack is detached, pausing is reset for
        // the next test, and main-loop work left by saves runs before the stack is destroyed.
        services().waitForPendingSaves();
        services().setStoreStack(nullptr);
        services().setPauseSaving(false);
        RunLoop::main().runUntilIdle();
        m_stack.reset();
        Paths::setDataRoot({});
    }

    void readsTheLatestImage_data()
    {
        QTest::addColumn<QString>("save"); // none, queued, thumbnail only, failed
        QTest::addColumn<QColor>("read");
        QTest::newRow("stored only") << "none" << QColor(Qt::blue);
        QTest::newRow("a queued save") << "queued" << QColor(Qt::red);
        // A save with savePage false carries no page ink, so the stored blue is still read.
        QTest::newRow("a queued save of the thumbnail only") << "thumbnail only" << QColor(Qt::blue);
        QTest::newRow("a failed save") << "failed" << QColor(Qt::red);
    }

    void readsTheLatestImage()
    {
        QFETCH(QString, save);
        QFETCH(QColor, read);
        Page* page = storedPage(0, Qt::blue);
        // The lock is held until the test ends, so the loader in the last step runs while the main
        // thread holds it.
        std::unique_lock lock(services()); // the worker waits: queued saves stay queued
        if (save == "failed") {
            // A failed save needs the worker to run, so the lock is let go before the request is
            // queued.
            lock.unlock();
            // A page that was never committed cannot be stored: its request stays unsaved.
            page = m_stack->managedObjectContext()->insertNewObject<Page>(Page::kEntityName);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Saving page .* failed: "));
            services().backgroundSave(request(page->objectID(), Qt::red));
            services().waitForPendingSaves();
            // A request that failed stays recorded as unsaved, so its red image still answers the
            // read in the next step.
            QVERIFY(services().unsavedPageSave(page->objectID()));
        } else if (save != "none") {
            // savePage is true only for the "queued" row; "thumbnail only" queues a request
            // without page ink.
            services().backgroundSave(request(page->objectID(), Qt::red, save == "queued"));
        }
        QCOMPARE(colourOf(reader().read(page)), read);
        if (save != "none" && save != "failed") {
            std::atomic<bool> cancelled { false };
            const std::optional<QImage> loaded = readOnOwnThread(page->objectID(), cancelled);
            // The main thread holds the lock: a loader gives way unless a save not yet stored answers.
            QCOMPARE(loaded.has_value(), save == "queued");
        }
    }

    // The ink read for a page opening on screen is left for the next read of that page, once; a
    // save of the page queued meanwhile wins, and other pages are read as ever.
    void handedOverInkIsTakenOnce_data()
    {
        QTest::addColumn<bool>("savedMeanwhile");
        QTest::newRow("taken") << false;
        QTest::newRow("a save queued meanwhile") << true;
    }
    void handedOverInkIsTakenOnce()
    {
        QFETCH(bool, savedMeanwhile);
        Page* page = storedPage(0, Qt::blue);
        Page* other = storedPage(1, Qt::green);
        // Returns the stored blue and keeps it for the next read of this page.
        QCOMPARE(colourOf(reader().readForHandOver(page)), QColor(Qt::blue));
        // A different page is read from the store as usual, untouched by the kept image.
        QCOMPARE(colourOf(reader().read(other)), QColor(Qt::green));
        if (savedMeanwhile) {
            services().backgroundSave(request(page->objectID(), Qt::red));
            services().waitForPendingSaves();
            // The queued red save wins over the kept blue image.
            QCOMPARE(colourOf(reader().read(page)), QColor(Qt::red));
            return;
        }
        // Stored anew behind the reader: the handed-over image answers once, then the store.
        page->drawingContent()->setDrawingContentImage(filled(Qt::yellow));
        m_stack->commitDataChanges();
        // The kept image answers once even though the store now holds yellow; the second read goes
        // to the store.
        QCOMPARE(colourOf(reader().read(page)), QColor(Qt::blue));
        QCOMPARE(colourOf(reader().read(page)), QColor(Qt::yellow));
    }

    void onceStoredTheStoredImageIsRead()
    {
        Page* page = storedPage(0, Qt::blue);
        {
            // The worker cannot store the request while the lock is held, so the red here comes
            // from the pending request.
            std::lock_guard lock(services());
            services().backgroundSave(request(page->objectID(), Qt::red));
            QCOMPARE(colourOf(reader().read(page)), QColor(Qt::red));
        }
        services().waitForPendingSaves();
        // Once stored, no unsaved request remains, so the reads below see red from the store
        // itself.
        QVERIFY(!services().unsavedPageSave(page->objectID()));
        QCOMPARE(colourOf(reader().read(page)), QColor(Qt::red));
        std::atomic<bool> cancelled { false };
        // value_or turns a missing result into a null image, so the check fails cleanly instead of
        // throwing.
        QCOMPARE(colourOf(readOnOwnThread(page->objectID(), cancelled).value_or(QImage())), QColor(Qt::red));
        // The main context keeps no copy of the image after the read.
        QVERIFY(page->drawingContent()->isFault());
    }

    void aLoaderWaitsForARunningSave()
    {
        Page* read = storedPage(0, Qt::blue);
        Page* saved = storedPage(1, Qt::green);
        // Installed before the save is queued, so that save stops inside its pause.
        HeldSave held;
        services().backgroundSave(request(saved->objectID(), Qt::red));
        // Ensures the save is running and holding the lock before the loader starts.
        held.waitUntilHolding();
        std::atomic<bool> cancelled { false };
        PersistentStoreCoordinator* coordinator = m_stack->persistentStoreCoordinator();
        std::future<std::optional<QImage>> loading = std::async(std::launch::async,
            [&] { return reader().readOnOwnThread(coordinator, read->objectID(), cancelled); });
        // The loader reads a different page than the one being saved, yet still waits out the
        // running save; after release it gets the stored blue.
        held.release();
        QCOMPARE(colourOf(loading.get().value_or(QImage())), QColor(Qt::blue));
    }

    void aCancelledLoaderGivesUpWhileASaveRuns()
    {
        Page* read = storedPage(0, Qt::blue);
        Page* saved = storedPage(1, Qt::green);
        HeldSave held;
        services().backgroundSave(request(saved->objectID(), Qt::red));
        held.waitUntilHolding();
        std::atomic<bool> cancelled { false };
        PersistentStoreCoordinator* coordinator = m_stack->persistentStoreCoordinator();
        std::future<std::optional<QImage>> loading = std::async(std::launch::async,
            [&] { return reader().readOnOwnThread(coordinator, read->objectID(), cancelled); });
        // Cancelled while the save still holds the lock: the loader returns no value instead of
        // waiting.
        cancelled.store(true);
        QVERIFY(!loading.get());
        // Released only after the loader has given up, so the worker finishes before cleanup waits
        // on it.
        held.release();
    }

    void aPageNotStoredIsNothingOnALoader()
    {
        Page* page = storedPage(0, Qt::blue);
        const ManagedObjectID id = page->objectID();
        // Deleted and committed, so a loader finds no stored page and returns no value rather than
        // an empty image.
        m_stack->managedObjectContext()->deleteObject(page);
        m_stack->commitDataChanges();
        std::atomic<bool> cancelled { false };
        QVERIFY(!readOnOwnThread(id, cancelled));
        // A null page reads as a null image on the main thread.
        QVERIFY(reader().read(nullptr).isNull());
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPageInkReader)

} // namespace test_PageInkReader

#include "test_PageInkReader.moc"
