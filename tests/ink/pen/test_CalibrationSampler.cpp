/*
 * Unit tests for CalibrationSampler. The sampler lays a 3x3 grid of targets 50 points in from the
 * edges of the given bounds, and they are visited row by row from the top. A target starts with a
 * report near it and completes after kSamplesPerTarget reports. The average of those reports is
 * kept in perfectPenSample. Straying from the target or lifting the pen starts the target over.
 * After a target completes, reports are ignored until penUp, and after the ninth every report is
 * ignored until generateDisplaySamples starts a new round.
 */
#include "ink/pen/CalibrationSampler.h"
#include "support/TestMain.h"

#include <QTest>

Q_DECLARE_METATYPE(CalibrationSampler::Step)

namespace test_CalibrationSampler {

using Step = CalibrationSampler::Step;

namespace {

// The down and 99 moves at `offset` from the current target.
Step holdOnTarget(CalibrationSampler& sampler, QPointF offset)
{
    // Every report lands on one fixed point, so the kept average is exactly target plus offset.
    const QPointF at = sampler.currentTarget() + offset;
    Step step = sampler.penDown(at);
    // The count starts at 1 because penDown already gave the first report. The last Step is
    // returned so that callers can tell TargetCompleted from Finished.
    for (int i = 1; i < CalibrationSampler::kSamplesPerTarget; ++i)
        step = sampler.penMove(at);
    return step;
}

} // namespace

class TestCalibrationSampler : public QObject {
    Q_OBJECT
private slots:
    void targetsFollowTheBounds_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QList<QPointF>>("targets");
        // The width of 768 gives x of 50, 768/2 = 384 and 768-50 = 718. The height of 1004 gives y
        // of 50, 502 and 954.
        QTest::newRow("portrait") << QSizeF(768, 1004)
                                  << QList<QPointF> { { 50, 50 }, { 384, 50 }, { 718, 50 }, { 50, 502 },
                                         { 384, 502 }, { 718, 502 }, { 50, 954 }, { 384, 954 },
                                         { 718, 954 } };
        QTest::newRow("landscape") << QSizeF(1024, 748)
                                   << QList<QPointF> { { 50, 50 }, { 512, 50 }, { 974, 50 }, { 50, 374 },
                                          { 512, 374 }, { 974, 374 }, { 50, 698 }, { 512, 698 },
                                          { 974, 698 } };
    }

    void targetsFollowTheBounds()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QList<QPointF>, targets);
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(bounds);
        const auto& got = sampler.perfectDisplaySample();
        // The sampler's container is copied into a QList so that QCOMPARE can match it against the
        // expected list. A fresh layout always begins at target 0.
        QCOMPARE(QList<QPointF>(got.begin(), got.end()), targets);
        QCOMPARE(sampler.curPoint(), 0);
    }

    void vicinityIsStrictlyWithin25Points_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("near");
        // Each axis is tested on its own with a strict bound below 25. In the last row, x of -24.9
        // passes, but y of 25 alone rejects the point.
        QTest::newRow("on target") << QPointF(0, 0) << true;
        QTest::newRow("25 right") << QPointF(25, 0) << false;
        QTest::newRow("24.9 right") << QPointF(24.9, 0) << true;
        QTest::newRow("25 up") << QPointF(0, -25) << false;
        QTest::newRow("24.9 both ways") << QPointF(-24.9, 24.9) << true;
        QTest::newRow("24.9 left, 25 down") << QPointF(-24.9, 25) << false;
    }

    void vicinityIsStrictlyWithin25Points()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, near);
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        QCOMPARE(
            CalibrationSampler::pointInVicinity(sampler.currentTarget() + offset, sampler.currentTarget()),
            near);
        // A pen-down away from the target returns None and counts nothing.
        QCOMPARE(sampler.penDown(sampler.currentTarget() + offset), near ? Step::Started : Step::None);
        QCOMPARE(sampler.currentSample(), near ? 1 : 0);
    }

    void hundredReportsCompleteATargetWithTheirAverage()
    {
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        const QPointF target = sampler.currentTarget();
        // The reports alternate around the target. There is the down at -10, then moves at +10 for
        // odd i and -10 for even i from 1 to 98, then a final +10. That is fifty at -10 and fifty
        // at +10, so x averages to 0 while y stays at 4.
        QCOMPARE(sampler.penDown(target + QPointF(-10, 4)), Step::Started);
        for (int i = 1; i < 99; ++i)
            QCOMPARE(sampler.penMove(target + QPointF(i % 2 ? 10 : -10, 4)), Step::None);
        QCOMPARE(sampler.penMove(target + QPointF(10, 4)), Step::TargetCompleted);
        QCOMPARE(sampler.curPoint(), 1);
        QCOMPARE(sampler.perfectPenSample()[0], target + QPointF(0, 4));
        // The stop flag stays raised from completion until the next penUp clears it.
        QVERIFY(sampler.stopProcessingPoints());
        // Nothing more counts until the pen is lifted.
        QCOMPARE(sampler.penMove(sampler.currentTarget()), Step::None);
        QCOMPARE(sampler.penUp(), Step::Restarted);
        QVERIFY(!sampler.stopProcessingPoints());
    }

    void leavingTheTargetStartsItOver()
    {
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        const QPointF target = sampler.currentTarget();
        sampler.penDown(target);
        for (int i = 1; i < 99; ++i)
            sampler.penMove(target);
        QCOMPARE(sampler.currentSample(), 99);
        // A report 30 points off is outside the 25-point vicinity, so the sample so far is
        // dropped. The pen stays down, so later penMove calls alone start counting again without a
        // new penDown.
        QCOMPARE(sampler.penMove(target + QPointF(30, 0)), Step::Restarted);
        QCOMPARE(sampler.currentSample(), 0);
        QCOMPARE(sampler.curPoint(), 0);
        // Coming back counts from scratch: 100 more are needed.
        for (int i = 0; i < 99; ++i)
            QCOMPARE(sampler.penMove(target), Step::None);
        QCOMPARE(sampler.penMove(target), Step::TargetCompleted);
    }

    void liftingStartsTheTargetOver()
    {
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        sampler.penDown(sampler.currentTarget());
        sampler.penMove(sampler.currentTarget());
        // Lifting the pen in the middle of a sample also reports Restarted and clears the count.
        QCOMPARE(sampler.penUp(), Step::Restarted);
        QCOMPARE(sampler.currentSample(), 0);
        QCOMPARE(sampler.curPoint(), 0);
    }

    void nineTargetsFinishAndLaterReportsAreIgnored()
    {
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(1024, 748));
        for (int i = 0; i < 8; ++i) {
            // Each target gets its own offset (i, -i), so the check below can tie each stored
            // average to its own target.
            QCOMPARE(holdOnTarget(sampler, QPointF(i, -i)), Step::TargetCompleted);
            sampler.penUp();
        }
        QCOMPARE(holdOnTarget(sampler, QPointF(8, -8)), Step::Finished);
        QVERIFY(sampler.isFinished());
        for (size_t i = 0; i < 9; ++i)
            QCOMPARE(
                sampler.perfectPenSample()[i], sampler.perfectDisplaySample()[i] + QPointF(int(i), -int(i)));
        // Once finished, even penUp returns None rather than Restarted.
        QCOMPARE(sampler.penUp(), Step::None);
        QCOMPARE(sampler.penDown(sampler.perfectDisplaySample()[8]), Step::None);
        QCOMPARE(sampler.penMove(sampler.perfectDisplaySample()[8]), Step::None);
        // A new round (after a rotation) starts at the first target.
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        QVERIFY(!sampler.isFinished());
        QCOMPARE(sampler.penDown(sampler.currentTarget()), Step::Started);
    }

    void skippingStopsAtTheLastTarget()
    {
        CalibrationSampler sampler;
        sampler.generateDisplaySamples(QSizeF(768, 1004));
        // Skipping succeeds for targets 1 to 8. At the last target it returns false and curPoint
        // stays at 8.
        for (int i = 1; i < 9; ++i) {
            QVERIFY(sampler.skipToNextTarget());
            QCOMPARE(sampler.curPoint(), i);
        }
        QVERIFY(!sampler.skipToNextTarget());
        QCOMPARE(sampler.curPoint(), 8);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestCalibrationSampler)

} // namespace test_CalibrationSampler

#include "test_CalibrationSampler.moc"
