// The PDF an export writes, read back through Poppler: its page box, its text (real, where the
// desk shows it), its pictures (one paper for many pages, ink losslessly) and how it looks next to
// the desk's own drawing of the page.
#include "FakeExportHost.h"
#include "core/themes/PaperThemes.h"
#include "export/ExportManager.h"
#include "export/PdfDocument.h"
#include "export/PdfImageEncoder.h"
#include "page_objects/PageContent.h"
#include "page_objects/PageRenderer.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextBoxFixture.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <poppler-qt6.h>

namespace test_ExportPdf {

namespace {

const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
constexpr double kPdfScale = 0.84;
constexpr double kContentTop = 777 - 924 * kPdfScale; // the strip above the page in the box

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box around every pixel that is not white, in pixels.
QRect inkedBox(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qGray(row[x]) < 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The share of pixels whose channels differ by more than `threshold`, and the mean difference.
std::pair<double, double> difference(const QImage& a, const QImage& b, int threshold)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 far = 0;
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({ std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                std::abs(qBlue(p[col]) - qBlue(q[col])) });
            far += d > threshold;
            total += d;
        }
    }
    const double count = double(x.width()) * x.height();
    return { far / count, total / count };
}

// A FlateDecode stream of `size` bytes inflated (empty when it does not check out).
QByteArray inflated(const QByteArray& zlib, qsizetype size)
{
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(size), sized.data());
    return qUncompress(sized + zlib);
}

} // namespace

class TestExportPdf : public QObject {
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> m_text;
    std::unique_ptr<FakeExportHost> m_host;
    std::unique_ptr<ExportManager> m_engine;

    // Two written pages on one paper, the first with a text box; footer and layout on, HD.
    ExportManager& exportBothPages()
    {
        const QImage ink = FakeExportHost::writtenInk(1);
        m_host->pages[0] = FakeExportPage { FakeExportHost::png(ink), {}, kRuled, OffscreenTextLayerView::layerForPage(m_text->page()) };
        m_host->pages[1] = FakeExportPage { {}, FakeExportHost::writtenInk(5), kRuled, nullptr };
        m_engine = std::make_unique<ExportManager>();
        m_engine->setExportFilename("Notes");
        m_engine->setExportMode(ExportManager::ExportModeDocuments);
        m_engine->setExportFormat(ExportManager::ExportFormatPDF);
        m_engine->setHdExport(true);
        m_engine->setIncludePageLayout(true);
        m_engine->setIncludePageFooter(true);
        m_engine->setSelectedPageNumbersSet({ 0, 1 });
        return *m_engine;
    }

    // The first page as the desk draws it, at scale 2 over white.
    QImage deskPage()
    {
        PageContent page;
        page.paperGUID = kRuled;
        page.ink = FakeExportHost::writtenInk(1);
        page.text = OffscreenTextLayerView::layerForPage(m_text->page());
        page.pageNumber = "1 of 2";
        page.notebookTitle = "Field notes";
        page.date = "5/6/17";
        return FakeExportHost::renderedPage(page);
    }

private slots:
    void init()
    {
        m_text = std::make_unique<TextBoxFixture>();
        m_text->addEntry("Buy ink", QRectF(120, 300, 260, 60), false, false, "ArialMT", 28, 0x206020);
        TestAccess::reset(PaperThemes::sharedPaperThemes());
        Screen::setMainScale(2);
        m_host = std::make_unique<FakeExportHost>();
        m_host->notebookPaper = kRuled;
    }

    void cleanup()
    {
        m_engine.reset();
        m_host.reset();
        m_text.reset();
    }

    void pagesHaveTheBoxAndRealTextWhereTheDeskShowsIt()
    {
        ExportManager& e = exportBothPages();
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { "done" });
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(e.filePath());
        QVERIFY(pdf && !pdf->isLocked());
        QCOMPARE(pdf->numPages(), 2);
        const std::unique_ptr<Poppler::Page> first = pdf->page(0);
        QCOMPARE(first->pageSizeF(), QSizeF(619, 777));
        QCOMPARE(pdf->page(1)->pageSizeF(), QSizeF(619, 777));

        QStringList words;
        QRectF boxText;
        for (const std::unique_ptr<Poppler::TextBox>& word : first->textList()) {
            words.append(word->text());
            if (word->text() == "Buy" || word->text() == "ink")
                boxText |= word->boundingBox();
        }
        QVERIFY2(words.join(' ').contains("Buy ink"), qPrintable(words.join(' ')));
        QVERIFY2(words.join(' ').contains("Field notes"), qPrintable(words.join(' ')));
        QVERIFY(words.contains("5/6/17"));
        QVERIFY(pdf->page(1)->text(QRectF()).contains("2 of 2"));

        // The words sit where the desk draws the text box's letters (in page points).
        const QImage layer = OffscreenTextLayerView::textLayerImageForPage(m_text->page(), 2);
        QImage letters(layer.size(), QImage::Format_RGB32);
        letters.fill(Qt::white);
        QImage layerPixels = layer;
        layerPixels.setDevicePixelRatio(1);
        QPainter(&letters).drawImage(0, 0, layerPixels);
        const QRectF drawn = inkedBox(letters);
        const QRectF shown((boxText.x()) / kPdfScale * 2, (boxText.y() - kContentTop) / kPdfScale * 2,
            boxText.width() / kPdfScale * 2, boxText.height() / kPdfScale * 2);
        // Poppler's word boxes run from the font's ascent to its descent; the letters lie inside.
        QVERIFY2(std::abs(shown.left() - drawn.left()) < 6 && std::abs(shown.right() - drawn.right()) < 6,
            qPrintable(QString("%1 %2 / %3 %4").arg(shown.left()).arg(shown.right()).arg(drawn.left()).arg(drawn.right())));
        QVERIFY(shown.top() <= drawn.top() + 2 && shown.bottom() >= drawn.bottom() - 2);
    }

    void pagesLookAsTheDeskDrawsThem()
    {
        ExportManager& e = exportBothPages();
        QVERIFY(m_host->run(e));
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(e.filePath());
        QVERIFY(pdf);
        pdf->setRenderHint(Poppler::Document::Antialiasing);
        pdf->setRenderHint(Poppler::Document::TextAntialiasing);
        // Two pixels a page point: the box at 2 / 0.84 pixels a PDF point.
        const double dpi = 72 * 2 / kPdfScale;
        const QImage rendered = pdf->page(0)->renderToImage(dpi, dpi);
        const int top = int(std::lround(kContentTop / kPdfScale * 2));
        const QImage page = rendered.copy(0, top, 1472, 1848);
        const QImage desk = deskPage();
        TestPictures::save(page, "export-pdf-page.png");
        const auto [far, mean] = difference(page, desk, 48);
        // The two rasterisers smooth edges differently (text, strokes); a page one pixel off is at
        // 3.4 % and 4.5.
        QVERIFY2(far < 0.025 && mean < 3.0, qPrintable(QString("far %1 mean %2").arg(far).arg(mean)));
    }

    void onePaperPictureServesEveryPageAndInkStaysLossless()
    {
        ExportManager& e = exportBothPages();
        // The store and everything else in Documents stay as they were: the export adds its PDF.
        const auto snapshot = [] {
            std::map<QString, QByteArray> files;
            for (const QFileInfo& file : QDir(Paths::documentsDirectory()).entryInfoList(QDir::Files | QDir::Hidden))
                files[file.fileName()] = contents(file.filePath());
            return files;
        };
        std::map<QString, QByteArray> before = snapshot();
        QVERIFY(before.count("Inkwarden.sqlite"));
        QVERIFY(m_host->run(e));
        std::map<QString, QByteArray> after = snapshot();
        QVERIFY(after.count("Notes.pdf"));
        after.erase("Notes.pdf");
        QVERIFY(after == before);
        const QByteArray bytes = contents(e.filePath());
        // The paper once, each page's ink with its soft mask.
        // One paper picture (with its soft mask: the page's corners are round) for both pages, each
        // page's ink in full with its soft mask.
        QCOMPARE(bytes.count("/Width 1472 /Height 1848 /ColorSpace /DeviceRGB"), 1);
        // The stored ink of page one goes in as its twelve lines of writing, each with its soft
        // mask, placed by a form; page two's ink, a picture in memory, in full.
        QCOMPARE(bytes.count("/Subtype /Form"), 1);
        QCOMPARE(bytes.count("/Width 1472 /Height 1728 /ColorSpace /DeviceRGB"), 1);
        QCOMPARE(bytes.count("/Subtype /Image"), 2 + 12 * 2 + 2);
        QCOMPARE(bytes.count("/Type /Page "), 2);
        // The text is in embedded fonts of only the glyphs used.
        QVERIFY(bytes.contains("/FontFile2"));
        QVERIFY(bytes.contains("/ToUnicode"));
        QVERIFY2(bytes.size() < 400 * 1024, qPrintable(QString::number(bytes.size())));
    }

    void withoutHDPicturesGoInAtOnePixelAPoint()
    {
        ExportManager& e = exportBothPages();
        e.setHdExport(false);
        QVERIFY(m_host->run(e));
        const QByteArray bytes = contents(e.filePath());
        QCOMPARE(bytes.count("/Width 736 /Height 924 /ColorSpace /DeviceRGB"), 1);
        QCOMPARE(bytes.count("/Width 736 /Height 864 /ColorSpace /DeviceRGB"), 2);
        QCOMPARE(bytes.count("/Width 1472"), 0);
    }

    void turnedTextStaysTextAndEmojiShow()
    {
        m_text->addEntry("Sideways", QRectF(100, 500, 200, 50), true, false);
        m_text->addEntry("Headstand", QRectF(400, 500, 200, 50), true, true);
        m_text->addEntry(QString::fromUtf8("Party \xF0\x9F\x8E\x89"), QRectF(100, 700, 260, 50));
        m_host->pages[0] = FakeExportPage { {}, {}, kRuled, OffscreenTextLayerView::layerForPage(m_text->page()) };
        m_engine = std::make_unique<ExportManager>();
        m_engine->setExportFilename("Turned");
        m_engine->setExportMode(ExportManager::ExportModeDocuments);
        m_engine->setExportFormat(ExportManager::ExportFormatPDF);
        m_engine->setSelectedPageNumbersSet({ 0 });
        QVERIFY(m_host->run(*m_engine));
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(m_engine->filePath());
        QVERIFY(pdf);
        const QString text = pdf->page(0)->text(QRectF());
        for (const char* word : { "Buy ink", "Sideways", "Headstand", "Party" })
            QVERIFY2(text.contains(word), qPrintable(text));
        // The emoji has no outlines to embed: it is a picture beside the paper (without the
        // layout no paper here), both with soft masks.
        QCOMPARE(contents(m_engine->filePath()).count("/Subtype /Image"), 2);
        const QImage page = pdf->page(0)->renderToImage(72 / kPdfScale, 72 / kPdfScale);
        TestPictures::save(page, "export-pdf-turned.png");
        // The emoji's colours are there, beside the dark letters.
        const QImage line = page.copy(QRect(100, 700, 300, 60)).convertToFormat(QImage::Format_RGB32);
        int colourful = 0;
        for (int y = 0; y < line.height(); ++y) {
            for (int x = 0; x < line.width(); ++x) {
                const QColor c = line.pixelColor(x, y);
                colourful += c.hsvSaturation() > 120 && c.value() > 120;
            }
        }
        QVERIFY2(colourful > 30, qPrintable(QString::number(colourful)));
    }

    // A page the size of `picture` showing only it, as Poppler draws it over white.
    static QImage renderedAlone(const QImage& picture, const PdfImageData& data, double dpi = 72)
    {
        QByteArray pdfBytes;
        QBuffer out(&pdfBytes);
        out.open(QIODevice::WriteOnly);
        const QSizeF size = picture.size();
        PdfDocument document(out, size, size, 1);
        PdfPageItem item;
        item.kind = PdfPageItem::Kind::Image;
        item.image = picture;
        item.target = QRectF(QPointF(), size);
        item.source = QRectF(QPointF(), size);
        const std::vector<PdfDocument::ImageRequest> requests = document.addPage({ item }, 1);
        document.writeImage(requests.at(0).object, data);
        document.finish();
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(pdfBytes);
        return pdf ? pdf->page(0)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    void pngDataAPdfCanTakeGoesInUnchanged()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        const QByteArray png = FakeExportHost::png(picture);
        const std::optional<PdfImageData> kept = PdfImageEncoder::passThroughPNG(png);
        QVERIFY(kept);
        QCOMPARE(kept->width, 40);
        QVERIFY(png.contains(kept->colour));
        // With transparency it must be decoded (a PDF keeps alpha apart).
        QVERIFY(!PdfImageEncoder::passThroughPNG(FakeExportHost::png(picture.convertToFormat(QImage::Format_ARGB32))));

        // A page showing it reads back as the same picture decoded and deflated anew.
        const auto rendered = [&](const PdfImageData& data) {
            return renderedAlone(picture, data);
        };
        const QImage passedThrough = rendered(PdfImageEncoder().encodePNG(png));
        QCOMPARE(passedThrough.size(), picture.size());
        QCOMPARE(passedThrough, rendered(PdfImageEncoder().encode(picture)));
    }

    void writtenPartsOfStoredInkGoInAsTheyAre_data()
    {
        // Blocks of straight alpha (and colour under alpha 0) with nothing around them.
        QTest::addColumn<QList<QRect>>("blocks");
        QTest::addColumn<QList<QRect>>("parts");
        QTest::newRow("one block with a margin") << QList<QRect> { QRect(5, 9, 52, 31) }
                                                 << QList<QRect> { QRect(5, 9, 52, 31) };
        QTest::newRow("lines of writing apart") << QList<QRect> { QRect(3, 4, 38, 10), QRect(10, 40, 51, 8) }
                                                << QList<QRect> { QRect(3, 4, 38, 10), QRect(10, 40, 51, 8) };
        QTest::newRow("a narrow gap stays in the part") << QList<QRect> { QRect(3, 4, 38, 10), QRect(10, 20, 51, 11) }
                                                        << QList<QRect> { QRect(3, 4, 58, 27) };
        QTest::newRow("no mark") << QList<QRect>() << QList<QRect>();
    }

    void writtenPartsOfStoredInkGoInAsTheyAre()
    {
        QFETCH(QList<QRect>, blocks);
        QFETCH(QList<QRect>, parts);
        QImage ink(64, 60, QImage::Format_ARGB32);
        ink.fill(Qt::transparent);
        for (const QRect& block : blocks)
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x)
                    ink.setPixel(x, y, qRgba((x * 13) % 256, (y * 29) % 256, (x * y) % 256, (x * 7 + y * 3) % 256));
        const PdfImageData split = PdfImageEncoder().encodePNG(FakeExportHost::png(ink));
        QVERIFY(split.isValid());
        QVERIFY(split.parts);
        QCOMPARE(int(split.parts->size()), parts.size());
        for (int i = 0; i < parts.size(); ++i) {
            const PdfImageData::Part& part = split.parts->at(size_t(i));
            QCOMPARE(part.rect, parts[i]);
            // The samples are the stored ones, bit for bit: colour and alpha of every kept pixel.
            const qsizetype pixels = qsizetype(part.rect.width()) * part.rect.height();
            const QByteArray colour = inflated(part.colour, pixels * 3);
            const QByteArray alpha = inflated(part.alpha, pixels);
            QCOMPARE(colour.size(), pixels * 3);
            QCOMPARE(alpha.size(), pixels);
            for (int y = 0; y < part.rect.height(); ++y) {
                for (int x = 0; x < part.rect.width(); ++x) {
                    const QRgb p = ink.pixel(part.rect.x() + x, part.rect.y() + y);
                    const qsizetype at = qsizetype(y) * part.rect.width() + x;
                    QCOMPARE(qRgba(uchar(colour[at * 3]), uchar(colour[at * 3 + 1]), uchar(colour[at * 3 + 2]),
                                 uchar(alpha[at])),
                        p);
                }
            }
        }
        // Placed where they were: drawn alone at eight pixels a sample it looks as the whole picture
        // does (Poppler may round the parts' edges by a pixel).
        const QImage whole = renderedAlone(ink, PdfImageEncoder().encode(ink), 576);
        const QImage kept = renderedAlone(ink, split, 576);
        const auto [far, mean] = difference(whole, kept, 64);
        QVERIFY2(far < 0.02, qPrintable(QString("%1 %2").arg(far).arg(mean)));
    }

    void longRunsOfNothingStillCheckOut()
    {
        // Long runs of nothing between marks: the streams still check out (zlib verifies the sum).
        QImage sparse(4000, 3, QImage::Format_ARGB32);
        sparse.fill(Qt::transparent);
        for (int x = 0; x < 4000; x += 1999)
            sparse.setPixel(x, 1, qRgba(200, 100, 255, 255));
        const PdfImageData sparseData = PdfImageEncoder().encode(sparse);
        QCOMPARE(inflated(sparseData.colour, 4000 * 3 * 3).size(), 4000 * 3 * 3);
        QCOMPARE(inflated(sparseData.alpha, 4000 * 3).size(), 4000 * 3);
    }

    void oneEncoderServesPicturesOfEverySize()
    {
        // A worker's encoder keeps its buffers from picture to picture: nothing of an earlier one
        // shows in a later one, larger or smaller.
        QImage margin(300, 200, QImage::Format_ARGB32);
        margin.fill(Qt::transparent);
        margin.setPixel(299, 199, qRgba(200, 10, 10, 255));
        const QList<QByteArray> stored { FakeExportHost::png(FakeExportHost::writtenInk(1)), FakeExportHost::png(margin),
            FakeExportHost::png(FakeExportHost::writtenInk(4, 30)) };
        PdfImageEncoder kept;
        for (const QByteArray& png : stored) {
            const PdfImageData reused = kept.encodePNG(png), fresh = PdfImageEncoder().encodePNG(png);
            QVERIFY(reused.parts && fresh.parts);
            QCOMPARE(reused.parts->size(), fresh.parts->size());
            for (size_t i = 0; i < fresh.parts->size(); ++i) {
                QCOMPARE(reused.parts->at(i).rect, fresh.parts->at(i).rect);
                QCOMPARE(reused.parts->at(i).colour, fresh.parts->at(i).colour);
                QCOMPARE(reused.parts->at(i).alpha, fresh.parts->at(i).alpha);
            }
        }
        const QImage inMemory = FakeExportHost::writtenInk(2);
        QCOMPARE(kept.encode(inMemory).colour, PdfImageEncoder().encode(inMemory).colour);
        QCOMPARE(kept.encode(margin).alpha, PdfImageEncoder().encode(margin).alpha);
    }
};

INKWARDEN_TEST_MAIN(TestExportPdf)

} // namespace test_ExportPdf

#include "test_ExportPdf.moc"
