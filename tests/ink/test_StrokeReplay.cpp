#include "InkTestSupport.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/InkChangeObserver.h"
#include "ink/StrokeRecord.h"
#include "support/TestMain.h"

#include <QDataStream>
#include <QtEndian>
#include <climits>
#include <cstring>
#include <utility>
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

// A page to write on at each scale: full of varied pixels, or blank (its changes are mostly
// transparent rows, which records leave out).
void scalesAndPages()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("blank");
    QTest::newRow("scale 2") << 2 << false;
    QTest::newRow("scale 1") << 1 << false;
    QTest::newRow("scale 2, blank page") << 2 << true;
    QTest::newRow("scale 1, blank page") << 1 << true;
}

QImage startingPage(int scale, bool blank, quint32 seed)
{
    if (!blank)
        return noiseImage(736 * scale, 864 * scale, seed);
    QImage page(736 * scale, 864 * scale, QImage::Format_RGBA8888_Premultiplied);
    page.fill(0);
    return page;
}

// Pixels of `size` with ink only in the rows `inked` names (inclusive), varied there.
QImage inkedRows(QSize size, int from, int to)
{
    QImage pixels(size, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(0);
    const QImage noise = noiseImage(size.width(), size.height(), 21);
    for (int y = from; y <= to && y < size.height(); ++y)
        std::memcpy(pixels.scanLine(y), noise.constScanLine(y), size_t(size.width()) * 4);
    return pixels;
}

// A record of a change with pixels whose first and last rows are blank, and where in its bytes
// the row fields lie: the last two numbers before the compressed rows, which a record of blank
// pixels (no rows to compress) ends with.
CanvasChangeRecord changeWithBlankMargins()
{
    CanvasChangeRecord change;
    change.pageSize = QSize(736, 864);
    change.rect = QRect(10, 20, 30, 12);
    change.pixels = inkedRows(change.rect.size(), 3, 8);
    return change;
}

qsizetype rowFieldsEnd(const CanvasChangeRecord& change)
{
    CanvasChangeRecord blank = change;
    blank.pixels.fill(0);
    return blank.encoded().size();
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
    void changesBetweenStrokesReplayByteForByte_data() { scalesAndPages(); }
    void changesBetweenStrokesReplayByteForByte()
    {
        QFETCH(int, scale);
        QFETCH(bool, blank);
        InkEnvironment env(scale);
        const QImage base = startingPage(scale, blank, 5);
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

        // Both undone (the whole page back, a page of pixels), the clear redone and undone again.
        written->undo();
        written->undo();
        written->redo();
        written->undo();
        replayed = makeSurface();
        replayed->putUIImage(base);
        recorder.replayInto(*replayed);
        QVERIFY(sameBytes(replayed->getUIImage(), written->getUIImage()));
        QCOMPARE(replayed->writingPosition(), written->writingPosition());
    }

    // The pixels read back are the pixels written, blank rows and all, whichever rows hold ink.
    void pixelsReadAsWritten_data()
    {
        QTest::addColumn<QImage>("pixels");
        const QSize size(23, 17);
        QTest::newRow("ink in the middle rows") << inkedRows(size, 5, 9);
        QTest::newRow("ink in the first row only") << inkedRows(size, 0, 0);
        QTest::newRow("ink in the last row only") << inkedRows(size, 16, 16);
        QTest::newRow("ink in every row") << inkedRows(size, 0, 16);
        QTest::newRow("blank") << inkedRows(size, 17, 16);
        QImage transparentColour = inkedRows(size, 17, 16);
        transparentColour.scanLine(11)[4 * 7 + 1] = 200; // no alpha, yet not zero
        QTest::newRow("a transparent pixel with colour") << transparentColour;
        QImage oneRow = inkedRows(QSize(23, 1), 0, 0);
        QTest::newRow("one row") << oneRow;
        // Rows compressed in pieces of their own, the last one shorter.
        QTest::newRow("rows in several pieces") << inkedRows(QSize(1400, 700), 1, 690);
        QTest::newRow("straight alpha, another format") << inkedRows(size, 2, 4).convertToFormat(QImage::Format_ARGB32);
        // Rows apart in memory: what lies between them is not the image's.
        const qsizetype stride = size.width() * 4 + 8;
        auto* buffer = new uchar[size_t(stride * size.height())];
        std::memset(buffer, 0xAB, size_t(stride * size.height()));
        const QImage inked = inkedRows(size, 4, 12);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(buffer + stride * y, inked.constScanLine(y), size_t(size.width()) * 4);
        QTest::newRow("rows with bytes between them")
            << QImage(buffer, size.width(), size.height(), stride, QImage::Format_RGBA8888_Premultiplied,
                   [](void* b) { delete[] static_cast<uchar*>(b); }, buffer);
    }
    void pixelsReadAsWritten()
    {
        QFETCH(QImage, pixels);
        CanvasChangeRecord change;
        change.pageSize = QSize(1472, 1728);
        change.rect = QRect(QPoint(change.pageSize.width(), change.pageSize.height()) - QPoint(pixels.width(), pixels.height()), pixels.size());
        change.pixels = pixels;
        const std::optional<CanvasChangeRecord> decoded = CanvasChangeRecord::decoded(change.encoded());
        QVERIFY(decoded);
        QCOMPARE(decoded->rect, change.rect);
        QCOMPARE(decoded->pixels.format(), QImage::Format_RGBA8888_Premultiplied);
        QVERIFY(sameBytes(decoded->pixels, pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied)));
    }

    // Restoring a blank page (the undo of a page's first stroke, or of writing on a cleared page)
    // costs the journal no more than a clear does.
    void blankPixelsTakeNoRoom()
    {
        CanvasChangeRecord change;
        change.pageSize = QSize(1472, 1728);
        change.rect = QRect(QPoint(0, 0), change.pageSize);
        change.pixels = QImage(change.pageSize, QImage::Format_RGBA8888_Premultiplied);
        change.pixels.fill(0);
        QVERIFY2(change.encoded().size() < 100, QByteArray::number(change.encoded().size()));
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

    // Rows that do not lie in the rectangle are refused before anything is made for them, and
    // compressed rows that are not the rows named (more, fewer, in other pieces, damaged, of
    // another length, followed by more bytes) are refused.
    void pixelsOfAnotherSizeAreRefused_data()
    {
        QTest::addColumn<int>("first"); // the first row with ink, as read (-2: as written)
        QTest::addColumn<int>("count"); // the rows with ink, as read (-2: as written)
        QTest::addColumn<int>("rowsPerPiece"); // as read (-2: as written, all six rows in one piece)
        QTest::addColumn<qint64>("pieceLength"); // the piece's length as read (-2: as written)
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<int>("flipped"); // a byte of the compressed rows inverted (-1: none)
        QTest::addColumn<bool>("read");
        QTest::newRow("as written") << -2 << -2 << -2 << qint64(-2) << QByteArray() << -1 << true;
        QTest::newRow("more rows than the rectangle") << 0 << 13 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("rows past the rectangle") << 7 << 6 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("the most rows a number holds") << 3 << INT_MAX << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("a negative count") << 3 << -1 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("a negative first row") << -1 << 6 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("more rows than compressed") << 3 << 7 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("fewer rows than compressed") << 3 << 5 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("no rows, yet compressed rows") << 3 << 0 << -2 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("no rows to a piece") << -2 << -2 << 0 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("fewer rows to a piece than written") << -2 << -2 << 3 << qint64(-2) << QByteArray() << -1 << false;
        QTest::newRow("a piece longer than the record") << -2 << -2 << -2 << qint64(0xffffffff) << QByteArray() << -1 << false;
        QTest::newRow("a piece shorter than its rows") << -2 << -2 << -2 << qint64(3) << QByteArray() << -1 << false;
        QTest::newRow("bytes after the rows") << -2 << -2 << -2 << qint64(-2) << QByteArray("x") << -1 << false;
        QTest::newRow("a damaged stream") << -2 << -2 << -2 << qint64(-2) << QByteArray() << 0 << false;
    }
    void pixelsOfAnotherSizeAreRefused()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, rowsPerPiece);
        QFETCH(qint64, pieceLength);
        QFETCH(QByteArray, appended);
        QFETCH(int, flipped);
        QFETCH(bool, read);
        const CanvasChangeRecord change = changeWithBlankMargins();
        QByteArray bytes = change.encoded();
        // The row fields end where a record of blank pixels ends; the piece's length follows.
        const qsizetype fieldsEnd = rowFieldsEnd(change);
        for (auto [value, at] : { std::pair(qint64(first), fieldsEnd - 12), std::pair(qint64(count), fieldsEnd - 8),
                 std::pair(qint64(rowsPerPiece), fieldsEnd - 4), std::pair(pieceLength, fieldsEnd) }) {
            if (value != -2)
                qToBigEndian(quint32(value), bytes.data() + at);
        }
        if (flipped >= 0)
            bytes[fieldsEnd + 4 + flipped] = char(~bytes[fieldsEnd + 4 + flipped]);
        bytes += appended;
        const std::optional<CanvasChangeRecord> decoded = CanvasChangeRecord::decoded(bytes);
        QCOMPARE(bool(decoded), read);
        if (decoded)
            QVERIFY(sameBytes(decoded->pixels, change.pixels));
    }

    // Records of the first format (every row, qCompress'd), which journals written before may
    // hold, are still read; a size they lie about, bytes after them or a version not known are not.
    void recordsOfEachVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<quint32>("claimedSize"); // what the compressed rows claim (0: the truth)
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<bool>("read");
        QTest::newRow("first format") << 1 << 0u << QByteArray() << true;
        QTest::newRow("first format, more bytes claimed") << 1 << 0x7fffffffu << QByteArray() << false;
        QTest::newRow("first format, fewer bytes claimed") << 1 << 16u << QByteArray() << false;
        QTest::newRow("first format, bytes after it") << 1 << 0u << QByteArray("x") << false;
        QTest::newRow("no version") << 0 << 0u << QByteArray() << false;
        QTest::newRow("a version to come") << 3 << 0u << QByteArray() << false;
    }
    void recordsOfEachVersion()
    {
        QFETCH(int, version);
        QFETCH(quint32, claimedSize);
        QFETCH(QByteArray, appended);
        QFETCH(bool, read);
        const CanvasChangeRecord change = changeWithBlankMargins();
        const qsizetype rowBytes = qsizetype(change.rect.width()) * 4;
        QByteArray raw;
        for (int y = 0; y < change.pixels.height(); ++y)
            raw.append(reinterpret_cast<const char*>(change.pixels.constScanLine(y)), rowBytes);
        QByteArray compressed = qCompress(raw, 1);
        if (claimedSize)
            qToBigEndian(claimedSize, compressed.data());
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint8(version) << qint32(736) << qint32(864) << qint32(change.rect.x()) << qint32(change.rect.y())
            << qint32(change.rect.width()) << qint32(change.rect.height()) << 500.f << 64.f << 64.f << true
            << compressed;
        bytes += appended;
        const std::optional<CanvasChangeRecord> decoded = CanvasChangeRecord::decoded(bytes);
        QCOMPARE(bool(decoded), read);
        if (!decoded)
            return;
        QCOMPARE(decoded->rect, change.rect);
        QCOMPARE(decoded->writingPosition, 500.f);
        QVERIFY(sameBytes(decoded->pixels, change.pixels));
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
