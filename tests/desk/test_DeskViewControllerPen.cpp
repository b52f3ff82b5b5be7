// The desk controller and the smart pen: footer taps that turn pages, strokes that always end,
// the hover dot.
#include "DeskScene.h"
#include "desk/DeskPenInput.h"
#include "support/TestMain.h"

namespace test_DeskViewControllerPen {

class TestDeskViewControllerPen : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // The pen: footer taps turn pages and draw nothing; other downs draw.
    void penFooterTaps_data()
    {
        QTest::addColumn<QPointF>("down");
        QTest::addColumn<bool>("turns");
        QTest::newRow("left half turns back") << QPointF(100, 900) << true;
        QTest::newRow("right half turns forward") << QPointF(500, 900) << true;
        QTest::newRow("the middle draws") << QPointF(368, 900) << false;
        QTest::newRow("the writing area draws") << QPointF(100, 500) << false;
    }

    void penFooterTaps()
    {
        QFETCH(QPointF, down);
        QFETCH(bool, turns);
        DeskScene s;
        s.desk->penInput().penConnected();
        QVERIFY(s.desk->writingView()->auxiliaryInputAvailable());
        QVERIFY(s.desk->pageCurlView()->smartPenPageTurnMode());
        QVERIFY(!s.desk->onScreenPageView()->smartPenIndicator()->isHidden());
        WritingSurfaceView* surface = s.desk->writingView();
        const QPointF root = surface->convertPointToView(down, s.desk->view().get());
        s.desk->penInput().penDownEvent(root);
        // The first page has nothing before it and nothing past it: a tap asks and gets the message.
        QCOMPARE(s.driver->findViews<SmartMessageView>(s.desk->view().get()).size(), turns ? 1 : 0);
        s.desk->penInput().penMoveEvent(root + QPointF(30, -300));
        s.desk->penInput().penUpEvent(root + QPointF(60, -300));
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QCOMPARE(s.desk->writingView()->ink().isDirty(), !turns);
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    // A stroke the pen began always ends: a lift after the tool changed, a mode switch or a
    // disconnection in the middle of it, so page turning is never left blocked.
    void penStrokeAlwaysEnds_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("mode switch, then the lift") << "switch";
        QTest::newRow("disconnected") << "disconnect";
        QTest::newRow("back to a plain tool at resign") << "normalize";
        QTest::newRow("desk leaves the screen") << "disappear";
    }

    void penStrokeAlwaysEnds()
    {
        QFETCH(QString, interruption);
        DeskScene s;
        s.desk->penInput().penConnected();
        WritingSurfaceView* surface = s.desk->writingView();
        auto root = [&](QPointF p) { return surface->convertPointToView(p, s.desk->view().get()); };
        s.desk->penInput().penDownEvent(root({ 100, 300 }));
        s.desk->penInput().penMoveEvent(root({ 200, 310 }));
        QVERIFY(!s.desk->pageCurlView()->canTurnPage());
        if (interruption == "switch") {
            s.desk->eraserButtonAction();
            s.desk->penInput().penUpEvent(root({ 250, 310 }));
        } else if (interruption == "disconnect") {
            s.desk->penInput().penDisconnected();
        } else if (interruption == "normalize") {
            s.desk->normalizeDeskMode();
        } else {
            s.desk->viewWillDisappear(false);
        }
        QVERIFY(!s.desk->penStrokeOpen());
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        QVERIFY(s.desk->writingView()->ink().isDirty());
        QVERIFY(!inkBounds(s.desk->writingView()->ink().getUIImage()).isEmpty());
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    // While a page turns the surface lies hidden under the leaf: a pen stroke then lands on
    // neither page.
    void penStrokeDuringATurnIsNotDrawn()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.desk->penInput().penConnected();
        WritingSurfaceView* surface = s.desk->writingView();
        auto root = [&](QPointF p) { return surface->convertPointToView(p, s.desk->view().get()); };
        LeavesView* curl = s.desk->pageCurlView();
        // A tap in the footer's right half turns forward; the pen writes while the leaf moves.
        s.desk->penInput().penDownEvent(root({ 500, 900 }));
        s.desk->penInput().penUpEvent(root({ 500, 900 }));
        s.driver->advance(LeavesView::kTurnDuration / 4);
        s.desk->penInput().penDownEvent(root({ 100, 500 }));
        s.desk->penInput().penMoveEvent(root({ 250, 520 }));
        s.desk->penInput().penUpEvent(root({ 400, 540 }));
        QVERIFY(!s.desk->penStrokeOpen());
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QCOMPARE(curl->currentPageIndex(), 1u);
        QVERIFY(!surface->ink().isDirty());
        QVERIFY(inkBounds(surface->ink().getUIImage()).isEmpty());
        s.desk->penInput().penDownEvent(root({ 100, 900 }));
        s.desk->penInput().penUpEvent(root({ 100, 900 }));
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QCOMPARE(curl->currentPageIndex(), 0u);
        const QRect first = inkBounds(s.desk->writingView()->ink().getUIImage());
        QVERIFY2(first.contains(QPoint(500, 420)), qPrintable(QString("%1,%2 %3x%4").arg(first.x()).arg(first.y()).arg(first.width()).arg(first.height())));
        QVERIFY(!first.intersects(QRect(200, 990, 600, 100)));
        const auto pages = s.storedPages();
        QCOMPARE(pages.size(), 1);
        QVERIFY(!inkBounds(pages[0].ink).intersects(QRect(200, 990, 600, 100)));
    }

    void penHoverDotFollowsThePenOverThePage()
    {
        DeskScene s;
        ImageView* dot = s.desk->smartPenHoverIndicator();
        const QPointF onPage = s.desk->onScreenPageView()->convertPointToView({ 300, 400 }, s.desk->view().get());
        s.desk->penInput().penHoverEvent(onPage);
        QVERIFY(!dot->isHidden());
        QCOMPARE(dot->center(), onPage);
        s.desk->penInput().penHoverEvent(QPointF(760, 10));
        QVERIFY(dot->isHidden());
        // The page's left and top edges are on it, its right and bottom edges past it.
        PageView* page = s.desk->onScreenPageView();
        const QSizeF size = page->bounds().size();
        for (QPointF edge : { QPointF(size.width(), 400), QPointF(300, size.height()), QPointF(0, 0) }) {
            s.desk->penInput().penHoverEvent(page->convertPointToView(edge, s.desk->view().get()));
            QCOMPARE(dot->isHidden(), edge != QPointF(0, 0));
        }
        s.desk->penInput().penHoverEvent(onPage);
        s.desk->penInput().penOutOfRange();
        QVERIFY(dot->isHidden());
    }
};

INKWARDEN_TEST_MAIN(TestDeskViewControllerPen)

} // namespace test_DeskViewControllerPen

#include "test_DeskViewControllerPen.moc"
