/*
 * Checks the main RunLoop's manual-clock scheduling and the notification center. Delayed calls
 * fire in due-time order, with ties kept in scheduling order. A flush runs after each turn, and
 * calls can be cancelled by receiver, owner, target or action name. Repeating and one-shot timers
 * fire at their own tick times, and runOnMain lets a worker wait for the main thread. The loop and
 * center are shared singletons, so each test removes the handlers and calls it adds.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "support/TestMain.h"

#include <QTest>
#include <thread>

namespace test_RunLoop {

class TestRunLoop : public QObject {
    Q_OBJECT
private slots:
    // Timer ticks below are measured as now() - 1000 against this starting clock.
    void init() { RunLoop::main().useManualClock(1000); }

    void equalFireTimesRunInSchedulingOrder()
    {
        auto& loop = RunLoop::main();
        QStringList log;
        // Due times are b 0.5, a 0.2 and c 0.5. At 0.49 only a has run, and at 0.5 b and c both
        // come due and run in the order they were scheduled.
        loop.performAfterDelay({}, 0.5, [&] { log << "b"; });
        loop.performAfterDelay({}, 0.2, [&] { log << "a"; });
        loop.performAfterDelay({}, 0.5, [&] { log << "c"; });
        loop.advance(0.49);
        QCOMPARE(log, QStringList { "a" });
        loop.advance(0.01);
        QCOMPARE(log, (QStringList { "a", "b", "c" }));
    }

    void zeroDelayRunsAfterTheFlushOfItsTurn()
    {
        auto& loop = RunLoop::main();
        QStringList log;
        // The flush handler runs after every turn. A zero delay puts the call in a later turn, so
        // the sequence is turn, its flush, then queued and its own flush.
        const int flush = loop.addFlushHandler([&] { log << "flush"; });
        loop.performTurn([&] {
            log << "turn";
            loop.performAfterDelay({}, 0, [&] { log << "queued"; });
        });
        loop.runUntilIdle();
        // The handler captures this test's local log, so it must leave the shared loop before the
        // test returns.
        loop.removeFlushHandler(flush);
        QCOMPARE(log, (QStringList { "turn", "flush", "queued", "flush" }));
    }

    // A window going in an earlier flush handler takes its own handler with it in that flush.
    void flushHandlerRemovedByAnEarlierOneDoesNotRun()
    {
        auto& loop = RunLoop::main();
        QStringList log;
        // The first handler captures second by reference and reads the real id only when the flush
        // runs.
        int second = 0;
        const int first = loop.addFlushHandler([&] {
            log << "first";
            loop.removeFlushHandler(second);
        });
        second = loop.addFlushHandler([&] { log << "second"; });
        loop.flush();
        loop.removeFlushHandler(first);
        QCOMPARE(log, QStringList { "first" });
    }

    void callsDieWithTheirReceiver()
    {
        auto& loop = RunLoop::main();
        int ran = 0;
        auto* receiver = new QObject;
        // The two owner kinds: a QObject that is deleted and a shared_ptr that is released. Both
        // must cancel their pending calls.
        auto owner = std::make_shared<int>(1);
        loop.performAfterDelay(receiver, 0.1, [&] { ++ran; });
        loop.performAfterDelay(owner, 0.1, [&] { ++ran; });
        delete receiver;
        owner.reset();
        loop.advance(1);
        QCOMPARE(ran, 0);
    }

    void cancelByTargetAndAction()
    {
        auto& loop = RunLoop::main();
        QObject target;
        QStringList log;
        // The trailing argument names the action. Cancelling with a target and a name removes only
        // the call with that name, while cancelling with the target alone removes all of them.
        loop.performAfterDelay(
            &target, 0.1, [&] { log << "close"; }, "close");
        loop.performAfterDelay(
            &target, 0.1, [&] { log << "open"; }, "open");
        loop.cancelPerforms(&target, "close");
        loop.advance(0.2);
        QCOMPARE(log, QStringList { "open" });
        loop.performAfterDelay(
            &target, 0.1, [&] { log << "again"; }, "open");
        loop.cancelPerforms(&target);
        loop.advance(0.2);
        QCOMPARE(log, QStringList { "open" });
    }

    void advanceFiresEachDueTickAtItsOwnTime()
    {
        auto& loop = RunLoop::main();
        QList<double> times;
        // A repeating 0.01 s timer. One advance of 0.1 must fire it ten times, each at its own
        // tick time from 0.01 to 0.1, rather than all at the end time.
        auto timer = Timer::scheduled({}, 0.01, true, [&](Timer&) { times << loop.now() - 1000; });
        loop.advance(0.1);
        QCOMPARE(times.size(), 10);
        QVERIFY(qAbs(times.first() - 0.01) < 1e-9);
        QVERIFY(qAbs(times.last() - 0.1) < 1e-9);
        timer->invalidate();
        // A second invalidate must do nothing.
        timer->invalidate();
        loop.advance(0.1);
        QCOMPARE(times.size(), 10);
    }

    void holdSequenceOfRepeatingKey()
    {
        // Press-and-hold: a first repeat after 1.0 s, then every 0.1 s, rescheduling itself.
        auto& loop = RunLoop::main();
        QObject key;
        int value = 30;
        std::function<void()> step;
        step = [&] {
            value += 5;
            loop.performAfterDelay(&key, 0.1, step);
        };
        // Counting starts from 31 here, not 30. At 1.0 the first step gives 36, then steps at 1.1
        // through 1.5 add 25 to reach 61, and the step at 1.6 falls outside the 0.55 advance.
        value = 31;
        loop.performAfterDelay(&key, 1.0, step);
        loop.advance(1.0);
        QCOMPARE(value, 36);
        loop.advance(0.55);
        QCOMPARE(value, 61);
        // The step keeps rescheduling itself, so it is cancelled before the locals it captures go
        // out of scope.
        loop.cancelPerforms(&key);
    }

    void oneShotTimerRunsOnceAndDiesWithTarget()
    {
        auto& loop = RunLoop::main();
        int fired = 0;
        auto target = std::make_unique<QObject>();
        auto timer = Timer::scheduled(target.get(), 0.5, false, [&](Timer&) { ++fired; });
        loop.advance(0.5);
        QCOMPARE(fired, 1);
        // A one-shot timer is no longer valid after it fires.
        QVERIFY(!timer->isValid());
        auto second = Timer::scheduled(target.get(), 0.5, false, [&](Timer&) { ++fired; });
        // Destroying the target must invalidate the second timer before it comes due.
        target.reset();
        loop.advance(1);
        QCOMPARE(fired, 1);
        QVERIFY(!second->isValid());
    }

    void runOnMainFromWorkerWaitsForTheMainThread()
    {
        auto& loop = RunLoop::main();
        bool ran = false;
        // With true, the worker blocks until the main thread has run the call, so the join below
        // only returns once waitForCrossThreadCalls has served it.
        std::thread worker([&] { loop.runOnMain([&] { ran = true; }, true); });
        QVERIFY(loop.waitForCrossThreadCalls());
        worker.join();
        QVERIFY(ran);
    }

    void notificationsInRegistrationOrderAndScoped()
    {
        auto& center = NotificationCenter::defaultCenter();
        QStringList log;
        int sender = 0;
        auto first
            = center.addObserver({}, "ShelfDidRotate", nullptr, [&](const Notification&) { log << "1"; });
        auto second = center.addObserver({}, "ShelfDidRotate", &sender, [&](const Notification& n) {
            log << "2";
            QCOMPARE(n.object, static_cast<const void*>(&sender));
        });
        center.post("ShelfDidRotate", &sender);
        center.post("ShelfDidRotate", nullptr);
        // Releasing the returned token removes that observer.
        first.reset();
        center.post("ShelfDidRotate", &sender);
        QCOMPARE(log, (QStringList { "1", "2", "1", "2" }));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestRunLoop)

} // namespace test_RunLoop

#include "test_RunLoop.moc"
