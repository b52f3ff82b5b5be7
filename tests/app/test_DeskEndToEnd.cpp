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
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_DeskEndToEnd {

namespace {

// One run of the program on the test's data root.
struct Run {
    Run() : app(&delegate), driver(nullptr) { }
    void launch()
    {
        app.launch();
        driver = std::make_unique<TestDriver>(app.window());
        driver->runUntilIdle();
    }
    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return delegate.storeStack().fetchObjects<ShelfItem>(request).value(0);
    }
    DeskViewController* desk() const
    {
        auto* screen = dynamic_cast<ApplicationDesk*>(delegate.deskViewController());
        return screen ? screen->desk() : nullptr;
    }
    QPointF inWindow(View* view, QPointF p) const { return view->convertPointToView(p, nullptr); }
    void write(QPointF a, QPointF b)
    {
        WritingSurfaceView* surface = desk()->writingView();
        const int id = driver->began(inWindow(surface, a));
        for (int i = 1; i <= 20; ++i) {
            driver->advance(0.01);
            driver->moved(id, inWindow(surface, a + (b - a) * (i / 20.0)));
        }
        driver->ended(id, inWindow(surface, b));
        driver->runUntilIdle();
    }
    void turnForward()
    {
        LeavesView* curl = desk()->pageCurlView();
        const int id = driver->began(inWindow(curl, { 720, 900 }));
        for (int i = 1; i <= 5; ++i) {
            driver->advance(0.02);
            driver->moved(id, inWindow(curl, { 720 - i * 130.0, 900 }));
        }
        driver->ended(id);
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }
    // The stored ink of each page of the notebook.
    QMap<int, QImage> storedInk()
    {
        QMap<int, QImage> ink;
        for (Page* page : sampleNotebook()->pages())
            ink.insert(page->pageIndex().value_or(-1), page->drawingContent()->drawingContentImage());
        return ink;
    }

    InkwardenAppDelegate delegate;
    Application app;
    std::unique_ptr<TestDriver> driver;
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
