/*
 * Checks the fit that turns nine pen samples and their display targets into a CalibrationMatrix,
 * and the mapping of points through that matrix. Each test builds sample arrays and calls
 * calibrationMatrixFromSamples, which returns 0 with a usable matrix or -1 with N set to 0. It
 * then checks points through mapPointThroughCalibrationMatrix, which returns false and leaves its
 * output untouched when the matrix is unusable. Cases cover exact and real-device fits, degenerate
 * samples, values past kCalibrationCoordinateLimit, and 64-bit arithmetic that must not wrap.
 */
#include "ink/pen/CalibrationMatrix.h"
#include "support/TestMain.h"

#include <QTest>
#include <array>

namespace test_CalibrationMatrix {

namespace {

using Nine = std::array<QPoint, 9>;

// Nine targets in row-major order on a three by three grid; each middle value is the midpoint of
// its row or column, for example 384 between 30 and 738.
const Nine kPortraitTargets { { { 30, 30 }, { 384, 30 }, { 738, 30 }, { 30, 502 }, { 384, 502 }, { 738, 502 },
    { 30, 974 }, { 384, 974 }, { 738, 974 } } };
const Nine kLandscapeTargets { { { 30, 30 }, { 512, 30 }, { 994, 30 }, { 30, 374 }, { 512, 374 },
    { 994, 374 }, { 30, 718 }, { 512, 718 }, { 994, 718 } } };

QPoint map(const CalibrationMatrix& m, QPoint p)
{
    // Preset to a value that no test expects, so a mapping that leaves out untouched fails the
    // comparison visibly instead of matching (0,0).
    QPoint out(-99999, -99999);
    mapPointThroughCalibrationMatrix(m, p, out);
    return out;
}

} // namespace

} // namespace test_CalibrationMatrix
// Q_DECLARE_METATYPE must appear outside any namespace, so the namespace is closed and reopened
// around it; QTest::addColumn and QFETCH need it for Nine.
Q_DECLARE_METATYPE(test_CalibrationMatrix::Nine)
namespace test_CalibrationMatrix {

class TestCalibrationMatrix : public QObject {
    Q_OBJECT
private slots:
    void perfectSamplesGiveTheIdentity()
    {
        CalibrationMatrix m;
        // The same array serves as both targets and pen samples, so the fit should give the
        // identity.
        QCOMPARE(calibrationMatrixFromSamples(9, kPortraitTargets.data(), kPortraitTargets.data(), m), 0);
        QVERIFY(m.N != 0);
        QCOMPARE(m.Xx, m.N);
        QCOMPARE(m.Yy, m.N);
        QCOMPARE(m.Xy, 0);
        QCOMPARE(m.X0, 0);
        QCOMPARE(m.Yx, 0);
        QCOMPARE(m.Y0, 0);
        for (QPoint p : kPortraitTargets)
            QCOMPARE(map(m, p), p);
    }

    // Two of the makers' sample tables: the matrix brings every pen sample near its target.
    void builtInSamplesLandNearTheirTargets_data()
    {
        QTest::addColumn<Nine>("targets");
        QTest::addColumn<Nine>("pen");
        QTest::newRow("group 1, portrait")
            << kPortraitTargets
            << Nine { { { 27, 33 }, { 382, 29 }, { 737, 33 }, { 28, 513 }, { 383, 508 }, { 737, 508 },
                   { 27, 995 }, { 384, 977 }, { 737, 983 } } };
        QTest::newRow("group 3, upside down")
            << kPortraitTargets
            << Nine { { { 29, 22 }, { 376, 39 }, { 727, 45 }, { 10, 500 }, { 360, 515 }, { 710, 525 },
                   { -4, 978 }, { 344, 993 }, { 695, 1003 } } };
        QTest::newRow("group 3, landscape right")
            << kLandscapeTargets
            << Nine { { { 33, 27 }, { 522, 25 }, { 1005, 29 }, { 34, 373 }, { 519, 370 }, { 1005, 367 },
                   { 38, 716 }, { 524, 712 }, { 1027, 723 } } };
    }

    void builtInSamplesLandNearTheirTargets()
    {
        QFETCH(Nine, targets);
        QFETCH(Nine, pen);
        CalibrationMatrix m;
        QCOMPARE(calibrationMatrixFromSamples(9, targets.data(), pen.data(), m), 0);
        QVERIFY(m.N > 0);
        for (size_t i = 0; i < 9; ++i) {
            const QPoint d = map(m, pen[i]) - targets[i];
            // Each mapped sample may miss its target by up to 12 units on either axis.
            QVERIFY2(std::abs(d.x()) <= 12 && std::abs(d.y()) <= 12,
                qPrintable(QStringLiteral("sample %1 off by (%2, %3)").arg(i).arg(d.x()).arg(d.y())));
        }
    }

    void samplesThatGiveNoMatrix_data()
    {
        QTest::addColumn<Nine>("pen");
        QTest::newRow("one x for all") << Nine { { { 100, 30 }, { 100, 30 }, { 100, 30 }, { 100, 502 },
            { 100, 502 }, { 100, 502 }, { 100, 974 }, { 100, 974 }, { 100, 974 } } };
        // Each sample has equal x and y, so all nine points lie on one line.
        QTest::newRow("diagonal") << Nine { { { 10, 10 }, { 100, 100 }, { 200, 200 }, { 300, 300 },
            { 400, 400 }, { 500, 500 }, { 600, 600 }, { 700, 700 }, { 800, 800 } } };
        // The pen x values -40, 0 and 40 repeat and sum to 0; this grid is not collinear, yet the
        // fit is expected to refuse it, and the same holds for y in the next row.
        QTest::newRow("x sums to 0") << Nine { { { -40, 30 }, { 0, 30 }, { 40, 30 }, { -40, 502 }, { 0, 502 },
            { 40, 502 }, { -40, 974 }, { 0, 974 }, { 40, 974 } } };
        QTest::newRow("y sums to 0") << Nine { { { 30, -40 }, { 384, -40 }, { 738, -40 }, { 30, 0 },
            { 384, 0 }, { 738, 0 }, { 30, 40 }, { 384, 40 }, { 738, 40 } } };
    }

    void samplesThatGiveNoMatrix()
    {
        QFETCH(Nine, pen);
        // Nonzero starting values show that failure clears N to 0 rather than leaving the earlier
        // contents.
        CalibrationMatrix m { 1, 2, 3, 4, 5, 6, 7 };
        QCOMPARE(calibrationMatrixFromSamples(9, kPortraitTargets.data(), pen.data(), m), -1);
        QCOMPARE(m.N, 0);
        QVERIFY(!m.isUsable());
        QPoint out(5, 6);
        QVERIFY(!mapPointThroughCalibrationMatrix(m, QPoint(1, 1), out));
        QCOMPARE(out, QPoint(5, 6));
    }

    void noSamplesGiveNoMatrix()
    {
        CalibrationMatrix m;
        QCOMPARE(calibrationMatrixFromSamples(0, nullptr, nullptr, m), -1);
    }

    // Far from the origin the sums of squares pass 2^31 (in 32 bits this fit comes out as
    // garbage); it must still be exact.
    void largeCoordinatesDoNotOverflow()
    {
        Nine display, pen;
        for (size_t i = 0; i < 9; ++i) {
            // x spans 20000 to 30000, so the sum of x squared over the nine samples is 3 × (4e8 +
            // 6.25e8 + 9e8) = 5.775e9, which is past 2^31; the display is a plain shift by (300,
            // -200), so the mapping must be exact.
            pen[i] = QPoint(20000 + int(i % 3) * 5000, 20000 + int(i / 3) * 5000);
            display[i] = pen[i] + QPoint(300, -200);
        }
        CalibrationMatrix m;
        QCOMPARE(calibrationMatrixFromSamples(9, display.data(), pen.data(), m), 0);
        for (size_t i = 0; i < 9; ++i)
            QCOMPARE(map(m, pen[i]), display[i]);
    }

    // Values from an edited settings file: nothing a screen can give, so no matrix (and, under
    // the sanitizers, no overflow on the way).
    void valuesNoScreenGivesAreRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("display");
        QTest::addColumn<QPoint>("pen");
        const int big = 2000000000;
        QTest::newRow("pen x near 2e9") << 4 << QPoint(384, 502) << QPoint(big, 502);
        QTest::newRow("pen y near -2e9") << 0 << QPoint(30, 30) << QPoint(30, -big);
        QTest::newRow("display x near 2e9") << 8 << QPoint(big, 974) << QPoint(738, 974);
        QTest::newRow("display y int min") << 3 << QPoint(30, std::numeric_limits<int>::min()) << QPoint(30, 502);
        QTest::newRow("just past the limit")
            << 2 << QPoint(738, 30) << QPoint(kCalibrationCoordinateLimit + 1, 30);
    }

    void valuesNoScreenGivesAreRefused()
    {
        QFETCH(int, index);
        QFETCH(QPoint, display);
        QFETCH(QPoint, pen);
        Nine d = kPortraitTargets, p = kPortraitTargets;
        // Only the sample at index changes, in both arrays; the other eight stay exact, so the
        // out-of-range value alone causes the refusal.
        d[size_t(index)] = display;
        p[size_t(index)] = pen;
        CalibrationMatrix m { 1, 2, 3, 4, 5, 6, 7 };
        QCOMPARE(calibrationMatrixFromSamples(9, d.data(), p.data(), m), -1);
        QCOMPARE(m.N, 0);
    }

    // Every value at the limit of its sign, pen x summing to 1 so the weighted means blow up:
    // the fit either gives no matrix or an exact one, never a wrapped one.
    void extremeValuesWithinTheLimitDoNotOverflow()
    {
        const int L = kCalibrationCoordinateLimit;
        // Pen x sums to L - L + L - L + 1 + L - L + 0 + 0 = 1.
        const Nine pen { { { L, L }, { -L, L }, { L, -L }, { -L, -L }, { 1, L }, { L, 1 }, { -L, 1 }, { 0, -L },
            { 0, L } } };
        const Nine display { { { -L, L }, { L, -L }, { -L, -L }, { L, L }, { L, -L }, { -L, L }, { L, L }, { -L, -L },
            { L, L } } };
        CalibrationMatrix m;
        const int result = calibrationMatrixFromSamples(9, display.data(), pen.data(), m);
        // Either outcome is accepted; the test requires only that success and usability agree and
        // that a usable matrix maps a corner point.
        QVERIFY(result == 0 || result == -1);
        QCOMPARE(m.isUsable(), result == 0);
        QPoint out;
        if (m.isUsable())
            QVERIFY(mapPointThroughCalibrationMatrix(m, QPoint(L, -L), out));
    }

    // Coefficients at the ends of 64 bits map without wrapping and clamp to 32-bit points.
    void mappingWithHugeCoefficientsClamps()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max(), least = std::numeric_limits<qint64>::min();
        const CalibrationMatrix m { most, most, most, least, least, least, 1 };
        QPoint out;
        // The products here lie far outside the 32-bit range, so the expected output is clamped to
        // the int extremes.
        QVERIFY(mapPointThroughCalibrationMatrix(m, QPoint(std::numeric_limits<int>::max(), 5), out));
        QCOMPARE(out, QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
        // The expected (1, 0) requires that no term wraps while mapping with coefficients at the
        // 64-bit maximum.
        const CalibrationMatrix exact { 3, 0, most - 2, 0, 1, 0, most };
        QVERIFY(mapPointThroughCalibrationMatrix(exact, QPoint(1, 7), out));
        QCOMPARE(out, QPoint(1, 0));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestCalibrationMatrix)

} // namespace test_CalibrationMatrix

#include "test_CalibrationMatrix.moc"
