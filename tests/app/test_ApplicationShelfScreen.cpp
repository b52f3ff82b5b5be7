/*
 * Runs the whole application from launch on a fresh temporary data root and checks the shelf
 * screen as the delegate shows it. It covers the two first-start items and the state handed to the
 * delegate when the sample notebook is tapped without a desk. It also checks that the guide reader
 * opens, remembers its page and returns to the same scroll offset, that it turns with the mouse
 * and page keys, and the shelf's layout after a device turn. Each test builds its own delegate and
 * Application; init and cleanup give each one a new data root and the manual clock, so no store is
 * shared between tests.
 */
#include "app/ApplicationScreenFactory.h"
#include "app/ApplicationShelfScreen.h"
#include "app/ApplicationUserGuide.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/ShelfItem.h"
#include "platform/services/Paths.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/InkwardenViewController.h"
#include "shelf/ShelfItemView.h"
#include "shelf/ShelfScrollView.h"
#include "shelf/UserGuideToolbarView.h"
#include "shelf/UserGuideViewController.h"
#include "desk/LeavesView.h"
#include "platform/ui/Button.h"
#include "support/MouseDriver.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTest>

namespace test_ApplicationShelfScreen {

// The program's own shelf as the application delegate shows it: a fresh data root opens on the
// shelf with the sample notebook and the user guide; its hand-over values reach the delegate;
// without a desk a tap on the notebook leaves the shelf as it was; the guide opens in its reader,
// turns with the mouse and the page keys, and closes back onto the shelf as it was.
class TestApplicationShelfScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        // Pending run-loop work is drained while the data root still points at the temporary
        // directory, before the root is cleared and the directory deleted.
        RunLoop::main().runUntilIdle();
        Paths::setDataRoot({});
        m_root.reset();
    }

    void freshDataRootShowsTheSampleNotebookAndTheGuide()
    {
        InkwardenAppDelegate delegate;
        Application app(&delegate);
        app.launch();
        TestDriver driver(app.window());
        driver.flush();
        auto* screen = dynamic_cast<ApplicationShelfScreen*>(delegate.shelfViewController());
        QVERIFY(screen);
        InkwardenViewController* shelf = screen->shelf();
        // A fresh root gives exactly two items: the sample notebook first and the user guide last,
        // with type 1.
        QCOMPARE(int(shelf->shelfItems().size()), 2);
        ShelfItemView* tile = shelf->shelfItems().front().get();
        QCOMPARE(tile->shelfItemManagedObject()->title(), localized("SampleNotebook"));
        ShelfItem* guide = shelf->shelfItems().back()->shelfItemManagedObject();
        QCOMPARE(guide->title(), localized("UserGuide"));
        QCOMPARE(guide->type(), 1);
        QCOMPARE(shelf->view()->superview(), screen->view().get());

        // No desk yet: the notebook is handed over, then the shelf comes back as it was.
        shelf->setSearchText("sample");
        const QPointF cover = tile->convertPointToView(tile->shelfItemImage()->frame().center(), nullptr);
        driver.tap(cover);
        // The hand-over is checked before runUntilIdle, while the delegate still holds the shelf
        // state: the search keyword set above and orientation 1.
        QVERIFY(delegate.hasShelfStateInfo);
        QCOMPARE(delegate.titleSearchKeyword, QStringLiteral("sample"));
        QCOMPARE(delegate.pastShelfOrientation, 1);
        // After the idle run the same screen is back; the search "sample" filters the shelf down
        // to one item and the search text is kept.
        driver.runUntilIdle();
        QCOMPARE(delegate.shelfViewController(), screen);
        QVERIFY(shelf->shelfScrollView());
        QCOMPARE(int(shelf->shelfItems().size()), 1);
        QCOMPARE(shelf->searchText(), QStringLiteral("sample"));
    }

    void theGuideOpensInItsReaderAndClosesOntoTheShelf()
    {
        InkwardenAppDelegate delegate;
        Application app(&delegate);
        app.launch();
        TestDriver driver(app.window());
        driver.flush();
        InkwardenViewController* shelf = dynamic_cast<ApplicationShelfScreen*>(delegate.shelfViewController())->shelf();
        ShelfItemView* tile = shelf->shelfItems().back().get();
        // A non-zero scroll offset, compared again after the reader closes, to show the shelf
        // comes back where it was.
        shelf->shelfScrollView()->setContentOffset(QPointF(0, 20));
        driver.tap(tile->convertPointToView(tile->shelfItemImage()->frame().center(), nullptr));
        // Two seconds of the manual clock let the opening transition finish before the reader
        // screen is looked up.
        driver.advance(2);
        driver.runUntilIdle();
        auto* screen = dynamic_cast<ApplicationUserGuide*>(delegate.userGuideViewController());
        QVERIFY(screen);
        // While the reader is up, the delegate holds no shelf screen.
        QVERIFY(!delegate.shelfViewController());
        UserGuideViewController* reader = screen->reader();
        QCOMPARE(reader->view()->window(), app.window());
        QCOMPARE(int(reader->pageCurlView()->currentPageIndex()), 0);
        QVERIFY(!reader->currentPageImage().isNull());
        // Page 7 is chosen as from the page list; leaving the reader stores it, so the guide item
        // reads 7 after the shelf returns.
        reader->pageSelectedFromPageList(7);

        // The back button is followed by an idle run, two seconds of clock and another idle run,
        // so the delayed close and the shelf's rebuild both finish.
        QVERIFY(driver.tapView(reader->userGuideToolbarView()->backToShelfButton()));
        driver.runUntilIdle();
        driver.advance(2);
        driver.runUntilIdle();
        QVERIFY(!delegate.userGuideViewController());
        auto* back = dynamic_cast<ApplicationShelfScreen*>(delegate.shelfViewController());
        QVERIFY(back);
        QCOMPARE(int(back->shelf()->shelfItems().size()), 2);
        QCOMPARE(back->shelf()->shelfScrollView()->contentOffset(), QPointF(0, 20));
        ShelfItem* guide = back->shelf()->shelfItems().back()->shelfItemManagedObject();
        QCOMPARE(guide->currentPageIndex(), 7);
        // The returned shelf must take touches again.
        QVERIFY(back->shelf()->view()->isUserInteractionEnabled());
    }

    // As a desktop user reads the guide: its tile clicked, the page dragged from its right edge
    // with the mouse, then Page Down and Page Up, all as the window's own events.
    void theGuideTurnsWithTheMouseAndThePageKeys()
    {
        InkwardenAppDelegate delegate;
        Application app(&delegate);
        app.launch();
        TestDriver driver(app.window());
        // Clicks and keys go through the real graphics view, so the window must be active before
        // the key clicks below can reach it.
        MouseDriver mouse(app.window(), &driver);
        QGraphicsView* widget = app.window()->graphicsView();
        widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widget));
        InkwardenViewController* shelf = dynamic_cast<ApplicationShelfScreen*>(delegate.shelfViewController())->shelf();
        ShelfItemView* tile = shelf->shelfItems().back().get();
        mouse.click(tile->convertPointToView(tile->shelfItemImage()->frame().center(), nullptr));
        driver.advance(2);
        driver.runUntilIdle();
        auto* screen = dynamic_cast<ApplicationUserGuide*>(delegate.userGuideViewController());
        QVERIFY(screen);
        LeavesView* curl = screen->reader()->pageCurlView();
        const QSizeF page = curl->bounds().size();
        // Maps an x on the curl's horizontal middle line to window coordinates.
        auto at = [&](double x) { return curl->convertPointToView(QPointF(x, page.height() / 2), nullptr); };

        // A drag from 10 points inside the right edge to x 40 turns one page forward, from index 0
        // to 1.
        mouse.drag(at(page.width() - 10), at(40));
        driver.advance(LeavesView::kTurnDuration + 0.1);
        driver.runUntilIdle();
        QCOMPARE(int(curl->currentPageIndex()), 1);
        // Page Down then Page Up, each given a full turn duration: index 1 goes to 2, then back to
        // 1.
        for (const auto& [key, shown] : { std::pair { Qt::Key_PageDown, 2 }, std::pair { Qt::Key_PageUp, 1 } }) {
            QTest::keyClick(widget, key);
            driver.advance(LeavesView::kTurnDuration + 0.1);
            driver.runUntilIdle();
            QCOMPARE(int(curl->currentPageIndex()), shown);
        }
    }

    void turnsWithTheDevice()
    {
        InkwardenAppDelegate delegate;
        Application app(&delegate);
        app.launch();
        TestDriver driver(app.window());
        driver.flush();
        auto* screen = dynamic_cast<ApplicationShelfScreen*>(delegate.shelfViewController());
        // After orientation 4 and two seconds, the shelf reports 4, its bounds become 1024 by 748
        // and the first tile sits at the given frame.
        app.window()->setDeviceOrientation(4);
        driver.advance(2);
        QCOMPARE(screen->shelf()->interfaceOrientation(), 4);
        QCOMPARE(screen->shelf()->view()->bounds().size(), QSizeF(1024, 748));
        QCOMPARE(screen->shelf()->shelfItems().front()->frame(), QRectF(59, 63, 151, 200));
    }
};

INKWARDEN_TEST_MAIN(TestApplicationShelfScreen)

} // namespace test_ApplicationShelfScreen

#include "test_ApplicationShelfScreen.moc"
