/*
 * Tests how touches reach views through a Window: hit testing, phase delivery, several touches at
 * once, exclusive touch, tap counts, and touches whose view is hidden, removed or destroyed. Each
 * test builds a Window with views, wraps it in a TestDriver, and feeds touches by driver id with
 * send, began, moved, ended or tap. TouchView appends one Delivery per handler call to a log the
 * test owns. summary() turns that log into short strings that are compared against expected lists.
 * init() switches to a manual clock before every test, so only advance() moves time.
 */
#include "platform/ui/Event.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_Touches {

namespace {

// One handler call as TouchView saw it: view name, phase name, the serial and tap count of each
// touch passed in, and the event's timestamp.
struct Delivery {
    QString view;
    QString phase;
    QList<quint64> serials;
    QList<int> tapCounts;
    // Size of the event's full touch set, while touchesForView counts only this view's touches;
    // with one touch in each of two views these are 2 and 1.
    int allTouches = 0;
    int touchesForView = 0;
    double timestamp = 0;
};

// Records every delivery (and forwards nothing, like a control).
class TouchView : public View {
public:
    // The object name becomes Delivery::view, so each view needs its own name for summary() to
    // tell them apart.
    TouchView(QString name, QList<Delivery>* log, const QRectF& frame)
        : View(frame)
        , m_log(log)
    {
        setObjectName(name);
    }
    void touchesBegan(const TouchSet& t, Event* e) override { record("began", t, e); }
    void touchesMoved(const TouchSet& t, Event* e) override { record("moved", t, e); }
    void touchesEnded(const TouchSet& t, Event* e) override { record("ended", t, e); }
    void touchesCancelled(const TouchSet& t, Event* e) override { record("cancelled", t, e); }

    // Optional hook run after the delivery is logged, so a test can act from inside a handler (for
    // example, remove views) and still see the entry.
    std::function<void(const QString&, const TouchSet&)> onTouches;
    // QPointer entries become null once a Touch object is destroyed; twoTouchesThenCancel relies
    // on that after a cancel.
    QList<QPointer<Touch>> seen;

private:
    void record(const QString& phase, const TouchSet& touches, Event* event)
    {
        // The two empty lists are serials and tapCounts, filled by the loop below in the order the
        // TouchSet yields its touches.
        Delivery d { objectName(), phase, {}, {}, int(event->allTouches().size()),
            int(event->touchesForView(this).size()), event->timestamp() };
        for (Touch* t : touches) {
            d.serials << t->serial();
            d.tapCounts << t->tapCount();
            // Each touch is stored once, at its first delivery, so seen[0] is the first touch this
            // view ever got, and seen.size() counts distinct touches.
            if (!seen.contains(t))
                seen << t;
        }
        // Appended before the hook runs, so the entry survives even if the hook removes or
        // destroys this view.
        m_log->append(d);
        if (onTouches)
            onTouches(phase, touches);
    }
    QList<Delivery>* m_log;
};

// hitTesting identifies the hit view by this tag alone.
std::shared_ptr<View> plain(const QRectF& frame, int tag)
{
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}

// Grows its hit area by 10 points on every side of its bounds, so a point 5 points left of its
// frame still hits it.
class PaddedView : public View {
public:
    using View::View;
    bool pointInside(const QPointF& p, Event*) const override
    {
        return Geometry::contains(Geometry::inset(bounds(), -10, -10), p);
    }
};

// Each entry becomes "view phase n", with n the number of touches in that call; for example, "L
// began 1".
QStringList summary(const QList<Delivery>& log)
{
    QStringList out;
    for (const Delivery& d : log)
        out << QStringLiteral("%1 %2 %3").arg(d.view, d.phase).arg(d.serials.size());
    return out;
}

} // namespace

class TestTouches : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so timestamps and the tap-count timing depend only on
    // driver.advance().
    void init() { TestDriver::useManualClock(); }

    // Points are in window coordinates. A tag of -1 means no view was hit, and 0 is the window
    // itself.
    void hitTesting_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("expectedTag");
        // Root (tag 1) starts at window y 100, so window (250, 250) is root (250, 150), inside
        // justVisible; window (250, 150) is root (250, 50), inside faint. Per these rows, faint
        // (alpha 0.005) is passed over and justVisible (alpha 0.01) is hit.
        QTest::newRow("plain view") << QPointF(650, 650) << 1;
        QTest::newRow("hidden view lets through") << QPointF(50, 150) << 1;
        // Window (120, 120) is root (120, 20), inside child 33 of blocked. The expected root shows
        // that disabling interaction on blocked also hides its children from hit testing.
        QTest::newRow("interaction off blocks the subtree") << QPointF(120, 120) << 1;
        QTest::newRow("alpha 0.005 lets through") << QPointF(250, 150) << 1;
        QTest::newRow("alpha 0.01 is hit") << QPointF(250, 250) << 5;
        // Window (420, 120) is parent-local (120, 20), inside child 7, which lies beyond its
        // parent's right edge. The expected tag 1 shows that such a child cannot be hit there,
        // even without clipping.
        QTest::newRow("outside the parent's bounds") << QPointF(420, 120) << 1;
        QTest::newRow("inside the parent") << QPointF(310, 110) << 6;
        QTest::newRow("untouchable label over a button") << QPointF(550, 150) << 8;
        QTest::newRow("front sibling wins") << QPointF(120, 420) << 11;
        QTest::newRow("behind the front sibling") << QPointF(105, 405) << 11;
        QTest::newRow("only the back sibling") << QPointF(195, 445) << 10;
        QTest::newRow("pointInside override") << QPointF(395, 405) << 12;
        // Window y 10 and y 30 both lie above root, yet only the point at y 30 returns the window.
        QTest::newRow("status strip takes none") << QPointF(300, 10) << -1;
        QTest::newRow("window itself") << QPointF(700, 30) << 0;
    }
    void hitTesting()
    {
        QFETCH(QPointF, point);
        QFETCH(int, expectedTag);
        Window window;
        window.setTag(0);
        auto root = plain(QRectF(0, 100, 700, 900), 1);
        window.addSubview(root);
        // Children of root, in root coordinates (window y = root y + 100).
        auto hidden = plain(QRectF(0, 0, 100, 100), 2);
        hidden->setHidden(true);
        auto blocked = plain(QRectF(100, 0, 100, 100), 3);
        blocked->setUserInteractionEnabled(false);
        blocked->addSubview(plain(QRectF(0, 0, 50, 50), 33));
        auto faint = plain(QRectF(200, 0, 100, 100), 4);
        faint->setAlpha(0.005);
        auto justVisible = plain(QRectF(200, 100, 100, 100), 5);
        justVisible->setAlpha(0.01);
        auto parent = plain(QRectF(300, 0, 100, 100), 6);
        parent->addSubview(plain(QRectF(100, 0, 50, 50), 7)); // hangs out to the right, unclipped
        auto button = plain(QRectF(500, 0, 100, 100), 8);
        auto label = plain(QRectF(500, 0, 100, 100), 9);
        label->setUserInteractionEnabled(false);
        auto back = plain(QRectF(100, 300, 100, 50), 10);
        auto front = plain(QRectF(100, 300, 50, 50), 11);
        auto padded = std::make_shared<PaddedView>(QRectF(400, 300, 50, 50));
        padded->setTag(12);
        // Later subviews sit in front. The label therefore covers the button and front covers
        // back, which the "front sibling" and "untouchable label" rows rely on.
        for (const auto& v : { hidden, blocked, faint, justVisible, parent, button, label, back, front,
                 std::static_pointer_cast<View>(padded) })
            root->addSubview(v);
        TestDriver driver(&window);
        View* hit = driver.hitTest(point);
        // A null hit maps to -1 so it can match "status strip takes none".
        QCOMPARE(hit ? hit->tag() : -1, expectedTag);
    }

    void twoTouchesThenCancel()
    {
        Window window;
        QList<Delivery> log;
        auto left = std::make_shared<TouchView>("L", &log, QRectF(0, 100, 200, 200));
        auto right = std::make_shared<TouchView>("R", &log, QRectF(300, 100, 200, 200));
        window.addSubview(left);
        window.addSubview(right);
        TestDriver driver(&window);
        // These are driver ids, which only name touches to the driver; the serials checked below
        // come from the Touch objects.
        const int a = driver.newId(), b = driver.newId();
        driver.send(
            { { a, TouchPhase::Began, QPointF(50, 150) }, { b, TouchPhase::Began, QPointF(350, 150) } });
        QCOMPARE(summary(log), (QStringList { "L began 1", "R began 1" }));
        QCOMPARE(log[0].allTouches, 2);
        QCOMPARE(log[0].touchesForView, 1);
        // Serials increase in the order the touches were listed in the same send.
        QVERIFY(log[0].serials[0] < log[1].serials[0]);
        log.clear();

        driver.advance(0.1);
        // Only the touch that moved is reported.
        driver.send(
            { { a, TouchPhase::Moved, QPointF(50, 150) }, { b, TouchPhase::Moved, QPointF(360, 160) } });
        QCOMPARE(summary(log), QStringList { "R moved 1" });
        QCOMPARE(log[0].timestamp, RunLoop::main().now());
        QCOMPARE(left->seen[0]->phase(), TouchPhase::Stationary);
        // right's frame starts at window (300, 100), so window (360, 160) is (60, 60) there and
        // the previous (350, 150) is (50, 50). Relative to left, at (0, 100), the same point is
        // (360, 60).
        QCOMPARE(right->seen[0]->locationInView(right.get()), QPointF(60, 60));
        QCOMPARE(right->seen[0]->previousLocationInView(right.get()), QPointF(50, 50));
        QCOMPARE(right->seen[0]->locationInView(left.get()), QPointF(360, 60));
        log.clear();

        // Every active touch gets a cancelled delivery, each in the view it began in.
        driver.cancelAllTouches();
        QCOMPARE(summary(log), (QStringList { "L cancelled 1", "R cancelled 1" }));
        QVERIFY(!left->seen[0]); // gone once delivered
        log.clear();
        // The rest of the cancelled touches' input is swallowed.
        driver.send(
            { { a, TouchPhase::Moved, QPointF(70, 150) }, { b, TouchPhase::Ended, QPointF(360, 160) } });
        // Ends a second time, after its cancel, and this too must produce no delivery.
        driver.ended(a);
        QVERIFY(log.isEmpty());
        // The dispatcher holds no touches after the cancel, despite the later input for both ids.
        QCOMPARE(window.touchDispatcher().activeTouchCount(), 0);
    }

    void touchesBeginningTogetherArriveInOneCall()
    {
        Window window;
        QList<Delivery> log;
        auto v = std::make_shared<TouchView>("V", &log, QRectF(0, 100, 400, 400));
        // With multiple touch enabled, both touches that begin in one send come in a single began
        // call, which is what "V began 2" checks.
        v->setMultipleTouchEnabled(true);
        window.addSubview(v);
        TestDriver driver(&window);
        const int a = driver.newId(), b = driver.newId();
        driver.send(
            { { a, TouchPhase::Began, QPointF(10, 150) }, { b, TouchPhase::Began, QPointF(100, 150) } });
        QCOMPARE(summary(log), QStringList { "V began 2" });
        QVERIFY(log[0].serials[0] < log[0].serials[1]);
        // Ended is listed before Moved in this send, yet the log shows moved before ended.
        driver.send(
            { { b, TouchPhase::Ended, QPointF(100, 150) }, { a, TouchPhase::Moved, QPointF(20, 150) } });
        QCOMPARE(summary(log), (QStringList { "V began 2", "V moved 1", "V ended 1" }));
    }

    // Without multiple touch enabled, only touch a is delivered. Touch b (begun in the same send)
    // and c (begun later) produce nothing through their moves and ends.
    void withoutMultipleTouchOnlyTheFirstTouchArrives()
    {
        Window window;
        QList<Delivery> log;
        auto v = std::make_shared<TouchView>("V", &log, QRectF(0, 100, 400, 400));
        window.addSubview(v);
        TestDriver driver(&window);
        const int a = driver.newId(), b = driver.newId();
        driver.send(
            { { a, TouchPhase::Began, QPointF(10, 150) }, { b, TouchPhase::Began, QPointF(100, 150) } });
        const int c = driver.began(QPointF(200, 200));
        driver.moved(b, QPointF(120, 160));
        driver.moved(c, QPointF(220, 160));
        driver.ended(b);
        driver.ended(c);
        QCOMPARE(summary(log), QStringList { "V began 1" });
        driver.ended(a);
        QCOMPARE(summary(log), (QStringList { "V began 1", "V ended 1" }));
        // A new sequence starts with a new first touch.
        driver.tap(QPointF(300, 300));
        QCOMPARE(log.size(), 4);
    }

    void exclusiveTouchShutsOutOthers()
    {
        Window window;
        QList<Delivery> log;
        auto exclusive = std::make_shared<TouchView>("E", &log, QRectF(0, 100, 200, 200));
        exclusive->setExclusiveTouch(true);
        auto other = std::make_shared<TouchView>("O", &log, QRectF(300, 100, 200, 200));
        window.addSubview(exclusive);
        window.addSubview(other);
        TestDriver driver(&window);
        const int e = driver.began(QPointF(50, 150));
        // Goes nowhere: neither view logs it, because the exclusive view is tracking touch e.
        driver.tap(QPointF(350, 150)); // goes nowhere while the exclusive view tracks
        driver.ended(e);
        const int o = driver.began(QPointF(350, 150));
        driver.tap(QPointF(50, 150)); // and the exclusive view gets none while another tracks
        driver.ended(o);
        QCOMPARE(summary(log), (QStringList { "E began 1", "E ended 1", "O began 1", "O ended 1" }));
    }

    // delay is seconds between the two taps, offset moves the second tap, and sameView false
    // brings A to the front so that the second tap hits a different view.
    void tapCount_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("sameView");
        QTest::addColumn<int>("expected");
        QTest::newRow("double tap") << 0.2 << QPointF(5, 5) << true << 2;
        // The offset (12, 16) is 20 long and (21, 0) is 21; with delays of 0.35 and 0.36, these
        // rows bracket the distance and time limits for counting a tap as a repeat.
        QTest::newRow("at the limits") << 0.35 << QPointF(12, 16) << true << 2;
        QTest::newRow("too late") << 0.36 << QPointF(0, 0) << true << 1;
        QTest::newRow("too far") << 0.1 << QPointF(21, 0) << true << 1;
        QTest::newRow("other view") << 0.1 << QPointF(0, 0) << false << 1;
    }
    void tapCount()
    {
        QFETCH(double, delay);
        QFETCH(QPointF, offset);
        QFETCH(bool, sameView);
        QFETCH(int, expected);
        Window window;
        QList<Delivery> log;
        auto first = std::make_shared<TouchView>("A", &log, QRectF(0, 100, 200, 200));
        // Both views share one frame. B, added later, is in front and takes the taps unless A is
        // brought forward.
        auto second = std::make_shared<TouchView>("B", &log, QRectF(0, 100, 200, 200));
        window.addSubview(first);
        window.addSubview(second);
        TestDriver driver(&window);
        const QPointF p(100, 200);
        driver.tap(p);
        driver.advance(delay);
        if (!sameView)
            window.bringSubviewToFront(first.get());
        driver.tap(p + offset);
        // Each tap logs a began and an ended, so two taps give entries 0 to 3.
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[0].tapCounts[0], 1);
        QCOMPARE(log[2].tapCounts[0], expected); // at began ...
        QCOMPARE(log[3].tapCounts[0], expected); // ... and at ended
        // A third quick tap counts on.
        driver.advance(0.1);
        // The third tap is at the same spot as the second, 0.1 s later, so its ended entry (index
        // 5) counts one past the second tap. In "other view", the second tap hits A with count 1
        // and this one with 2.
        driver.tap(p + offset);
        QCOMPARE(log[5].tapCounts[0], expected + 1);
    }

    void laterPhasesFollowTheTouchWhateverHappensToItsView()
    {
        Window window;
        QList<Delivery> log;
        auto surface = std::make_shared<TouchView>("S", &log, QRectF(0, 100, 200, 200));
        window.addSubview(surface);
        TestDriver driver(&window);
        const int t = driver.began(QPointF(50, 150));
        surface->setHidden(true);
        surface->setUserInteractionEnabled(false);
        // Although S is now hidden, not interactive, and the point lies far outside it, the moved
        // and ended phases still go to S.
        driver.moved(t, QPointF(600, 900)); // far outside
        driver.ended(t);
        QCOMPARE(summary(log), (QStringList { "S began 1", "S moved 1", "S ended 1" }));
    }

    void aDestroyedViewDropsItsTouches()
    {
        Window window;
        QList<Delivery> log;
        auto view = std::make_shared<TouchView>("V", &log, QRectF(0, 100, 200, 200));
        QPointer<View> watch = view.get();
        window.addSubview(view);
        TestDriver driver(&window);
        const int t = driver.began(QPointF(50, 150));
        view->removeFromSuperview();
        view.reset();
        // watch becoming null confirms the view object was actually destroyed, not only detached.
        driver.flush();
        QVERIFY(!watch);
        // Input for a touch whose view is gone produces no delivery, and the dispatcher drops the
        // touch.
        driver.moved(t, QPointF(60, 160));
        driver.ended(t);
        QCOMPARE(summary(log), QStringList { "V began 1" });
        QCOMPARE(window.touchDispatcher().activeTouchCount(), 0);
    }

    void viewsMayRemoveThemselvesAndTheirSuperviewInHandlers()
    {
        Window window;
        QList<Delivery> log;
        auto panel = std::make_shared<View>(QRectF(0, 100, 400, 400));
        auto closer = std::make_shared<TouchView>("C", &log, QRectF(0, 0, 100, 100));
        QPointer<View> panelWatch = panel.get(), closerWatch = closer.get();
        TouchView* raw = closer.get();
        // At ended, the handler removes its own view and then the panel holding it. The test's
        // shared pointers are already reset, so only the view tree keeps them alive.
        raw->onTouches = [&, raw](const QString& phase, const TouchSet& touches) {
            if (phase != "ended")
                return;
            raw->removeFromSuperview();
            raw->superview(); // still a live object after removing itself
            panelWatch->removeFromSuperview();
            // Inside the handler the touch still reports the removed view as its view.
            QCOMPARE(touches[0]->view(), raw);
        };
        panel->addSubview(closer);
        window.addSubview(panel);
        panel.reset();
        closer.reset();
        TestDriver driver(&window);
        driver.tap(QPointF(50, 150));
        QCOMPARE(summary(log), (QStringList { "C began 1", "C ended 1" }));
        // After the tap both the panel and the closer have been destroyed.
        QVERIFY(!panelWatch);
        QVERIFY(!closerWatch);
    }

    void defaultHandlersForwardToTheNextResponder()
    {
        Window window;
        QList<Delivery> log;
        auto parent = std::make_shared<TouchView>("P", &log, QRectF(0, 100, 400, 400));
        // Window (50, 150) is parent (50, 50), inside this child. The child is a plain View, so
        // its default handlers pass the touch up to P.
        auto child = plain(QRectF(10, 10, 100, 100), 3); // no handlers of its own
        parent->addSubview(child);
        window.addSubview(parent);
        TestDriver driver(&window);
        driver.tap(QPointF(50, 150));
        QCOMPARE(summary(log), (QStringList { "P began 1", "P ended 1" }));
        // The began and ended forwarded to P carry the same Touch object.
        QCOMPARE(parent->seen.size(), 1);
    }

    void locationsThroughATurnedView()
    {
        Window window;
        QList<Delivery> log;
        auto root = std::make_shared<View>(QRectF(0, 0, 1024, 748));
        // The frame is set after the turn, so it gives the turned extent 748 x 1024. The expected
        // points below agree with bounds staying 1024 x 748.
        root->setTransform(Geometry::makeRotation(M_PI / 2));
        root->setFrame(QRectF(0, 0, 748, 1024));
        auto box = std::make_shared<TouchView>("B", &log, QRectF(100, 50, 200, 100));
        root->addSubview(box);
        window.addSubview(root);
        TestDriver driver(&window);
        // box's origin is root bounds (100, 50), which is 412 left of and 324 above the bounds
        // centre (512, 374). The clockwise quarter turn sends that offset to (324, -412) from the
        // frame centre (374, 512), giving window (698, 100).
        const int t = driver.began(QPointF(698, 100)); // box's (0, 0)
        // A window step of (-10, +10) undoes the quarter turn into a step of (+10, +10) in box
        // coordinates.
        driver.moved(t, QPointF(688, 110));
        QCOMPARE(box->seen[0]->locationInView(box.get()), QPointF(10, 10)); // moved along both of its axes
        QCOMPARE(box->seen[0]->previousLocationInView(box.get()), QPointF(0, 0));
        // Passing nullptr gives the location in window coordinates.
        QCOMPARE(box->seen[0]->locationInView(nullptr), QPointF(688, 110));
        driver.ended(t);
    }
};

INKWARDEN_TEST_MAIN(TestTouches)

} // namespace test_Touches

#include "test_Touches.moc"
