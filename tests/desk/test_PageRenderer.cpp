// The page renderer against the desk's own page: one written page (paper, ink, a text box, the
// footer with the pen indicator) drawn by PageView and by the renderer must come out the same at
// the screen's sizes and as a thumbnail; and the paper a page falls back on.
#include "core/store/DataServices.h"
#include "core/themes/PaperThemes.h"
#include "desk/PageView.h"
#include "page_objects/PageContent.h"
#include "page_objects/PagePictureView.h"
#include "page_objects/PageRenderer.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextBoxFixture.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>
#include <functional>

namespace test_PageRenderer {

namespace {

// Paper identifiers, used as opaque strings. kRuled is the paper of the fixture page. kGrid is
// made the catalogue's current paper in the fallback test, so the test can check that asking for
// papers leaves it unchanged.
const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
const char* kGrid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";
// One timestamp feeds both sides. PageView formats it through setDate, and content() formats it
// with the shelf formatter, so both footers carry the same date text.
const double kDate = 500000000;

// Ink for the 736 x 864 point writing area at scale 2. It is one wavy stroke at y 130 from x 80 to
// about 640. Each 20-point step curves toward 150 when x is a multiple of 40 (80, 120, ...) and
// toward 110 otherwise (100, 140, ...).
QImage writtenInk()
{
    QImage ink(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    ink.setDevicePixelRatio(2);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 44, 120), 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke(QPointF(80, 130));
    for (int x = 80; x < 640; x += 20)
        stroke.quadTo(QPointF(x + 5, x % 40 ? 110 : 150), QPointF(x + 10, 130));
    p.drawPath(stroke);
    return ink;
}

// The most any channel of any pixel differs (the images have one size).
int largestDifference(const QImage& a, const QImage& b)
{
    // Both images are converted to one 32-bit format so each scanline can be read as QRgb words.
    // Rows and columns come from a alone, so b must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // A single differing channel decides the result. One alpha step apart anywhere gives
            // 1, so 0 means pixel-identical.
            largest = std::max({ largest, std::abs(qRed(p[col]) - qRed(q[col])),
                std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col])),
                std::abs(qAlpha(p[col]) - qAlpha(q[col])) });
        }
    }
    return largest;
}

} // namespace

// Each comparison builds the page twice from the same inputs: once as a PageView (deskPage) and
// once as a PageContent (content). The fields of one mirror the calls on the other, so a change to
// one must be made to the other.
class TestPageRenderer : public QObject {
    Q_OBJECT

    std::unique_ptr<TextBoxFixture> m_text;

    // The fixture page as the desk shows it.
    std::shared_ptr<PageView> deskPage(const QImage& ink)
    {
        auto page = std::make_shared<PageView>();
        page->applyTheme(kRuled);
        page->drawingImageView()->setImage(ink);
        page->pageNumberLabel()->setText("12 of 40");
        page->notebookTitleLabel()->setText("Field notes");
        page->setDate(kDate);
        // The indicator starts hidden, so it is shown here to match penConnected in content().
        page->smartPenIndicator()->setHidden(false);
        // The text boxes come from the same fixture page that content() lays out offscreen.
        page->showTextForPage(m_text->page());
        return page;
    }

    PageContent content(const QImage& ink)
    {
        PageContent page;
        page.paperGUID = kRuled;
        page.ink = ink;
        // The offscreen layer is built from the fixture page that deskPage passes to
        // showTextForPage, so both pictures carry the same "Buy ink" box.
        page.text = OffscreenTextLayerView::layerForPage(m_text->page());
        page.pageNumber = "12 of 40";
        page.notebookTitle = "Field notes";
        page.date = DataServices::sharedDataServices().formatDateForShelfItem(kDate);
        page.penConnected = true;
        return page;
    }

private slots:
    void init()
    {
        TestDriver::useManualClock();
        // Resets the catalogue so a paper chosen by one test does not carry into the next.
        TestAccess::reset(PaperThemes::sharedPaperThemes());
        m_text = std::make_unique<TextBoxFixture>();
        // One portrait, non-inverted entry in ArialMT 28 with colour 0x206020. It is made per test
        // and released in cleanup.
        m_text->addEntry("Buy ink", QRectF(120, 300, 260, 60), false, false, "ArialMT", 28, 0x206020);
    }

    void cleanup() { m_text.reset(); }

    // The scale-2 row doubles both sides of the first. The thumbnail is a quarter of it (736 / 4 =
    // 184, 924 / 4 = 231) and is drawn at (3, 5) to catch a renderer that ignores the target
    // rectangle's origin.
    void drawsThePageAsPageViewDoes_data()
    {
        QTest::addColumn<QSize>("size"); // of the page, in pixels
        QTest::addColumn<QPoint>("offset"); // where the page lies in the picture
        QTest::newRow("screen, scale 1") << QSize(736, 924) << QPoint();
        QTest::newRow("screen, scale 2") << QSize(1472, 1848) << QPoint();
        QTest::newRow("a thumbnail placed off the origin") << QSize(184, 231) << QPoint(3, 5);
    }

    void drawsThePageAsPageViewDoes()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        const QImage ink = writtenInk();
        const auto view = deskPage(ink);
        const PageContent page = content(ink);
        PageRenderer renderer;
        const auto picture = [&](const std::function<void(QPainter&)>& draw) {
            // The offset is added on both sides, so the page has an equal margin all round. For
            // the thumbnail the picture is 190 x 241.
            QImage image(size + 2 * QSize(offset.x(), offset.y()), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            draw(painter);
            return image;
        };
        const auto byPageView = [&](QPainter& painter) {
            painter.translate(offset);
            // The translate comes first, so the offset stays in target pixels while the scale maps
            // the renderer's page size onto the row's size.
            painter.scale(size.width() / PageRenderer::kWidth, size.height() / PageRenderer::kHeight);
            view->renderInContext(painter);
        };
        // The renderer gets only the target rectangle, and must match the translate-and-scale done
        // for PageView.
        const auto byRenderer = [&](QPainter& painter) { renderer.render(painter, QRectF(offset, size), page); };
        // Each once first: a small picture drawn at a new size (the pen symbol here) is shrunk in
        // steps on its first paint and exactly from then on (platform/foundation/Image).
        picture(byPageView);
        picture(byRenderer);
        const QImage drawn = picture(byRenderer);
        // No tolerance is allowed. Both pictures come after the warm-up paints above.
        QCOMPARE(largestDifference(drawn, picture(byPageView)), 0);
        // Saved per row as page-renderer-736.png, -1472.png and -184.png.
        TestPictures::save(drawn, QString("page-renderer-%1.png").arg(size.width()));
    }

    void thePictureViewDrawsThroughTheRenderer()
    {
        const QImage ink = writtenInk();
        // The view's frame starts at y 18; its own rendering must not depend on where it lies.
        PagePictureView view(QRectF(0, 18, PageRenderer::kWidth, PageRenderer::kHeight));
        view.setContent(content(ink));
        QCOMPARE(largestDifference(view.renderToImage(2), deskPage(ink)->renderToImage(2)), 0);
    }

    void aPaperThatCannotBeFoundFallsBack()
    {
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        papers.setCurrentPaperTheme(kGrid);
        // The catalogue's fallback paper, which must be the bundled plain white picture. That
        // picture is converted to the fallback's format so QImage equality tests pixels, not
        // formats.
        const QImage fallback = PageRenderer::paperImage(PaperThemes::kFallbackPaper);
        QVERIFY(!fallback.isNull());
        QCOMPARE(fallback, Bundle::imageFromFile("paper-plain-white.png").convertToFormat(fallback.format()));
        // Each identifier here is expected to give the fallback picture itself, and a whole page
        // on it must render as one on the fallback paper.
        for (const QString& guid : { QString("0b5c2a71-0000-4000-8000-000000000000"), QString() }) {
            QCOMPARE(PageRenderer::paperImage(guid), fallback);
            PageContent page;
            page.paperGUID = guid;
            // The copy differs from page only in its paper, so any difference in the two
            // renderings comes from the paper lookup.
            PageContent plain = page;
            plain.paperGUID = PaperThemes::kFallbackPaper;
            QCOMPARE(PageRenderer().renderToImage(page, QSizeF(184, 231), 1),
                PageRenderer().renderToImage(plain, QSizeF(184, 231), 1));
        }
        // Asking changed nobody's paper.
        QCOMPARE(papers.currentPaperTheme(), QString(kGrid));
    }
};

INKWARDEN_TEST_MAIN(TestPageRenderer)

} // namespace test_PageRenderer

#include "test_PageRenderer.moc"
