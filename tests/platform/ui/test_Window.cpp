/*
 * Exercises Window as a set of QtTest slots. It checks where the status strip sits in each
 * interface orientation. It checks that scene pictures keep their pixels once handed out and how
 * the graphics view widget shows the picture, turned and scaled. It checks that mouse, pen and
 * touch-screen input arrive as began/moved/ended phases on a TouchLog, the first-responder rules,
 * and one run-loop flush per input event. Every slot builds its own Window, and init resets
 * TestDriver to a manual clock before each one. Data-driven slots pair a _data slot with the slot
 * of the same name, whose QFETCH reads that row's columns.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Event.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/TouchLog.h"

#include <QGraphicsView>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

namespace test_Window {

namespace {

// A view that always accepts first responder and refuses to give it up while holdOn is true. The
// first-responder test uses it to show that a view holding on blocks another view from taking
// over.
class FocusView : public View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return !holdOn; }
    bool holdOn = false;
};

// Compares each axis on its own rather than the straight-line distance. For example, (100, 300)
// against (101.2, 299) passes with tolerance 1.29, since neither axis differs by more than 1.29.
bool near(const QPointF& a, const QPointF& b, double tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each test starts from a manual clock.
    void init() { TestDriver::useManualClock(); }

    void statusStripAtTheTopOfEachOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRectF>("strip");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        // Each row gives the orientation, the expected strip frame, a point inside the strip that
        // must be black and a nearby point outside it that must show the white background. In the
        // upside-down row the strip starts at 1004 (1024 - 20) and y 1000 lies 4 points above it.
        QTest::newRow("portrait") << 1 << QRectF(0, 0, 768, 20) << QPointF(5, 5) << QPointF(5, 25);
        QTest::newRow("upside down") << 2 << QRectF(0, 1004, 768, 20) << QPointF(763, 1019)
                                     << QPointF(763, 1000);
        QTest::newRow("landscape 3") << 3 << QRectF(748, 0, 20, 1024) << QPointF(758, 5) << QPointF(744, 5);
        QTest::newRow("landscape 4") << 4 << QRectF(0, 0, 20, 1024) << QPointF(10, 1019) << QPointF(24, 1019);
    }
    void statusStripAtTheTopOfEachOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QRectF, strip);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        Window window;
        window.setBackgroundColor(Qt::white);
        window.setInterfaceOrientation(orientation);
        QCOMPARE(window.statusBarFrame(), strip);
        // Rendered at scale 1, so the picture's pixel coordinates are the same numbers as the
        // points in the data rows.
        const QImage scene = window.renderScene(1);
        TestPictures::save(scene, QStringLiteral("scene-%1.png").arg(orientation));
        QCOMPARE(scene.pixelColor(inside.toPoint()), QColor(Qt::black));
        QCOMPARE(scene.pixelColor(outside.toPoint()), QColor(Qt::white));
        // The time is written in the middle of the strip.
        const QRect middle
            = Window::interfaceTransform(orientation)
                  .mapRect(QRectF(Window::interfaceSize(orientation).width() / 2 - 50, 0, 100, 20))
                  .toAlignedRect();
        // Counts pixels whose grey is above 128 in a 100 x 20 box centred on the interface width
        // and mapped into picture space. If the interface is 768 wide, the box runs from x 334 to
        // 434. On the black strip, more than 10 light pixels means the time text was drawn.
        int light = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                light += qGray(scene.pixel(x, y)) > 128;
        QVERIFY(light > 10);
        QVERIFY(!window.statusBarText().isEmpty());
        // Views lie below the strip.
        auto cover = std::make_shared<View>(window.bounds());
        cover->setBackgroundColor(Qt::blue);
        window.addSubview(cover);
        // The blue cover fills the whole window, yet the inside point is still black, so the strip
        // is painted over subviews.
        QCOMPARE(window.renderScene(1).pixelColor(inside.toPoint()), QColor(Qt::black));
    }

    // The window draws each scene picture into the last one's pixels when it can: a picture a
    // caller still holds must never change under it.
    void aHeldScenePictureStaysAsItWas()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        const QImage held = window.renderScene(1);
        window.setBackgroundColor(Qt::red);
        const QImage next = window.renderScene(1);
        QCOMPARE(held.pixelColor(300, 500), QColor(Qt::white));
        QCOMPARE(next.pixelColor(300, 500), QColor(Qt::red));
        window.setBackgroundColor(Qt::blue);
        const QImage larger = window.renderScene(2);
        QCOMPARE(larger.size(), next.size() * 2);
        QCOMPARE(larger.pixelColor(600, 1000), QColor(Qt::blue));
        QCOMPARE(next.pixelColor(300, 500), QColor(Qt::red));
    }

    void landscapeTurnsThePictureOnTheMonitor()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        auto marker = std::make_shared<View>(QRectF(0, 20, 100, 100)); // top-left below the strip
        marker->setBackgroundColor(Qt::red);
        window.addSubview(marker);
        // 600 x 800 is 768 x 1024 scaled by 600 / 768 = 0.78125, so the picture fills the widget
        // exactly.
        window.graphicsView()->resize(600, 800);
        window.makeKeyAndVisible();
        QVERIFY(window.isKeyWindow());
        // Flushed so queued work is done before the widget is grabbed.
        RunLoop::main().flush();
        const QImage portrait = window.graphicsView()->grab().toImage();
        TestPictures::save(portrait, "widget-portrait.png");
        QCOMPARE(portrait.size(), QSize(600, 800));
        QCOMPARE(portrait.pixelColor(5, 5), QColor(Qt::black)); // the strip, scaled 600/768
        // The marker, (0, 20)-(100, 120) in the window, scales to about (0, 15.6)-(78, 93.75) in
        // the widget, so (20, 40) falls inside it.
        QCOMPARE(portrait.pixelColor(20, 40), QColor(Qt::red));
        QCOMPARE(portrait.pixelColor(300, 400), QColor(Qt::white));

        window.setInterfaceOrientation(4); // the window's left edge is now the top of the monitor
        const QImage landscape = window.graphicsView()->grab().toImage();
        TestPictures::save(landscape, "widget-landscape.png");
        // The grab is now 800 x 600: turning the interface swapped the widget's sides.
        QCOMPARE(landscape.size(), QSize(800, 600));
        QCOMPARE(landscape.pixelColor(40, 5), QColor(Qt::black));
        QCOMPARE(landscape.pixelColor(400, 40), QColor(Qt::white));
        // Window (0, 20)-(100, 120) turned clockwise lands at the top right, below the strip.
        QCOMPARE(landscape.pixelColor(800 - 40, 40), QColor(Qt::red));
        window.makeKeyAndVisible(); // again: harmless
        QVERIFY(window.isKeyWindow());
    }

    // The picture fills the widget whose sides match its aspect to a pixel: no dark row or column
    // of the background at an edge.
    void fittedPictureReachesEveryEdge_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size"); // portrait sides; turned for landscape
        // Every size has the window's 3 : 4 shape to within a pixel. For example, 691 x 4 / 3 =
        // 921.33 rounds to 921, and 973 x 4 / 3 = 1297.33 rounds to 1297. A fitted picture should
        // therefore touch every side.
        for (int orientation : { 1, 3 }) {
            const char* name = orientation == 1 ? "portrait" : "landscape";
            QTest::addRow("%s 600 x 800", name) << orientation << QSize(600, 800);
            QTest::addRow("%s 691 x 921", name) << orientation << QSize(691, 921);
            QTest::addRow("%s 729 x 972", name) << orientation << QSize(729, 972);
            QTest::addRow("%s 973 x 1297", name) << orientation << QSize(973, 1297);
            QTest::addRow("%s 768 x 1024", name) << orientation << QSize(768, 1024);
        }
    }
    void fittedPictureReachesEveryEdge()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        Window window;
        window.setBackgroundColor(Qt::white);
        auto page = std::make_shared<View>(window.bounds());
        page->setBackgroundColor(Qt::white);
        window.addSubview(page);
        window.setInterfaceOrientation(orientation);
        // Landscape rows swap the sides, so 600 x 800 becomes an 800 x 600 widget.
        window.graphicsView()->resize(orientation == 1 ? size : size.transposed());
        window.makeKeyAndVisible();
        RunLoop::main().flush();
        const QImage image = window.graphicsView()->grab().toImage();
        TestPictures::save(image,
            QStringLiteral("widget-fit-%1-%2x%3.png").arg(orientation).arg(size.width()).arg(size.height()));
        const int w = image.width(), h = image.height();
        // Away from the status strip (the top row of the turned picture): every other edge.
        auto light = [&](int x, int y) { return image.pixelColor(x, y).lightness() > 200; };
        // Samples every 7th pixel across the middle half of the width. For w = 600, that is x from
        // 150 up to 449.
        for (int x = w / 4; x < w * 3 / 4; x += 7)
            QVERIFY2(light(x, h - 1), qPrintable(QStringLiteral("bottom row dark at x %1").arg(x)));
        for (int y = h / 4; y < h * 3 / 4; y += 7) {
            QVERIFY2(light(w - 1, y), qPrintable(QStringLiteral("right column dark at y %1").arg(y)));
            QVERIFY2(light(0, y), qPrintable(QStringLiteral("left column dark at y %1").arg(y)));
        }
    }

    // A widget of another shape: the picture in the middle, black bars of equal width beside it.
    void letterboxedPictureIsCentred()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        // Height 800 scales the picture by 800 / 1024, so it is 600 wide. The 300 columns left
        // over should split into 150 on each side.
        window.graphicsView()->resize(900, 800);
        window.makeKeyAndVisible();
        RunLoop::main().flush();
        const QImage image = window.graphicsView()->grab().toImage();
        // Walks row 400 from `from` in steps of `step` until the lightness goes above 200. It
        // returns that x, or -1 if it leaves the image first.
        auto firstLight = [&](int from, int step) {
            for (int x = from; x >= 0 && x < image.width(); x += step)
                if (image.pixelColor(x, 400).lightness() > 200)
                    return x;
            return -1;
        };
        // The right bar is counted from the last column: width - 1 minus the first light x found
        // walking leftwards.
        const int left = firstLight(0, 1), right = image.width() - 1 - firstLight(image.width() - 1, -1);
        QCOMPARE(left, 150);
        QCOMPARE(right, 150);
    }

    void mouseAndPenActAsOneTouch_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << 1;
        QTest::newRow("landscape") << 3;
    }
    void mouseAndPenActAsOneTouch()
    {
        QFETCH(int, orientation);
        Window window;
        // The log covers the window below the strip and records each touch phase and location.
        auto target = std::make_shared<TouchLog>(QRectF(0, 20, 768, 1004));
        window.addSubview(target);
        window.setInterfaceOrientation(orientation);
        QGraphicsView* gv = window.graphicsView();
        gv->resize(orientation == 1 ? QSize(600, 800) : QSize(800, 600));
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(gv));
        QWidget* viewport = gv->viewport();
        // Maps a window point to viewport coordinates through the graphics view's scene mapping.
        auto at = [&](QPointF p) { return gv->mapFromScene(p); };
        // One widget pixel in window points is 768 / 600 = 1.28, plus 0.01 slack for rounding,
        // giving 1.29. Landscape uses the same value because the widget's 600 side spans the
        // window's 768 width there too.
        const double tolerance = 768.0 / 600 + 0.01; // one screen pixel

        QTest::mousePress(viewport, Qt::LeftButton, {}, at(QPointF(100, 300)));
        QTest::mouseMove(viewport, at(QPointF(120, 330)));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(QPointF(120, 330)));
        // One press, one move and one release must give exactly one phase each, in this order.
        QCOMPARE(target->phases, (QStringList { "began", "moved", "ended" }));
        QVERIFY(near(target->locations[0], QPointF(100, 300), tolerance));
        QVERIFY(near(target->locations[1], QPointF(120, 330), tolerance));

        target->phases.clear();
        target->locations.clear();
        // A stylus that reports position and pressure, so the tablet events below come from a pen
        // device.
        QPointingDevice pen("pen", 77, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
        auto tablet = [&](QEvent::Type type, QPointF scenePoint, Qt::MouseButtons buttons) {
            const QPointF p = at(scenePoint);
            // Pressure is 0.5 while a button is held and 0 while hovering. The event's button is
            // LeftButton except on moves.
            QTabletEvent event(type, &pen, p, viewport->mapToGlobal(p), buttons ? 0.5 : 0, 0, 0, 0, 0, 0, {},
                type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
            QCoreApplication::sendEvent(viewport, &event);
        };
        tablet(QEvent::TabletMove, QPointF(50, 50), Qt::NoButton); // hovering: no touch
        tablet(QEvent::TabletPress, QPointF(200, 400), Qt::LeftButton);
        tablet(QEvent::TabletMove, QPointF(210, 410), Qt::LeftButton);
        tablet(QEvent::TabletRelease, QPointF(210, 410), Qt::NoButton);
        // The hover move before the press added no phase.
        QCOMPARE(target->phases, (QStringList { "began", "moved", "ended" }));
        QVERIFY(near(target->locations[0], QPointF(200, 400), tolerance));
    }

    void touchScreenFingersBecomeTouches()
    {
        Window window;
        auto target = std::make_shared<TouchLog>(QRectF(0, 20, 768, 1004));
        target->setMultipleTouchEnabled(true);
        window.addSubview(target);
        QGraphicsView* gv = window.graphicsView();
        gv->resize(600, 800);
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(gv));
        // QTest::createTouchDevice gives the touch-screen device that the touch sequences below
        // are sent from.
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice* screen = device.get();
        const QPoint p = gv->mapFromScene(QPointF(300, 500));
        // Each QTest touch sequence is sent when its temporary is destroyed at the end of the
        // statement. The tolerance of 1.5 allows for p being rounded to whole pixels and for the
        // 1.28 scale.
        QTest::touchEvent(gv->viewport(), screen).press(0, p);
        QTest::touchEvent(gv->viewport(), screen).move(0, p + QPoint(10, 0));
        QTest::touchEvent(gv->viewport(), screen).release(0, p + QPoint(10, 0));
        QCOMPARE(target->phases, (QStringList { "began", "moved", "ended" }));
        QVERIFY(near(target->locations[0], QPointF(300, 500), 1.5));
    }

    void firstResponderIsOnePerWindowAndNeedsAWindow()
    {
        Window window;
        auto a = std::make_shared<FocusView>(QRectF(0, 0, 10, 10));
        auto b = std::make_shared<FocusView>(QRectF(0, 0, 10, 10));
        auto plain = std::make_shared<View>(QRectF(0, 0, 10, 10));
        // Taking focus fails while the view has no window.
        QVERIFY(!a->becomeFirstResponder()); // not in a window yet
        window.addSubview(a);
        window.addSubview(b);
        window.addSubview(plain);
        // A plain View is refused even inside the window.
        QVERIFY(!plain->becomeFirstResponder());
        QVERIFY(a->becomeFirstResponder());
        QVERIFY(a->isFirstResponder());
        // Focus moves from a to b: one first responder per window.
        QVERIFY(b->becomeFirstResponder());
        QVERIFY(!a->isFirstResponder());
        QCOMPARE(window.firstResponder(), b.get());
        b->holdOn = true;
        // While b will not resign, a's request fails and b keeps focus.
        QVERIFY(!a->becomeFirstResponder());
        QVERIFY(b->isFirstResponder());
        b->holdOn = false;
        b->removeFromSuperview(); // leaving the window gives up the focus
        QVERIFY(!b->isFirstResponder());
        QCOMPARE(window.firstResponder(), nullptr);
        QVERIFY(a->becomeFirstResponder());
        // Removed and then destroyed: after the flush the window still reports no first responder
        // rather than the freed view.
        a->removeFromSuperview();
        a.reset();
        RunLoop::main().flush();
        QCOMPARE(window.firstResponder(), nullptr);
    }

    void inputEventsAreRunLoopTurns()
    {
        Window window;
        auto target = std::make_shared<TouchLog>(QRectF(0, 20, 768, 1004));
        window.addSubview(target);
        TestDriver driver(&window);
        // Flushed first so flushes queued by setup are not counted.
        driver.flush();
        int flushes = 0;
        const int handler = RunLoop::main().addFlushHandler([&] { ++flushes; });
        const int id = driver.began(QPointF(10, 100));
        driver.moved(id, QPointF(20, 100));
        driver.ended(id);
        // Removed before `flushes` goes out of scope, since the handler captures it by reference.
        RunLoop::main().removeFlushHandler(handler);
        // Three input events gave three flushes: each event runs as its own turn of the run loop.
        QCOMPARE(flushes, 3);
    }
};

INKWARDEN_TEST_MAIN(TestWindow)

} // namespace test_Window

#include "test_Window.moc"
