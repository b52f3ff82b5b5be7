/*
 * Tests a scroll view's behaviour on a manual clock: offset reports, delayed and cancelled content
 * touches, edge bounce, deceleration, paging, scrolling a rect into view, wheel input and scroll
 * indicators. Each test builds a window holding a scroll view over tall content and drives touches
 * and time through a test driver. It then reads back the offset, along with what a recording
 * delegate and a touch-logging content view received. Time moves only when a test calls advance,
 * so animation and deceleration steps happen inside those calls and can be counted. The Fixture
 * sets the delegate before the view enters the window and clears it again on teardown.
 */
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowGraphicsView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QGraphicsView>
#include <QWheelEvent>

#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace test_ScrollView {

namespace {

// Logs what the scroll view tells it, with the offset at the time.
class Recorder : public ScrollViewDelegate {
public:
    // Names of the non-scroll delegate callbacks, in call order; the didEndDragging entry also
    // records whether deceleration follows.
    QStringList log;
    // Offset read at each didScroll call, so tests can count the steps and check their direction.
    QList<QPointF> scrolls;
    // Optional hook run after the offset is logged; it lets a test act from inside the callback,
    // such as destroying the view.
    std::function<void(ScrollView*)> onScroll;

    void scrollViewDidScroll(ScrollView* s) override
    {
        scrolls << s->contentOffset();
        if (onScroll)
            onScroll(s);
    }
    void scrollViewWillBeginDragging(ScrollView* s) override { log << "willBeginDragging"; }
    void scrollViewDidEndDragging(ScrollView* s, bool decelerate) override
    {
        log << QStringLiteral("didEndDragging %1").arg(decelerate ? "decelerate" : "stop");
    }
    void scrollViewWillBeginDecelerating(ScrollView* s) override { log << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(ScrollView* s) override { log << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ScrollView* s) override { log << "didEndScrollingAnimation"; }
};

// Content that records its touches and passes none on.
class ContentView : public View {
public:
    using View::View;
    // Touch phases the content received, in order, used to check the touch delay and cancellation.
    QStringList log;
    void touchesBegan(const TouchSet& t, Event*) override { log << "began"; }
    void touchesMoved(const TouchSet& t, Event*) override { log << "moved"; }
    void touchesEnded(const TouchSet& t, Event*) override { log << "ended"; }
    void touchesCancelled(const TouchSet& t, Event*) override { log << "cancelled"; }
};

// Scroll view that refuses to cancel content touches, so a drag after the content has the touch
// does not scroll; used by the "keep" setting.
class KeepingScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool touchesShouldCancelInContentView(View*) override { return false; }
};

// A 300 x 400 scroll view at (100, 100) of the window over 300 x 2000 of content.
struct Fixture {
    // Declared before driver, which takes its address, so it is constructed first and destroyed
    // last.
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ContentView> content;
    // Declared after scroll and content, so it is destroyed before them; the destructor clears the
    // delegate first so the scroll view is not left pointing at it.
    Recorder recorder;

    // The optional instance lets a test swap in a subclass such as KeepingScrollView; otherwise a
    // plain ScrollView is made.
    explicit Fixture(std::shared_ptr<ScrollView> view = nullptr)
    {
        scroll = view ? view : std::make_shared<ScrollView>();
        scroll->setFrame(QRectF(100, 100, 300, 400));
        scroll->setContentSize(QSizeF(300, 2000));
        scroll->setDelegate(&recorder);
        content = std::make_shared<ContentView>(QRectF(0, 0, 300, 2000));
        scroll->addSubview(content);
        window.addSubview(scroll);
        // Pushes the setup through the driver so each test starts from a settled window.
        driver.flush();
    }
    ~Fixture()
    {
        // A test may reset scroll from inside a callback, so null is checked before clearing the
        // delegate.
        if (scroll)
            scroll->setDelegate(nullptr);
    }

    // A finger script: "down x y" (window), "move dx dy" (from the down point), "wait s", "up",
    // "cancel". Moves happen at once unless waits come between them.
    void run(const QString& script)
    {
        // Touch id from the last down; a move, up or cancel before any down uses 0.
        int id = 0;
        QPointF down;
        // Empty segments, such as one after a trailing ';', are skipped.
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList w = step.simplified().split(' ');
            if (w[0] == "down") {
                // Moves are relative to this point and not cumulative: "move 0 -4; move 0 -8"
                // leaves the finger 8 points above the down point.
                down = QPointF(w[1].toDouble(), w[2].toDouble());
                id = driver.began(down);
            } else if (w[0] == "move") {
                driver.moved(id, down + QPointF(w[1].toDouble(), w[2].toDouble()));
            } else if (w[0] == "wait") {
                // Seconds; this is the only step that moves the manual clock.
                driver.advance(w[1].toDouble());
            } else if (w[0] == "up") {
                driver.ended(id);
            } else if (w[0] == "cancel") {
                driver.cancelled(id);
            } else {
                // Aborts the run so that a mistyped script step cannot pass silently.
                qFatal("bad step %s", qPrintable(step));
            }
        }
    }
};

// Compares each axis separately, with an absolute tolerance.
bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies rows to the slot of the same name,
// which runs once per row.
class TestScrollView : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so animations, delays and deceleration advance only through
    // driver.advance.
    void init() { TestDriver::useManualClock(); }

    void offsetIsTheBoundsOrigin()
    {
        Fixture f;
        f.scroll->setContentOffset(QPointF(0, 250));
        QCOMPARE(f.scroll->bounds(), QRectF(0, 250, 300, 400));
        QCOMPARE(f.scroll->frame(), QRectF(100, 100, 300, 400));
        // Content at y 300 shows 50 points below the scroll view's top.
        QCOMPARE(f.content->convertPointToView(QPointF(0, 300), nullptr), QPointF(100, 150));
        // Window (150, 150) is scroll-view point (50, 50), which at offset 250 is content y 300,
        // so the hit goes to the content.
        QCOMPARE(f.driver.hitTest(QPointF(150, 150)), f.content.get());
        // Shrinking the content below the shown offset leaves the offset as it was; the one report
        // counted comes from the setContentOffset call.
        f.scroll->setContentSize(QSizeF(300, 100));
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 250));
        QCOMPARE(f.recorder.scrolls.size(), 1);
    }

    // Every offset change reaches the delegate and the observers, whatever moved it.
    void didScrollAndObserver_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expectedScrolls");
        QTest::addColumn<QPointF>("expectedOffset");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::newRow("programmatic") << "set" << 1 << QPointF(0, 120) << QStringList {};
        // Setting the offset already in place reports nothing.
        QTest::newRow("programmatic, same offset") << "same" << 0 << QPointF(0, 0) << QStringList {};
        // 0.3 s at 60 steps a second.
        QTest::newRow("animated") << "animated" << 18 << QPointF(0, 300)
                                  << QStringList { "didEndScrollingAnimation" };
        // The rect spans 500 to 600, below the 400-point view, so its bottom edge is brought to
        // the view's: 600 - 400 = 200.
        QTest::newRow("scrollRectToVisible animated")
            << "rect" << 18 << QPointF(0, 200) << QStringList { "didEndScrollingAnimation" };
        // Drag starts at the move past 10 points; three moves scroll.
        QTest::newRow("drag") << "drag" << 3 << QPointF(0, 150)
                              << QStringList { "willBeginDragging", "didEndDragging stop" };
        // A wheel delta of -80 raises the offset by 80.
        QTest::newRow("wheel") << "wheel" << 1 << QPointF(0, 80) << QStringList {};
    }
    void didScrollAndObserver()
    {
        QFETCH(QString, how);
        QFETCH(int, expectedScrolls);
        QFETCH(QPointF, expectedOffset);
        QFETCH(QStringList, expectedLog);
        Fixture f;
        // Recording the signal alongside the delegate checks that both receive the same offsets in
        // the same order.
        QSignalSpy spy(f.scroll.get(), &ScrollView::contentOffsetDidChange);
        if (how == "set")
            f.scroll->setContentOffset(QPointF(0, 120));
        else if (how == "same")
            f.scroll->setContentOffset(QPointF(0, 0));
        else if (how == "animated")
            f.scroll->setContentOffset(QPointF(0, 300), true);
        else if (how == "rect")
            f.scroll->scrollRectToVisible(QRectF(0, 500, 100, 100), true);
        else if (how == "drag")
            f.run("down 200 400; move 0 -5; move 0 -50; move 0 -100; move 0 -150; wait 0.5; up");
        else if (how == "wheel")
            f.window.sendScrollWheel(QPointF(200, 300), QPointF(0, -80));
        if (how == "animated" || how == "rect") {
            // Stepped on the clock: half-way it is neither at the start nor the end.
            QCOMPARE(f.recorder.scrolls.size(), 0);
            f.driver.advance(0.15);
            QVERIFY(f.scroll->contentOffset().y() > 0);
            QVERIFY(f.scroll->contentOffset().y() < expectedOffset.y());
            QVERIFY(f.recorder.log.isEmpty());
        }
        // Two seconds is enough for every route to settle before the final checks.
        f.driver.advance(2);
        QCOMPARE(f.scroll->contentOffset(), expectedOffset);
        QCOMPARE(f.recorder.scrolls.size(), expectedScrolls);
        QCOMPARE(spy.size(), expectedScrolls);
        for (int i = 0; i < spy.size(); ++i)
            QCOMPARE(spy[i][0].toPointF(), f.recorder.scrolls[i]);
        // Every route here scrolls downwards, so each reported y must be larger than the one
        // before it.
        for (int i = 1; i < f.recorder.scrolls.size(); ++i)
            QVERIFY(f.recorder.scrolls[i].y() > f.recorder.scrolls[i - 1].y());
        QCOMPARE(f.recorder.log, expectedLog);
    }

    void nonAnimatedSetStopsAnAnimation()
    {
        Fixture f;
        // A plain set 0.1 s into the 0.3 s animation; the animation is expected to stop without
        // its end callback and not to resume.
        f.scroll->setContentOffset(QPointF(0, 300), true);
        f.driver.advance(0.1);
        f.scroll->setContentOffset(QPointF(0, 40));
        f.driver.advance(1);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 40));
        QVERIFY(!f.recorder.log.contains("didEndScrollingAnimation"));
    }

    // Content touches: held back for 0.15 s; a finger that moves first scrolls and the content
    // never sees it; content that has the touch loses it to a drag unless it may keep it.
    void contentTouches_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("expectedContent");
        QTest::addColumn<double>("expectedOffset");
        // Window (200, 300) is content (100, 200) at offset 0, inside the content view.
        const QString down = "down 200 300;";
        // The delay is 0.15 s, so at 0.149 s nothing has reached the content yet.
        QTest::newRow("resting finger, before the delay") << down + "wait 0.149"
                                                          << "" << QStringList {} << 0.0;
        QTest::newRow("resting finger reaches the content") << down + "wait 0.15"
                                                            << "" << QStringList { "began" } << 0.0;
        QTest::newRow("resting finger, then up") << down + "wait 0.2; up"
                                                 << "" << QStringList { "began", "ended" } << 0.0;
        // An up before the delay delivers the held began and then ended at once.
        QTest::newRow("quick tap gets began and end") << down + "up"
                                                      << "" << QStringList { "began", "ended" } << 0.0;
        // Moves of 4 and 8 points stay under the drag threshold, so the touch stays held and
        // reaches the content after the wait; the later 9-point move arrives as moved.
        QTest::newRow("small moves wait for the delay")
            << down + "move 0 -4; move 0 -8; wait 0.2; move 0 -9; up"
            << "" << QStringList { "began", "moved", "ended" } << 0.0;
        // A 30-point move passes the threshold before the delay ends, so the content gets nothing
        // and the offset follows the finger's full 60 points.
        QTest::newRow("quick swipe never reaches the content")
            << down + "move 0 -30; move 0 -60; wait 0.5; up"
            << "" << QStringList {} << 60.0;
        QTest::newRow("cancelled before the delay") << down + "cancel"
                                                    << "" << QStringList {} << 0.0;
        // After the delay the content has the touch; the 40-point move starts a drag, which
        // cancels the content's touch and scrolls the full 70.
        QTest::newRow("drag after the delay cancels the content")
            << down + "wait 0.2; move 0 -40; move 0 -70; wait 0.5; up"
            << "" << QStringList { "began", "cancelled" } << 70.0;
        QTest::newRow("no delay: content at once")
            << down + "move 0 -5; up"
            << "noDelay" << QStringList { "began", "moved", "ended" } << 0.0;
        QTest::newRow("no delay: a drag cancels")
            << down + "move 0 -40; wait 0.5; up"
            << "noDelay" << QStringList { "began", "cancelled" } << 40.0;
        // With cancelling off, the content keeps the touch and sees both moves, and nothing
        // scrolls.
        QTest::newRow("canCancelContentTouches off: no scroll")
            << down + "wait 0.2; move 0 -40; move 0 -80; up"
            << "noCancel" << QStringList { "began", "moved", "moved", "ended" } << 0.0;
        QTest::newRow("touchesShouldCancelInContentView false: no scroll")
            << down + "wait 0.2; move 0 -40; move 0 -80; up"
            << "keep" << QStringList { "began", "moved", "moved", "ended" } << 0.0;
        // Cancelling only matters once the content has the touch; a swipe inside the delay still
        // scrolls.
        QTest::newRow("canCancelContentTouches off, swipe before the delay still scrolls")
            << down + "move 0 -40; wait 0.5; up"
            << "noCancel" << QStringList {} << 40.0;
        QTest::newRow("scrolling off: content at once")
            << down + "move 0 -40; up"
            << "disabled" << QStringList { "began", "moved", "ended" } << 0.0;
    }
    void contentTouches()
    {
        QFETCH(QString, script);
        QFETCH(QString, setting);
        QFETCH(QStringList, expectedContent);
        QFETCH(double, expectedOffset);
        // Only the "keep" row needs a KeepingScrollView; every other row uses a plain one.
        Fixture f(setting == "keep" ? std::make_shared<KeepingScrollView>() : nullptr);
        // Each setting string turns off exactly one property; the empty string leaves all three
        // on.
        f.scroll->setDelaysContentTouches(setting != "noDelay");
        f.scroll->setCanCancelContentTouches(setting != "noCancel");
        f.scroll->setScrollEnabled(setting != "disabled");
        f.run(script);
        QCOMPARE(f.content->log, expectedContent);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, expectedOffset));
    }

    // A control that has the touch keeps it: the drag moves its finger, not the content.
    void controlsKeepTheirTouches()
    {
        Fixture f;
        // Placed at content (50, 150) with size 100 x 100, so the down at window (200, 300), which
        // is content (100, 200), lands on it.
        auto control = std::make_shared<Control>(QRectF(50, 150, 100, 100));
        QStringList events;
        control->addTarget(
            Guard(), [&] { events << "down"; }, ControlEventTouchDown);
        control->addTarget(
            Guard(), [&] { events << "cancel"; }, ControlEventTouchCancel);
        control->addTarget(
            Guard(), [&] { events << "up"; }, ControlEventTouchUpInside);
        f.content->addSubview(control);
        f.run("down 200 300; wait 0.2; move 0 -40; move 0 -60; up");
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 0));
        // The control receives its events after the delay and is not cancelled, and the offset
        // stays at 0.
        QCOMPARE(events, (QStringList { "down", "up" }));
        // A swipe before the delay is still a scroll, and the control never hears of it.
        events.clear();
        // Same down point, but here the 40-point move comes before the delay ends.
        f.run("down 200 300; move 0 -40; wait 0.5; up");
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 40));
        QVERIFY(events.isEmpty());
    }

    void touchOnMovingContentStopsIt()
    {
        Fixture f;
        // Starts an animated scroll to 600 and lets 0.1 s of it run, so the view is mid-animation
        // when the finger lands.
        f.scroll->setContentOffset(QPointF(0, 600), true);
        f.driver.advance(0.1);
        const double stoppedAt = f.scroll->contentOffset().y();
        // The touch should stop the animation where it is and be swallowed: the content sees
        // nothing, even after resting past the 0.15 s delay.
        f.run("down 200 300; wait 0.3; up");
        f.driver.advance(1);
        QCOMPARE(f.scroll->contentOffset().y(), stoppedAt);
        QVERIFY(f.content->log.isEmpty());
        QVERIFY(!f.scroll->isTracking());
    }

    // Past an edge the content follows half the finger's movement and springs back on release.
    void bounce_data()
    {
        QTest::addColumn<QSizeF>("contentSize");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<double>("fingerDy");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("pulledTo");
        QTest::addColumn<double>("restsAt");
        // A finger moving 100 down at offset 0 counts half past the top, giving -50.
        QTest::newRow("top") << QSizeF(300, 2000) << QPointF(0, 0) << 100.0 << "" << -50.0 << 0.0;
        // 1600 is the bottom limit, 2000 - 400; a finger moving 100 up pulls the offset to 1650.
        QTest::newRow("bottom") << QSizeF(300, 2000) << QPointF(0, 1600) << -100.0 << "" << 1650.0 << 1600.0;
        // The first 40 of the 140 points take the offset from 40 to 0 at full rate; the other 100
        // count half, ending at -50.
        QTest::newRow("from inside past the top")
            << QSizeF(300, 2000) << QPointF(0, 40) << 140.0 << "" << -50.0 << 0.0;
        // A top inset of 20 moves the top limit to -20; 40 further points count half, giving -40.
        QTest::newRow("inset top") << QSizeF(300, 2000) << QPointF(0, -20) << 40.0 << "inset" << -40.0
                                   << -20.0;
        QTest::newRow("bounces off") << QSizeF(300, 2000) << QPointF(0, 0) << 100.0 << "noBounce" << 0.0
                                     << 0.0;
        // Content 100 tall is shorter than the 400-point view, so only alwaysBounceVertical lets
        // the drag pull it.
        QTest::newRow("short content, always bounce")
            << QSizeF(300, 100) << QPointF(0, 0) << 100.0 << "always" << -50.0 << 0.0;
        QTest::newRow("short content stays")
            << QSizeF(300, 100) << QPointF(0, 0) << 100.0 << "" << 0.0 << 0.0;
    }
    void bounce()
    {
        QFETCH(QSizeF, contentSize);
        QFETCH(QPointF, start);
        QFETCH(double, fingerDy);
        QFETCH(QString, setting);
        QFETCH(double, pulledTo);
        QFETCH(double, restsAt);
        Fixture f;
        f.scroll->setContentSize(contentSize);
        f.scroll->setBounces(setting != "noBounce");
        f.scroll->setAlwaysBounceVertical(setting == "always");
        if (setting == "inset")
            f.scroll->setContentInset(QMarginsF(0, 20, 0, 0));
        f.scroll->setContentOffset(start);
        // Drops the report from the setContentOffset above, so only drag and spring-back steps are
        // counted.
        f.recorder.scrolls.clear();
        const int id = f.driver.began(QPointF(200, 300));
        // A single move from y 300 by fingerDy; even the smallest, 40, passes the drag threshold.
        f.driver.moved(id, QPointF(200, 300 + fingerDy));
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, pulledTo));
        f.driver.advance(0.3); // the finger rests: no speed at release
        f.driver.ended(id);
        // Only a view left past an edge has to spring back, and that spring-back counts as
        // decelerating after release.
        const bool out = pulledTo != restsAt;
        QCOMPARE(f.scroll->isDecelerating(), out);
        f.driver.advance(2);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, restsAt));
        QVERIFY(!f.scroll->isDecelerating());
        if (out) {
            QCOMPARE(f.recorder.log,
                (QStringList { "willBeginDragging", "didEndDragging decelerate", "willBeginDecelerating",
                    "didEndDecelerating" }));
            // The spring-back moves steadily home, every step reported.
            QVERIFY(f.recorder.scrolls.size() > 5);
            QCOMPARE(f.recorder.scrolls.last(), QPointF(0, restsAt));
        }
    }

    void decelerationCarriesOnAndSlowsDown()
    {
        Fixture f;
        // 20 points every 1/60 s: 1200 points a second upwards.
        const int id = f.driver.began(QPointF(200, 450));
        // Each of the six steps moves 20 points after 1/60 s, and even the first passes the
        // threshold.
        for (int i = 1; i <= 6; ++i) {
            f.driver.advance(1.0 / 60);
            f.driver.moved(id, QPointF(200, 450 - 20 * i));
        }
        const double released = f.scroll->contentOffset().y();
        // The offset follows the whole 6 x 20 = 120 from the down point, not just the travel after
        // the threshold.
        QCOMPARE(released, 120.0);
        f.driver.ended(id);
        QVERIFY(f.scroll->isDecelerating());
        QVERIFY(!f.scroll->isDragging());
        // Cleared so that only deceleration steps are checked.
        f.recorder.scrolls.clear();
        f.driver.advance(10);
        QVERIFY(!f.scroll->isDecelerating());
        const double end = f.scroll->contentOffset().y();
        // Exponential decay: about half the release speed in seconds of travel.
        QVERIFY2(end > released + 450 && end < released + 750, qPrintable(QString::number(end)));
        // Steps may shrink but never grow; lastStep starts high so the first step always passes.
        double lastStep = 1e9;
        for (int i = 1; i < f.recorder.scrolls.size(); ++i) {
            const double step = f.recorder.scrolls[i].y() - f.recorder.scrolls[i - 1].y();
            QVERIFY(step > 0);
            QVERIFY(step <= lastStep + 1e-9);
            lastStep = step;
        }
        QCOMPARE(f.recorder.log,
            (QStringList { "willBeginDragging", "didEndDragging decelerate", "willBeginDecelerating",
                "didEndDecelerating" }));
    }

    void decelerationIntoAnEdgeBouncesBack()
    {
        Fixture f;
        // Starts 100 from the top; four 25-point moves down bring the offset to 0 at release,
        // while it moves towards the top at 1500 points a second.
        f.scroll->setContentOffset(QPointF(0, 100));
        const int id = f.driver.began(QPointF(200, 200));
        for (int i = 1; i <= 4; ++i) {
            f.driver.advance(1.0 / 60);
            f.driver.moved(id, QPointF(200, 200 + 25 * i));
        }
        f.driver.ended(id);
        // Starts at 0, so it only goes negative if the deceleration overshoots past the top.
        double lowest = 0;
        // 120 frames of 1/60 s give two seconds for the overshoot and the spring-back.
        for (int i = 0; i < 120; ++i) {
            f.driver.advance(1.0 / 60);
            lowest = std::min(lowest, f.scroll->contentOffset().y());
        }
        QVERIFY(lowest < 0);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 0));
        QVERIFY(!f.scroll->isDecelerating());
    }

    // Paging settles on the nearest bounds-wide page, also when the view is turned a quarter.
    void paging_data()
    {
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<double>("fingerAlongPage"); // how far the finger moves along the page axis
        QTest::addColumn<bool>("flick");
        QTest::addColumn<int>("expectedPage");
        // Every row is added twice, once upright and once turned.
        for (bool turned : { false, true }) {
            const char* t = turned ? "turned +90: " : "upright: ";
            QTest::addRow("%sless than half stays", t) << turned << 1 << -170.0 << false << 1;
            QTest::addRow("%smore than half goes on", t) << turned << 1 << -190.0 << false << 2;
            QTest::addRow("%sback more than half", t) << turned << 2 << 250.0 << false << 1;
            QTest::addRow("%stwo pages", t) << turned << 0 << -700.0 << false << 2;
            // A 60-point flick is well under half a page, yet its speed is expected to carry it
            // one page on.
            QTest::addRow("%sflick goes one on", t) << turned << 1 << -60.0 << true << 2;
            // Page 4 is the last; a move further on pulls past the end and springs back.
            QTest::addRow("%spast the last page", t) << turned << 4 << -300.0 << false << 4;
        }
    }
    void paging()
    {
        QFETCH(bool, turned);
        QFETCH(int, startPage);
        QFETCH(double, fingerAlongPage);
        QFETCH(bool, flick);
        QFETCH(int, expectedPage);
        // Builds its own window instead of using Fixture, for a paging view that can be rotated.
        Window window;
        TestDriver driver(&window);
        // Pages 360 wide, five of them.
        auto scroll = std::make_shared<ScrollView>(QRectF(0, 0, 360, 200));
        scroll->setCenter(QPointF(384, 512));
        if (turned)
            scroll->setTransform(QTransform().rotate(90));
        scroll->setPagingEnabled(true);
        scroll->setContentSize(QSizeF(5 * 360, 200));
        // Page n starts at offset 360 * n; the last page starts at 1440, which is also the largest
        // offset, 1800 - 360.
        scroll->setContentOffset(QPointF(360 * startPage, 0));
        Recorder recorder;
        scroll->setDelegate(&recorder);
        window.addSubview(scroll);
        // The page axis on screen: rightwards upright, downwards when turned clockwise.
        const QPointF along = turned ? QPointF(0, 1) : QPointF(1, 0);
        // The finger starts inside the view, the move centred on it as far as it fits.
        const double startX = 360 * startPage + std::clamp(180 - fingerAlongPage / 2, 5.0, 355.0);
        // Converts the content-space start to window space, so the rotation applies to it. For
        // example, page 1 with -170 gives 360 + clamp(265, 5, 355) = 625, and the finger ends at
        // content x 455.
        const QPointF start = scroll->convertPointToView(QPointF(startX, 100), nullptr);
        const int id = driver.began(start);
        // With flick, each move comes 1/60 s after the last, so -60 is 15 points a frame, or 900
        // points a second.
        const int moves = 4;
        for (int i = 1; i <= moves; ++i) {
            if (flick)
                driver.advance(1.0 / 60);
            driver.moved(id, start + along * fingerAlongPage * i / moves);
        }
        // Without a flick the finger rests 0.3 s and leaves no release speed, so distance alone
        // decides. A -170 move leaves the offset at 530, under half a page past 360, so it stays;
        // -190 reaches 550 and moves on.
        if (!flick)
            driver.advance(0.3);
        driver.ended(id);
        // Three seconds is enough for the settle, including the spring-back in the last-page row.
        driver.advance(3);
        QCOMPARE(scroll->contentOffset(), QPointF(360 * expectedPage, 0));
        QVERIFY(!scroll->isDecelerating());
        // recorder was declared after scroll and is destroyed first at scope exit, so the delegate
        // is cleared here.
        scroll->setDelegate(nullptr);
    }

    void scrollRectToVisible_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("expected");
        // The view shows 300 x 400 of 600 x 2000 content.
        QTest::newRow("visible: no move") << QPointF(0, 100) << QRectF(10, 150, 50, 50) << QPointF(0, 100);
        // It spans 450 to 500 and so ends exactly at the visible bottom, 100 + 400.
        QTest::newRow("touching the bottom edge")
            << QPointF(0, 100) << QRectF(0, 450, 50, 50) << QPointF(0, 100);
        // 600 + 50 - 400 = 250.
        QTest::newRow("below: bottom edge to the view's")
            << QPointF(0, 100) << QRectF(0, 600, 50, 50) << QPointF(0, 250);
        // The rect ends at 530, 30 past the visible bottom at 500, so the offset moves by 30.
        QTest::newRow("partly below") << QPointF(0, 100) << QRectF(0, 480, 50, 50) << QPointF(0, 130);
        QTest::newRow("above: top edge to the view's")
            << QPointF(0, 500) << QRectF(0, 200, 50, 50) << QPointF(0, 200);
        // The rect is 900 tall, more than the 400 shown, so its top is aligned instead of its
        // bottom.
        QTest::newRow("taller than the view: its top")
            << QPointF(0, 0) << QRectF(0, 700, 50, 900) << QPointF(0, 700);
        QTest::newRow("covering the view: no move")
            << QPointF(0, 100) << QRectF(0, 0, 50, 1000) << QPointF(0, 100);
        // Aligning the bottom would need 2040 - 400 = 1640, which is past the largest offset,
        // 1600.
        QTest::newRow("clamped at the end") << QPointF(0, 0) << QRectF(0, 1990, 50, 50) << QPointF(0, 1600);
        QTest::newRow("clamped at the start") << QPointF(0, 300) << QRectF(0, -100, 50, 50) << QPointF(0, 0);
        // The 600-wide content leaves room sideways: x is 450 - 300 = 150 and y is 470 - 400 = 70.
        QTest::newRow("right and down") << QPointF(0, 0) << QRectF(400, 420, 50, 50) << QPointF(150, 70);
        // An empty QRectF leaves the offset alone and reports nothing.
        QTest::newRow("null rect") << QPointF(0, 100) << QRectF() << QPointF(0, 100);
    }
    void scrollRectToVisible()
    {
        QFETCH(QPointF, start);
        QFETCH(QRectF, rect);
        QFETCH(QPointF, expected);
        Fixture f;
        f.scroll->setContentSize(QSizeF(600, 2000));
        f.scroll->setContentOffset(start);
        f.recorder.scrolls.clear();
        f.scroll->scrollRectToVisible(rect, false);
        QCOMPARE(f.scroll->contentOffset(), expected);
        // Exactly one report when the offset changed, none otherwise.
        QCOMPARE(f.recorder.scrolls.size(), start == expected ? 0 : 1);
    }

    void wheelScrollsTheViewUnderIt()
    {
        Fixture f;
        // Content that cannot scroll further hands the wheel on to the scroll view around it.
        auto inner = std::make_shared<ScrollView>(QRectF(0, 100, 300, 100));
        inner->setContentSize(QSizeF(300, 150));
        f.content->addSubview(inner);
        // Window (200, 250) is content (100, 150) at outer offset 0, which lies inside the inner
        // view.
        f.window.sendScrollWheel(QPointF(200, 250), QPointF(0, -40));
        QCOMPARE(inner->contentOffset(), QPointF(0, 40));
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 0));
        f.window.sendScrollWheel(QPointF(200, 250), QPointF(0, -40));
        QCOMPARE(inner->contentOffset(), QPointF(0, 50)); // clamped
        // The inner view is at its limit, so this wheel moves the outer view instead.
        f.window.sendScrollWheel(QPointF(200, 250), QPointF(0, -40));
        QCOMPARE(inner->contentOffset(), QPointF(0, 50));
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 40));
        // Upwards past the top stays at the top.
        f.window.sendScrollWheel(QPointF(200, 150), QPointF(0, 500));
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, 0));
    }

    void wheelEventsOfTheWidgetScroll()
    {
        Fixture f;
        QGraphicsView* view = f.window.graphicsView();
        // Maps a window point to scene and then to viewport pixels, so the event lands over the
        // scroll view.
        const QPoint at = view->mapFromScene(f.window.mapToScene(QPointF(200, 300)));
        // One notch towards the user: the content moves up by a notch's points.
        QWheelEvent notch(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &notch);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, WindowGraphicsView::kPointsPerWheelNotch));
        // A touchpad's pixels are taken as points.
        QWheelEvent pixels(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(0, 15),
            QPoint(0, 45), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        // With a pixel delta present, it is expected to be used instead of the angle delta: 15 up
        // brings the offset back by 15.
        QApplication::sendEvent(view->viewport(), &pixels);
        QCOMPARE(f.scroll->contentOffset(), QPointF(0, WindowGraphicsView::kPointsPerWheelNotch - 15));
    }

    void indicatorsShowWhileMovingAndDragLikeAScrollBar()
    {
        Fixture f;
        // Hidden before any scroll.
        QVERIFY(f.scroll->verticalIndicatorRect().isEmpty());
        f.window.sendScrollWheel(QPointF(200, 300), QPointF(0, -100));
        const QRectF thumb = f.scroll->verticalIndicatorRect();
        QVERIFY(!thumb.isEmpty());
        QVERIFY(f.scroll->horizontalIndicatorRect().isEmpty()); // the content is not wider
        // 400 of 2000 points visible: the thumb is a fifth of the track, at the right edge.
        QVERIFY(std::abs(thumb.height() - (400 - 4) / 5.0) < 1e-9);
        // The thumb sits 2 points in from the right edge.
        QCOMPARE(thumb.right(), f.scroll->bounds().right() - 2);
        // Drag the thumb down by a quarter of its travel: the offset goes a quarter of its range.
        const QPointF grab = f.scroll->convertPointToView(thumb.center(), nullptr);
        // The 396-point track less the 79.2-point thumb leaves 316.8 of travel; a quarter of that,
        // 79.2, should add 400, a quarter of the 1600 range, to the 100 the wheel left.
        const double travel = 400 - 4 - thumb.height();
        f.recorder.scrolls.clear();
        f.run(QStringLiteral("down %1 %2; move 0 %3; up").arg(grab.x()).arg(grab.y()).arg(travel / 4));
        QVERIFY(near(f.scroll->contentOffset(), QPointF(0, 100 + 1600 / 4.0), 1e-6));
        QVERIFY(f.content->log.isEmpty());
        // Grabbing the thumb keeps the touch from the content and raises no drag callbacks.
        QVERIFY(f.recorder.log.isEmpty()); // no drag of the content
        // Once the linger time has passed since the last move, the indicator hides.
        f.driver.advance(ScrollView::kIndicatorLinger + 0.01);
        QVERIFY(f.scroll->verticalIndicatorRect().isEmpty());
        // Turned off, none shows.
        f.scroll->setShowsVerticalScrollIndicator(false);
        f.window.sendScrollWheel(QPointF(200, 300), QPointF(0, -100));
        // The offset changes but no indicator appears.
        QVERIFY(f.scroll->verticalIndicatorRect().isEmpty());
    }

    void destroyedInItsOwnCallbackMidAnimation()
    {
        Fixture f;
        // The first didScroll detaches the view and drops the fixture's reference to it; no
        // further steps or end-of-animation callback are expected.
        f.recorder.onScroll = [&](ScrollView* s) {
            s->removeFromSuperview();
            // With scroll null, the Fixture destructor skips clearing the delegate.
            f.scroll.reset();
        };
        f.scroll->setContentOffset(QPointF(0, 300), true);
        f.driver.advance(1);
        // Only the step that triggered the removal is reported.
        QCOMPARE(f.recorder.scrolls.size(), 1);
        QVERIFY(f.recorder.log.isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestScrollView)

} // namespace test_ScrollView

#include "test_ScrollView.moc"
