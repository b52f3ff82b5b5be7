/*
 * Pins the stroke filter's smoothing and the Catmull-Rom sampler to exact values. After reset,
 * FilterStrokePoint is fed raw points and returns whether it moved the filter. After each call the
 * test reads position, velocity, speed and the three weights, which shift down one place with each
 * accepted point. Golden rows compare every field with == in single precision, so any change in
 * arithmetic order shows up. Further tests cover tiny moves, the lower bound on w0, and the
 * segment sampler's endpoints and weights.
 */
#include "ink/CatmullRom.h"
#include "ink/StrokeFilter.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_StrokeFilter {

namespace {
// Expected values worked out independently in single precision (double where the filter uses it).
struct Golden {
    // The eight fields follow the order in which the test compares them: position, velocity, speed
    // and three weights.
    float x, y, vx, vy, speed, w0, w1, w2;
};
} // namespace

} // namespace test_StrokeFilter
// The declaration sits at global scope so that QList<Golden> can serve as a QTest data column.
Q_DECLARE_METATYPE(test_StrokeFilter::Golden)
namespace test_StrokeFilter {

class TestStrokeFilter : public QObject {
    Q_OBJECT
private slots:
    void goldenValues_data()
    {
        QTest::addColumn<float>("widthDivisor");
        QTest::addColumn<QList<Golden>>("expected");
        // Only widthDivisor differs between the rows. Positions, velocities and speed are the same
        // in both, and only the weights change.
        QTest::newRow("scale 2") << 1.2f
                                 << QList<Golden> {
                                        { 103.055557f, 100.f, 3.05555534f, 0.f, 5.55555582f, 0.972222209f,
                                            1.f, 1.f },
                                        { 112.969139f, 101.527779f, 9.91357899f, 1.52777767f, 18.2374763f,
                                            0.908812642f, 0.972222209f, 1.f },
                                        { 132.792145f, 108.012344f, 19.8230076f, 6.48456717f, 37.9212456f,
                                            0.81039381f, 0.908812642f, 0.972222209f },
                                        { 530.897217f, 353.575073f, 398.105042f, 245.562729f, 850.451904f,
                                            0.199999988f, 0.81039381f, 0.908812642f },
                                        { 1015.41418f, 655.597717f, 484.516937f, 302.022644f, 1038.07568f,
                                            0.199999988f, 0.199999988f, 0.81039381f },
                                    };
        QTest::newRow("scale 1") << 1.0f
                                 << QList<Golden> {
                                        { 103.055557f, 100.f, 3.05555534f, 0.f, 5.55555582f, 0.966666639f,
                                            1.f, 1.f },
                                        { 112.969139f, 101.527779f, 9.91357899f, 1.52777767f, 18.2374763f,
                                            0.890575171f, 0.966666639f, 1.f },
                                        { 132.792145f, 108.012344f, 19.8230076f, 6.48456717f, 37.9212456f,
                                            0.772472501f, 0.890575171f, 0.966666639f },
                                        { 530.897217f, 353.575073f, 398.105042f, 245.562729f, 850.451904f,
                                            0.199999988f, 0.772472501f, 0.890575171f },
                                        { 1015.41418f, 655.597717f, 484.516937f, 302.022644f, 1038.07568f,
                                            0.199999988f, 0.199999988f, 0.772472501f },
                                    };
    }

    void goldenValues()
    {
        QFETCH(float, widthDivisor);
        QFETCH(QList<Golden>, expected);
        StrokeFilterConstants constants;
        constants.widthDivisor = widthDivisor;
        StrokeFilter filter;
        filter.reset({ 100, 100 });
        QVERIFY(!FilterStrokePoint(filter, { 100, 100 }, constants)); // the first point does not move it
        // The last two raw points repeat (1400, 900), yet the filter still moves on the fifth
        // point, from about 530 to 1015 in x.
        const StrokePoint raw[] = { { 110, 100 }, { 130, 105 }, { 160, 120 }, { 1400, 900 }, { 1400, 900 } };
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY(FilterStrokePoint(filter, raw[i], constants));
            const Golden& g = expected[i];
            const float got[] = { filter.position.x, filter.position.y, filter.velocity.x, filter.velocity.y,
                filter.speed, filter.w0, filter.w1, filter.w2 };
            const float want[] = { g.x, g.y, g.vx, g.vy, g.speed, g.w0, g.w1, g.w2 };
            // Each field is compared exactly. On failure, 9 significant digits are printed, enough
            // to tell single-precision values apart.
            for (int k = 0; k < 8; ++k)
                QVERIFY2(got[k] == want[k],
                    qPrintable(QString("point %1 field %2: %3 instead of %4")
                                   .arg(i)
                                   .arg(k)
                                   .arg(double(got[k]), 0, 'g', 9)
                                   .arg(double(want[k]), 0, 'g', 9)));
        }
    }

    void aPointCloserThanAMillionthOfAPixelChangesNothing()
    {
        StrokeFilter filter;
        filter.reset({ 50, 50 });
        // A nonzero velocity is set, so an unchanged velocity afterwards shows that the point was
        // ignored.
        filter.velocity = { 0.25f, 0 };
        const StrokeFilter before = filter;
        // A point barely off the current position returns false and leaves velocity and w0
        // untouched.
        QVERIFY(!FilterStrokePoint(filter, { 50.0000001f, 50 }, {}));
        QCOMPARE(filter.velocity.x, before.velocity.x);
        QCOMPARE(filter.w0, before.w0);
    }

    void aFastPenBottomsOutAtAFifth()
    {
        StrokeFilter filter;
        filter.reset({ 0, 0 });
        for (int i = 1; i < 20; ++i) {
            // Steps of (3000, 1000) per point are far faster than any golden row and drive w0 to
            // its floor.
            QVERIFY(FilterStrokePoint(filter, { float(i * 3000), float(i * 1000) }, {}));
            // The one-part-in-a-million tolerance allows for float rounding near the floor.
            QVERIFY(filter.w0 >= 0.2f * (1 - 1e-6f));
        }
        // The floor is compared against the same float expression, 1 - 0.8, not the literal 0.2.
        QCOMPARE(filter.w0, 1.0f - 0.8f);
    }

    void catmullRomSegmentRunsFromJustAfterTheStartToExactlyTheEnd()
    {
        StrokePoint samples[100];
        const StrokePoint p0 { 0, 0 }, p1 { 10, 0 }, p2 { 20, 10 }, p3 { 30, 10 };
        // Four samples are taken for the segment from p1 to p2, and the last one equals p2
        // exactly.
        SampleCatmullRomSegment(samples, 4, p0, p1, p2, p3);
        QCOMPARE(samples[3], p2);
        // t = 1/4 by the weights of the four points.
        const float t = 0.25f;
        const float x = CatmullRomWeight(-2, t) * 0 + CatmullRomWeight(-1, t) * 10
            + CatmullRomWeight(0, t) * 20 + CatmullRomWeight(1, t) * 30;
        QCOMPARE(samples[0].x, x);
        // The first sample lies strictly between p1 and p2, so p1 itself is not emitted.
        QVERIFY(samples[0].x > 10 && samples[0].x < 20);
        // The weights sum to one everywhere, and are zero beyond the four points.
        for (float u : { 0.f, 0.3f, 0.5f, 1.f })
            QVERIFY(qAbs(CatmullRomWeight(-2, u) + CatmullRomWeight(-1, u) + CatmullRomWeight(0, u)
                        + CatmullRomWeight(1, u) - 1)
                < 1e-6f);
        // Offset 2 lies beyond the four points, so its weight is zero.
        QCOMPARE(CatmullRomWeight(2, 0.5f), 0.f);
        // Fewer than two samples fills nothing.
        samples[0] = { -1, -1 };
        // With a count of 1, the buffer must keep its sentinel value.
        SampleCatmullRomSegment(samples, 1, p0, p1, p2, p3);
        QCOMPARE(samples[0], (StrokePoint { -1, -1 }));
    }
};

INKWARDEN_TEST_MAIN(TestStrokeFilter)

} // namespace test_StrokeFilter

#include "test_StrokeFilter.moc"
