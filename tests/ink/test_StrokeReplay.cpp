#include "InkTestSupport.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/InkChangeObserver.h"
#include "ink/StrokeRecord.h"
#include "support/TestMain.h"

#include <variant>

namespace test_StrokeReplay {

namespace {
// Every change as the journal gets it: through its bytes.
using Change = std::variant<StrokeRecord, CanvasChangeRecord>;

struct Recorder : InkChangeObserver {
    void inkStrokeCommitted(const StrokeRecord& stroke) override
    {
        strokes << stroke;
        changes << Change(*StrokeRecord::decoded(stroke.encoded()));
    }
    void inkCanvasChanged(const CanvasChangeRecord& change) override
    {
        ++otherChanges;
        const std::optional<CanvasChangeRecord> decoded = CanvasChangeRecord::decoded(change.encoded());
        QVERIFY(decoded);
        changes << Change(*decoded);
    }
    void replayInto(InkSurface& s) const
    {
        for (const Change& change : changes) {
            if (const auto* stroke = std::get_if<StrokeRecord>(&change))
                s.replayStroke(*stroke);
            else
                s.replayCanvasChange(std::get<CanvasChangeRecord>(change));
        }
    }
    QList<StrokeRecord> strokes;
    QList<Change> changes;
    int otherChanges = 0;
};

void scales()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 2") << 2;
    QTest::newRow("scale 1") << 1;
}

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
    void replayDrawsTheSamePixels_data() { scales(); }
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
        recorder.replayInto(*replayed);
        QVERIFY(sameBytes(replayed->getUIImage(), written->getUIImage()));
        QCOMPARE(replayed->writingPosition(), written->writingPosition());
        QCOMPARE(replayed->writingPositionLanscape(), written->writingPositionLanscape());
    }

    // Undo, redo, clears and placed images between strokes, replayed in their order over the
    // image the page started from, give the page byte for byte, and its writing positions.
    void changesBetweenStrokesReplayByteForByte_data() { scales(); }
    void changesBetweenStrokesReplayByteForByte()
    {
        QFETCH(int, scale);
        InkEnvironment env(scale);
        const QImage base = noiseImage(736 * scale, 864 * scale, 5);
        auto written = makeSurface();
        Recorder recorder;
        written->setChangeObserver(&recorder);
        written->putUIImage(base);
        written->setBrushWidth(6);
        line(*written, { 60, 100 }, { 400, 130 }, 3);
        line(*written, { 60, 300 }, { 400, 330 }, 3);
        written->undo();
        written->redo();
        written->undo();
        written->putUIImageInRect(noiseImage(60, 40, 3), { 500.5, 200.25, 90, 50 }); // a sticker, stretched
        written->putUIImageInRect(noiseImage(40, 40, 4), { -20, 844, 40, 40 }); // over the corner
        written->clearImageInRect({ 100, 90, 120, 60 });
        line(*written, { 300, 600 }, { 500, 610 }, 3);
        written->undo();
        written->undo(); // the clear
        QCOMPARE(recorder.otherChanges, 8);

        auto replayed = makeSurface();
        replayed->putUIImage(base);
        recorder.replayInto(*replayed);
        QVERIFY(sameBytes(replayed->getUIImage(), written->getUIImage()));
        QCOMPARE(replayed->writingPosition(), written->writingPosition());

        // A cleared page, then writing on it.
        written->eraseAll();
        line(*written, { 100, 700 }, { 300, 700 }, 3);
        replayed = makeSurface();
        replayed->putUIImage(base);
        recorder.replayInto(*replayed);
        QVERIFY(sameBytes(replayed->getUIImage(), written->getUIImage()));
        QCOMPARE(replayed->writingPosition(), written->writingPosition());
    }

    // A record that does not fit its page or is not whole is not read.
    void damagedCanvasChangesAreRefused_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("withPixels");
        QTest::addColumn<int>("cut"); // bytes cut off the end
        QTest::addColumn<bool>("read");
        QTest::newRow("whole") << QRect(10, 10, 20, 30) << true << 0 << true;
        QTest::newRow("a clear") << QRect(10, 10, 20, 30) << false << 0 << true;
        QTest::newRow("positions only") << QRect() << false << 0 << true;
        QTest::newRow("cut short") << QRect(10, 10, 20, 30) << true << 5 << false;
        QTest::newRow("off the page") << QRect(730, 10, 20, 30) << false << 0 << false;
        QTest::newRow("a negative corner") << QRect(-1, 10, 20, 30) << false << 0 << false;
    }
    void damagedCanvasChangesAreRefused()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, withPixels);
        QFETCH(int, cut);
        QFETCH(bool, read);
        CanvasChangeRecord change;
        change.pageSize = QSize(736, 864);
        change.rect = rect;
        if (withPixels)
            change.pixels = noiseImage(rect.width(), rect.height(), 9).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QByteArray bytes = change.encoded();
        bytes.chop(cut);
        const std::optional<CanvasChangeRecord> decoded = CanvasChangeRecord::decoded(bytes);
        QCOMPARE(bool(decoded), read);
        if (decoded && withPixels)
            QCOMPARE(decoded->pixels, change.pixels);
    }

    // Pixels that claim more bytes than their rectangle holds are refused before anything of
    // that size is made.
    void pixelsOfAnotherSizeAreRefused()
    {
        CanvasChangeRecord change;
        change.pageSize = QSize(736, 864);
        change.rect = QRect(0, 0, 4, 4);
        change.pixels = QImage(4, 4, QImage::Format_RGBA8888_Premultiplied);
        change.pixels.fill(Qt::red);
        const QByteArray bytes = change.encoded();
        QVERIFY(CanvasChangeRecord::decoded(bytes));
        // The compressed pixels end the record and begin with the size they inflate to.
        const QByteArray raw(reinterpret_cast<const char*>(change.pixels.constBits()), 64);
        QByteArray huge = bytes;
        huge[bytes.size() - qCompress(raw, 1).size()] = char(0x7f);
        QVERIFY(!CanvasChangeRecord::decoded(huge));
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
        // Each says what it wrote: the clear its rectangle without pixels, the page cleared whole.
        const auto& cleared = std::get<CanvasChangeRecord>(recorder.changes[recorder.changes.size() - 2]);
        QCOMPARE(cleared.rect, QRect(0, 814, 50, 50));
        QVERIFY(cleared.pixels.isNull());
        const auto& erased = std::get<CanvasChangeRecord>(recorder.changes.last());
        QCOMPARE(erased.rect, QRect(0, 0, 736, 864));
        QCOMPARE(erased.writingPosition, 800.f);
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
