/*
 * Checks SerialQueue by observing it from the outside. An atomic counter detects overlapping jobs,
 * and a promise gate holds a job open. A job waits on its own queue, and jobs are enqueued from
 * inside running jobs. The thread's nice value is read from inside a job. Destruction and stop are
 * checked to drain what was queued, and stop to refuse later jobs.
 */
#include "platform/foundation/SerialQueue.h"
#include "support/TestMain.h"

#include <QTest>
#include <atomic>
#include <sys/resource.h>
#include <unistd.h>
#include <future>
#include <thread>
#include <vector>

namespace test_SerialQueue {

// The ordered background queue: jobs run one at a time in the order given, waiting means every
// job given so far has run, and stopping runs what is queued and refuses the rest.
class TestSerialQueue : public QObject {
    Q_OBJECT

private slots:
    void runsJobsOneAtATimeInOrder()
    {
        SerialQueue queue;
        std::vector<int> order;
        // fetch_add returns the previous count, so a nonzero value means another job was still
        // running.
        std::atomic<int> running { 0 };
        std::atomic<bool> overlapped { false };
        for (int i = 0; i < 200; ++i) {
            QVERIFY(queue.enqueue([&, i] {
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                // order is written without a lock, and the run depends on jobs never overlapping,
                // which is what this test checks.
                order.push_back(i);
                running.fetch_sub(1);
            }));
        }
        QVERIFY(queue.waitUntilIdle());
        QVERIFY(!overlapped);
        QCOMPARE(int(order.size()), 200);
        for (int i = 0; i < 200; ++i)
            QCOMPARE(order[size_t(i)], i);
    }

    void jobsGivenByAJobRunAfterThoseAlreadyQueued()
    {
        SerialQueue queue;
        std::vector<QString> order;
        queue.enqueue([&] {
            order.push_back("first");
            // A job given from inside a job goes to the back, behind "second", which was already
            // queued.
            queue.enqueue([&] { order.push_back("given by first"); });
        });
        queue.enqueue([&] { order.push_back("second"); });
        queue.waitUntilIdle();
        QCOMPARE(order, (std::vector<QString> { "first", "second", "given by first" }));
    }

    void waitingReturnsOnlyOnceTheRunningJobHasFinished()
    {
        SerialQueue queue;
        std::promise<void> gate;
        std::atomic<bool> done { false };
        // The job holds a shared future and blocks until the opener thread sets the promise, so
        // the queue is seen busy here.
        queue.enqueue([&, opened = gate.get_future().share()] {
            opened.wait();
            done = true;
        });
        QVERIFY(!queue.isIdle());
        std::thread opener([&] { gate.set_value(); });
        QVERIFY(queue.waitUntilIdle());
        QVERIFY(done);
        QVERIFY(queue.isIdle());
        opener.join();
    }

    void aJobCannotWaitForItsOwnQueue()
    {
        SerialQueue queue;
        bool waited = true;
        bool onQueue = false;
        queue.enqueue([&] {
            onQueue = queue.isCurrentThread();
            // On the queue's own thread, waitUntilIdle returns false at once instead of waiting
            // for the job that is calling it.
            waited = queue.waitUntilIdle(); // would never return if it waited
        });
        queue.waitUntilIdle();
        QVERIFY(onQueue);
        QVERIFY(!waited);
        QVERIFY(!queue.isCurrentThread());
    }

    void stopRunsWhatIsQueuedAndRefusesTheRest()
    {
        SerialQueue queue;
        std::promise<void> gate;
        std::vector<int> ran;
        queue.enqueue([&, opened = gate.get_future().share()] {
            opened.wait();
            ran.push_back(0);
        });
        for (int i = 1; i <= 3; ++i)
            queue.enqueue([&, i] { ran.push_back(i); });
        std::thread opener([&] { gate.set_value(); });
        // stop is called while job 0 is still held by the gate, and it must let jobs 0 through 3
        // finish before returning.
        queue.stop();
        opener.join();
        QCOMPARE(ran, (std::vector<int> { 0, 1, 2, 3 }));
        // After stop, enqueue refuses the job, yet waitUntilIdle still reports success.
        QVERIFY(!queue.enqueue([&] { ran.push_back(4); }));
        QVERIFY(queue.waitUntilIdle());
        QCOMPARE(int(ran.size()), 4);
    }

    void destroyingTheQueueRunsEveryQueuedJob()
    {
        std::atomic<int> count { 0 };
        {
            SerialQueue queue;
            // Nothing waits here, so the queue's destructor alone must run all 50 jobs.
            for (int i = 0; i < 50; ++i)
                queue.enqueue([&] { ++count; });
        }
        QCOMPARE(count.load(), 50);
    }

    void aBackgroundQueueRunsBelowTheCallersPriority()
    {
        const auto niceOfJob = [](SerialQueue::Priority priority) {
            SerialQueue queue(priority);
            int nice = 0;
            queue.enqueue([&] {
                errno = 0;
                // On Linux, PRIO_PROCESS with a thread id reads that one thread's nice value, so
                // this measures the queue's worker thread.
                nice = getpriority(PRIO_PROCESS, id_t(gettid()));
            });
            queue.waitUntilIdle();
            return nice;
        };
        const int callers = getpriority(PRIO_PROCESS, id_t(gettid()));
        QCOMPARE(niceOfJob(SerialQueue::Priority::Normal), callers);
        // 19 is Linux's highest nice value, so a caller already at 19 cannot have a worker that
        // runs any lower.
        QVERIFY(niceOfJob(SerialQueue::Priority::Background) > callers || callers == 19);
    }

    void anUnusedQueueWaitsAndStopsAtOnce()
    {
        SerialQueue queue;
        QVERIFY(queue.isIdle());
        // An unused queue is idle at once, and waiting on it returns true without blocking.
        QVERIFY(queue.waitUntilIdle());
        queue.stop();
        QVERIFY(!queue.enqueue([] { }));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestSerialQueue)

} // namespace test_SerialQueue

#include "test_SerialQueue.moc"
