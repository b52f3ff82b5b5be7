// The desk through the real window and application delegate, on a fresh data root: a notebook
// opened, written on with touches, turned, written again, closed to the shelf and the program
// quit; started again, every stroke is where it was written.
#include "app/ApplicationDesk.h"
#include "app/DeskScreen.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "tests/app/AppRun.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace test_DeskEndToEnd {

namespace {

// One run of the program on the test's data root; strokes of 20 moves.
struct Run : AppRun {
    void write(QPointF a, QPointF b) { AppRun::write(a, b, 20); }
};

bool hasInkAt(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 60)
                return true;
        }
    }
    return false;
}

// A notebook on the same paper as `like` whose first page holds a block of ink at `ink` (pixels).
ShelfItem* notebookWithInk(Run& run, ShelfItem* like, QRect ink)
{
    ManagedObjectContext* context = run.delegate.managedObjectContext();
    auto* item = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    item->setTitle("Second");
    item->setType(0);
    item->setCoverTheme(like->coverTheme());
    item->setPaperTheme(like->paperTheme());
    item->setCurrentPageIndex(0);
    auto* page = context->insertNewObject<Page>(Page::kEntityName);
    page->setPageIndex(0);
    page->setShelfItem(item);
    QImage image(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(ink, Qt::darkGreen);
    auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
    content->setDrawingContentImage(image);
    page->setDrawingContent(content);
    run.delegate.commitDataChanges();
    return item;
}

} // namespace

class TestDeskEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        Screen::setMainScale(2);
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        RunLoop::main().runUntilIdle();
        Paths::setDataRoot({});
        m_root.reset();
    }

    void writeTurnWriteCloseQuitAndReopen()
    {
        {
            Run first;
            first.launch();
            QVERIFY(first.delegate.shelfViewController());
            first.delegate.switchToDesk(first.sampleNotebook());
            first.driver->runUntilIdle();
            QVERIFY(first.desk());
            QVERIFY(first.desk()->view()->window() == first.app.window());
            first.write({ 100, 150 }, { 400, 170 });
            first.turnForward();
            QCOMPARE(first.desk()->pageCurlView()->currentPageIndex(), 1u);
            first.write({ 100, 600 }, { 400, 620 });
            QVERIFY(first.driver->tapView(first.desk()->deskToolbarView()->backToShelfButton()));
            first.driver->runUntilIdle();
            QVERIFY(!first.delegate.deskViewController());
            QVERIFY(first.delegate.shelfViewController());
            first.app.terminate();
        }
        Run second;
        second.launch();
        QVERIFY(second.delegate.shelfViewController()); // closed on the shelf, so it starts there
        const QMap<int, QImage> ink = second.storedInk();
        QCOMPARE(ink.keys(), (QList<int> { 0, 1 }));
        QVERIFY(hasInkAt(ink[0], QRect(400, 290, 20, 60)));
        QVERIFY(!hasInkAt(ink[0], QRect(400, 1190, 20, 60)));
        QVERIFY(hasInkAt(ink[1], QRect(400, 1190, 20, 60)));
        second.delegate.switchToDesk(second.sampleNotebook());
        second.driver->runUntilIdle();
        QCOMPARE(second.desk()->pageCurlView()->currentPageIndex(), 1u);
        QVERIFY(hasInkAt(second.desk()->writingView()->ink().getUIImage(), QRect(400, 1190, 20, 60)));
        second.app.terminate();
    }

    // The next notebook opened writes on the surface the last one left (no new GL context) and
    // shows only its own page: none of the last one's ink, on screen or in its page image.
    void theNextNotebookShowsOnlyItsOwnInk()
    {
        Run run;
        run.launch();
        ShelfItem* first = run.sampleNotebook();
        const QRect secondInk(1000, 1400, 40, 40);
        ShelfItem* second = notebookWithInk(run, first, secondInk);
        run.delegate.switchToDesk(first);
        run.driver->runUntilIdle();
        const QRect firstInk(200, 290, 600, 60);
        auto shown = [&](QRect area) {
            run.desk()->writingView()->ink().publishCanvas();
            return run.desk()->writingView()->ink().screenDrawable().image().copy(area);
        };
        const QImage blank = shown(firstInk);
        run.write({ 100, 150 }, { 400, 170 });
        QVERIFY(hasInkAt(run.desk()->writingView()->ink().getUIImage(), firstInk));
        QVERIFY(shown(firstInk) != blank);
        QVERIFY(run.driver->tapView(run.desk()->deskToolbarView()->backToShelfButton()));
        run.driver->runUntilIdle();
        QVERIFY(!run.delegate.deskViewController());

        const int contexts = TestAccess::glContextsMade();
        run.delegate.switchToDesk(second);
        run.driver->runUntilIdle();
        QVERIFY(run.desk());
        QCOMPARE(run.desk()->shelfItemManagedObject(), second);
        QCOMPARE(TestAccess::glContextsMade(), contexts);
        const QImage page = run.desk()->writingView()->ink().getUIImage();
        QVERIFY(hasInkAt(page, secondInk));
        QVERIFY(!hasInkAt(page, firstInk));
        QVERIFY(shown(firstInk) == blank);
        run.app.terminate();
    }

    // Quitting (closing the window, a termination signal) while on the desk stores the page and
    // waits for the writer; the next start opens the notebook again on that page.
    void quittingOnTheDeskKeepsThePage()
    {
        {
            Run first;
            first.launch();
            first.delegate.switchToDesk(first.sampleNotebook());
            first.driver->runUntilIdle();
            first.write({ 100, 150 }, { 400, 170 });
            first.turnForward();
            first.write({ 100, 600 }, { 400, 620 });
            first.app.terminate();
        }
        Run second;
        second.launch();
        QVERIFY(second.desk());
        QCOMPARE(second.desk()->pageCurlView()->currentPageIndex(), 1u);
        const QMap<int, QImage> ink = second.storedInk();
        QCOMPARE(ink.keys(), (QList<int> { 0, 1 }));
        QVERIFY(hasInkAt(ink[0], QRect(400, 290, 20, 60)));
        QVERIFY(hasInkAt(ink[1], QRect(400, 1190, 20, 60)));
        second.app.terminate();
    }
};

INKWARDEN_TEST_MAIN(TestDeskEndToEnd)

} // namespace test_DeskEndToEnd

#include "test_DeskEndToEnd.moc"
