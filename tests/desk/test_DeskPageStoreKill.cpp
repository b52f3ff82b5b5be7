#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "desk/DeskPageStore.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/KilledChild.h"
#include "support/StoreIntegrity.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace test_DeskPageStoreKill {

// A desk process killed (SIGKILL) at random moments while it writes and turns pages leaves a
// store that opens, passes SQLite's integrity check and holds every save it had completed.

namespace {
constexpr const char* kWriterVariable = "INKWARDEN_TEST_DESK_WRITER";
constexpr int kPages = 5;

// The page image of one version: its first pixel holds the version, the rest is noise seeded by
// it, so a torn or mixed-up write shows.
QImage pageImage(int version)
{
    QImage image = ImageFixtures::noise(96, 112, quint32(version));
    image.setPixel(0, 0, 0xff000000u | quint32(version));
    return image;
}

int versionOf(const QImage& image)
{
    return image.isNull() ? 0 : int(image.pixel(0, 0) & 0xffffffu);
}

class WriterDesk : public DeskPageStoreDelegate {
public:
    int index = 0;
    bool dirty = false;
    QImage surface;
    DeskPageStore* store = nullptr;

    DeskPageSnapshot snapshot() const
    {
        DeskPageSnapshot page;
        page.pageIndex = index;
        page.dirty = dirty;
        page.image = surface;
        page.inkChange = store->inkChanges();
        return page;
    }
    void apply(const DeskPageSaveResult& result)
    {
        if (result.clean)
            dirty = false;
    }
    void deskPageStoreSaveDue() override { apply(store->saveDirtyPage(snapshot())); }
    void deskPageStorePageUnsaved(int page) override { dirty = dirty || page == index; }
    void deskPageStoreSaveFailed(int, const QString&) override { std::_Exit(3); }
};

class NoPapers : public PaperCatalogue {
public:
    void setCurrentPaperTheme(const QString&) override { }
    float defaultLineHeight() override { return 30; }
    float defaultFontSizeForFont(const QString&) override { return 20; }
};

// The child: writes a new version on the current page, then turns forward or back or saves the
// notebook state in the background, and now and then waits for the writer and prints the
// versions that are stored ("saved <page> <version>"), until it is killed.
int runWriter(const QString& root, int run)
{
    Screen::setMainScale(2);
    RunLoop::main().useManualClock();
    Paths::setDataRoot(root);
    StoreStack stack;
    DataServices& services = DataServices::sharedDataServices();
    services.setStoreStack(&stack);
    ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
    if (!notebook) {
        notebook = stack.managedObjectContext()->insertNewObject<ShelfItem>("ShelfItem");
        notebook->setCurrentPageIndex(0);
        stack.commitDataChanges();
    }
    WriterDesk desk;
    NoPapers papers;
    DeskPageStore store(stack, notebook, &desk, services);
    desk.store = &store;
    store.setPaperCatalogue(&papers);
    desk.index = notebook->currentPageIndex().value_or(0);
    desk.surface = store.loadPageAtIndex(desk.index);

    QRandomGenerator random { quint32(run) };
    QList<QPair<int, int>> unconfirmed;
    for (int step = 1;; ++step) {
        const int version = run * 100000 + step;
        desk.surface = pageImage(version);
        desk.dirty = true;
        unconfirmed << qMakePair(desk.index, version);
        const int choice = int(random.bounded(3));
        // Pages are made one at a time: the blank page past the last becomes a page when left.
        const int forwardLimit = std::min(kPages - 1, store.numberOfPages());
        if (choice == 0 && desk.index < forwardLimit) {
            desk.apply(store.beginTurn(desk.snapshot(), desk.index + 1).left);
            desk.index += 1;
            desk.surface = store.endTurn(desk.index);
        } else if (choice == 1 && desk.index > 0) {
            desk.apply(store.beginTurn(desk.snapshot(), desk.index - 1).left);
            desk.index -= 1;
            desk.surface = store.endTurn(desk.index);
        } else {
            desk.apply(store.saveNotebookState(desk.snapshot(), true));
        }
        if (random.bounded(4) == 0) {
            services.waitForPendingSaves();
            RunLoop::main().runUntilIdle();
            for (const auto& [page, saved] : unconfirmed)
                std::printf("saved %d %d\n", page, saved);
            std::fflush(stdout);
            unconfirmed.clear();
        }
    }
}
} // namespace

class TestDeskPageStoreKill : public QObject {
    Q_OBJECT

    // A killed process leaves its writes with the system, so a folder in memory (where there is
    // one) tests the same without waiting for the disk at every commit.
    static QString rootTemplate()
    {
        const QString memory = QStringLiteral("/dev/shm");
        return QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
            ? memory + QStringLiteral("/inkwarden-desk-kill-XXXXXX")
            : QString();
    }
    QTemporaryDir m_root { rootTemplate().isEmpty() ? QDir::tempPath() + "/inkwarden-desk-kill-XXXXXX" : rootTemplate() };

    // Starts a writer for `run` and kills it once it has confirmed `lines` saves; the confirmed
    // (page, version) pairs.
    QList<QPair<int, int>> killWriterAfter(int run, int lines)
    {
        QList<QPair<int, int>> confirmed;
        const QString argument = m_root.path() + "|" + QString::number(run);
        for (const QByteArray& line : KilledChild::killAfterLines(kWriterVariable, argument, "saved ", lines)) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                confirmed << qMakePair(parts[0].toInt(), parts[1].toInt());
        }
        return confirmed;
    }

    // The store opens, is whole, and holds for each page the newest confirmed version or a
    // later one, whole.
    void verifyStore(const QHash<int, int>& newestConfirmed)
    {
        Paths::setDataRoot(m_root.path());
        {
            StoreStack stack;
            QCOMPARE(StoreIntegrity::check(stack.storePath()), QString("ok"));
            ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
            QVERIFY(notebook);
            QHash<int, Page*> pages;
            for (Page* page : notebook->pages()) {
                QVERIFY2(!pages.contains(*page->pageIndex()), "two pages with one index");
                pages.insert(*page->pageIndex(), page);
            }
            for (auto it = newestConfirmed.cbegin(); it != newestConfirmed.cend(); ++it) {
                Page* page = pages.value(it.key());
                QVERIFY2(page, qPrintable(QString("page %1 is missing").arg(it.key())));
                const QImage stored = page->drawingContent()->drawingContentImage().convertToFormat(
                    QImage::Format_ARGB32_Premultiplied);
                QVERIFY2(!stored.isNull(), qPrintable(QString("page %1 lost its ink").arg(it.key())));
                // Versions grow from run to run: the confirmed one or a newer one, whole.
                const int version = versionOf(stored);
                QVERIFY2(version >= it.value(), qPrintable(QString("page %1 holds an older image").arg(it.key())));
                QVERIFY2(stored == pageImage(version), qPrintable(QString("page %1 is torn").arg(it.key())));
            }
        }
        Paths::setDataRoot({});
    }

private slots:
    void killedAtRandomMomentsKeepsEveryCompletedSave()
    {
        QRandomGenerator random(20261215);
        QHash<int, int> newestConfirmed;
        for (int run = 1; run <= 20; ++run) {
            const QList<QPair<int, int>> confirmed = killWriterAfter(run, 1 + int(random.bounded(6)));
            QVERIFY2(!confirmed.isEmpty(), "the writer confirmed nothing");
            for (const auto& [page, version] : confirmed)
                newestConfirmed[page] = std::max(newestConfirmed.value(page), version);
            verifyStore(newestConfirmed);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int testMain(int argc, char** argv)
{
    return KilledChild::main<TestDeskPageStoreKill>(argc, argv, kWriterVariable, [](const QString& writer) {
        return runWriter(writer.section('|', 0, 0), writer.section('|', 1).toInt());
    });
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_DeskPageStoreKill

#include "test_DeskPageStoreKill.moc"
