/*
 * Checks how Window turns its interface when the device orientation changes. The tests cover the
 * question asked of the root controller, the order of the willRotate, willAnimate and didRotate
 * calls, the new geometry already set inside the animation block, turns that wait for a running
 * rotation or presentation, and screens attached while the interface is turned. They also cover
 * rotation recipients, child controllers, the picture grabbed from the QGraphicsView, Ctrl plus
 * arrow shortcuts and launch. Each test logs RecordingViewController callbacks and Window signals
 * into one string list and compares it. Time moves only through the manual-clock driver, or the
 * main RunLoop at launch, so the moment didRotate fires can be pinned down.
 */
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTest>
#include <cmath>

namespace test_Rotation {

namespace {

using Log = QStringList;
// The orientations 1 to 4, the default accepted set for recorder.
const std::set<int> kEvery { 1, 2, 3, 4 };

// Builds a logging controller that accepts every orientation unless a smaller set is given, such
// as { 1 } for one that refuses to turn.
std::shared_ptr<RecordingViewController> recorder(
    const QString& name, Log* log, std::set<int> accepted = kEvery)
{
    return std::make_shared<RecordingViewController>(name, log, std::move(accepted));
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// At launch it creates the shelf and shows the window, so the test can see which calls the shelf
// gets inside launch.
class LaunchDelegate : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(Application*, const QVariantMap&) override
    {
        shelf = recorder("shelf", &log);
        window()->addSubview(shelf->view());
        window()->makeKeyAndVisible();
        return true;
    }
    Log log;
    std::shared_ptr<RecordingViewController> shelf;
};

} // namespace

class TestRotation : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    // A quarter turn takes 0.4 and a half turn 0.8. The item width is the grid width, which
    // follows the root width, minus 80, divided by 5: (1024 - 80) / 5 = 188.8 in landscape, (768 -
    // 80) / 5 = 137.6 upside down.
    void callbacksInOrderWithTheNewOrientationInsideTheAnimation_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<double>("itemWidth");
        // QTransform(0, 1, -1, 0, 0, 0) is a quarter turn, and orientation 4 uses the opposite
        // quarter turn. The root frames differ by 20 in x, depending on which side the status
        // strip falls on.
        QTest::newRow("landscape 3") << 3 << 0.4 << QTransform(0, 1, -1, 0, 0, 0) << QRectF(0, 0, 748, 1024)
                                     << QSizeF(1024, 748) << 188.8;
        QTest::newRow("landscape 4") << 4 << 0.4 << QTransform(0, -1, 1, 0, 0, 0) << QRectF(20, 0, 748, 1024)
                                     << QSizeF(1024, 748) << 188.8;
        QTest::newRow("upside down") << 2 << 0.8 << QTransform(-1, 0, 0, -1, 0, 0) << QRectF(0, 0, 768, 1004)
                                     << QSizeF(768, 1004) << 137.6;
    }
    void callbacksInOrderWithTheNewOrientationInsideTheAnimation()
    {
        QFETCH(int, to);
        QFETCH(double, duration);
        QFETCH(QTransform, transform);
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, bounds);
        QFETCH(double, itemWidth);
        Window window;
        TestDriver driver(&window);
        Log log;
        auto shelf = recorder("shelf", &log);
        shelf->logQuestions = true;
        window.addSubview(shelf->view());
        // A toolbar across the top and a grid below it, both following the root's width.
        auto toolbar = std::make_shared<View>(QRectF(0, 0, 768, 44));
        toolbar->setAutoresizingMask(View::FlexibleWidth);
        auto grid = std::make_shared<View>(QRectF(0, 44, 768, 960));
        grid->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        shelf->view()->addSubview(toolbar);
        shelf->view()->addSubview(grid);
        connect(&window, &Window::interfaceWillRotate, this, [&](int from, int o, double d) {
            log << QStringLiteral("window will %1 %2 %3").arg(from).arg(o).arg(d);
        });
        connect(&window, &Window::interfaceDidRotate, this,
            [&](int from, int o) { log << QStringLiteral("window did %1 %2").arg(from).arg(o); });

        // In willRotate both the controller and the window still report the old orientation, 1.
        shelf->onWillRotate = [&] {
            log << QStringLiteral("  io %1 strip %2")
                       .arg(shelf->interfaceOrientation())
                       .arg(window.interfaceOrientation());
        };
        QTransform seenTransform;
        QRectF seenFrame, seenBounds, seenToolbar;
        double seenItemWidth = 0;
        bool animating = false;
        // Inside willAnimate the new orientation, transform, frame and autoresized subviews are
        // already in place, and the code runs inside an animation block.
        shelf->onWillAnimate = [&] {
            log << QStringLiteral("  io %1 strip %2")
                       .arg(shelf->interfaceOrientation())
                       .arg(window.interfaceOrientation());
            View* root = shelf->view().get();
            seenTransform = root->transform();
            seenFrame = root->frame();
            seenBounds = root->bounds();
            seenToolbar = toolbar->frame();
            seenItemWidth = (grid->bounds().width() - 80) / 5;
            animating = ViewAnimation::isInsideBlock();
        };
        log.clear();

        // Everything up to willAnimate happens synchronously in this call; only didRotate waits
        // for the clock.
        window.setDeviceOrientation(to);
        const Log before { QStringLiteral("shelf should %1").arg(to),
            QStringLiteral("window will 1 %1 %2").arg(to).arg(duration),
            QStringLiteral("shelf willRotate %1 %2").arg(to).arg(duration), "  io 1 strip 1",
            QStringLiteral("shelf willAnimate %1 %2").arg(to).arg(duration),
            QStringLiteral("  io %1 strip %1").arg(to) };
        QCOMPARE(log, before);
        QVERIFY(animating);
        QCOMPARE(seenTransform, transform);
        QCOMPARE(describe(seenFrame), describe(frame));
        QCOMPARE(seenBounds.size(), bounds);
        QCOMPARE(seenToolbar, QRectF(0, 0, bounds.width(), 44));
        QVERIFY(qFuzzyCompare(seenItemWidth, itemWidth));
        QCOMPARE(window.statusBarFrame(), Window::statusBarFrameForOrientation(to));
        QVERIFY(window.isRotating());

        // At 0.01 before the end of the animation nothing more is logged; 0.02 later didRotate and
        // the window's did signal have come.
        driver.advance(duration - 0.01);
        QCOMPARE(log, before);
        driver.advance(0.02);
        QCOMPARE(log, before + (Log { "shelf didRotate 1", QStringLiteral("window did 1 %1").arg(to) }));
        QVERIFY(!window.isRotating());
        // After the animation the view's presentation transform matches the target transform.
        QCOMPARE(shelf->view()->presentationTransform(), transform);
    }

    // A controller that accepts only 1 is asked once. Nothing turns, but the device orientation is
    // still recorded as 3.
    void refusedOrientationChangesNothing()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto desk = recorder("desk", &log, { 1 });
        desk->logQuestions = true;
        window.addSubview(desk->view());
        const QRectF frame = desk->view()->frame();
        log.clear();
        window.setDeviceOrientation(3);
        driver.advance(1);
        QCOMPARE(log, Log { "desk should 3" });
        QCOMPARE(window.interfaceOrientation(), 1);
        QCOMPARE(desk->interfaceOrientation(), 1);
        QCOMPARE(desk->view()->frame(), frame);
        QCOMPARE(window.deviceOrientation(), 3);
        // Back to where the interface already is: nothing to ask.
        window.setDeviceOrientation(1);
        QCOMPARE(log, Log { "desk should 3" });
    }

    void aTurnDuringARotationWaitsForIt()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto shelf = recorder("shelf", &log);
        window.addSubview(shelf->view());
        log.clear();
        window.setDeviceOrientation(3);
        // The turn to 4 arrives while the turn to 3 runs. It starts only after didRotate, as a
        // half turn from 3 lasting 0.8.
        window.setDeviceOrientation(4);
        QCOMPARE(log, (Log { "shelf willRotate 3 0.4", "shelf willAnimate 3 0.4" }));
        driver.advance(0.41);
        QCOMPARE(
            log.mid(2), (Log { "shelf didRotate 1", "shelf willRotate 4 0.8", "shelf willAnimate 4 0.8" }));
        driver.advance(0.81);
        QCOMPARE(log.mid(5), Log { "shelf didRotate 3" });
        QCOMPARE(window.interfaceOrientation(), 4);
    }

    // Each row sets the device orientation, the interface orientation in place before the add, and
    // the accepted set. Then it gives the orientation that must result and the calls the screen
    // must get. The calls inside the add have duration 0.
    void attachingAScreenRotatesItInsideTheAdd_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("accepted");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("calls");
        const QStringList rotateTo3 { "willAppear 0", "willRotate 3 0", "willAnimate 3 0", "didRotate 1",
            "didAppear 0" };
        QTest::newRow("device landscape, accepted") << 3 << 1 << QList<int> { 1, 2, 3, 4 } << 3 << rotateTo3;
        QTest::newRow("device portrait")
            << 1 << 1 << QList<int> { 1, 3 } << 1 << QStringList { "willAppear 0", "didAppear 0" };
        QTest::newRow("refused, portrait interface kept")
            << 3 << 1 << QList<int> { 1 } << 1 << QStringList { "willAppear 0", "didAppear 0" };
        // The device's 2 is refused; the interface already in 3 is accepted, so it stays in 3 and
        // the log shows didRotate 3.
        QTest::newRow("refused, landscape interface kept") << 2 << 3 << QList<int> { 1, 3 } << 3 << rotateTo3;
        // Neither the device's 2 nor the current 1 is accepted, so the interface goes to 3.
        QTest::newRow("refused twice, first accepted") << 2 << 1 << QList<int> { 4, 3 } << 3 << rotateTo3;
    }
    void attachingAScreenRotatesItInsideTheAdd()
    {
        QFETCH(int, device);
        QFETCH(int, current);
        QFETCH(QList<int>, accepted);
        QFETCH(int, expected);
        QFETCH(QStringList, calls);
        Window window;
        window.makeKeyWindow();
        window.setInterfaceOrientation(current);
        window.setDeviceOrientation(device);
        Log log;
        // Made while the interface is in `current`; its view is built for portrait.
        auto desk = recorder("desk", &log, std::set<int>(accepted.begin(), accepted.end()));
        // The view is built with the portrait root frame (0, 20, 768, 1004) and resizes with its
        // parent, so the turn inside the add can reshape it.
        desk->setView(std::make_shared<View>(QRectF(0, 20, 768, 1004)));
        desk->view()->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        window.addSubview(desk->view());
        // Everything happened inside the add: code right after it sees the new geometry.
        QStringList expectedLog;
        for (const QString& c : calls)
            expectedLog << "desk " + c;
        // didRotate reports the orientation the screen was made in, so the expected text is
        // rewritten when that orientation is not 1.
        if (current != 1) // it rotates from where it was made
            expectedLog.replaceInStrings("didRotate 1", QStringLiteral("didRotate %1").arg(current));
        QCOMPARE(log, expectedLog);
        QCOMPARE(window.interfaceOrientation(), expected);
        QCOMPARE(desk->interfaceOrientation(), expected);
        QCOMPARE(desk->view()->bounds().size(), Window::rootSizeForOrientation(expected));
        QCOMPARE(describe(desk->view()->frame()), describe(Window::rootFrameForOrientation(expected)));
    }

    void coveredScreenFollowsOnUncoverWithoutRotationCalls()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto desk = recorder("desk", &log);
        window.addSubview(desk->view());
        auto calibration = recorder("calibration", &log);
        desk->presentModalViewController(calibration, true);
        // Turning while the presentation runs waits for it to end.
        window.setDeviceOrientation(4);
        log.clear();
        driver.advance(1);
        QCOMPARE(log,
            (Log { "desk didDisappear 1", "calibration didAppear 1", "calibration willRotate 4 0.4",
                "calibration willAnimate 4 0.4", "calibration didRotate 1" }));
        // The covered desk is not turned with it and keeps its portrait frame.
        QCOMPARE(desk->interfaceOrientation(), 1);
        QCOMPARE(desk->view()->frame(), QRectF(0, 20, 768, 1004));
        QCOMPARE(describe(calibration->view()->frame()), describe(Window::rootFrameForOrientation(4)));

        int orientationAtWillAppear = 0;
        QSizeF boundsAtWillAppear;
        desk->onWillAppear = [&] {
            orientationAtWillAppear = desk->interfaceOrientation();
            boundsAtWillAppear = desk->view()->bounds().size();
        };
        log.clear();
        // When the desk is uncovered it gets only appearance calls. By willAppear it already has
        // orientation 4 and landscape bounds of 1024 x 748.
        calibration->dismissModalViewControllerAnimated(true);
        driver.advance(1);
        QCOMPARE(log,
            (Log { "calibration willDisappear 1", "desk willAppear 1", "calibration didDisappear 1",
                "desk didAppear 1" }));
        QCOMPARE(orientationAtWillAppear, 4);
        QCOMPARE(boundsAtWillAppear, QSizeF(1024, 748));
        QCOMPARE(describe(desk->view()->frame()), describe(Window::rootFrameForOrientation(4)));
    }

    void sheetsAndPopoverContentRotateWithTheScreen()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto shelf = recorder("shelf", &log);
        window.addSubview(shelf->view());
        // The page sheet accepts only 1, but the rotation is decided by shelf, the window's
        // rotationController, so the sheet turns anyway.
        auto browser = recorder("browser", &log, { 1 }); // refuses, but is not asked
        browser->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
        shelf->presentModalViewController(browser, false);
        QCOMPARE(window.rotationController(), shelf.get());
        auto fonts = recorder("fonts", &log);
        auto styles = recorder("styles", &log);
        window.addRotationRecipient(fonts.get());
        window.addRotationRecipient(styles.get());
        // The first popover dismisses itself when the rotation begins.
        fonts->onWillRotate = [&] { window.removeRotationRecipient(fonts.get()); };
        log.clear();
        window.setDeviceOrientation(3);
        driver.advance(1);
        QCOMPARE(log,
            (Log { "shelf willRotate 3 0.4", "browser willRotate 3 0.4", "fonts willRotate 3 0.4",
                "styles willRotate 3 0.4", "shelf willAnimate 3 0.4", "browser willAnimate 3 0.4",
                "styles willAnimate 3 0.4", "shelf didRotate 1", "browser didRotate 1",
                "styles didRotate 1" }));
        QCOMPARE(styles->interfaceOrientation(), 3);
        QCOMPARE(fonts->interfaceOrientation(), 1);
        // The sheet stays 768 wide and centred; the rest is dimmed, not touchable.
        QCOMPARE(browser->view()->bounds().size(), QSizeF(768, 748));
        QCOMPARE(describe(browser->view()->frame()), describe(Window::pageSheetFrameForOrientation(3)));
        // In window coordinates the sheet is centred: (1024 - 768) / 2 = 128.
        QCOMPARE(describe(Window::pageSheetFrameForOrientation(3)), describe(QRectF(0, 128, 748, 768)));

        // A recipient added later starts in the current orientation; one that dies drops out.
        auto late = recorder("late", &log);
        // A recipient added during landscape takes orientation 3 at once, without rotation calls.
        window.addRotationRecipient(late.get());
        QCOMPARE(late->interfaceOrientation(), 3);
        late.reset();
        log.clear();
        window.setDeviceOrientation(1);
        driver.advance(1);
        // Nine entries: three calls each for shelf, browser and styles. The destroyed late
        // recipient and the removed fonts add none.
        QCOMPARE(log.size(), 9);
    }

    void childrenFollowTheirContainer()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto nav = recorder("nav", &log);
        auto top = recorder("top", &log);
        nav->addChildViewController(top);
        // The container passes each call on to top right after its own, so the two alternate in
        // each phase.
        nav->forwardTo = { top.get() };
        window.addSubview(nav->view());
        log.clear();
        window.setDeviceOrientation(4);
        driver.advance(1);
        QCOMPARE(log,
            (Log { "nav willRotate 4 0.4", "top willRotate 4 0.4", "nav willAnimate 4 0.4",
                "top willAnimate 4 0.4", "nav didRotate 1", "top didRotate 1" }));
        QCOMPARE(top->interfaceOrientation(), 4);
    }

    void theTurnedScreenReadsUprightOnTheMonitor_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << 1;
        QTest::newRow("upside down") << 2;
        QTest::newRow("landscape 3") << 3;
        QTest::newRow("landscape 4") << 4;
    }
    void theTurnedScreenReadsUprightOnTheMonitor()
    {
        QFETCH(int, orientation);
        Window window;
        TestDriver driver(&window);
        window.setBackgroundColor(Qt::white);
        auto shelf = recorder("shelf", nullptr);
        shelf->view()->setBackgroundColor(Qt::white);
        auto marker = std::make_shared<View>(QRectF(0, 0, 100, 50)); // the root's top-left corner
        marker->setBackgroundColor(Qt::red);
        shelf->view()->addSubview(marker);
        window.addSubview(shelf->view());
        QGraphicsView* view = window.graphicsView();
        // The grabbed picture is scaled by s, the shot width over the interface width, to turn
        // interface points into pixels.
        view->resize(600, 800);
        window.makeKeyAndVisible();
        window.setDeviceOrientation(orientation);
        driver.advance(1);
        const QImage shot = view->grab().toImage();
        const double s = double(shot.width()) / Window::interfaceSize(orientation).width();
        // On the monitor: the strip on top, the marker right below it at the left, white beyond.
        QCOMPARE(shot.pixelColor(int(50 * s), int(10 * s)), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(int(50 * s), int(45 * s)), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(int(150 * s), int(45 * s)), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(int(50 * s), int(90 * s)), QColor(Qt::white));
    }

    void keyboardShortcutsTurnTheDevice()
    {
        Window window;
        TestDriver driver(&window);
        auto shelf = recorder("shelf", nullptr);
        window.addSubview(shelf->view());
        QGraphicsView* view = window.graphicsView();
        // Ctrl+Left steps the device through 3, 2, 4 and back to 1; Ctrl+Right from 1 gives 4 and
        // then 2. After each step the clock is advanced so the interface can follow.
        const QList<std::pair<Qt::Key, int>> steps { { Qt::Key_Left, 3 }, { Qt::Key_Left, 2 },
            { Qt::Key_Left, 4 }, { Qt::Key_Left, 1 }, { Qt::Key_Right, 4 }, { Qt::Key_Right, 2 } };
        for (const auto& [key, device] : steps) {
            QTest::keyClick(view, key, Qt::ControlModifier);
            QCOMPARE(window.deviceOrientation(), device);
            driver.advance(1);
            QCOMPARE(window.interfaceOrientation(), device);
        }
        // Without Ctrl the arrows are ordinary keys.
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(window.deviceOrientation(), 2);
    }

    void theApplicationStartsInItsDeviceOrientation()
    {
        LaunchDelegate delegate;
        Application app(&delegate);
        // Setting the orientation before launch makes the shelf turn inside launch with duration
        // 0, between willAppear and didAppear.
        app.setDeviceOrientation(3); // --orientation 3
        app.launch();
        QCOMPARE(app.window()->interfaceOrientation(), 3);
        QCOMPARE(delegate.shelf->interfaceOrientation(), 3);
        QCOMPARE(delegate.log,
            (Log { "shelf loadView", "shelf viewDidLoad", "shelf willAppear 0", "shelf willRotate 3 0",
                "shelf willAnimate 3 0", "shelf didRotate 1", "shelf didAppear 0" }));
        QCOMPARE(app.deviceOrientation(), 3);
        app.setDeviceOrientation(1);
        QCOMPARE(app.window()->deviceOrientation(), 1);
        // There is no TestDriver here, so the main run loop is advanced directly to end the turn
        // back to 1.
        RunLoop::main().advance(1);
        QCOMPARE(delegate.shelf->interfaceOrientation(), 1);
        QCOMPARE(delegate.log.last(), QString("shelf didRotate 3"));
    }
};

INKWARDEN_TEST_MAIN(TestRotation)

} // namespace test_Rotation

#include "test_Rotation.moc"
