/*
 * Drives a WristProtectionMarkerView through a test window and touch driver, and checks how its
 * pointer image follows position changes and drags. Each test builds a fresh Stage, which switches
 * to the manual clock before the marker joins the window, so animations only advance when the
 * driver is told to. The position is the pointer's centre y in marker coordinates. Setting it
 * clamps to 64 .. the marker's height, while dragging clamps to 64 .. height - 24.
 * RecordingDelegate's list shows when reports happen: the tests expect one only from a clamped set
 * or at the lift of a drag.
 */
#include "desk/WristProtectionMarkerDelegate.h"
#include "desk/WristProtectionMarkerView.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_WristProtectionMarkerView {

namespace {

class RecordingDelegate : public WristProtectionMarkerDelegate {
public:
    // Every position passed to wristProtectionMarkerMoved, in call order; tests compare the whole
    // list, so an extra or missing report fails them.
    QList<float> reports;
    void wristProtectionMarkerMoved(float position) override { reports << position; }
};

// A marker 30 x 888 at (700, 100) in the window, its pointer at 500.
struct Stage {
    Window window;
    TestDriver driver { &window };
    RecordingDelegate delegate;
    std::shared_ptr<WristProtectionMarkerView> marker
        = std::make_shared<WristProtectionMarkerView>(QRectF(700, 100, 30, 888));
    Stage()
    {
        TestDriver::useManualClock();
        window.addSubview(marker);
        // Set before the delegate is attached, so the starting position is never recorded; with
        // the 48-high pointer, 500 puts its frame at 476 .. 524.
        marker->setCurrentPosition(500);
        marker->setDelegate(&delegate);
    }
    // Window point of a point in the marker.
    static QPointF at(double x, double y) { return { 700 + x, 100 + y }; }
};

} // namespace

class TestWristProtectionMarkerView : public QObject {
    Q_OBJECT
private slots:
    void pointerIsTheOnlySubview()
    {
        WristProtectionMarkerView marker(QRectF(0, 0, 30, 888));
        // Built without a window or delegate: the pointer frame (3, 0, 35, 48) has its centre at
        // (20.5, 24), and the unset position reads 24, below the 64 that setCurrentPosition would
        // clamp to.
        QCOMPARE(marker.subviews().size(), std::size_t(1));
        QCOMPARE(marker.markerImage()->frame(), QRectF(3, 0, 35, 48));
        QVERIFY(marker.markerImage()->isUserInteractionEnabled());
        QVERIFY(!marker.markerImage()->image().isNull());
        QCOMPARE(marker.getCurrentPosition(), 24.0f);
    }

    // Clamped to 64 .. the view's height; reported only when clamped.
    void setCurrentPosition_data()
    {
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("position");
        QTest::addColumn<QList<float>>("reports");
        // The view is 888 high, so 888 is kept and 900 comes down to it; 500.5 shows that
        // fractions are kept, not rounded.
        QTest::newRow("30 -> 64") << 30.0f << 64.0f << QList<float> { 64 };
        QTest::newRow("64 stays") << 64.0f << 64.0f << QList<float> {};
        QTest::newRow("500 stays") << 500.0f << 500.0f << QList<float> {};
        QTest::newRow("500.5 stays") << 500.5f << 500.5f << QList<float> {};
        QTest::newRow("888 stays") << 888.0f << 888.0f << QList<float> {};
        QTest::newRow("900 -> 888") << 900.0f << 888.0f << QList<float> { 888 };
        QTest::newRow("-20 -> 64") << -20.0f << 64.0f << QList<float> { 64 };
    }
    void setCurrentPosition()
    {
        QFETCH(float, y);
        QFETCH(float, position);
        QFETCH(QList<float>, reports);
        Stage stage;
        stage.marker->setCurrentPosition(y);
        QCOMPARE(stage.marker->getCurrentPosition(), position);
        // The centre's x stays at 3 + 35 / 2 whatever y is set.
        QCOMPARE(stage.marker->markerImage()->center().x(), 20.5);
        QCOMPARE(stage.delegate.reports, reports);
    }

    // A drag on the pointer moves its centre by the finger's travel, within 64 .. height - 24, and
    // reports once, at the lift.
    void drag_data()
    {
        QTest::addColumn<QList<double>>("path"); // y of the finger: down, moves..., lift
        QTest::addColumn<float>("position");
        // The finger starts at x 20, inside the pointer's 3 .. 38, and within 476 .. 524; the
        // pointer follows the finger's travel, not its place: 510 up to 380 is 130, so 500 becomes
        // 370.
        QTest::newRow("down 100") << QList<double> { 500, 550, 600 } << 600.0f;
        QTest::newRow("up 130") << QList<double> { 510, 450, 380 } << 370.0f;
        QTest::newRow("up past 64") << QList<double> { 500, 300, 10, -50 } << 64.0f;
        QTest::newRow("down past bottom") << QList<double> { 490, 800, 990 } << 864.0f;
        // Travel lost at a limit is not made up on the way back.
        QTest::newRow("back from the bottom limit") << QList<double> { 500, 900, 480 } << 444.0f;
    }
    void drag()
    {
        QFETCH(QList<double>, path);
        QFETCH(float, position);
        Stage stage;
        const int id = stage.driver.began(Stage::at(20, path.first()));
        QVERIFY(stage.marker->isDragging());
        // Each move is applied as the difference from the previous finger y and clamped at once:
        // in the last row 500 to 900 stops at 864, losing 36, and the way back to 480 is 420 up,
        // ending at 444.
        for (int i = 1; i < path.size(); ++i) {
            stage.driver.moved(id, Stage::at(20, path[i]));
            QVERIFY(stage.marker->getCurrentPosition() >= 64);
            QVERIFY(stage.marker->getCurrentPosition() <= 864);
        }
        // No report while the finger is down, however far it moved.
        QVERIFY(stage.delegate.reports.isEmpty());
        stage.driver.ended(id);
        QCOMPARE(stage.marker->getCurrentPosition(), position);
        QCOMPARE(stage.delegate.reports, QList<float> { position });
        QVERIFY(!stage.marker->isDragging());
    }

    // A move is animated with the default duration; the model is there at once.
    void moveIsAnimated()
    {
        Stage stage;
        const int id = stage.driver.began(Stage::at(20, 500));
        stage.driver.moved(id, Stage::at(20, 600));
        ImageView* pointer = stage.marker->markerImage();
        // The model centre is already at 600 while the animation runs; only the presentation
        // centre lags.
        QCOMPARE(pointer->center().y(), 600.0);
        QVERIFY(ViewAnimation::isAnimating(pointer));
        // On the manual clock, stepping just past the default duration finishes the animation, so
        // the presentation catches up.
        stage.driver.advance(ViewAnimation::kDefaultDuration + 0.01);
        QCOMPARE(pointer->presentationCenter().y(), 600.0);
        stage.driver.ended(id);
    }

    void touchBesideThePointerDoesNotDrag()
    {
        Stage stage;
        // x 15 lies within the pointer's width, but y 300 is outside 476 .. 524, so the touch
        // begins beside the pointer.
        const int id = stage.driver.began(Stage::at(15, 300)); // on the marker, above the pointer
        QVERIFY(!stage.marker->isDragging());
        // Passing over the pointer during the touch does not start a drag; only where the touch
        // began counts.
        stage.driver.moved(id, Stage::at(15, 500)); // over the pointer
        stage.driver.moved(id, Stage::at(15, 700));
        stage.driver.ended(id);
        QCOMPARE(stage.marker->getCurrentPosition(), 500.0f);
        QVERIFY(stage.delegate.reports.isEmpty());
    }

    void cancelledDragStaysSetUntilTheNextTouch()
    {
        Stage stage;
        const int id = stage.driver.began(Stage::at(20, 500));
        stage.driver.moved(id, Stage::at(20, 520));
        stage.driver.cancelled(id);
        // After the cancel the marker still says it is dragging, and the 20 points of travel are
        // not reported.
        QVERIFY(stage.marker->isDragging());
        QVERIFY(stage.delegate.reports.isEmpty());
        // A later tap on the marker, away from the pointer, ends the dragging state, still without
        // a report.
        stage.driver.tap(Stage::at(10, 200));
        QVERIFY(!stage.marker->isDragging());
        QVERIFY(stage.delegate.reports.isEmpty());
    }

    void withoutDelegateNothingIsReported()
    {
        Stage stage;
        stage.marker->setDelegate(nullptr);
        // With no delegate, 10 is clamped to 64 and the report goes nowhere; the drag then starts
        // on the pointer's new centre.
        stage.marker->setCurrentPosition(10);
        const int id = stage.driver.began(Stage::at(20, 64));
        stage.driver.moved(id, Stage::at(20, 100));
        stage.driver.ended(id);
        QCOMPARE(stage.marker->getCurrentPosition(), 100.0f);
    }
};

INKWARDEN_TEST_MAIN(TestWristProtectionMarkerView)

} // namespace test_WristProtectionMarkerView

#include "test_WristProtectionMarkerView.moc"
