/*
 * Exercises ViewAnimation and Transaction against a manual run-loop clock. FakeTarget stands in
 * for a view or layer: each set stores a model value and reports the old and new values to the
 * engine, and shown asks the engine for the presentation value. init starts the clock at 1000
 * seconds and installs a flush handler that counts run-loop turns. Each test then advances the
 * clock and checks shown values, model values, isAnimating and the did-stop reports collected in
 * stops, which carry the elapsed time and the turn count. cleanup restores the process-wide
 * enabled and instant-mode flags so one test cannot leak them into the next.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/ViewAnimation.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QColor>
#include <QTest>
#include <cmath>
#include <map>

namespace test_ViewAnimation {

namespace {

// Stands in for a view or a layer: model values by name, reported as the real ones will be.
class FakeTarget : public Animatable {
public:
    // A false flag routes changes through the view path and a true one through the layer path,
    // whose timing the transaction tests rely on.
    explicit FakeTarget(bool layer = false)
        : m_layer(layer)
    {
    }
    // Stopping on destruction lets the engine end this target's animations; the destroyed case of
    // stoppedTargetCompletesUnfinishedOnce expects one unfinished report from this.
    ~FakeTarget() override { ViewAnimation::stopAnimations(this); }

    void set(const QByteArray& name, const QVariant& value)
    {
        // On the first set of a name there is no earlier value, so the old value passed on is the
        // new one itself; layerRetargetsFromItsShownValue relies on this to seed a position
        // without a visible change.
        const QVariant old = m_model.count(name) ? m_model[name] : value;
        m_model[name] = value;
        // The model is updated before the engine is told, so anything the engine reads back
        // through shown already sees the new model value.
        if (m_layer)
            ViewAnimation::layerPropertyChanged(this, name, old, value);
        else
            ViewAnimation::propertyChanged(this, name, old, value);
    }
    // Uses map::at, so asking for a name that was never set throws instead of inventing a default.
    QVariant model(const QByteArray& name) const { return m_model.at(name); }
    QVariant shown(const QByteArray& name) const
    {
        // The model value is handed in as the fallback, so a property with no running animation
        // shows its model value.
        return ViewAnimation::presentationValue(this, name, m_model.at(name));
    }
    double shownX() const { return shown("center").toPointF().x(); }
    double shownAlpha() const { return shown("alpha").toDouble(); }

    // Clears the window flag and stops the animations in one step; the tests then expect the shown
    // value to jump to the model and a pending completion to report unfinished.
    void leaveWindow()
    {
        inWindow = false;
        ViewAnimation::stopAnimations(this);
    }

    // Counts engine repaint requests, which frameTimerRepaintsWhileAnimating measures over time.
    void presentationDidChange() override { ++repaints; }
    bool isInWindow() const override { return inWindow; }

    bool inWindow = true;
    int repaints = 0;

private:
    bool m_layer;
    std::map<QByteArray, QVariant> m_model;
};

// One did-stop report; time is seconds since the test's clock start, and flushes is the number of
// run-loop flushes seen so far, used to tell whether two reports shared a turn.
struct Stop {
    QString id;
    bool finished;
    QVariant context;
    double time;
    int flushes;
};

// Absolute tolerance, so it fits values near 0 to 100 but scales badly for large magnitudes.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class TestViewAnimation : public QObject {
    Q_OBJECT

    RunLoop& loop = RunLoop::main();
    QList<Stop> stops;
    int flushes = 0;
    int flushHandler = 0;

    // init starts the manual clock at 1000, so this gives seconds since the test began; for
    // example now() of 1000.5 yields 0.5.
    double elapsed() const { return loop.now() - 1000; }

    // A block animating `target`'s centre x to `x`, its did-stop recorded in `stops`.
    void moveBlock(FakeTarget& target, double x, double duration, const QString& id = {},
        AnimationCurve curve = AnimationCurve::Linear, double delay = 0, Guard guard = {})
    {
        // The context is derived from the id, so a block "move" reports "move-context"; an empty
        // id gives "-context".
        ViewAnimation::beginAnimations(id, id + "-context");
        ViewAnimation::setAnimationDuration(duration);
        ViewAnimation::setAnimationDelay(delay);
        ViewAnimation::setAnimationCurve(curve);
        ViewAnimation::setAnimationDidStop(
            guard, [this](const QString& stopId, bool finished, const QVariant& context) {
                stops << Stop { stopId, finished, context, elapsed(), flushes };
            });
        // Setting the property inside the open block is what gives the change this block's
        // duration, delay and curve.
        target.set("center", QPointF(x, 0));
        ViewAnimation::commitAnimations();
    }

private slots:
    void init()
    {
        // Restarting the manual clock also drops any animation still running from an earlier test,
        // as replacedClockDropsRunningAnimations shows.
        loop.useManualClock(1000);
        stops.clear();
        flushes = 0;
        // Every turn that flushes bumps this count, so a report's flushes value tells which turn
        // it came in.
        flushHandler = loop.addFlushHandler([this] { ++flushes; });
    }
    void cleanup()
    {
        loop.removeFlushHandler(flushHandler);
        // These two flags are global to the engine; resetting them here keeps a failing test from
        // affecting the rest.
        ViewAnimation::setAnimationsEnabled(true);
        TestAccess::setInstantAnimations(false);
    }

    // The model jumps to 100 at commit while the shown value runs linearly: 25 at 0.25 s, 75 at
    // 0.75 s, 100 at 1 s, with exactly one finished report at 1.0 and none later.
    void modelAtOncePresentationFollowsTheClock()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0, "move");
        QCOMPARE(view.model("center").toPointF(), QPointF(100, 0));
        QCOMPARE(view.shownX(), 0.0);
        QVERIFY(ViewAnimation::isAnimating(&view, "center"));
        loop.advance(0.25);
        QCOMPARE(view.shownX(), 25.0);
        loop.advance(0.5);
        QCOMPARE(view.shownX(), 75.0);
        QVERIFY(stops.isEmpty());
        loop.advance(0.25);
        QCOMPARE(view.shownX(), 100.0);
        QVERIFY(!ViewAnimation::isAnimating(&view));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].id, QString("move"));
        QVERIFY(stops[0].finished);
        QCOMPARE(stops[0].context, QVariant("move-context"));
        QCOMPARE(stops[0].time, 1.0);
        loop.advance(5);
        QCOMPARE(stops.size(), 1);
    }

    // Expected progress at a time fraction of a one-second move; the rows pair up so each pair
    // sums to one: ease-in-out at 1/4 plus at 3/4, and ease-in plus ease-out at matching times,
    // for example 0.3153568126 + 0.6846431874 = 1.
    void curves_data()
    {
        QTest::addColumn<AnimationCurve>("curve");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("progress");
        QTest::newRow("ease-in-out 1/4") << AnimationCurve::EaseInOut << 0.25 << 0.1291619310;
        QTest::newRow("ease-in-out 1/2") << AnimationCurve::EaseInOut << 0.5 << 0.5;
        QTest::newRow("ease-in-out 3/4") << AnimationCurve::EaseInOut << 0.75 << 0.8708380690;
        QTest::newRow("ease-in 1/2") << AnimationCurve::EaseIn << 0.5 << 0.3153568126;
        QTest::newRow("ease-in 3/4") << AnimationCurve::EaseIn << 0.75 << 0.6218618692;
        QTest::newRow("ease-out 1/4") << AnimationCurve::EaseOut << 0.25 << 0.3781381308;
        QTest::newRow("ease-out 1/2") << AnimationCurve::EaseOut << 0.5 << 0.6846431874;
        QTest::newRow("linear 0.3") << AnimationCurve::Linear << 0.3 << 0.3;
    }
    void curves()
    {
        QFETCH(AnimationCurve, curve);
        QFETCH(double, time);
        QFETCH(double, progress);
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        // Moving to 1000 turns progress into pixels, so a tolerance of 1e-6 on x is 1e-9 on
        // progress.
        moveBlock(view, 1000, 1.0, {}, curve);
        loop.advance(time);
        QVERIFY2(
            near(view.shownX(), 1000 * progress, 1e-6), qPrintable(QString::number(view.shownX(), 'g', 12)));
    }

    // At 0.05 s the move shows 12.916…, the ease-in-out value at 1/4 in the curves table, which
    // puts the default duration at 0.2 s; alpha and x both reach their midpoints at 0.1 s.
    void defaultsAreEaseInOutOverAFifthOfASecond()
    {
        FakeTarget view;
        view.set("alpha", 0.0);
        ViewAnimation::animate(ViewAnimation::kDefaultDuration, [&] { view.set("alpha", 1.0); });
        // A block that sets center to the value it already has starts nothing for center.
        ViewAnimation::beginAnimations();
        view.set("center", QPointF(0, 0));
        ViewAnimation::commitAnimations();
        // Set again outside any block, still to the same value, before the real move.
        view.set("center", QPointF(0, 0));
        ViewAnimation::beginAnimations();
        view.set("center", QPointF(100, 0));
        ViewAnimation::commitAnimations();
        loop.advance(0.05);
        QVERIFY(near(view.shownX(), 12.91619310, 1e-6));
        loop.advance(0.05);
        QVERIFY(near(view.shownX(), 50));
        QVERIFY(near(view.shownAlpha(), 0.5));
        loop.advance(0.1);
        QVERIFY(!ViewAnimation::isAnimating(&view));
    }

    // The second block starts from the shown 50 rather than from the old model 100: halfway
    // through its second it shows 25, halfway from 50 to 0.
    void reanimatingStartsFromTheShownValue()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0, "out");
        loop.advance(0.5);
        QCOMPARE(view.shownX(), 50.0);
        moveBlock(view, 0, 1.0, "back");
        QCOMPARE(view.model("center").toPointF(), QPointF(0, 0));
        QCOMPARE(view.shownX(), 50.0);
        loop.advance(0.5);
        QCOMPARE(view.shownX(), 25.0);
        // The replaced block reported on the next turn, unfinished; the new one at its end.
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].id, QString("out"));
        QVERIFY(!stops[0].finished);
        // The unfinished report for the replaced block carries time 0.5, the moment it was
        // replaced, although it arrives in a later turn.
        QCOMPARE(stops[0].time, 0.5);
        loop.advance(0.5);
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[1].id, QString("back"));
        QVERIFY(stops[1].finished);
        QCOMPARE(view.shownX(), 0.0);
    }

    // The first move is still inside its 1 s delay at 0.5 s, so it shows 0; the replacing move
    // therefore starts from 0, not from the model 100, and reaches 25 halfway to 50.
    void reanimatingDuringTheDelayStartsFromTheHeldValue()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0, "late", AnimationCurve::Linear, 1.0);
        loop.advance(0.5);
        moveBlock(view, 50, 1.0, "now");
        loop.advance(0.5);
        QCOMPARE(view.shownX(), 25.0);
    }

    // b ends at 0.25 + 0.25 = 0.5 s, and c, a and the alpha change start at 0.25 s with 0.25 s
    // each, so all four end at 0.5 s. They must report in commit order, each in a later flush than
    // the one before.
    void equalEndTimesCompleteInCommitOrderEachInItsOwnTurn()
    {
        FakeTarget a, b, c;
        for (auto* v : { &a, &b, &c })
            v->set("center", QPointF(0, 0));
        moveBlock(b, 10, 0.5, "first");
        loop.advance(0.25);
        moveBlock(c, 10, 0.25, "second");
        moveBlock(a, 10, 0.25, "third");
        ViewAnimation::animate(
            0.25, [&] { a.set("alpha", 0.5); },
            [this](bool finished) {
                stops << Stop { "fourth", finished, {}, elapsed(), flushes };
            });
        loop.advance(1);
        QCOMPARE(stops.size(), 4);
        const QStringList order { stops[0].id, stops[1].id, stops[2].id, stops[3].id };
        QCOMPARE(order, (QStringList { "first", "second", "third", "fourth" }));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(stops[i].time, 0.5);
            QVERIFY(stops[i].finished);
            if (i > 0)
                QVERIFY2(stops[i].flushes > stops[i - 1].flushes, "two completions shared a turn");
        }
    }

    // With a 0.5 s delay the shown value holds at 0 until 0.5 s, is 50 at 1.0 s and reports at 1.5
    // s, delay plus duration.
    void delayHoldsTheShownValue()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0, "delayed", AnimationCurve::Linear, 0.5);
        QCOMPARE(view.model("center").toPointF(), QPointF(100, 0));
        loop.advance(0.49);
        QCOMPARE(view.shownX(), 0.0);
        loop.advance(0.51);
        QCOMPARE(view.shownX(), 50.0);
        loop.advance(0.49);
        QVERIFY(stops.isEmpty());
        loop.advance(0.01);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].time, 1.5);
    }

    // The outer block moves center linearly over 1 s while the inner block, left at defaults,
    // fades alpha over 0.2 s; after 0.1 s x is 10 and alpha 0.5, the inner block reports at 0.2 s
    // and the outer one at 1.0 s.
    void nestedBlocksGovernTheirOwnProperties()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        view.set("alpha", 0.0);
        ViewAnimation::beginAnimations("outer");
        ViewAnimation::setAnimationDuration(1.0);
        ViewAnimation::setAnimationCurve(AnimationCurve::Linear);
        ViewAnimation::setAnimationDidStop({}, [this](const QString& id, bool finished, const QVariant&) {
            stops << Stop { id, finished, {}, elapsed(), flushes };
        });
        view.set("center", QPointF(100, 0));
        // The inner block starts from the defaults, not from the outer block's settings.
        ViewAnimation::beginAnimations("inner");
        ViewAnimation::setAnimationDidStop({}, [this](const QString& id, bool finished, const QVariant&) {
            stops << Stop { id, finished, {}, elapsed(), flushes };
        });
        view.set("alpha", 1.0);
        ViewAnimation::commitAnimations();
        // Committing the inner block leaves the outer one open, so the engine still reports being
        // inside a block.
        QVERIFY(ViewAnimation::isInsideBlock());
        ViewAnimation::commitAnimations();
        QVERIFY(!ViewAnimation::isInsideBlock());

        loop.advance(0.1);
        QVERIFY(near(view.shownX(), 10));
        QVERIFY(near(view.shownAlpha(), 0.5));
        loop.advance(0.1);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].id, QString("inner"));
        QCOMPARE(stops[0].time, 0.2);
        QCOMPARE(view.shownAlpha(), 1.0);
        loop.advance(0.8);
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[1].id, QString("outer"));
        QVERIFY(stops[1].finished);
    }

    // Each row is one way a block ends up with nothing to animate; the delay of 0.5 s set below
    // must not hold back its completion either.
    void nothingToAnimateCompletesOnTheNextTurn_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("zero duration") << "zero";
        QTest::newRow("animations disabled") << "disabled";
        QTest::newRow("outside a window") << "window";
        QTest::newRow("instant mode") << "instant";
        QTest::newRow("nothing changed") << "empty";
    }
    void nothingToAnimateCompletesOnTheNextTurn()
    {
        QFETCH(QString, why);
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        // Only the named row differs from the defaults, so each case tests a single cause.
        view.inWindow = why != "window";
        ViewAnimation::setAnimationsEnabled(why != "disabled");
        TestAccess::setInstantAnimations(why == "instant");
        ViewAnimation::beginAnimations("b");
        ViewAnimation::setAnimationDuration(why == "zero" ? 0 : 1);
        ViewAnimation::setAnimationDelay(0.5);
        ViewAnimation::setAnimationDidStop({}, [this](const QString& id, bool finished, const QVariant&) {
            stops << Stop { id, finished, {}, elapsed(), flushes };
        });
        if (why != "empty")
            view.set("center", QPointF(100, 0));
        ViewAnimation::commitAnimations();
        // The value applies at commit, so it shows 100, or stays 0 when nothing was set.
        QCOMPARE(view.shownX(), why == "empty" ? 0.0 : 100.0);
        QVERIFY(!ViewAnimation::isAnimating(&view));
        QVERIFY(stops.isEmpty());
        const int before = flushes;
        loop.runUntilIdle();
        QCOMPARE(stops.size(), 1);
        QVERIFY(stops[0].finished);
        // The report is finished at time 0, ignoring the delay, and comes in the turn's work
        // before any flush handler runs in that turn.
        QCOMPARE(stops[0].time, 0.0);
        QVERIFY(stops[0].flushes == before);
    }

    // In instant mode both blocks apply at once, so 20 shows straight away, yet their reports
    // still arrive in commit order on a later turn.
    void instantModeKeepsCommitOrder()
    {
        TestAccess::setInstantAnimations(true);
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 10, 1, "a");
        moveBlock(view, 20, 0.5, "b");
        QCOMPARE(view.shownX(), 20.0);
        loop.runUntilIdle();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[0].id, QString("a"));
        QCOMPARE(stops[1].id, QString("b"));
        QVERIFY(stops[0].finished && stops[1].finished);
    }

    // Leaving the window and destroying the target both have to end the block's animations with
    // one unfinished report.
    void stoppedTargetCompletesUnfinishedOnce_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("left its window") << false;
        QTest::newRow("destroyed") << true;
    }
    void stoppedTargetCompletesUnfinishedOnce()
    {
        QFETCH(bool, destroy);
        auto view = std::make_unique<FakeTarget>();
        view->set("center", QPointF(0, 0));
        view->set("alpha", 0.0);
        ViewAnimation::animate(
            1.0,
            [&] {
                view->set("center", QPointF(100, 0));
                view->set("alpha", 1.0);
            },
            [this](bool finished) {
                stops << Stop { "b", finished, {}, elapsed(), flushes };
            });
        loop.advance(0.5);
        if (destroy) {
            view.reset();
        } else {
            view->leaveWindow();
            QCOMPARE(view->shownX(), 100.0);
            // Stopping snaps the shown value to the model, 100, even though the move was halfway.
            QVERIFY(!ViewAnimation::isAnimating(view.get()));
        }
        QVERIFY(stops.isEmpty());
        // The report is deferred: nothing is recorded at the stop, and a zero advance is enough to
        // deliver it, stamped 0.5.
        loop.advance(0);
        QCOMPARE(stops.size(), 1);
        QVERIFY(!stops[0].finished);
        QCOMPARE(stops[0].time, 0.5);
        // Running well past the original end must not report the block again.
        loop.advance(2);
        QCOMPARE(stops.size(), 1);
    }

    // Stopping a at 0.5 s does not report the block while b still runs; the report comes when b
    // ends at 1.0 s and is unfinished because one of its animations was cut.
    void blockWaitsForItsLastAnimation()
    {
        FakeTarget a, b;
        a.set("center", QPointF(0, 0));
        b.set("center", QPointF(0, 0));
        ViewAnimation::animate(
            1.0,
            [&] {
                a.set("center", QPointF(100, 0));
                b.set("center", QPointF(100, 0));
            },
            [this](bool finished) {
                stops << Stop { "both", finished, {}, elapsed(), flushes };
            });
        loop.advance(0.5);
        a.leaveWindow();
        loop.advance(0.25);
        QVERIFY(stops.isEmpty());
        QVERIFY(ViewAnimation::isAnimating(&b));
        loop.advance(0.25);
        QCOMPARE(stops.size(), 1);
        QVERIFY(!stops[0].finished);
        QCOMPARE(stops[0].time, 1.0);
    }

    // Outside a block a new value shows at once and cuts the animation short; re-setting the
    // value it is heading for (as layout passes do) changes nothing.
    void setOutsideABlock_data()
    {
        // The finished column doubles as the expected isAnimating result right after the set.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("shownAfter");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<double>("stopTime");
        // A new value, 30, shows at once and the block reports unfinished at 0.5 s; setting the
        // target 100 again keeps showing 50 and lets the move finish at 1.0 s.
        QTest::newRow("new value") << 30.0 << 30.0 << false << 0.5;
        QTest::newRow("same value") << 100.0 << 50.0 << true << 1.0;
    }
    void setOutsideABlock()
    {
        QFETCH(double, x);
        QFETCH(double, shownAfter);
        QFETCH(bool, finished);
        QFETCH(double, stopTime);
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0, "b");
        loop.advance(0.5);
        view.set("center", QPointF(x, 0));
        QCOMPARE(view.shownX(), shownAfter);
        QCOMPARE(ViewAnimation::isAnimating(&view), finished);
        loop.advance(1);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].finished, finished);
        QCOMPARE(stops[0].time, stopTime);
        QCOMPARE(view.shownX(), x);
    }

    // Without a duration the block runs the 0.2 s default with a linear curve; the two sets
    // collapse into one 0 to 200 move, so x is 100 at 0.1 s and one finished report follows at 0.2
    // s.
    void settingTwiceInOneBlockIsOneAnimation()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        ViewAnimation::beginAnimations("b");
        ViewAnimation::setAnimationCurve(AnimationCurve::Linear);
        ViewAnimation::setAnimationDidStop({}, [this](const QString& id, bool finished, const QVariant&) {
            stops << Stop { id, finished, {}, elapsed(), flushes };
        });
        view.set("center", QPointF(50, 0));
        view.set("center", QPointF(200, 0));
        ViewAnimation::commitAnimations();
        loop.advance(0.1);
        QCOMPARE(view.shownX(), 100.0);
        loop.advance(0.1);
        QCOMPARE(stops.size(), 1);
        QVERIFY(stops[0].finished);
    }

    // Two kinds of guard are tried: a QObject deleted at 0.25 s and a shared_ptr whose only owner
    // is released.
    void deadGuardDropsTheCompletion()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        auto* owner = new QObject;
        moveBlock(view, 100, 1.0, "guarded", AnimationCurve::Linear, 0, owner);
        bool ran = false;
        // The local holder is the sole owner, so the reset below ends the guarded object's life.
        auto holder = std::make_shared<int>(0);
        ViewAnimation::animate(
            0.5, [&] { view.set("alpha", 1.0); }, [&](bool) { ran = true; }, holder);
        loop.advance(0.25);
        delete owner;
        holder.reset();
        loop.advance(1);
        QVERIFY(stops.isEmpty());
        QVERIFY(!ran);
        // Dropping the completions does not cut the animations: the move still runs to its end at
        // 100.
        QVERIFY(!ViewAnimation::isAnimating(&view));
        QCOMPARE(view.shownX(), 100.0);
    }

    // The completion starts a return move the moment the first ends at 0.5 s, so at 0.75 s the
    // shown x is halfway back, 50.
    void completionCanStartTheNextAnimation()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        ViewAnimation::animate(
            0.5, 0, AnimationCurve::Linear, [&] { view.set("center", QPointF(100, 0)); },
            [&](bool) {
                ViewAnimation::animate(
                    0.5, 0, AnimationCurve::Linear, [&] { view.set("center", QPointF(0, 0)); });
            });
        loop.advance(0.75);
        QCOMPARE(view.shownX(), 50.0);
    }

    // Each row gives the linear midpoint at 0.5 s; for example the rect from (0,0,10,10) to
    // (10,20,30,50) is (5,10,20,30), each component halved.
    void valueKinds_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QVariant>("middle");
        QTest::newRow("double") << QVariant(0.0) << QVariant(1.0) << QVariant(0.5);
        QTest::newRow("point") << QVariant(QPointF(0, 10)) << QVariant(QPointF(100, 30))
                               << QVariant(QPointF(50, 20));
        QTest::newRow("size") << QVariant(QSizeF(10, 10)) << QVariant(QSizeF(30, 50))
                              << QVariant(QSizeF(20, 30));
        QTest::newRow("rect") << QVariant(QRectF(0, 0, 10, 10)) << QVariant(QRectF(10, 20, 30, 50))
                              << QVariant(QRectF(5, 10, 20, 30));
        // Transparent to white meets at half grey with half alpha; only red and alpha are compared
        // below, within 1e-3.
        QTest::newRow("colour rgba") << QVariant(QColor(Qt::transparent)) << QVariant(QColor(Qt::white))
                                     << QVariant(QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
        // Halfway through a quarter turn must be an eighth turn, so rotations interpolate by angle
        // and not by averaging matrix entries.
        QTransform quarter;
        quarter.rotate(90);
        QTransform eighth;
        eighth.rotate(45);
        QTest::newRow("affine quarter turn")
            << QVariant(QTransform()) << QVariant(quarter) << QVariant(eighth);
        QTest::newRow("3-D quarter turn")
            << QVariant::fromValue(Transform3D())
            << QVariant::fromValue(Transform3D::MakeRotation(M_PI / 2, 0, 1, 0))
            << QVariant::fromValue(Transform3D::MakeRotation(M_PI / 4, 0, 1, 0));
        // The affine transform and the 3-D one are one value.
        QTest::newRow("affine to 3-D")
            << QVariant(QTransform()) << QVariant::fromValue(Transform3D::MakeRotation(M_PI / 2, 0, 0, 1))
            << QVariant::fromValue(Transform3D::MakeRotation(M_PI / 4, 0, 0, 1));
        // Not animatable: the new value shows at once.
        QTest::newRow("string") << QVariant("a") << QVariant("b") << QVariant("b");
        // Values that cannot be interpolated, including a change of kind, show the new value at
        // once.
        QTest::newRow("mixed kinds") << QVariant(1.0) << QVariant(QPointF(1, 1)) << QVariant(QPointF(1, 1));
    }
    void valueKinds()
    {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QVariant, middle);
        FakeTarget view;
        view.set("value", from);
        ViewAnimation::animate(1, 0, AnimationCurve::Linear, [&] { view.set("value", to); });
        loop.advance(0.5);
        const QVariant shown = view.shown("value");
        // The kind must match too, so going from an affine transform to a 3-D one yields a 3-D
        // value in between.
        QCOMPARE(shown.metaType(), middle.metaType());
        if (middle.metaType().id() == QMetaType::QColor) {
            const QColor a = shown.value<QColor>(), b = middle.value<QColor>();
            QVERIFY(near(a.redF(), b.redF(), 1e-3) && near(a.alphaF(), b.alphaF(), 1e-3));
        } else if (middle.metaType().id() == QMetaType::QTransform) {
            // Affine transforms are compared through Transform3D so small rounding in the rotation
            // does not fail the check.
            QVERIFY(Transform3D::fromFlatTransform(shown.value<QTransform>())
                == Transform3D::fromFlatTransform(middle.value<QTransform>()));
        } else {
            QCOMPARE(shown, middle);
        }
    }

    // During the 0.5 s move the engine repaints at least five times in 0.1 s, never repaints the
    // still target and stops repainting once the move is done.
    void frameTimerRepaintsWhileAnimating()
    {
        FakeTarget view, still;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 0.5, "b");
        const int start = view.repaints;
        loop.advance(0.1);
        QVERIFY2(view.repaints - start >= 5, qPrintable(QString::number(view.repaints - start)));
        loop.advance(0.5);
        QCOMPARE(still.repaints, 0);
        const int after = view.repaints;
        loop.advance(1);
        QCOMPARE(view.repaints, after);
    }

    // Replacing the clock drops the running move, so the shown value jumps to the model 100;
    // across this move and the next one block, only one report is recorded.
    void replacedClockDropsRunningAnimations()
    {
        FakeTarget view;
        view.set("center", QPointF(0, 0));
        moveBlock(view, 100, 1.0);
        loop.useManualClock(1000);
        QVERIFY(!ViewAnimation::isAnimating(&view));
        QCOMPARE(view.shownX(), 100.0);
        moveBlock(view, 0, 1.0, "again");
        loop.advance(1);
        QCOMPARE(stops.size(), 1);
    }

    // Added layers: implicit animations by transaction.
    void layersAnimateImplicitly_data()
    {
        // The kind column picks a setup: 0 no transaction, 1 a transaction duration, 2 actions
        // off, 3 a nested transaction that inherits the duration, 4 a nested one that turns
        // actions off, 5 a view block only; duration is the expected run time.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("duration"); // 0: applies at once
        QTest::newRow("no transaction: 0.25 s") << 0 << 0.25;
        QTest::newRow("transaction duration") << 1 << 0.07;
        QTest::newRow("actions disabled") << 2 << 0.0;
        QTest::newRow("nested inherits duration") << 3 << 0.07;
        QTest::newRow("inner disables actions") << 4 << 0.0;
        QTest::newRow("view block has no say") << 5 << 0.25;
    }
    void layersAnimateImplicitly()
    {
        QFETCH(int, kind);
        QFETCH(double, duration);
        FakeTarget layer(true);
        layer.set("opacity", 0.0);
        // Runs the turn left pending by the first set so it cannot interfere with the change under
        // test.
        loop.runUntilIdle();
        if (kind == 5) {
            ViewAnimation::beginAnimations();
            // A view block with a 2 s duration must have no effect on the layer, which keeps its
            // own 0.25 s default.
            ViewAnimation::setAnimationDuration(2);
        }
        if (kind >= 1 && kind <= 4) {
            Transaction::begin();
            Transaction::setAnimationDuration(0.07);
            Transaction::setDisableActions(kind == 2);
            if (kind >= 3) {
                Transaction::begin();
                if (kind == 4)
                    Transaction::setDisableActions(true);
            }
        }
        layer.set("opacity", 1.0);
        // The inner transaction is committed before the outer one, matching the nesting.
        if (kind >= 3 && kind <= 4)
            Transaction::commit();
        if (kind >= 1 && kind <= 4)
            Transaction::commit();
        if (kind == 5)
            ViewAnimation::commitAnimations();
        QVERIFY(!Transaction::isOpen());

        QCOMPARE(ViewAnimation::isAnimating(&layer, "opacity"), duration > 0);
        if (duration > 0) {
            QCOMPARE(layer.shown("opacity").toDouble(), 0.0);
            loop.advance(duration / 2);
            const double middle = layer.shown("opacity").toDouble();
            // Halfway through, the layer's opacity is past 0.5 but below 1, so its curve runs
            // ahead of linear at the midpoint.
            QVERIFY2(middle > 0.5 && middle < 1, qPrintable(QString::number(middle)));
            loop.advance(duration / 2);
        }
        QCOMPARE(layer.shown("opacity").toDouble(), 1.0);
        QVERIFY(!ViewAnimation::isAnimating(&layer));
    }

    // Seeds the position without animating: the first set carries no old value and the second runs
    // with actions off.
    void layerRetargetsFromItsShownValue()
    {
        FakeTarget layer(true);
        layer.set("position", QPointF(0, 0));
        Transaction::begin();
        Transaction::setDisableActions(true);
        layer.set("position", QPointF(0, 0));
        Transaction::commit();
        Transaction::begin();
        Transaction::setAnimationDuration(1);
        layer.set("position", QPointF(100, 0));
        Transaction::commit();
        loop.advance(0.5);
        const double halfway = layer.shown("position").toPointF().x();
        QVERIFY(halfway > 50 && halfway < 100);
        // Re-setting the same value, even with actions off, leaves the animation running.
        Transaction::begin();
        Transaction::setDisableActions(true);
        layer.set("position", QPointF(100, 0));
        Transaction::commit();
        // Re-setting the value the layer is heading for, even with actions off, leaves the running
        // animation and its shown value untouched.
        QCOMPARE(layer.shown("position").toPointF().x(), halfway);
        Transaction::begin();
        Transaction::setAnimationDuration(0.07);
        layer.set("position", QPointF(0, 0));
        // The shown value does not move before the commit and before the clock advances.
        QCOMPARE(layer.shown("position").toPointF().x(), halfway);
        Transaction::commit();
        loop.advance(0.07);
        QCOMPARE(layer.shown("position").toPointF().x(), 0.0);
        QVERIFY(!ViewAnimation::isAnimating(&layer));
    }

    // A layer outside a window, and any layer in instant mode, applies changes at once with no
    // animation.
    void layersOutsideAWindowAndInstantModeApplyAtOnce()
    {
        FakeTarget offscreen(true);
        offscreen.inWindow = false;
        offscreen.set("opacity", 0.0);
        offscreen.set("opacity", 1.0);
        QVERIFY(!ViewAnimation::isAnimating(&offscreen));
        TestAccess::setInstantAnimations(true);
        FakeTarget layer(true);
        layer.set("opacity", 0.0);
        layer.set("opacity", 1.0);
        QVERIFY(!ViewAnimation::isAnimating(&layer));
        QCOMPARE(layer.shown("opacity").toDouble(), 1.0);
    }

    void transactionSettingsOutsideATransactionAreIgnored()
    {
        // The warning is expected; the setting outside a transaction leaves both actions enabled
        // and the default duration in place.
        QTest::ignoreMessage(
            QtWarningMsg, "Transaction: setDisableActions outside a transaction has no effect");
        Transaction::setDisableActions(true);
        QVERIFY(!Transaction::disableActions());
        QCOMPARE(Transaction::animationDuration(), Transaction::kDefaultDuration);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestViewAnimation)

} // namespace test_ViewAnimation

#include "test_ViewAnimation.moc"
