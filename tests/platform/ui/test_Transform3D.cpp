/*
 * Tests Transform3D, a 4x4 matrix used with row vectors: translation sits in the bottom row, and
 * Translate, Scale and Rotate prepend their step, so it acts on points before whatever the matrix
 * already held. The tests cover point mapping with perspective divide, known matrices, inversion
 * and predicates, interpolation by pulling matrices apart into turn, scale, translation and
 * perspective, flattening a layer to a QTransform with layerTransform, and QVariant storage.
 * fromRows, withPerspective and messy() build inputs, and near() compares with absolute
 * tolerances.
 */
#include "platform/ui/Transform3D.h"
#include "support/TestMain.h"

#include <QTest>
#include <cmath>

namespace test_Transform3D {

namespace {

// Starts from a default Transform3D, which inverseAndPredicates shows is the identity, and
// overwrites entries row by row; entries left out keep their identity values.
Transform3D fromRows(std::initializer_list<std::initializer_list<double>> rows)
{
    Transform3D t;
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (double v : row)
            t.set(r, c++, v);
        ++r;
    }
    return t;
}

// Absolute tolerance, so it is strict for large values and loose near zero.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// Identity with only m34 set. A point (x, y, z) gets w = 1 + z * m34 and is then divided by w.
Transform3D withPerspective(double m34)
{
    Transform3D t;
    t.m34 = m34;
    return t;
}

// Rotation, shear, scale, translation and perspective together.
Transform3D messy()
{
    // Combines translation, an off-axis turn, uneven scale and two perspective entries, so no part
    // of the matrix is trivially zero. Used where a general invertible matrix is needed.
    Transform3D t = Transform3D::MakeTranslation(12, -7, 30);
    t = Transform3D::Rotate(t, 0.7, 1, 2, 3);
    t = Transform3D::Scale(t, 1.5, 0.5, 2);
    t.m34 = -1.0 / 400;
    t.m14 = 0.001;
    return t;
}

} // namespace

class TestTransform3D : public QObject {
    Q_OBJECT
private slots:
    void mapsPointsInPrependOrder_data()
    {
        QTest::addColumn<Transform3D>("transform");
        QTest::addColumn<QList<double>>("point");
        QTest::addColumn<QList<double>>("expected");
        const Transform3D I = Transform3D::Identity();
        // Translate(I, dx, dy, 1000) then Scale: the scale applies first, then the translation.
        QTest::newRow("translate then scale")
            << Transform3D::Scale(Transform3D::Translate(I, 10, 20, 1000), 2, 3, 1)
            << QList<double> { 1, 1, 0 } << QList<double> { 12, 23, 1000 };
        // Translate is prepended, so (1, 1, 0) moves first to (11, 21, 0) and is then scaled to
        // (22, 63, 0).
        QTest::newRow("scale then translate")
            << Transform3D::Translate(Transform3D::Scale(I, 2, 3, 1), 10, 20, 0) << QList<double> { 1, 1, 0 }
            << QList<double> { 22, 63, 0 };
        // A quarter turn about z takes the x axis to the y axis (clockwise on screen).
        QTest::newRow("translate, then quarter turn")
            << Transform3D::Translate(Transform3D::MakeRotation(M_PI / 2, 0, 0, 1), 10, 0, 0)
            << QList<double> { 0, 0, 0 } << QList<double> { 0, 10, 0 };
        // Concat(a, b) applies a first: (1, 0, 0) moves to (11, 0, 0) and is then doubled to (22,
        // 0, 0).
        QTest::newRow("concat a then b")
            << Transform3D::Concat(Transform3D::MakeTranslation(10, 0, 0), Transform3D::MakeScale(2, 2, 1))
            << QList<double> { 1, 0, 0 } << QList<double> { 22, 0, 0 };
        QTest::newRow("quarter turn about y sends x away") << Transform3D::MakeRotation(
            M_PI / 2, 0, 1, 0) << QList<double> { 1, 0, 0 } << QList<double> { 0, 0, -1 };
        // w = 1 + 100 * (-1/500) = 0.8, so (100, 50, 100) divides to (125, 62.5, 125).
        QTest::newRow("perspective divides") << withPerspective(-1.0 / 500) << QList<double> { 100, 50, 100 }
                                             << QList<double> { 125, 62.5, 125 };
    }
    void mapsPointsInPrependOrder()
    {
        QFETCH(Transform3D, transform);
        QFETCH(QList<double>, point);
        QFETCH(QList<double>, expected);
        // map returns coordinates already divided by w, indexed 0 to 2.
        const auto p = transform.map(point[0], point[1], point[2]);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(near(p[i], expected[i]), qPrintable(QString("axis %1: %2").arg(i).arg(p[i])));
    }

    void knownMatrices()
    {
        const Transform3D I;
        // In row-vector form the scales lie on the diagonal and the translation (10, 20, 1000) in
        // the bottom row, unscaled because it is applied after the scale.
        QCOMPARE(Transform3D::Scale(Transform3D::Translate(I, 10, 20, 1000), 2, 3, 1),
            fromRows({ { 2, 0, 0, 0 }, { 0, 3, 0, 0 }, { 0, 0, 1, 0 }, { 10, 20, 1000, 1 } }));
        QCOMPARE(Transform3D::MakeRotation(M_PI / 2, 0, 1, 0),
            fromRows({ { 0, 0, -1, 0 }, { 0, 1, 0, 0 }, { 1, 0, 0, 0 }, { 0, 0, 0, 1 } }));
        // About z it is the affine rotation, whose positive angle turns clockwise on screen.
        QTransform rotation;
        rotation.rotateRadians(0.3);
        // An axis of (0, 0, 5) gives the same matrix as a unit z axis, so the axis length does not
        // matter.
        QCOMPARE(Transform3D::MakeRotation(0.3, 0, 0, 5), Transform3D::MakeAffineTransform(rotation));
        QCOMPARE(Transform3D::GetAffineTransform(Transform3D::MakeAffineTransform(rotation)), rotation);
        // A zero axis gives the identity, whatever the angle.
        QCOMPARE(Transform3D::MakeRotation(1, 0, 0, 0), I);
    }

    void inverseAndPredicates()
    {
        const Transform3D t = messy();
        QVERIFY(Transform3D::IsIdentity(Transform3D::Concat(t, Transform3D::Invert(t))));
        QVERIFY(Transform3D::IsIdentity(Transform3D::Concat(Transform3D::Invert(t), t)));
        const Transform3D singular = Transform3D::MakeScale(1, 0, 1);
        // Inverting a singular matrix (zero y scale) returns its argument unchanged.
        QCOMPARE(Transform3D::Invert(singular), singular);

        QVERIFY(Transform3D::IsIdentity(Transform3D()));
        // Any entry off the identity counts, even a z translation of 1.
        QVERIFY(!Transform3D::IsIdentity(Transform3D::MakeTranslation(0, 0, 1)));
        QVERIFY(Transform3D::IsAffine(Transform3D::MakeAffineTransform(QTransform(1, 2, 3, 4, 5, 6))));
        QVERIFY(!Transform3D::IsAffine(withPerspective(-0.002)));
        QVERIFY(!Transform3D::IsAffine(Transform3D::MakeRotation(0.1, 0, 1, 0)));
        // Affine here means planar: perspective, an out-of-plane turn, or a z translation each
        // rule it out.
        QVERIFY(!Transform3D::IsAffine(Transform3D::MakeTranslation(0, 0, 1)));
    }

    void interpolation_data()
    {
        QTest::addColumn<Transform3D>("from");
        QTest::addColumn<Transform3D>("to");
        QTest::addColumn<double>("progress");
        QTest::addColumn<Transform3D>("expected");
        const Transform3D I;
        // A turn swings: the midpoint of a quarter turn is an eighth turn, not a squashed matrix.
        QTest::newRow("quarter turn about z") << I << Transform3D::MakeRotation(M_PI / 2, 0, 0, 1) << 0.5
                                              << Transform3D::MakeRotation(M_PI / 4, 0, 0, 1);
        QTest::newRow("quarter turn about y") << I << Transform3D::MakeRotation(M_PI / 2, 0, 1, 0) << 0.5
                                              << Transform3D::MakeRotation(M_PI / 4, 0, 1, 0);
        QTest::newRow("quarter turn about y, 1/4") << I << Transform3D::MakeRotation(M_PI / 2, 0, 1, 0)
                                                   << 0.25 << Transform3D::MakeRotation(M_PI / 8, 0, 1, 0);
        // -3 and 3 radians are 6 apart one way but 2*pi - 6 (about 0.28) the other, so the halfway
        // point is the shorter arc's midpoint, pi.
        QTest::newRow("short way round")
            << Transform3D::MakeRotation(-3, 0, 0, 1) << Transform3D::MakeRotation(3, 0, 0, 1) << 0.5
            << Transform3D::MakeRotation(M_PI, 0, 0, 1);
        // Translation and scale move linearly: (0, 0) to (100, 40) gives (50, 20) at 0.5, and
        // scales 1 to 3 and 1 to 2 give 2 and 1.5.
        QTest::newRow("translation and scale")
            << I << Transform3D::Scale(Transform3D::MakeTranslation(100, 40, 0), 3, 2, 1) << 0.5
            << Transform3D::Scale(Transform3D::MakeTranslation(50, 20, 0), 2, 1.5, 1);
        QTest::newRow("z translation and scale")
            << I << Transform3D::Scale(Transform3D::MakeTranslation(0, 0, 1000), 1, 1, 3) << 0.5
            << Transform3D::Scale(Transform3D::MakeTranslation(0, 0, 500), 1, 1, 2);
        // A mirror flips through the axis.
        QTest::newRow("mirror") << I << Transform3D::MakeScale(-1, 1, 1) << 0.5
                                << Transform3D::MakeScale(0, 1, 1);
        // m34 also moves linearly, from 0 to -1/500, giving -1/1000 halfway.
        QTest::newRow("perspective") << I << withPerspective(-1.0 / 500) << 0.5
                                     << withPerspective(-1.0 / 1000);
        // Decomposing and recomposing gives the matrix back.
        QTest::newRow("round trip, everything") << messy() << messy() << 0.5 << messy();
        QTest::newRow("round trip, mirrored turn")
            << Transform3D::Scale(Transform3D::MakeRotation(2, 0, 1, 0), -1, 1, 1)
            << Transform3D::Scale(Transform3D::MakeRotation(2, 0, 1, 0), -1, 1, 1) << 0.3
            << Transform3D::Scale(Transform3D::MakeRotation(2, 0, 1, 0), -1, 1, 1);
        const Transform3D shear = Transform3D::MakeAffineTransform(QTransform(1, 0.5, -0.3, 2, 7, 9));
        QTest::newRow("round trip, planar shear") << shear << shear << 0.5 << shear;
        // Progress 1 returns the target exactly.
        QTest::newRow("ends") << I << messy() << 1.0 << messy();
        // A view growing from nothing grows; it does not pop in halfway.
        QTest::newRow("from scale 0")
            << Transform3D::MakeScale(0, 0, 1) << Transform3D::MakeRotation(M_PI / 2, 0, 0, 1) << 0.25
            << fromRows({ { 0, 0.25, 0, 0 }, { -0.25, 0, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } });
    }
    void interpolation()
    {
        QFETCH(Transform3D, from);
        QFETCH(Transform3D, to);
        QFETCH(double, progress);
        QFETCH(Transform3D, expected);
        QCOMPARE(Transform3D::interpolate(from, to, progress), expected);
    }

    // A layer of 200 x 100 centred on (100, 50), turned about y under a perspective of 500.
    void flatLayerHomography_data()
    {
        // In the quarter-turn row the left corners sit 62.5 from the anchor's y of 50, which is 50
        // divided by w = 0.8 because that edge comes 100 nearer. The right corners sit about 41.67
        // from it, which is 50 divided by w = 1.2.
        QTest::addColumn<double>("angle");
        QTest::addColumn<QList<QPointF>>("corners");
        // A quarter turn shows the layer edge-on: a vertical line through the anchor, the near
        // (left) edge taller, the far (right) edge shorter.
        QTest::newRow("quarter turn")
            << M_PI / 2
            << QList<QPointF> { { 100, -12.5 }, { 100, 25.0 / 3 }, { 100, 275.0 / 3 }, { 100, 112.5 } };
        QTest::newRow("third turn") << M_PI / 3
                                    << QList<QPointF> { { 39.525511301, -10.474488699 },
                                           { 142.618294806, 7.381705194 }, { 142.618294806, 92.618294806 },
                                           { 39.525511301, 110.474488699 } };
    }
    void flatLayerHomography()
    {
        QFETCH(double, angle);
        QFETCH(QList<QPointF>, corners);
        const QRectF bounds(0, 0, 200, 100);
        const QList<QPointF> local { bounds.topLeft(), bounds.topRight(), bounds.bottomRight(),
            bounds.bottomLeft() };

        // The perspective set first, so the turn (prepended) happens before it.
        const Transform3D own = Transform3D::Rotate(withPerspective(-1.0 / 500), angle, 0, 1, 0);
        // Arguments are the bounds, the anchor as a fraction of the bounds (0.5, 0.5 is the
        // centre), the position in the superlayer, and the layer's own transform.
        const QTransform a = Transform3D::layerTransform(bounds, { 0.5, 0.5 }, { 100, 50 }, own);
        // The same picture with the perspective as the superlayer's sublayer transform, applied
        // about the superlayer's anchor at the layer's position.
        const QTransform b = Transform3D::layerTransform(bounds, { 0.5, 0.5 }, { 100, 50 },
            Transform3D::MakeRotation(angle, 0, 1, 0), withPerspective(-1.0 / 500), { 100, 50 });
        // Both routes must put every corner at the same place within 1e-6.
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(near(a.map(local[i]), corners[i]), qPrintable(QString("own, corner %1").arg(i)));
            QVERIFY2(near(b.map(local[i]), corners[i]), qPrintable(QString("sublayer, corner %1").arg(i)));
        }
    }

    // Transforms whose depth cannot show: the flattened result must match a plain QTransform built
    // with no z at all.
    void flatLayerWithoutVisibleDepth_data()
    {
        QTest::addColumn<Transform3D>("transform");
        QTest::addColumn<QTransform>("expected");
        QTest::newRow("identity") << Transform3D() << QTransform();
        // Depth alone changes nothing without perspective.
        QTest::newRow("z translation") << Transform3D::MakeTranslation(0, 0, 1000) << QTransform();
        // Perspective written into the final matrix meets the layer's own z of 0.
        Transform3D late = Transform3D::Scale(Transform3D::Translate(Transform3D(), 10, 20, 1000), 2, 0.5, 1);
        // QTransform products apply left to right: move the anchor (100, 50) to the origin, scale,
        // translate by (10, 20), then move to the position (100, 50).
        const QTransform lateFlat = QTransform::fromTranslate(-100, -50) * QTransform::fromScale(2, 0.5)
            * QTransform::fromTranslate(10, 20) * QTransform::fromTranslate(100, 50);
        QTest::newRow("scale and translate") << late << lateFlat;
        // Points come in with z = 0, so this m34 adds nothing to w. The z translation of 1000 only
        // changes the output z, which flattening drops.
        late.m34 = -1.0 / 500;
        QTest::newRow("perspective written last") << late << lateFlat;
    }
    void flatLayerWithoutVisibleDepth()
    {
        QFETCH(Transform3D, transform);
        QFETCH(QTransform, expected);
        const QRectF bounds(0, 0, 200, 100);
        const QTransform flat = Transform3D::layerTransform(bounds, { 0.5, 0.5 }, { 100, 50 }, transform);
        for (const QPointF& p : { bounds.topLeft(), bounds.bottomRight(), QPointF(30, 70) })
            QVERIFY(near(flat.map(p), expected.map(p)));
    }

    void boundsOriginAndAnchorPlaceTheLayer()
    {
        // The anchor (top-left here) of bounds (50, 50, 20, 10) sits at the position.
        const QTransform t = Transform3D::layerTransform(
            QRectF(50, 50, 20, 10), { 0, 0 }, { 5, 6 }, Transform3D::MakeScale(2, 2, 1));
        // With anchor (0, 0), the bounds' origin (50, 50), not (0, 0), lands on the position (5,
        // 6).
        QVERIFY(near(t.map(QPointF(50, 50)), QPointF(5, 6)));
        // (70, 60) is (20, 10) from the origin, doubled to (40, 20), plus (5, 6), giving (45, 26).
        QVERIFY(near(t.map(QPointF(70, 60)), QPointF(45, 26)));
    }

    void variantRoundTrip()
    {
        const QVariant v = QVariant::fromValue(messy());
        QCOMPARE(v.value<Transform3D>(), messy());
        // Two QVariants built separately from equal matrices must compare equal.
        QVERIFY(v == QVariant::fromValue(messy()));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestTransform3D)

} // namespace test_Transform3D

#include "test_Transform3D.moc"
