// A page's text drawn straight from its records (TextEntryDrawing) gives the pixels of the
// read-only boxes rebuilt from them and drawn through the view tree, for every kind of record a
// page can hold.
#include "core/store/Page.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "TextBoxFixture.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>

namespace test_TextEntryDrawing {

namespace {

// One record to store. The defaults give an upright 24-point ArialMT box with alignment 0 and
// colour 0x203040, so each data row names only what it varies.
struct Record {
    QString text;
    QRectF area;
    QString font = QStringLiteral("ArialMT");
    double pointSize = 24;
    int alignment = 0;
    bool landscape = false;
    bool inverted = false;
    int color = 0x203040;
};

using Records = QList<Record>;

// Each record is added at 24 points, then given its own point size and alignment, so sizes such as
// 8 and 0 reach the record. A single commit at the end puts all records in the store before
// anything is drawn.
void store(TextBoxFixture& f, const Records& records)
{
    for (const Record& r : records) {
        TextEntry* entry = f.addEntry(r.text, r.area, r.landscape, r.inverted, r.font, 24, r.color);
        entry->setPointSize(r.pointSize);
        entry->setTextAlignment(r.alignment);
    }
    f.store().commitDataChanges();
}

// Pixels whose channels differ by more than `tolerance`.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // Returns -1 on a size or format mismatch. Formats are not converted here, so both images have
    // to come from renders of the same kind.
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    int n = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int col = 0; col < a.width(); ++col) {
            // Equal pixels are skipped at once. Any other pixel counts when any one channel
            // differs by more than tolerance: with tolerance 2, a pixel off by 1 in red alone is
            // not counted, and with 0 every unequal pixel counts.
            if (p[col] == q[col])
                continue;
            n += std::abs(qRed(p[col]) - qRed(q[col])) > tolerance
                || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance
                || std::abs(qAlpha(p[col]) - qAlpha(q[col])) > tolerance;
        }
    }
    return n;
}

// Counts the pixels with any alpha across the whole image, reading 32-bit scanlines like
// differingPixels.
int inkPixels(const QImage& image)
{
    int n = 0;
    for (int row = 0; row < image.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col)
            n += qAlpha(p[col]) > 0;
    }
    return n;
}

const QString kProse = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while the notes pile up on the desk.");

} // namespace

class TestTextEntryDrawing : public QObject {
    Q_OBJECT
private slots:
    void matchesTheRebuiltBoxes_data()
    {
        QTest::addColumn<Records>("records");
        QTest::addColumn<double>("scale");
        // The rows run from plain text to the edge cases: empty text, a frame lower than one line,
        // a frame narrower than its padding, an unknown font with size 0 and alignment 7, and two
        // overlapping boxes whose draw order shows.
        const QList<QPair<const char*, Records>> rows {
            { "one line", { { QStringLiteral("Meeting notes"), QRectF(40, 30, 300, 60) } } },
            { "wrapped, centred, Times",
                { { kProse, QRectF(60, 100, 260, 90), QStringLiteral("TimesNewRomanPSMT"), 20, 1 } } },
            { "lines, right, bold",
                { { QStringLiteral("first\nsecond line\n\nafter a blank"), QRectF(300, 200, 380, 160),
                    QStringLiteral("Helvetica-Bold"), 18, 2, false, false, 0xc02020 } } },
            { "48 points, Courier",
                { { QStringLiteral("Large words"), QRectF(20, 400, 600, 120), QStringLiteral("CourierNewPSMT"), 48 } } },
            { "8 points", { { kProse, QRectF(500, 20, 200, 40), QStringLiteral("ArialMT"), 8 } } },
            { "turned left",
                { { QStringLiteral("Turned to the left\nsecond"), QRectF(420, 60, 90, 360),
                    QStringLiteral("TimesNewRomanPSMT"), 30, 1, true, false, 0x1060a0 } } },
            { "turned right, odd sides",
                { { kProse, QRectF(600, 300, 121, 345), QStringLiteral("CourierNewPSMT"), 20, 2, true, true } } },
            { "emoji and other scripts",
                { { QStringLiteral("Notes \U0001F4DD\u2705 \U0001F469\u200D\U0001F469\u200D\U0001F467 "
                                   "\u041F\u0440\u0438\u0432\u0435\u0442 \u05E9\u05DC\u05D5\u05DD "
                                   "\u0645\u0631\u062D\u0628\u0627 \u03B1\u03B2\u03B3 caf\u00E9"),
                    QRectF(40, 560, 420, 120), QStringLiteral("ArialMT"), 26 } } },
            { "empty text", { { QString(), QRectF(100, 100, 200, 60) } } },
            { "fractional frame", { { kProse, QRectF(100.5, 33.25, 200.7, 47.3) } } },
            { "lower than a line", { { QStringLiteral("squeezed"), QRectF(200, 700, 200, 10) } } },
            { "narrower than its padding", { { QStringLiteral("narrow"), QRectF(200, 720, 10, 100) } } },
            { "unknown font, no size, odd alignment",
                { { QStringLiteral("falls back"), QRectF(400, 760, 300, 60), QStringLiteral("NoSuchFont-Bold"), 0, 7 } } },
            { "overlapping, later on top",
                { { QStringLiteral("under"), QRectF(100, 300, 300, 60), QStringLiteral("ArialMT"), 40, 0, false,
                      false, 0x2040c0 },
                    { QStringLiteral("over"), QRectF(120, 310, 300, 60), QStringLiteral("ArialMT"), 40, 0, false,
                        false, 0xc04020 } } },
        };
        // Each row's records run at scales 1 and 2, so one row gives, for example, "one line at
        // 1x" and "one line at 2x".
        for (const auto& [name, records] : rows) {
            for (const double scale : { 1.0, 2.0 })
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2x").arg(QLatin1String(name)).arg(scale)))
                    << records << scale;
        }
    }
    void matchesTheRebuiltBoxes()
    {
        QFETCH(Records, records);
        QFETCH(double, scale);
        TextBoxFixture f;
        store(f, records);
        // layerForPage rebuilds the read-only boxes from the stored records. Its render through
        // the view tree is the expected image.
        const auto boxes = OffscreenTextLayerView::layerForPage(f.page());
        QVERIFY(boxes);
        const QImage expected = boxes->renderToImage(scale);
        // The cache is cleared so that textLayerImageForPage draws straight from the records
        // instead of returning an image kept from the box render.
        TextLayerImageCache::shared().clear();
        const QImage drawn = OffscreenTextLayerView::textLayerImageForPage(f.page(), scale);
        QCOMPARE(drawn.size(), expected.size());
        QCOMPARE(drawn.devicePixelRatio(), scale);
        const int differing = differingPixels(drawn, expected, 0);
        // Both pictures are saved only on a mismatch, for inspection, before the comparison fails.
        if (differing != 0) {
            TestPictures::save(expected, QStringLiteral("text-entry-boxes.png"));
            TestPictures::save(drawn, QStringLiteral("text-entry-drawn.png"));
        }
        QCOMPARE(differing, 0);
        // Empty text draws nothing, so the ink check applies only when the first record has text.
        if (!records.first().text.isEmpty())
            QVERIFY(inkPixels(drawn) > 20);
    }

    // Into a caller's picture, over what it holds, as the boxes draw there.
    void drawsOverTheCallersPicture()
    {
        TextBoxFixture f;
        store(f, { { kProse, QRectF(60, 80, 300, 90), QStringLiteral("TimesNewRomanPSMT"), 22, 1 },
                     { QStringLiteral("turned"), QRectF(500, 100, 80, 300), QStringLiteral("ArialMT"), 30, 0, true } });
        // Each call makes a fresh 1472 x 1728 cream canvas with device pixel ratio 2, so both
        // draws start from identical pixels and the page is painted at scale 2.
        const auto paper = [] {
            QImage canvas(736 * 2, 864 * 2, QImage::Format_ARGB32_Premultiplied);
            canvas.setDevicePixelRatio(2);
            canvas.fill(QColor(250, 240, 200));
            return canvas;
        };
        QImage expected = paper();
        {
            QPainter painter(&expected);
            // The expected picture comes from the rebuilt boxes drawn through the view tree into
            // the same kind of canvas. The braces end the painter before any comparison.
            OffscreenTextLayerView::layerForPage(f.page())->renderInContext(painter);
        }
        QImage drawn = paper();
        {
            QPainter painter(&drawn);
            QVERIFY(OffscreenTextLayerView::renderTextForPage(f.page(), painter));
        }
        QCOMPARE(differingPixels(drawn, expected, 0), 0);
        // The text has to change more than 100 pixels of the blank paper, so an empty draw cannot
        // pass the equality check above.
        QVERIFY(differingPixels(drawn, paper(), 0) > 100);
    }
};

INKWARDEN_TEST_MAIN(TestTextEntryDrawing)

} // namespace test_TextEntryDrawing

#include "test_TextEntryDrawing.moc"
