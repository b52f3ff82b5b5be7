// The desk controller in a window on a store of its own: its view tree, page counts, read-only
// notebooks, the writing surface's reports, the multitasking warning and leaving the desk.
// Turning and saving pages, and the smart pen, have files of their own.
#include "DeskScene.h"
#include "desk/DeskZoomController.h"
#include "support/TestMain.h"

namespace test_DeskViewController {

class TestDeskViewController : public QObject {
    Q_OBJECT

private slots:
    // The main run loop is drained after each test, so work one test queued cannot run during the
    // next.
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void viewTreeIsBuiltInItsOrder()
    {
        DeskScene s;
        View* root = s.desk->view().get();
        // The root sits 20 points down, and its 1004-point height fills the rest of a 1024-point
        // screen.
        QCOMPARE(root->frame(), QRectF(0, 20, 768, 1004));
        const auto subviews = root->subviews();
        // The desktop is the bottom subview and the hover indicator is the top one. The cover
        // container then stacks the page view, the curl, the writing surface and the marker, each
        // above the one before.
        QCOMPARE(subviews.front().get(), static_cast<View*>(s.desk->desktopView()));
        QCOMPARE(subviews.back().get(), static_cast<View*>(s.desk->smartPenHoverIndicator()));
        View* container = s.desk->coverContainerView();
        const int page = container->indexOfSubview(s.desk->onScreenPageView());
        QVERIFY(page < container->indexOfSubview(s.desk->pageCurlView()));
        QVERIFY(container->indexOfSubview(s.desk->pageCurlView()) < container->indexOfSubview(s.desk->writingView()));
        QVERIFY(container->indexOfSubview(s.desk->writingView()) < container->indexOfSubview(s.desk->wristProtectionMarker()));
        // The writing surface is 736 by 864 at y 18. The marker starts at x 736, just right of it,
        // and is 30 points wide and 888 high.
        QCOMPARE(s.desk->writingView()->frame(), QRectF(0, 18, 736, 864));
        QCOMPARE(s.desk->wristProtectionMarker()->frame(), QRectF(736, 18, 30, 888));
        QVERIFY(s.desk->pageCurlView()->viewWithTag(DeskViewController::kQuickLookButtonTag));
        // The off-screen page waits just below a 1024-point screen.
        QCOMPARE(s.desk->offScreenPageView()->frame().y(), 1024.0);
        QVERIFY(s.desk->smartPenHoverIndicator()->isHidden());
        // A new desk opens in mode 0 with the pen selected, undo off and the first debugging
        // button hidden.
        QCOMPARE(s.desk->deskMode(), 0);
        QVERIFY(s.desk->deskToolbarView()->penButton()->isSelected());
        QVERIFY(!s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->debuggingButton1()->isHidden());
        QVERIFY(s.desk->deskToolbarView()->zoomButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->eraserButton()->isEnabled());
    }

    // The sample notebook has no pages: one page plus nothing past it; the first stroke adds the
    // page past the last once, however many strokes follow; turning forward stores page 0.
    void emptyNotebookPageCounts()
    {
        DeskScene s;
        LeavesView* curl = s.desk->pageCurlView();
        // The curl's counts are unsigned, hence the 1u literals.
        QCOMPARE(curl->numberOfPages(), 1u);
        QCOMPARE(curl->currentPageIndex(), 0u);
        QCOMPARE(s.pageLabel(), s.nOfN(1, 1));
        s.write({ 100, 200 }, { 400, 220 });
        QCOMPARE(curl->numberOfPages(), 2u);
        QCOMPARE(s.pageLabel(), s.nOfN(1, 2));
        s.write({ 100, 300 }, { 400, 320 });
        QCOMPARE(curl->numberOfPages(), 2u);
        // No page is stored until a turn; the turn then stores page 0 alone, with the sample paper
        // theme and its ink.
        QCOMPARE(s.fixture->count("Page"), 0);
        s.turnPage(true);
        QCOMPARE(curl->currentPageIndex(), 1u);
        QCOMPARE(s.pageLabel(), s.nOfN(2, 2));
        const auto pages = s.storedPages();
        QCOMPARE(pages.keys(), QList<int> { 0 });
        QCOMPARE(pages[0].paper, QString(DataServices::kSamplePaperTheme));
        QVERIFY(!inkBounds(pages[0].ink).isEmpty());
    }

    void readOnlyNotebookTakesNoStrokes()
    {
        // The lambda sets up the notebook before the desk opens it; scale 2 is passed first.
        DeskScene s(2, [](ShelfItem* notebook, ApplicationDefaults*) {
            notebook->setReadOnly(true);
            notebook->setWristProtectionOn(true);
        });
        QVERIFY(!s.desk->writingView()->isUserInteractionEnabled());
        QVERIFY(s.desk->deskToolbarView()->undoButton()->isHidden());
        QVERIFY(s.desk->auxNavigator()->isHidden());
        QVERIFY(s.desk->wristProtectionMarker()->isHidden());
        // A read-only notebook can still be turned. Only writing is off, so a stroke leaves the
        // ink clean and the page count at 1.
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(!s.desk->writingView()->ink().isDirty());
        QCOMPARE(s.desk->pageCurlView()->numberOfPages(), 1u);
    }

    // A notebook left in zoom mode opens in it: the navigator hidden, wrist protection passed to
    // the panel (the surface's own off), the eraser smaller by the factor; the button leaves it.
    void notebookLeftInZoomModeOpensInIt()
    {
        DeskScene s(1, [](ShelfItem* notebook, ApplicationDefaults* settings) {
            notebook->setZoomModeActive(true);
            notebook->setZoomFactor(2);
            notebook->setWristProtectionOn(true);
            settings->setCurrentEraserSize(60);
        });
        DeskViewController* desk = s.desk.get();
        // The desk restores zoom mode from the notebook once queued work has run.
        s.driver->runUntilIdle();
        QVERIFY(desk->zoomController().isZoomModeOn());
        QVERIFY(desk->deskToolbarView()->zoomButton()->isSelected());
        QVERIFY(desk->auxNavigator()->isHidden());
        QVERIFY(!desk->writingView()->ink().wristProtectionOn());
        QVERIFY(desk->wristProtectionMarker()->isHidden());
        desk->eraserButtonAction();
        // At zoom factor 2 the eraser size of 60 becomes 30. The surface's brush adds 2, giving
        // 32; after zoom is left it is back to 62.
        QCOMPARE(desk->writingView()->ink().brushWidth(), 30u + 2); // the surface's brush adds 2
        desk->zoomButtonAction();
        QVERIFY(!desk->zoomController().isZoomModeOn());
        QVERIFY(!desk->auxNavigator()->isHidden());
        QVERIFY(desk->writingView()->ink().wristProtectionOn());
        QCOMPARE(desk->writingView()->ink().brushWidth(), 60u + 2);
    }

    // The rows pin each edge. In portrait, 0 and 74 both give 864 and 75 gives 863. In landscape,
    // 662 and 700 both give 736, and 64 gives 138.
    void markerFormulas_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<float>("position");
        QTest::addColumn<float>("marker");
        QTest::newRow("portrait 800") << false << 800.0f << 138.0f;
        QTest::newRow("portrait 0") << false << 0.0f << 864.0f;
        QTest::newRow("portrait 74") << false << 74.0f << 864.0f;
        QTest::newRow("portrait 75") << false << 75.0f << 863.0f;
        QTest::newRow("landscape 64") << true << 64.0f << 138.0f;
        QTest::newRow("landscape 662") << true << 662.0f << 736.0f;
        QTest::newRow("landscape 700") << true << 700.0f << 736.0f;
    }

    void markerFormulas()
    {
        QFETCH(bool, landscape);
        QFETCH(float, position);
        QFETCH(float, marker);
        // QCOMPARE compares floats fuzzily, so values that differ by tiny rounding still pass.
        QCOMPARE(landscape ? DeskViewController::markerPositionForLandscape(position)
                           : DeskViewController::markerPositionForPortrait(position),
            marker);
    }

    void loadedPositionsPlaceTheMarker()
    {
        DeskScene s;
        // A page index without a page: 800 portrait, so the pointer stands at 138.
        QCOMPARE(s.desk->writingView()->ink().writingPosition(), 800.0f);
        QCOMPARE(s.desk->wristProtectionMarker()->getCurrentPosition(), 138.0f);
    }

    void undoCountsSetTheButtons()
    {
        DeskScene s;
        // The arguments 0 and 2 turn undo off and redo on. A following stroke turns undo on and
        // redo off again.
        s.desk->undoBufferStateChanged(0, 2);
        QVERIFY(!s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->redoButton()->isEnabled());
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(!s.desk->deskToolbarView()->redoButton()->isEnabled());
    }

    void multitaskingWarningShowsOnce()
    {
        DeskScene s;
        int made = 0;
        // The factory counts the warning views made. A second call while the warning is up makes
        // none, and after it is removed, returning from the finder also makes none.
        s.desk->setMultitaskingWarningFactory([&](const QRectF& frame) {
            ++made;
            return std::make_shared<View>(frame);
        });
        s.desk->showMultitaskingGesturesWarning();
        s.desk->showMultitaskingGesturesWarning();
        QCOMPARE(made, 1);
        // The warning is found by its tag and must be the front subview of the desk's root.
        View* warning = s.desk->view()->viewWithTag(DeskViewController::kMultitaskingWarningTag);
        QVERIFY(warning);
        QCOMPARE(s.desk->view()->subviews().back().get(), warning);
        warning->removeFromSuperview();
        s.desk->setReturningFromFinder(true);
        s.desk->showMultitaskingGesturesWarning();
        QCOMPARE(made, 1);
    }

    // Leaving: the message first, one turn later the save (paused 0.5 s) and the switch.
    void leavingTheDeskSavesThenSwitches_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("dirty page") << true;
        QTest::newRow("unchanged page") << false;
    }

    void leavingTheDeskSavesThenSwitches()
    {
        QFETCH(bool, written);
        DeskScene s;
        if (written)
            s.write({ 100, 200 }, { 400, 220 });
        // The tap blocks touches and shows one message. The host first logs forgetting the
        // notebook, by the last segment of its object URI, and the orientation.
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->backToShelfButton()));
        QVERIFY(!s.desk->view()->isUserInteractionEnabled());
        QCOMPARE(s.driver->findViews<SmartMessageView>(s.desk->view().get()).size(), 1);
        QCOMPARE(s.host.log, (QStringList { "forget ShelfItem/" + s.notebook->objectID().URIRepresentation().toString().section('/', -1), "orientation 0 0" }));
        s.host.log.clear();
        // The next turn of the run loop does the save and the switch. The host logs whether a
        // closing image was set, then the shelf.
        s.driver->runUntilIdle();
        QCOMPARE(s.host.log, (QStringList { QString("closing image ") + (written ? "set" : "none"), "shelf" }));
        // value_or(-1) makes a missing index fail the comparison instead of passing.
        QCOMPARE(s.notebook->currentPageIndex().value_or(-1), 0);
        QCOMPARE(s.storedPages().size(), written ? 1 : 0);
    }

    // The desk at scale 2, written on, as a user sees it.
    void deskPicture()
    {
        DeskScene s(2, [](ShelfItem* notebook, ApplicationDefaults*) { notebook->setTitle("Field notes"); });
        for (int line = 0; line < 6; ++line) {
            const double y = 165 + line * 40; // on the paper's rules
            double x = 70;
            for (int word = 0; word < 5 - line % 2; ++word) {
                const double length = 50 + (line * 17 + word * 29) % 60;
                s.writeWord({ x, y }, length);
                x += length + 24;
            }
        }
        const QImage picture = s.driver->renderScene(2);
        QVERIFY(!TestPictures::save(picture, "desk-written.png").isEmpty());
        // Ink shows through the window at its place, the toolbar above, the page footer below it.
        const QPointF start = s.inWindow(s.desk->writingView(), { 67, 159 }); // the first word's first point
        // This counts pixels with lightness below 120 in a 9-by-9 pixel block around the first
        // point, at scale 2.
        int dark = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx)
                dark += picture.pixelColor(int(start.x() * 2) + dx, int(start.y() * 2) + dy).lightness() < 120;
        }
        QVERIFY2(dark > 0, "no ink where it was written");
        // The page is turned forward and the scene is saved again as a second picture.
        s.turnPage(true);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "desk-second-page.png").isEmpty());
    }
};

// This macro supplies the test program's main function for this class.
INKWARDEN_TEST_MAIN(TestDeskViewController)

} // namespace test_DeskViewController

#include "test_DeskViewController.moc"
