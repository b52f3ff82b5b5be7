/*
 * Checks how DragTracker turns input into taps, long touches, drags, releases and cancels by
 * driving a real window through scripted steps. Stage owns the window, test driver, mouse driver
 * and a test touch device; it splits a script into steps and turns each into Qt events, and touch
 * steps flush the driver so the view has handled them before the next step. TrackedView passes its
 * four touch callbacks to its tracker, whose handlers append words to Stage's log, and each test
 * compares that log with the expected reports. With the manual clock set in init, time passes only
 * through wait steps.
 */
#include "platform/ui/DragTracker.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/MouseDriver.h"
#include "support/TestMain.h"
#include "tests/driver/TestDriver.h"

#include <QGraphicsView>
#include <QTest>
#include <QTouchEvent>
#include <memory>

namespace test_DragTracker {

// What the tracker tells apart, from Qt's own mouse and touch-screen events on a shown window:
// taps, long touches on the test clock, drags from their threshold, releases and cancels, and a
// second finger that changes nothing.
namespace {

// Takes every finger (the tracker, not the dispatcher, has to ignore the second) and logs what
// its tracker reports.
class TrackedView : public View {
public:
    // The 300×300 frame at (100,100) puts the view's centre at (250,250) in the window and
    // (150,150) in its own coordinates.
    TrackedView(QStringList* log, bool canDrag)
        : View(QRectF(100, 100, 300, 300))
        , m_drag(this, handlers(log, canDrag))
    {
        setMultipleTouchEnabled(true);
    }
    void touchesBegan(const TouchSet& touches, Event*) override { m_drag.touchesBegan(touches); }
    void touchesMoved(const TouchSet& touches, Event*) override { m_drag.touchesMoved(touches); }
    void touchesEnded(const TouchSet& touches, Event*) override { m_drag.touchesEnded(touches); }
    void touchesCancelled(const TouchSet& touches, Event*) override { m_drag.touchesCancelled(touches); }
    const DragTracker& tracker() const { return m_drag; }

private:
    // canDrag is captured by value, so false makes the tracker refuse every drag; the log pointer
    // stays valid because Stage declares log before view and so destroys it after.
    static DragTracker::Handlers handlers(QStringList* log, bool canDrag)
    {
        return {
            .canDrag = [canDrag] { return canDrag; },
            .began = [log] { *log << "began"; },
            .dragStarted = [log] { *log << "drag"; },
            .dragMoved = [log](QPointF by) { *log << QStringLiteral("moved %1,%2").arg(by.x()).arg(by.y()); },
            .ended = [log](DragTracker::End end) { *log << (end == DragTracker::End::Released ? "released" : "cancelled"); },
            .tapped = [log] { *log << "tap"; },
            .touchedForLong = [log] { *log << "long"; },
        };
    }
    DragTracker m_drag;
};

// Runs a script of steps separated by ';', points relative to the view's centre:
// press, move x,y, release (the mouse); finger N down|move x,y, finger N up (the touch screen);
// cancel (the touch screen's cancel, which ends every touch); wait S (the test clock).
struct Stage {
    // driver takes &window, which is safe because window is declared first and so built first.
    explicit Stage(bool canDrag)
        : driver(&window)
        , mouse(&window, &driver)
        , touchScreen(QTest::createTouchDevice())
    {
        view = std::make_shared<TrackedView>(&log, canDrag);
        window.addSubview(view);
        // Flushing lets the window place the view before any event is sent.
        driver.flush();
    }
    // Detaches the view in the destructor body, before any member is destroyed.
    ~Stage()
    {
        if (view)
            view->removeFromSuperview();
    }

    void run(const QString& script)
    {
        // SkipEmptyParts and simplified() let steps carry spaces and a trailing ';' without
        // producing an empty verb.
        for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            perform(step.simplified().split(QLatin1Char(' ')));
    }

    void perform(const QStringList& words)
    {
        const QString& verb = words[0];
        if (verb == QLatin1String("wait"))
            driver.advance(words[1].toDouble());
        else if (verb == QLatin1String("press"))
            mouse.press(m_mouse = at(QStringLiteral("0,0")));
        else if (verb == QLatin1String("move"))
            mouse.move(m_mouse = at(words[1]));
        else if (verb == QLatin1String("release"))
            mouse.release(m_mouse);
        else if (verb == QLatin1String("cancel"))
            cancelTouches();
        else if (verb == QLatin1String("finger"))
            finger(words[1].toInt(), words[2], words.value(3));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + verb));
    }

    QPointF at(const QString& offset)
    {
        const QStringList xy = offset.split(QLatin1Char(','));
        // Offsets are added to the frame centre in window coordinates: "move 3,0" goes to
        // (253,250).
        return view->frame().center() + QPointF(xy[0].toDouble(), xy[1].toDouble());
    }
    QPoint inViewport(QPointF point) const
    {
        // QTest touch events take viewport pixels, so window points go through the scene and are
        // rounded to whole pixels.
        return window.graphicsView()->mapFromScene(window.mapToScene(point));
    }

    // One touch-screen event: this finger changes, the others down stay where they are.
    void finger(int id, const QString& action, const QString& offset)
    {
        // autoCommit is false, so the event is sent only by the explicit commit below, once every
        // point is set.
        auto touch = QTest::touchEvent(window.graphicsView()->viewport(), touchScreen.get(), false);
        // A touch event lists every finger still down, so the others are restated at their stored
        // positions.
        for (auto it = m_fingers.cbegin(); it != m_fingers.cend(); ++it) {
            if (it.key() != id)
                touch.move(it.key(), inViewport(it.value()));
        }
        if (action == QLatin1String("down"))
            touch.press(id, inViewport(m_fingers[id] = at(offset)));
        else if (action == QLatin1String("move"))
            touch.move(id, inViewport(m_fingers[id] = at(offset)));
        else
            touch.release(id, inViewport(m_fingers.take(id)));
        touch.commit();
        driver.flush();
    }

    void cancelTouches()
    {
        // The cancel carries no points, so it ends every touch at once.
        QTouchEvent cancel(QEvent::TouchCancel, touchScreen.get());
        QCoreApplication::sendEvent(window.graphicsView()->viewport(), &cancel);
        driver.flush();
    }

    Window window;
    TestDriver driver;
    MouseDriver mouse;
    std::unique_ptr<QPointingDevice> touchScreen;
    QStringList log;
    std::shared_ptr<TrackedView> view;

private:
    QPointF m_mouse;
    // Fingers currently down, by id, at their last window position.
    QHash<int, QPointF> m_fingers;
};

} // namespace

class TestDragTracker : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    // Where the drag took hold is what a view reads to scroll near an edge.
    void theTouchLocationIsWhereTheDragTookHold()
    {
        Stage stage(true);
        // The press is at the view's local centre (150,150); 3 points of movement is below the
        // drag threshold.
        stage.run("press; move 3,0");
        QCOMPARE(stage.view->tracker().touchLocation(), QPointF(150, 150));
        // 15 points crosses the threshold, so the drag takes hold at (165,150).
        stage.run("move 15,0");
        QVERIFY(stage.view->tracker().isDragging());
        QCOMPARE(stage.view->tracker().touchLocation(), QPointF(165, 150));
        stage.run("move 40,0");
        // Further moves leave the hold point where it is.
        QCOMPARE(stage.view->tracker().touchLocation(), QPointF(165, 150));
        stage.run("release");
    }

    void touchesBecomeTapsLongTouchesAndDrags_data()
    {
        QTest::addColumn<bool>("canDrag");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("a tap") << true << "press; release" << QStringList { "began", "tap" };
        // 6,8 is a distance of 10, still within the tap threshold.
        QTest::newRow("10 points is still a tap") << true << "press; move 6,8; release" << QStringList { "began", "tap" };
        // The second press reports began but no second tap.
        QTest::newRow("a double tap taps once") << true << "press; release; press; release"
                                                << QStringList { "began", "tap", "began" };
        // After the long touch fires, moving 40 points starts no drag and the release still counts
        // as a tap.
        QTest::newRow("a long touch after the delay drags no more")
            << true << "press; wait 1; move 40,0; release"
            << QStringList { "began", "long", "tap" };
        // No "long" appears before the drag at 0.99 s, while the 1 s wait above gives one, so the
        // delay lies above 0.99 and at most 1 second; once dragging, no long touch follows.
        QTest::newRow("a drag before the delay, no long touch after")
            << true << "press; wait 0.99; move 7,8; move 12,13; wait 0.5; release; wait 2"
            << QStringList { "began", "drag", "moved 5,5", "released" };
        QTest::newRow("the drag follows from where it took hold")
            << true << "press; move 11,0; move 11,20; move 0,-30; release"
            << QStringList { "began", "drag", "moved 0,20", "moved -11,-30", "released" };
        QTest::newRow("a cancelled drag") << true << "press; move 20,0; cancel; wait 2"
                                          << QStringList { "began", "drag", "cancelled" };
        QTest::newRow("a cancel before any drag") << true << "press; cancel; wait 2"
                                                  << QStringList { "began", "cancelled" };
        QTest::newRow("no drag when the view says so") << false << "press; move 40,0; move 80,0; release"
                                                       << QStringList { "began", "tap" };
        QTest::newRow("a finger's tap") << true << "finger 0 down 0,0; finger 0 up" << QStringList { "began", "tap" };
        QTest::newRow("a second finger neither drags nor taps")
            << true << "finger 0 down 0,0; finger 1 down 30,30; finger 1 move 90,30; finger 1 up; finger 0 up"
            << QStringList { "began", "tap" };
        // Finger 0 takes hold at 20,0, so its move to 25,5 reports 5,5; finger 1's moves change
        // nothing.
        QTest::newRow("a second finger does not move the drag")
            << true
            << "finger 0 down 0,0; finger 0 move 20,0; finger 1 down 30,30; finger 1 move 90,90; "
               "finger 0 move 25,5; finger 1 up; finger 0 up"
            << QStringList { "began", "drag", "moved 5,5", "released" };
        // 0.6 + 0.4 s from finger 0's press reaches the delay, so the long touch fires although a
        // second finger went down in between.
        QTest::newRow("a second finger does not restart the long touch")
            << true << "finger 0 down 0,0; wait 0.6; finger 1 down 30,30; wait 0.4; finger 1 up; finger 0 up"
            << QStringList { "began", "long", "tap" };
    }

    void touchesBecomeTapsLongTouchesAndDrags()
    {
        QFETCH(bool, canDrag);
        QFETCH(QString, script);
        QFETCH(QStringList, reports);
        Stage stage(canDrag);
        stage.run(script);
        QCOMPARE(stage.log, reports);
        // Every script ends with the drag released, cancelled or never started.
        QVERIFY(!stage.view->tracker().isDragging());
    }
};

INKWARDEN_TEST_MAIN(TestDragTracker)

} // namespace test_DragTracker

#include "test_DragTracker.moc"
