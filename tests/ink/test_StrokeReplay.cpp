#include "InkTestSupport.h"
#include "ink/InkChangeObserver.h"
#include "ink/StrokeRecord.h"
#include "support/TestMain.h"

namespace test_StrokeReplay {

namespace {
struct Recorder : InkChangeObserver {
    void inkStrokeCommitted(const StrokeRecord& stroke) override { strokes << stroke; }
    void inkChangedWithoutStroke() override { ++otherChanges; }
    QList<StrokeRecord> strokes;
    int otherChanges = 0;
};

// The tools, widths and colours a writer switches among, each followed by one stroke.
void writeWithEveryTool(InkSurface& s)
{
    s.setColor(Qt::black);
    s.setBrushWidth(6);
    line(s, { 60, 100 }, { 400, 130 }, 3);
    s.setWritingMode(WritingMode::Highlighter);
    s.setColor(QColor(250, 230, 40));
    s.setBrushWidth(20);
    line(s, { 80, 110 }, { 420, 120 }, 4);
    s.setWritingMode(WritingMode::Eraser);
    s.setBrushWidth(30);
    line(s, { 200, 60 }, { 220, 200 }, 4);
    s.setWritingMode(WritingMode::Pen);
    s.setColor(QColor(200, 20, 20));
    s.setBrushWidth(2);
    // Fast and slow points: the velocity-sensitive width changes along the way.
    stroke(s, { { 100, 300 }, { 130, 305 }, { 190, 320 }, { 192, 322 }, { 260, 360 }, { 262, 361 } });
    s.processVertex({ 500, 500 }, kFirstVertex); // a tap
    s.processVertex({ 500, 500 }, kLastVertex);
}
} // namespace

class TestStrokeReplay : public QObject {
    Q_OBJECT
private slots:
    // The records of a page's strokes, replayed (after a trip through bytes) over the image the
    // page started from, give the page byte for byte, and the same writing positions.
    void replayDrawsTheSamePixels_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 2") << 2;
        QTest::newRow("scale 1") << 1;
    }
    void replayDrawsTheSamePixels()
    {
        QFETCH(int, scale);
        InkEnvironment env(scale);
        const QImage base = noiseImage(736 * scale, 864 * scale, 11);
        auto written = makeSurface();
        Recorder recorder;
        written->setChangeObserver(&recorder);
        written->putUIImage(base);
        writeWithEveryTool(*written);
        QCOMPARE(recorder.strokes.size(), 5);

        auto replayed = makeSurface();
        replayed->putUIImage(base);
        for (const StrokeRecord& record : recorder.strokes) {
            const std::optional<StrokeRecord> decoded = StrokeRecord::decoded(record.encoded());
            QVERIFY(decoded);
            replayed->replayStroke(*decoded);
        }
        QVERIFY(sameBytes(replayed->getUIImage(), written->getUIImage()));
        QCOMPARE(replayed->writingPosition(), written->writingPosition());
        QCOMPARE(replayed->writingPositionLanscape(), written->writingPositionLanscape());
    }

    // Only strokes that reach the canvas are recorded; every other change of the canvas is told.
    void onlyCommittedStrokesAreRecorded()
    {
        InkEnvironment env(1);
        auto s = makeSurface();
        Recorder recorder;
        s->setChangeObserver(&recorder);
        s->setBrushWidth(4);
        line(*s, { 100, 100 }, { 300, 100 });
        s->setWristProtectionOn(true);
        line(*s, { 100, 840 }, { 300, 840 }); // below the writing position: the wrist
        s->processVertex({ 50, 50 }, kFirstVertex);
        s->processVertex({ 90, 60 }, kInterimVertex);
        s->cancelCurrentDrawing();
        QCOMPARE(recorder.strokes.size(), 1);
        QCOMPARE(recorder.strokes[0].points.first(), QPointF(100, 100));
        QCOMPARE(recorder.strokes[0].types.first(), kFirstVertex);
        QCOMPARE(recorder.strokes[0].types.last(), kLastVertex);
        QCOMPARE(recorder.otherChanges, 0);

        s->undo();
        s->redo();
        s->clearImageInRect(QRectF(0, 0, 50, 50));
        s->eraseAll();
        QCOMPARE(recorder.otherChanges, 4);
        s->setChangeObserver(nullptr);
        s->undo();
        QCOMPARE(recorder.otherChanges, 4);
    }

    void damagedBytesAreRefused()
    {
        StrokeRecord record;
        record.add({ 1, 2 }, kFirstVertex);
        record.add({ 3, 4 }, kLastVertex);
        const QByteArray bytes = record.encoded();
        QVERIFY(StrokeRecord::decoded(bytes));
        QVERIFY(!StrokeRecord::decoded(bytes.left(bytes.size() - 1)));
        QVERIFY(!StrokeRecord::decoded(bytes + "x"));
        QByteArray otherVersion = bytes;
        otherVersion[0] = char(99);
        QVERIFY(!StrokeRecord::decoded(otherVersion));
        QVERIFY(!StrokeRecord::decoded(QByteArray()));
    }
};

INKWARDEN_TEST_MAIN(TestStrokeReplay)

} // namespace test_StrokeReplay

#include "test_StrokeReplay.moc"
