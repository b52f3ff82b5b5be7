// The zoom target's arithmetic: its size for each factor, the pans along the lines of writing,
// new lines, placing at a stored origin, the factor a hand-sized target gives, the edge marks,
// autoscroll's threshold and the overlay's drags.
#include "desk/ZoomTargetGeometry.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ZoomTargetGeometry {

namespace {
// Portrait page in page points; the landscape rows use 864 x 736.
const QSizeF kPortrait(736, 864);
// The zoom writing view; targetSize divides it by the factor.
const QSizeF kZoomView(698, 400);
constexpr float kMargin = 40;
// The line height for the base line: origins stay at or above page height - kLine, so 864 - 50 =
// 814.
constexpr int kLine = 50;
} // namespace

class TestZoomTargetGeometry : public QObject {
    Q_OBJECT
private slots:
    void targetSizePerFactor_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QSizeF>("zoomView");
        QTest::addColumn<QSizeF>("size");
        // Sizes are the zoom view divided by the factor, rounded up: 698 / 3 = 232.67 gives 233
        // and 400 / 3 = 133.33 gives 134; 1.5 gives 465.33 x 266.67, so 466 x 267.
        QTest::newRow("3.0") << 3.0f << kZoomView << QSizeF(233, 134);
        QTest::newRow("2.5") << 2.5f << kZoomView << QSizeF(280, 160);
        QTest::newRow("2.0") << 2.0f << kZoomView << QSizeF(349, 200);
        QTest::newRow("1.5") << 1.5f << kZoomView << QSizeF(466, 267);
        QTest::newRow("1.3") << 1.3f << kZoomView << QSizeF(537, 308);
        QTest::newRow("landscape 3.0") << 3.0f << QSizeF(910, 400) << QSizeF(304, 134);
        QTest::newRow("smallest panel") << 3.0f << QSizeF(698, 150) << QSizeF(233, 50);
    }
    void targetSizePerFactor()
    {
        QFETCH(float, factor);
        QFETCH(QSizeF, zoomView);
        QFETCH(QSizeF, size);
        QCOMPARE(ZoomTargetGeometry::targetSize(zoomView, factor), size);
        // Re-deriving keeps an origin that fits and gives the regular size.
        const QRectF t = ZoomTargetGeometry::rederive(QRectF(40, 100, 10, 10), kPortrait, kLine, zoomView, factor);
        QCOMPARE(t, QRectF(QPointF(40, 100), size));
    }

    void integralGrowsOutward()
    {
        // Left and top round down, right and bottom up: 10.5 + 232.67 = 243.17 gives right 244, so
        // width 234; -0.5 .. 0.5 gives -1 .. 1.
        QCOMPARE(ZoomTargetGeometry::integral(QRectF(10.5, 0.2, 232.67, 133.33)), QRectF(10, 0, 234, 134));
        QCOMPARE(ZoomTargetGeometry::integral(QRectF(-0.5, -1.5, 1, 1)), QRectF(-1, -2, 2, 2));
    }

    // Each row: T before, the move, T's origin after.
    void pans_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QRectF>("before");
        QTest::addColumn<double>("written"); // the right edge written since the last move, < 0: none
        QTest::addColumn<QPointF>("after");
        const QSizeF t(233, 134);
        QTest::newRow("left on the first line stays at the margin") << "left" << QRectF(QPointF(40, 5), t) << -1.0 << QPointF(40, 5);
        QTest::newRow("left at a later line's start goes to the previous end")
            << "left" << QRectF(QPointF(42, 200), t) << -1.0 << QPointF(736 - 233, 150);
        // x 42 in the row above counts as the line's start and wraps to x 736 - 233 = 503, 50
        // higher; from y 30 that would be -20, so it is clamped to 0.
        QTest::newRow("left from the second line reaches the top") << "left" << QRectF(QPointF(40, 30), t) << -1.0 << QPointF(503, 0);
        // Left steps back 0.8 x 233 = 186.4, so 400 gives 213.6; from 100 it would pass the margin
        // and stops at 40.
        QTest::newRow("left steps back 80 %") << "left" << QRectF(QPointF(400, 100), t) << -1.0 << QPointF(400 - 0.8 * 233, 100);
        QTest::newRow("left stops at the margin") << "left" << QRectF(QPointF(100, 100), t) << -1.0 << QPointF(40, 100);
        // Without writing, right steps 186.4. Writing to x 130 gives a step of 0.8 x (130 - 100) =
        // 24, and writing that ended left of T gives none.
        QTest::newRow("right without writing: 80 % of T") << "right" << QRectF(QPointF(100, 100), t) << -1.0 << QPointF(100 + 0.8 * 233, 100);
        QTest::newRow("right after writing 30 points: 24") << "right" << QRectF(QPointF(100, 100), t) << 130.0 << QPointF(124, 100);
        QTest::newRow("right after writing left of T: stays") << "right" << QRectF(QPointF(100, 100), t) << 90.0 << QPointF(100, 100);
        // Right stops at 503. From 503 it wraps to the margin one line down, except on the last
        // line, at y 814, where it stays.
        QTest::newRow("right stops at the right edge") << "right" << QRectF(QPointF(450, 100), t) << -1.0 << QPointF(503, 100);
        QTest::newRow("right at the line's end starts a new line") << "right" << QRectF(QPointF(503, 100), t) << -1.0 << QPointF(40, 150);
        QTest::newRow("right at the last line's end stays") << "right" << QRectF(QPointF(503, 814), t) << -1.0 << QPointF(503, 814);
        // A new line goes to the margin 50 lower; from y 790 that is 840, clamped to 814.
        QTest::newRow("new line") << "newline" << QRectF(QPointF(300, 100), t) << -1.0 << QPointF(40, 150);
        QTest::newRow("new line near the bottom keeps the base line on the page")
            << "newline" << QRectF(QPointF(300, 790), t) << -1.0 << QPointF(40, 814);
        // A target 720 wide leaves only 736 - 720 = 16 on the left, which replaces the margin of
        // 40.
        QTest::newRow("new line with T wider than the room after the margin")
            << "newline" << QRectF(QPointF(300, 100), QSizeF(720, 200)) << -1.0 << QPointF(16, 150);
    }
    void pans()
    {
        QFETCH(QString, move);
        QFETCH(QRectF, before);
        QFETCH(double, written);
        QFETCH(QPointF, after);
        QRectF t;
        if (move == "left") {
            t = ZoomTargetGeometry::panLeft(before, kPortrait, kMargin, kLine);
        } else if (move == "right") {
            const double step = ZoomTargetGeometry::panRightStep(before, written >= 0, written);
            t = ZoomTargetGeometry::panRight(before, kPortrait, kMargin, kLine, step);
        } else {
            t = ZoomTargetGeometry::newLine(before, kPortrait, kMargin, kLine);
        }
        // Compared within 1e-3, since steps such as 0.8 x 233 are not exact in binary.
        QVERIFY2(qAbs(t.x() - after.x()) < 1e-3 && qAbs(t.y() - after.y()) < 1e-3,
            qPrintable(QString("(%1, %2)").arg(t.x()).arg(t.y())));
        // No pan changes T's size.
        QCOMPARE(t.size(), before.size());
    }

    void placing_data()
    {
        QTest::addColumn<QPointF>("stored");
        QTest::addColumn<QPointF>("origin");
        // Stored origins are clamped so T's right edge stays on the page and its base line above
        // the bottom: x 700 becomes 503 and y 850 becomes 814, though T then reaches below the
        // page.
        QTest::newRow("inside") << QPointF(120, 300) << QPointF(120, 300);
        QTest::newRow("right of the limit") << QPointF(700, 300) << QPointF(736 - 233, 300);
        QTest::newRow("below the limit") << QPointF(120, 850) << QPointF(120, 864 - kLine);
    }
    void placing()
    {
        QFETCH(QPointF, stored);
        QFETCH(QPointF, origin);
        const QRectF t = ZoomTargetGeometry::placeAt(stored, kPortrait, kLine, kZoomView, 3.0f);
        QCOMPARE(t, QRectF(origin, QSizeF(233, 134)));
    }

    void factorFromSizing_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<float>("factor");
        // The factor is 698 / width kept within 1.3 .. 3.0: 6.98 and 1.16 are clamped, and a zero
        // width gives 3.0.
        QTest::newRow("100 wide clamps to 3.0") << 100.0 << 3.0f;
        QTest::newRow("600 wide clamps to 1.3") << 600.0 << 1.3f;
        QTest::newRow("349 wide gives 2.0") << 349.0 << float(698.0 / 349.0);
        QTest::newRow("no width") << 0.0 << 3.0f;
    }
    void factorFromSizing()
    {
        QFETCH(double, width);
        QFETCH(float, factor);
        QCOMPARE(ZoomTargetGeometry::factorForWidth(698, width), factor);
    }

    void edges()
    {
        const QSizeF t(233, 134);
        // Edge 0 is left, 1 right, 2 top, 3 bottom, matched within 2 points: x 2 touches, x 3 does
        // not.
        QVERIFY(ZoomTargetGeometry::touches(0, QRectF(QPointF(2, 300), t), kPortrait));
        QVERIFY(!ZoomTargetGeometry::touches(0, QRectF(QPointF(3, 300), t), kPortrait));
        QVERIFY(ZoomTargetGeometry::touches(1, QRectF(QPointF(736 - 233 - 2, 300), t), kPortrait));
        QVERIFY(ZoomTargetGeometry::touches(2, QRectF(QPointF(100, 0), t), kPortrait));
        // The bottom mark goes by the base line, 814 + 50 = 864, not by T's own bottom; edge 4
        // names no edge.
        QVERIFY(ZoomTargetGeometry::touches(3, QRectF(QPointF(100, 814), t), kPortrait));
        QVERIFY(!ZoomTargetGeometry::touches(3, QRectF(QPointF(100, 700), t), kPortrait));
        QVERIFY(!ZoomTargetGeometry::touches(4, QRectF(QPointF(0, 0), t), kPortrait));
    }

    void autoscrollThreshold_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<double>("leftOfRightEdge");
        QTest::addColumn<bool>("arms");
        // With T 349 wide at factor 2, a zone of 100 arms at 40 left of T's right edge but not at
        // 50; a zone of 10 arms only past the edge.
        QTest::newRow("100 wide, 40 left arms") << 100 << 40.0 << true;
        QTest::newRow("100 wide, 50 left does not") << 100 << 50.0 << false;
        QTest::newRow("10 wide: only beyond T's right edge") << 10 << 0.0 << false;
        QTest::newRow("10 wide, past the edge") << 10 << -1.0 << true;
    }
    void autoscrollThreshold()
    {
        QFETCH(int, zone);
        QFETCH(double, leftOfRightEdge);
        QFETCH(bool, arms);
        const QRectF t(100, 100, 349, 200);
        QCOMPARE(ZoomTargetGeometry::armsAutoscroll(t.right() - leftOfRightEdge, t, zone, 2.0f), arms);
    }

    void overlayDrags()
    {
        const QRectF t(100, 100, 233, 134);
        // Moving down stops with the base line at the bottom; T hangs over by T.h - lh.
        QCOMPARE(ZoomTargetGeometry::dragged(t, QPointF(0, 2000), kPortrait, kLine).topLeft(), QPointF(100, 814));
        // The other drags clamp to the page's top-left corner and to x 736 - 233 = 503.
        QCOMPARE(ZoomTargetGeometry::dragged(t, QPointF(-500, -500), kPortrait, kLine).topLeft(), QPointF(0, 0));
        QCOMPARE(ZoomTargetGeometry::dragged(t, QPointF(900, 0), kPortrait, kLine).topLeft(), QPointF(503, 100));
        // A double tap near the bottom-right corner (a target from the lowest panel, 50 high);
        // a taller one stays centred on the tap while its base line is on the page.
        QCOMPARE(ZoomTargetGeometry::centredAt(QPointF(730, 860), QSizeF(233, 50), kPortrait, kLine).topLeft(), QPointF(503, 814));
        QCOMPARE(ZoomTargetGeometry::centredAt(QPointF(730, 860), t.size(), kPortrait, kLine).topLeft(), QPointF(503, 793));
        // Near the top-left corner the origin clamps to (0, 0).
        QCOMPARE(ZoomTargetGeometry::centredAt(QPointF(5, 5), t.size(), kPortrait, kLine).topLeft(), QPointF(0, 0));
        // Resizing by (+50, +10): the height governs, about 250.4 x 144.
        const QSizeF resized = ZoomTargetGeometry::resized(t, QPointF(50, 10), kPortrait, kLine);
        // The height grows by 10 to 144 and the width follows the 233 : 134 ratio, so the 50 of x
        // does not set it.
        QCOMPARE(resized.height(), 144.0);
        QVERIFY(qAbs(resized.width() - 144.0 * 233 / 134) < 1e-9);
        // The margin stays within 10 and half the shorter side.
        QCOMPARE(ZoomTargetGeometry::marginForX(500, kPortrait), 368.0f);
        QCOMPARE(ZoomTargetGeometry::marginForX(2, kPortrait), 10.0f);
        QCOMPARE(ZoomTargetGeometry::marginForX(77, QSizeF(864, 736)), 77.0f);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestZoomTargetGeometry)

} // namespace test_ZoomTargetGeometry

#include "test_ZoomTargetGeometry.moc"
