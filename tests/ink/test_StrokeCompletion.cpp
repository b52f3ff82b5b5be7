/*
 * Checks what the surface does when a stroke ends. It covers whether wrist protection drops the
 * stroke, how kept strokes grow the impacted rectangle and move the writing position, and how each
 * kept stroke becomes one undo step. Strokes are fed as first, interim and last vertices through
 * processVertex or the line helper. A RecordingDelegate records the change counts, position
 * changes and points the surface reports. Writing positions are read back for each orientation to
 * see which one a stroke moved.
 */
#include "InkTestSupport.h"
#include "support/TestMain.h"

namespace test_StrokeCompletion {

class TestStrokeCompletion : public QObject {
    Q_OBJECT
private slots:
    // Scale 1 and a brush of 4 pixels (setBrushWidth 2): the stroke box grows by 4 on every side.
    void wristProtection_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        // The mode is cast to WritingMode. The rows use 0, 1 and 2, and their names call 1 the
        // highlighter and 2 the eraser.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<float>("position"); // the orientation's writing position afterwards

        // Portrait, position 800: the grown top must reach 726 (800 - 74).
        QTest::newRow("portrait, top 724: dropped")
            << false << false << 0 << QPointF(100, 144) << QPointF(160, 144) << true << 800.f;
        // The portrait figures fit edges measured up from the bottom of the 864-point page. With y
        // 141, the top is 864 - (141 - 4) = 727 and the new position is 864 - (141 + 4) = 719.
        QTest::newRow("portrait, top 727: kept")
            << false << false << 0 << QPointF(100, 141) << QPointF(160, 141) << false << 719.f;
        QTest::newRow("portrait highlighter, dropped")
            << false << false << 1 << QPointF(100, 144) << QPointF(160, 144) << true << 800.f;
        // The eraser row is kept even far down the page at y 600, and its position stays at 800.
        QTest::newRow("portrait eraser, never dropped")
            << false << false << 2 << QPointF(100, 600) << QPointF(160, 600) << false << 800.f;
        // Landscape, position 64: the grown left edge must not lie right of 138.
        QTest::newRow("landscape, left 139: dropped")
            << true << false << 0 << QPointF(143, 300) << QPointF(143, 400) << true << 64.f;
        // With x 142, the grown left edge is 142 - 4 = 138, exactly at the limit. The landscape
        // position moves to 142 + 4 = 146.
        QTest::newRow("landscape, left 138: kept")
            << true << false << 0 << QPointF(142, 300) << QPointF(142, 400) << false << 146.f;
        // Inverted landscape, position 64 from the right: the grown right edge must reach 598.
        QTest::newRow("inverted, right 597: dropped")
            << true << true << 0 << QPointF(593, 300) << QPointF(593, 400) << true << 64.f;
        // This row uses mode 1, so it also covers a kept highlighter stroke. Counted from the
        // right of the 736-point width, the position is 736 - 594 + 4 = 146.
        QTest::newRow("inverted, right 598: kept")
            << true << true << 1 << QPointF(594, 300) << QPointF(594, 400) << false << 146.f;
    }
    void wristProtection()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(int, mode);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, dropped);
        QFETCH(float, position);
        InkEnvironment env(1);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        s->setIsLandscape(landscape);
        s->setIsInverted(inverted);
        s->setWristProtectionOn(true);
        s->setWritingMode(WritingMode(mode));
        s->setBrushWidth(2);
        // setBrushWidth(2) gives a brush width of 4 at scale 1, which is the 4-point growth the
        // rows rely on.
        QCOMPARE(s->brushWidth(), 4u);
        if (mode == 2)
            s->putUIImage(noiseImage(736, 864)); // something to erase

        const QImage before = s->getUIImage();
        const QImage screenBefore = s->screenDrawable().image().copy();
        // Reports from setup are cleared, so only the stroke's own reports are checked.
        delegate.counts.clear();
        s->processVertex(from, kFirstVertex);
        s->processVertex((from + to) / 2, kInterimVertex);
        s->processVertex(to, kLastVertex);

        const float positions[]
            = { s->writingPosition(), s->writingPositionLanscape(), s->writingPositionLanscapeInverted() };
        // Spline samples of a straight line may fall a hair below it: a point at most.
        QVERIFY(qAbs(positions[landscape ? (inverted ? 2 : 1) : 0] - position) <= 1);
        // The surface is dirty afterwards even when the stroke is dropped.
        QVERIFY(s->isDirty());
        if (dropped) {
            // A dropped stroke leaves no trace: no counts, no undo step, no position change, a
            // null impacted rectangle, and page and screen bytes unchanged after a redraw.
            QVERIFY(delegate.counts.empty());
            QCOMPARE(s->undoManager().undoCount(), 0);
            QCOMPARE(delegate.positionChanges, 0);
            QVERIFY(s->impactedRect().isNull());
            QVERIFY(sameBytes(s->getUIImage(), before));
            s->redrawScreen(); // nothing left in any layer, the highlighter's included
            QVERIFY(sameBytes(s->screenDrawable().image(), screenBefore));
        } else {
            QCOMPARE(delegate.counts, (std::vector<std::pair<int, int>> { { 1, 0 } }));
            // The eraser keeps its stroke but reports no position change.
            QCOMPARE(delegate.positionChanges, mode == 2 ? 0 : 1);
            QVERIFY(!sameBytes(s->getUIImage(), before));
        }
        // In both cases, the last point the delegate recorded is the last vertex.
        QCOMPARE(delegate.points.back().type, int(kLastVertex));
    }

    void keptStrokesGrowTheImpactedRectangle()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        s->setWritingMode(WritingMode::Highlighter);
        // At scale 2, a brush width of 5 is 10 pixels, which is 5 points on each side.
        s->setBrushWidth(5); // 10 pixels
        line(*s, { 100, 200 }, { 200, 200 });
        // Stamps from x 200 to about 400 and at y 1328 in pixels, grown by 10 and halved.
        const QRectF first = s->impactedRect();
        // The left edge is (200 - 10) / 2 = 95, and the top and bottom are 200 minus and plus 5
        // points.
        QCOMPARE(first.left(), 95.0);
        QCOMPARE(first.top(), 195.0);
        QCOMPARE(first.bottom(), 205.0);
        // The right edge is checked only within a range, not exactly.
        QVERIFY2(first.right() >= 200 && first.right() <= 205, qPrintable(QString::number(first.right())));
        line(*s, { 300, 500 }, { 300, 600 });
        const QRectF both = s->impactedRect();
        QCOMPARE(both.topLeft(), first.topLeft());
        // The second stroke widens the union to the right and downward but keeps the first
        // stroke's top-left corner.
        QCOMPARE(both.left() + both.width() >= 305, true);
        QVERIFY(both.bottom() > 600 && both.bottom() <= 605);
        // Clearing the rectangle makes the next stroke start a new one, so its left edge is 10 - 5
        // = 5.
        s->setImpactedRect({});
        line(*s, { 10, 10 }, { 20, 10 });
        QCOMPARE(s->impactedRect().left(), 5.0);
    }

    void aStrokeWhollyOutsideThePageLeavesNoStep()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        s->setBrushWidth(3);
        // The page is 736 points wide, so a stroke from x 800 to 900 lies wholly off it.
        line(*s, { 800, 100 }, { 900, 120 });
        QCOMPARE(s->undoManager().undoCount(), 0);
        QVERIFY(delegate.counts.empty());
        QCOMPARE(delegate.positionChanges, 0);
        QCOMPARE(s->writingPosition(), 800.f);
    }

    void aKeptStrokeIsOneUndoStepAndEndsTheRedoPart()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        s->setBrushWidth(3);
        line(*s, { 100, 100 }, { 200, 100 });
        line(*s, { 100, 200 }, { 200, 200 });
        s->undo();
        line(*s, { 100, 300 }, { 200, 300 });
        // The pairs run (1, 0), (2, 0), then (1, 1) after the undo. The third stroke brings the
        // second number back to 0.
        QCOMPARE(
            delegate.counts, (std::vector<std::pair<int, int>> { { 1, 0 }, { 2, 0 }, { 1, 1 }, { 2, 0 } }));
        // Undoing a stroke also undoes the position it moved.
        QCOMPARE(s->writingPosition(), 561.f);
        s->undo();
        QCOMPARE(s->writingPosition(), 761.f);
    }
};

INKWARDEN_TEST_MAIN(TestStrokeCompletion)

} // namespace test_StrokeCompletion

#include "test_StrokeCompletion.moc"
