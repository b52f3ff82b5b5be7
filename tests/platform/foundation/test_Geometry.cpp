/*
 * Qt Test cases that pin down the Geometry helpers: a null rect kept apart from zero-size rects,
 * and the rules for union, intersection, rounding to whole units, insetting and containment. They
 * also pin down the order in which chained and concatenated transforms act on a point. Each
 * `_data` slot declares columns and rows, and the slot of the same name fetches one row per run.
 * Rect results are checked with `same()`, so an expected null rect can be told apart from any real
 * one.
 */
#include "platform/foundation/Geometry.h"
#include "support/TestMain.h"

#include <QTest>
#include <cmath>

namespace test_Geometry {

using namespace Geometry;

namespace {
// Shared expected value for every "null" case. It is not `QRectF()`: `nullIsNotEmptyZero` checks
// that a default-constructed rect is not null.
const QRectF N = nullRect();

// Exact comparison that also tells the null rect apart from every other rect.
bool same(const QRectF& a, const QRectF& b)
{
    // Null is checked first because comparing a null rect's coordinates proves nothing. Two nulls
    // match, and a null never matches a real rect.
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    // Adding 1 keeps the relative fuzzy compare usable where a coordinate is 0 or tiny; otherwise
    // it would demand bit-exact equality there.
    return qFuzzyCompare(a.x() + 1, b.x() + 1) && qFuzzyCompare(a.y() + 1, b.y() + 1)
        && qFuzzyCompare(a.width() + 1, b.width() + 1) && qFuzzyCompare(a.height() + 1, b.height() + 1);
}
} // namespace

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    // Null counts as empty, and so does a zero-width rect, but only the rect from `nullRect()` is
    // null.
    void nullIsNotEmptyZero()
    {
        QVERIFY(isNull(N));
        QVERIFY(!isNull(QRectF()));
        QVERIFY(isEmpty(N));
        QVERIFY(isEmpty(QRectF(5, 5, 0, 10)));
        QVERIFY(!isEmpty(QRectF(5, 5, 1, 1)));
    }

    void unionRect_data()
    {
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("b");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("null identity left") << N << QRectF(1, 2, 3, 4) << QRectF(1, 2, 3, 4);
        QTest::newRow("null identity right") << QRectF(1, 2, 3, 4) << N << QRectF(1, 2, 3, 4);
        QTest::newRow("null and null") << N << N << N;
        // An empty rect is still a place: it widens the union (Qt's united() would ignore it).
        QTest::newRow("empty counts") << QRectF(0, 0, 0, 0) << QRectF(10, 10, 5, 5) << QRectF(0, 0, 15, 15);
        // (10,10,-5,-5) is read as (5,5,5,5). The union with (20,20,1,1) then spans 5..21 on each
        // axis, giving width 16.
        QTest::newRow("negative size standardised")
            << QRectF(10, 10, -5, -5) << QRectF(20, 20, 1, 1) << QRectF(5, 5, 16, 16);
    }
    void unionRect()
    {
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        QFETCH(QRectF, expected);
        // On failure the message prints the actual union.
        QVERIFY2(same(Geometry::unionRect(a, b), expected),
            qPrintable(QDebug::toString(Geometry::unionRect(a, b))));
    }

    void intersection_data()
    {
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("b");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<bool>("intersects");
        QTest::newRow("overlap") << QRectF(0, 0, 10, 10) << QRectF(5, 5, 10, 10) << QRectF(5, 5, 5, 5)
                                 << true;
        // A disjoint pair yields the null rect, not some zero-size rect.
        QTest::newRow("disjoint is null") << QRectF(0, 0, 10, 10) << QRectF(20, 0, 5, 5) << N << false;
        // A shared edge counts as an intersection: the result is the zero-height strip at y 5.
        QTest::newRow("touching edge")
            << QRectF(0, 0, 10, 5) << QRectF(0, 5, 10, 5) << QRectF(0, 5, 10, 0) << true;
        QTest::newRow("with null") << QRectF(0, 0, 10, 10) << N << N << false;
        QTest::newRow("contained") << QRectF(0, 0, 100, 100) << QRectF(10, 20, 5, 5) << QRectF(10, 20, 5, 5)
                                   << true;
    }
    void intersection()
    {
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        QFETCH(QRectF, expected);
        QFETCH(bool, intersects);
        QVERIFY(same(Geometry::intersection(a, b), expected));
        QCOMPARE(Geometry::intersects(a, b), intersects);
    }

    void integral_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("expected");
        // The origin 79.2 floors to 79, and the far edge 739.2 ceils to 740, so the width becomes
        // 661.
        QTest::newRow("floor origin, ceil far edge")
            << QRectF(79.2, 208, 660, 132) << QRectF(79, 208, 661, 132);
        QTest::newRow("landscape cell") << QRectF(59.4, 0, 151, 10) << QRectF(59, 0, 152, 10);
        // x: -0.5 floors to -1 and the far edge 0.5 ceils to 1, giving width 2. y: -1.5 becomes -2
        // and -0.5 becomes 0, giving height 2.
        QTest::newRow("negative origin") << QRectF(-0.5, -1.5, 1, 1) << QRectF(-1, -2, 2, 2);
        QTest::newRow("already integral") << QRectF(1, 2, 3, 4) << QRectF(1, 2, 3, 4);
        QTest::newRow("null") << N << N;
    }
    void integral()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, expected);
        QVERIFY(same(Geometry::integral(rect), expected));
    }

    void inset_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("shrink") << QRectF(0, 0, 100, 50) << 10.0 << 5.0 << QRectF(10, 5, 80, 40);
        // Negative insets grow the rect on both sides: x 10+(-20) = -10, width 20+40 = 60; y
        // 10+(-100) = -90, height 20+200 = 220.
        QTest::newRow("grow") << QRectF(10, 10, 20, 20) << -20.0 << -100.0 << QRectF(-10, -90, 60, 220);
        QTest::newRow("to nothing") << QRectF(0, 0, 20, 20) << 10.0 << 10.0 << QRectF(10, 10, 0, 0);
        // An inset of 11 on each side of a 20-wide rect would leave width -2, so the result is
        // null instead.
        QTest::newRow("past nothing is null") << QRectF(0, 0, 20, 20) << 11.0 << 0.0 << N;
        QTest::newRow("null stays null") << N << -5.0 << -5.0 << N;
    }
    void inset()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QRectF, expected);
        QVERIFY(same(Geometry::inset(rect, dx, dy), expected));
    }

    void containment()
    {
        const QRectF r(10, 10, 20, 20);
        QVERIFY(contains(r, QPointF(10, 10)));
        // Containment is half-open, so x runs over [10, 30).
        QVERIFY(!contains(r, QPointF(30, 15))); // far edges are outside
        QVERIFY(!contains(N, QPointF(0, 0)));
        QVERIFY(contains(r, QRectF(10, 10, 20, 20)));
        // A zero-size rect inside r counts as contained.
        QVERIFY(contains(r, QRectF(15, 15, 0, 0)));
        QVERIFY(!contains(r, QRectF(15, 15, 20, 1)));
        QVERIFY(!contains(r, N));
    }

    void positiveRotationTurnsClockwiseOnScreen()
    {
        // y points down: +x turned by +90 degrees points down the screen.
        const QPointF p = apply(QPointF(1, 0), makeRotation(M_PI / 2));
        QCOMPARE(p, QPointF(0, 1));
        // cos(pi/2) in doubles is about 6e-17, so `makeRotation` must snap the quarter turn to an
        // exact 0.
        QCOMPARE(makeRotation(M_PI / 2).m11(), 0.0); // exact, no 6e-17 left over
    }

    void newStepsApplyFirst()
    {
        // Rotate(Translate(100, 0), 90 deg): the rotation applies first, then the translation.
        const QTransform t = rotate(makeTranslation(100, 0), M_PI / 2);
        // (1,0) rotated by 90 degrees is (0,1), then moved by 100 gives (100,1).
        QCOMPARE(apply(QPointF(1, 0), t), QPointF(100, 1));
        // Scale(Translate(10, 0), 2, 2): scale first.
        QCOMPARE(apply(QPointF(1, 1), scale(makeTranslation(10, 0), 2, 2)), QPointF(12, 2));
        // Translate(Scale(2), 10, 0): translate first, then scale.
        QCOMPARE(apply(QPointF(1, 1), translate(makeScale(2, 2), 10, 0)), QPointF(22, 2));
    }

    void concatAppliesFirstThenSecond()
    {
        const QTransform t = concat(makeScale(2, 2), makeTranslation(5, 0)); // scale, then move
        // (1,1) scaled by 2 is (2,2), plus 5 in x gives (7,2).
        QCOMPARE(apply(QPointF(1, 1), t), QPointF(7, 2));
        const QTransform u = concat(makeTranslation(5, 0), makeScale(2, 2)); // move, then scale
        // (1,1) plus 5 in x is (6,1), scaled by 2 gives (12,2).
        QCOMPARE(apply(QPointF(1, 1), u), QPointF(12, 2));
    }

    void invert()
    {
        const QTransform t = concat(makeRotation(0.3), makeTranslation(5, -7));
        const QPointF p(3, 4);
        const QPointF back = apply(apply(p, t), Geometry::invert(t));
        QVERIFY(qAbs(back.x() - p.x()) < 1e-12 && qAbs(back.y() - p.y()) < 1e-12);
        const QTransform singular = makeScale(0, 1);
        // A zero x-scale has no inverse, and `invert` returns it as it was.
        QCOMPARE(Geometry::invert(singular), singular); // cannot be inverted: unchanged
    }

    void rectUnderTransformIsBoundingBox()
    {
        // A 100-unit square turned 45 degrees has a bounding box 100·√2 wide.
        const QRectF box = apply(QRectF(0, 0, 100, 100), makeRotation(M_PI / 4));
        QVERIFY(qAbs(box.width() - 100 * std::sqrt(2.0)) < 1e-9);
        // Scaling x by -1 maps 0..10 to -10..0, and the box is reported with a positive width.
        QVERIFY(same(apply(QRectF(0, 0, 10, 20), makeScale(-1, 2)), QRectF(-10, 0, 10, 40)));
        QVERIFY(isNull(apply(N, makeScale(2, 2))));
        // Sizes are vectors: signs stay.
        QCOMPARE(apply(QSizeF(10, 20), makeScale(-1, 1)), QSizeF(-10, 20));
    }
};

INKWARDEN_TEST_MAIN(TestGeometry)

} // namespace test_Geometry

#include "test_Geometry.moc"
