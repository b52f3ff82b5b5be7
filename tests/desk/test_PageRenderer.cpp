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
#include "platform/ui/TestDriver.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>

namespace test_PageRenderer {

namespace {

const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
const char* kGrid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";
const double kDate = 500000000;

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
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            largest = std::max({ largest, std::abs(qRed(p[col]) - qRed(q[col])),
                std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col])),
                std::abs(qAlpha(p[col]) - qAlpha(q[col])) });
        }
    }
    return largest;
}

} // namespace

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
        page->smartPenIndicator()->setHidden(false);
        page->showTextForPage(m_text->page());
        return page;
    }

    PageContent content(const QImage& ink)
    {
        PageContent page;
        page.paperGUID = kRuled;
        page.ink = ink;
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
        TestAccess::reset(PaperThemes::sharedPaperThemes());
        m_text = std::make_unique<TextBoxFixture>();
        m_text->addEntry("Buy ink", QRectF(120, 300, 260, 60), false, false, "ArialMT", 28, 0x206020);
    }

    void cleanup() { m_text.reset(); }

    void drawsThePageAsPageViewDoes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("offset"); // where the page lies in the picture, in points
        QTest::newRow("screen, scale 1") << 1.0 << QPointF();
        QTest::newRow("screen, scale 2") << 2.0 << QPointF();
        QTest::newRow("a thumbnail placed off the origin") << 0.25 << QPointF(12, 20);
    }

    void drawsThePageAsPageViewDoes()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, offset);
        const QImage ink = writtenInk();
        const QImage expected = deskPage(ink)->renderToImage(scale);

        const QSizeF page(PageRenderer::kWidth, PageRenderer::kHeight);
        QImage drawn(((page + QSizeF(2 * offset.x(), 2 * offset.y())) * scale).toSize(),
            QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            PageRenderer().render(painter, QRectF(offset, page), content(ink));
        }
        const QRect inside(offset.toPoint() * scale, expected.size());
        QCOMPARE(largestDifference(drawn.copy(inside), expected), 0);
        // Nothing around the page.
        QImage around = drawn;
        {
            QPainter clearing(&around);
            clearing.setCompositionMode(QPainter::CompositionMode_Source);
            clearing.fillRect(QRectF(offset, page), Qt::transparent);
        }
        QImage clear(around.size(), around.format());
        clear.fill(Qt::transparent);
        QCOMPARE(largestDifference(around, clear), 0);
        TestPictures::save(drawn, QString("page-renderer-%1x.png").arg(scale));
    }

    void thePictureViewDrawsThroughTheRenderer()
    {
        const QImage ink = writtenInk();
        PagePictureView view(QRectF(0, 18, PageRenderer::kWidth, PageRenderer::kHeight));
        view.setContent(content(ink));
        QCOMPARE(largestDifference(view.renderToImage(2), deskPage(ink)->renderToImage(2)), 0);
    }

    void aPaperThatCannotBeFoundFallsBack()
    {
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        papers.setCurrentPaperTheme(kGrid);
        const QImage fallback = PageRenderer::paperImage(PaperThemes::kFallbackPaper);
        QVERIFY(!fallback.isNull());
        QCOMPARE(fallback, Bundle::imageFromFile("paper-plain-white.png").convertToFormat(fallback.format()));
        for (const QString& guid : { QString("0b5c2a71-0000-4000-8000-000000000000"), QString() }) {
            QCOMPARE(PageRenderer::paperImage(guid), fallback);
            PageContent page;
            page.paperGUID = guid;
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
