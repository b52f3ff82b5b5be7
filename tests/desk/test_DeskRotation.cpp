// The desk's rotation layout: which orientations a notebook accepts, which way a landscape page
// turns (and what is stored), the frames of the turned desk, racks placed for the orientation,
// popovers dismissed by a turn, the controls faded while it runs; and pictures of the desk in
// each orientation.
#include "DeskScene.h"
#include "core/store/ShelfItem.h"
#include "core/themes/ShelfThemes.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/DesktopView.h"
#include "desk/EraserRackView.h"
#include "desk/PenRackView.h"
#include "desk/WristProtectionMarkerView.h"
#include "desk/ZoomPanel.h"
#include "ink/WritingSurfaceView.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ViewController.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>
#include <cmath>

namespace test_DeskRotation {

namespace {

DeskScene::Prepare notebookWith(bool upright, bool lock, int lockedOrientation, bool inverted)
{
    return [=](ShelfItem* notebook, ApplicationDefaults*) {
        notebook->setAlwaysInPortrait(upright);
        notebook->setOrientationLock(lock);
        notebook->setLockedOrientation(lockedOrientation);
        notebook->setIsInverted(inverted);
    };
}

// The rotation of a view's transform in quarter turns (clockwise on screen positive).
int quarterTurns(View* view)
{
    const QTransform t = Geometry::linearPart(view->transform());
    return int(std::lround(std::atan2(t.m12(), t.m11()) / (M_PI / 2)));
}

} // namespace

class TestDeskRotation : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // Which orientations the desk accepts for a notebook.
    void acceptedOrientations_data()
    {
        QTest::addColumn<bool>("upright");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<int>("locked");
        QTest::addColumn<QString>("accepted"); // of 1, 2, 3, 4
        QTest::newRow("always upright, even locked") << true << true << 0 << "1234";
        QTest::newRow("not locked") << false << false << 1 << "1234";
        QTest::newRow("locked in landscape") << false << true << 1 << "34";
        QTest::newRow("locked in portrait") << false << true << 0 << "12";
        QTest::newRow("locked to an unknown orientation") << false << true << 2 << "";
    }
    void acceptedOrientations()
    {
        QFETCH(bool, upright);
        QFETCH(bool, lock);
        QFETCH(int, locked);
        QFETCH(QString, accepted);
        DeskScene s(1, notebookWith(upright, lock, locked, false));
        QString answers;
        for (int o = 1; o <= 4; ++o) {
            if (s.desk->shouldAutorotateToInterfaceOrientation(o))
                answers += QString::number(o);
        }
        QCOMPARE(answers, accepted);
    }

    // Which way the landscape page turns after a sequence of turns of the device, and what the
    // notebook then holds. The first layout after load and a locked notebook go by the stored
    // flag and store nothing; later turns decide by where they came from and store it.
    void invertedDecision_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("storedAfter");
        QTest::newRow("first landscape keeps the stored YES") << true << false << QList<int> { 3 } << true << true;
        QTest::newRow("first landscape keeps the stored NO") << false << false << QList<int> { 3 } << false << false;
        QTest::newRow("portrait to landscape right") << false << false << QList<int> { 4, 1, 3 } << true << true;
        QTest::newRow("upside down to landscape left") << false << false << QList<int> { 2, 4 } << true << true;
        QTest::newRow("portrait to landscape left") << true << false << QList<int> { 2, 1, 4 } << false << false;
        QTest::newRow("upside down to landscape right") << true << false << QList<int> { 2, 3 } << false << false;
        QTest::newRow("locked: the stored flag") << true << true << QList<int> { 3, 4 } << true << true;
    }
    void invertedDecision()
    {
        QFETCH(bool, stored);
        QFETCH(bool, lock);
        QFETCH(QList<int>, turns);
        QFETCH(bool, inverted);
        QFETCH(bool, storedAfter);
        DeskScene s(1, notebookWith(false, lock, 1, stored), lock ? 3 : 1);
        for (int o : turns)
            s.rotate(o);
        QCOMPARE(s.desk->interfaceOrientation(), turns.last());
        QVERIFY(s.desk->writingView()->isLandscape());
        QCOMPARE(s.desk->writingView()->isInverted(), inverted);
        QCOMPARE(quarterTurns(s.desk->desktopView()), inverted ? -1 : 1);
        QCOMPARE(s.notebook->isInverted(), std::optional<bool>(storedAfter));
        QVERIFY(!s.uncommitted());
    }

    // Laying the desk out again without a turn (coming back from the finder) keeps how the page
    // is held: an inverted page is not turned upside down.
    void layoutAgainKeepsTheStoredFlag_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("inverted") << true;
        QTest::newRow("not inverted") << false;
    }
    void layoutAgainKeepsTheStoredFlag()
    {
        QFETCH(bool, stored);
        DeskScene s(1, notebookWith(false, false, 0, stored), 4);
        QVERIFY(!s.desk->firstTimeAnimation());
        QCOMPARE(s.desk->currentInterfaceOrientation(), 4);
        for (int run = 0; run < 2; ++run) {
            // A full-screen controller (as the finder) shown over the desk and dismissed.
            s.desk->setReturningFromFinder(true);
            s.desk->presentModalViewController(std::make_shared<ViewController>(), false);
            s.desk->dismissModalViewControllerAnimated(false);
            s.driver->advance(1);
            QVERIFY(!s.desk->returningFromFinder());
            QCOMPARE(s.desk->writingView()->isInverted(), stored);
            QCOMPARE(s.notebook->isInverted(), std::optional<bool>(stored));
            QCOMPARE(quarterTurns(s.desk->desktopView()), stored ? -1 : 1);
        }
    }

    // The frames of the desk in each orientation.
    void frames_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("desktop");
        QTest::addColumn<QRectF>("container");
        QTest::addColumn<QRectF>("toolbar");
        QTest::addColumn<QRectF>("toolbarImage");
        QTest::addColumn<QRectF>("navigator");
        QTest::addColumn<QRectF>("marker");
        QTest::newRow("portrait") << 1 << false << QRectF(0, 44, 768, 960) << QRectF(0, 0, 768, 960)
                                  << QRectF(0, 0, 768, 44) << QRectF(0, 0, 768, 60) << QRectF(618, 44, 116, 40)
                                  << QRectF(736, 18, 30, 888);
        QTest::newRow("upside down") << 2 << false << QRectF(0, 44, 768, 960) << QRectF(0, 0, 768, 960)
                                     << QRectF(0, 0, 768, 44) << QRectF(0, 0, 768, 60) << QRectF(618, 44, 116, 40)
                                     << QRectF(736, 18, 30, 888);
        QTest::newRow("landscape") << 3 << false << QRectF(44, 0, 980, 748) << QRectF(0, 10, 768, 960)
                                   << QRectF(0, -10, 44, 768) << QRectF(0, 0, 60, 768) << QRectF(44, 34, 40, 116)
                                   << QRectF(0, 0, 760, 30);
        QTest::newRow("landscape inverted") << 4 << true << QRectF(44, 0, 980, 748) << QRectF(0, 10, 768, 960)
                                            << QRectF(0, -10, 44, 768) << QRectF(0, 0, 60, 768)
                                            << QRectF(44, 34, 40, 116) << QRectF(-24, 930, 760, 30);
    }
    void frames()
    {
        QFETCH(int, orientation);
        QFETCH(bool, inverted);
        QFETCH(QRectF, desktop);
        QFETCH(QRectF, container);
        QFETCH(QRectF, toolbar);
        QFETCH(QRectF, toolbarImage);
        QFETCH(QRectF, navigator);
        QFETCH(QRectF, marker);
        DeskScene s(1, notebookWith(false, false, 0, inverted));
        s.rotate(orientation == 1 ? 2 : orientation); // a turn in each case
        if (orientation == 1)
            s.rotate(1);
        DeskViewController* desk = s.desk.get();
        QCOMPARE(desk->desktopView()->frame(), desktop);
        QCOMPARE(desk->coverContainerView()->frame(), container);
        QCOMPARE(desk->deskToolbarView()->frame(), toolbar);
        QCOMPARE(desk->toolbarImageView()->frame(), toolbarImage);
        QCOMPARE(desk->auxNavigator()->frame(), navigator);
        QCOMPARE(desk->wristProtectionMarker()->frame(), marker);
        const bool landscape = orientation > 2;
        QCOMPARE(quarterTurns(desk->deskToolbarView()), landscape ? -1 : 0);
        QCOMPARE(quarterTurns(desk->wristProtectionMarker()), landscape ? (inverted ? 1 : -1) : 0);
        // The icons stay upright while the bar runs down the left edge.
        QCOMPARE(quarterTurns(desk->deskToolbarView()->penButton()), landscape ? 1 : 0);
        QCOMPARE(desk->deskToolbarView()->alpha(), 1.0);
        QCOMPARE(desk->toolbarImageView()->alpha(), 1.0);
        QCOMPARE(desk->writingView()->isLandscape(), landscape);
        QCOMPARE(desk->currentInterfaceOrientation(), orientation);
    }

    // The controls fade out while the page turns and come back after it, the zoom panel with them.
    void controlsFadeDuringATurn_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* control : { "toolbar", "navigator", "wrist marker", "zoom panel" })
            QTest::newRow(control) << QString(control);
    }
    void controlsFadeDuringATurn()
    {
        QFETCH(QString, control);
        DeskScene s(1, notebookWith(false, false, 0, false));
        DeskViewController* desk = s.desk.get();
        desk->deskToolbarView()->zoomButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        s.driver->runUntilIdle();
        auto view = [&]() -> View* {
            if (control == "toolbar")
                return desk->deskToolbarView();
            if (control == "navigator")
                return desk->auxNavigator();
            if (control == "wrist marker")
                return desk->wristProtectionMarker();
            return desk->zoomController().zoomPanel();
        };
        QVERIFY(view());
        QCOMPARE(view()->alpha(), 1.0);
        s.window->setDeviceOrientation(3); // the turn's animation has begun
        QCOMPARE(view()->alpha(), 0.0);
        s.driver->advance(2);
        QVERIFY(view());
        QCOMPARE(view()->alpha(), 1.0);
    }

    // An always-upright notebook only widens in landscape: no page turn, the shelf's toolbar
    // picture, the navigator 250 points from the right edge.
    void uprightNotebookWidens()
    {
        DeskScene s(1, notebookWith(true, false, 0, true));
        s.rotate(3);
        DeskViewController* desk = s.desk.get();
        QCOMPARE(desk->desktopView()->frame(), QRectF(0, 44, 1024, 960));
        QVERIFY(Geometry::isIdentity(desk->desktopView()->transform()));
        QCOMPARE(desk->toolbarImageView()->frame(), QRectF(0, 0, 1024, 60));
        QVERIFY(desk->toolbarImageView()->image() == ShelfThemes::sharedShelfThemes().shelfToolbarImage());
        QVERIFY(desk->toolbarImageView()->image() != ShelfThemes::sharedShelfThemes().deskToolbarImage());
        QCOMPARE(desk->auxNavigator()->frame(), QRectF(774, 44, 116, 40));
        QVERIFY(!desk->auxNavigator()->isHidden());
        QCOMPARE(desk->deskToolbarView()->frame().width(), 1024.0);
        QVERIFY(!desk->writingView()->isLandscape());
        QVERIFY(!desk->writingView()->isInverted());
        QVERIFY(desk->firstTimeAnimation()); // no post-rotation layout for it
        s.rotate(1);
        QCOMPARE(desk->desktopView()->frame(), QRectF(0, 44, 768, 960));
        QCOMPARE(desk->auxNavigator()->frame(), QRectF(618, 44, 116, 40));
        QVERIFY(desk->auxNavigator()->isHidden());
    }

    // An open rack turns with the desk; one opened in landscape hangs from the toolbar at the left.
    void racksFollowTheOrientation()
    {
        DeskScene s(1, notebookWith(false, false, 0, false));
        DeskViewController* desk = s.desk.get();
        desk->penButtonAction();
        s.driver->advance(0.3);
        QCOMPARE(desk->penRackView()->frame(), QRectF(0, 44, 768, 960));
        s.rotate(3);
        QCOMPARE(desk->penRackView()->frame(), QRectF(44, 0, 980, 748));
        QCOMPARE(quarterTurns(desk->penRackView()), -1);
        QCOMPARE(desk->penRackView()->alpha(), 1.0);
        desk->eraserButtonAction();
        desk->eraserButtonAction();
        s.driver->advance(0.3);
        QCOMPARE(desk->eraserRackView()->frame(), QRectF(44, 0, 980, 748));
        QCOMPARE(quarterTurns(desk->eraserRackView()), -1);
        QCOMPARE(desk->eraserRackView()->drawerImageView()->frame(), desk->eraserRackView()->openDrawerFrame());
    }

    // A turn dismisses and releases the popovers on screen and the action sheet; a popover that
    // exists but is not shown stays.
    void popoversDismissedOnRotation()
    {
        DeskScene s(1, notebookWith(false, false, 0, false));
        DeskViewController* desk = s.desk.get();
        auto shown = std::make_shared<PopoverController>(std::make_shared<ViewController>());
        auto notShown = std::make_shared<PopoverController>(std::make_shared<ViewController>());
        QPointer<PopoverController> watched(shown.get());
        shown->presentPopoverFromRect(QRectF(300, 0, 40, 44), desk->deskToolbarView(), 1, false);
        s.driver->advance(0.5);
        QVERIFY(shown->isPopoverVisible());
        desk->setSettingsPopover(shown);
        desk->setPageListPopover(notShown);
        shown.reset();
        s.rotate(3);
        QVERIFY(!desk->settingsPopover());
        QCOMPARE(desk->pageListPopover(), notShown.get());
        QVERIFY(s.host.log.contains("dismiss action sheet"));
        s.driver->advance(1);
        QVERIFY(watched.isNull());
    }

    // The desk as a user sees it in each orientation, and with the racks open.
    void pictures_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<int>("rack"); // tool mode whose rack is open, -1 none
        QTest::newRow("portrait") << 1 << false << -1;
        QTest::newRow("upside-down") << 2 << false << 0;
        QTest::newRow("landscape-right") << 3 << false << -1;
        QTest::newRow("landscape-left-inverted-pen-rack") << 4 << false << 0;
        QTest::newRow("landscape-highlighter-rack") << 3 << false << 1;
        QTest::newRow("portrait-eraser-rack") << 1 << false << 2;
        QTest::newRow("upright-landscape-pen-rack") << 3 << true << 0;
    }
    void pictures()
    {
        QFETCH(int, orientation);
        QFETCH(bool, upright);
        QFETCH(int, rack);
        DeskScene s(2, notebookWith(upright, false, 0, orientation == 4));
        if (orientation != 1)
            s.rotate(orientation);
        if (rack >= 0) {
            if (rack != 0)
                s.desk->switchMode(rack);
            s.desk->switchMode(rack);
            s.driver->advance(0.5);
        }
        // As the user sees it: the window's picture turned back by the interface's turn.
        const int degrees[] = { 0, 0, 180, -90, 90 };
        const QImage picture = s.driver->renderScene(2).transformed(QTransform().rotate(degrees[orientation]));
        QVERIFY(!TestPictures::save(picture, QString("desk-%1.png").arg(QTest::currentDataTag())).isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestDeskRotation)

} // namespace test_DeskRotation

#include "test_DeskRotation.moc"
