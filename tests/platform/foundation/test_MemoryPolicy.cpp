#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_MemoryPolicy {

class TestMemoryPolicy : public QObject {
    Q_OBJECT
private slots:
    void init() { RunLoop::main().useManualClock(1000); }

    // Turn after turn asks; memory goes back once, a quiet interval after the last ask.
    void givesBackOnceTheAsksStop()
    {
        auto& loop = RunLoop::main();
        const int before = TestAccess::quietMemoryGiveBacks();
        for (int turn = 0; turn < 5; ++turn) {
            MemoryPolicy::giveBackWhenQuiet();
            loop.advance(MemoryPolicy::kQuietSeconds * 0.6);
        }
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before);
        loop.advance(MemoryPolicy::kQuietSeconds * 0.4);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 1);
        loop.advance(MemoryPolicy::kQuietSeconds * 10);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 1);
        // A later ask after a clock that dropped the pending call is still answered.
        MemoryPolicy::giveBackWhenQuiet();
        loop.useManualClock(2000);
        MemoryPolicy::giveBackWhenQuiet();
        loop.advance(MemoryPolicy::kQuietSeconds);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 2);
    }
};

INKWARDEN_TEST_MAIN(TestMemoryPolicy)

} // namespace test_MemoryPolicy

#include "test_MemoryPolicy.moc"
