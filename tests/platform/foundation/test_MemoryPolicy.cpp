/*
 * Checks three memory policy rules: reading which bracketed huge page mode the system reports,
 * merging a glibc hugetlb tunable into the user's own tunables string, and returning freed memory
 * to the system once asks stop. The give-back test runs on the main RunLoop's manual clock. There,
 * each ask restarts a quiet interval, and only an interval with no further ask leads to a single
 * give-back.
 */
#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_MemoryPolicy {

class TestMemoryPolicy : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a manual clock at 1000, so time moves only through advance() and the
    // give-back count never depends on real time.
    void init() { RunLoop::main().useManualClock(1000); }

    void hugePagesAreAskedForOnlyWhereTheSystemGivesThemOnRequest_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("onRequest");
        // The bracketed word is the active mode, and only the madvise mode counts as giving huge
        // pages on request.
        QTest::newRow("on request") << QByteArray("always [madvise] never\n") << true;
        QTest::newRow("always") << QByteArray("[always] madvise never\n") << false;
        QTest::newRow("never") << QByteArray("always madvise [never]\n") << false;
        // Empty input, as from a mode file that could not be read, must answer false rather than
        // assume any mode.
        QTest::newRow("unreadable") << QByteArray() << false;
    }
    void hugePagesAreAskedForOnlyWhereTheSystemGivesThemOnRequest()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, onRequest);
        QCOMPARE(MemoryPolicy::hugePagesOnRequest(mode), onRequest);
    }

    // The setting is added to what the user set, and a choice of its own is never overridden.
    void theHugePageSettingJoinsTheUsersTunables_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("current");
        QTest::addColumn<std::optional<QByteArray>>("asked");
        const QByteArray huge("glibc.malloc.hugetlb=1");
        // Both unset and empty input give the huge page setting alone, with no leading ':'
        // separator.
        QTest::newRow("unset") << std::optional<QByteArray>() << std::optional(huge);
        QTest::newRow("empty") << std::optional(QByteArray()) << std::optional(huge);
        // The user's entries stay first, and the new setting is appended after a ':' separator.
        QTest::newRow("others") << std::optional(QByteArray("glibc.malloc.arena_max=4"))
                                << std::optional(QByteArray("glibc.malloc.arena_max=4:") + huge);
        // Any existing hugetlb entry, whatever its value or position, yields an empty optional,
        // meaning the tunables are left as they are.
        QTest::newRow("chosen off") << std::optional(QByteArray("glibc.malloc.hugetlb=0"))
                                    << std::optional<QByteArray>();
        QTest::newRow("chosen among others")
            << std::optional(QByteArray("glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=2"))
            << std::optional<QByteArray>();
    }
    void theHugePageSettingJoinsTheUsersTunables()
    {
        QFETCH(std::optional<QByteArray>, current);
        QFETCH(std::optional<QByteArray>, asked);
        QCOMPARE(MemoryPolicy::tunablesAskingHugePages(current), asked);
    }

    // Turn after turn asks; memory goes back once, a quiet interval after the last ask.
    void givesBackOnceTheAsksStop()
    {
        auto& loop = RunLoop::main();
        const int before = TestAccess::quietMemoryGiveBacks();
        // Five asks 0.6 intervals apart: each ask restarts the wait before the previous one comes
        // due, so nothing fires during 3.0 intervals of asking.
        for (int turn = 0; turn < 5; ++turn) {
            MemoryPolicy::giveBackWhenQuiet();
            loop.advance(MemoryPolicy::kQuietSeconds * 0.6);
        }
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before);
        // 0.6 + 0.4 brings the clock to exactly one quiet interval after the last ask, which is
        // enough for the give-back to run.
        loop.advance(MemoryPolicy::kQuietSeconds * 0.4);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 1);
        // Ten more quiet intervals add nothing, because a give-back does not repeat without a new
        // ask.
        loop.advance(MemoryPolicy::kQuietSeconds * 10);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 1);
        // A later ask after a clock that dropped the pending call is still answered.
        MemoryPolicy::giveBackWhenQuiet();
        // If the policy still believed a call was pending after the clock reset, this second ask
        // would be skipped and the count would stay at before + 1.
        loop.useManualClock(2000);
        MemoryPolicy::giveBackWhenQuiet();
        loop.advance(MemoryPolicy::kQuietSeconds);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 2);
    }
};

INKWARDEN_TEST_MAIN(TestMemoryPolicy)

} // namespace test_MemoryPolicy

#include "test_MemoryPolicy.moc"
