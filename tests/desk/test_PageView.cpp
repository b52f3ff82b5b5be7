// The static page: its parts' frames and styles, the paper it applies, the date it shows, and a
// rendering of a written page with the pen indicator for looking at by eye.
#include "core/store/DataServices.h"
#include "core/themes/PaperThemes.h"
#include "desk/PageView.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextBoxFixture.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/TestAccess.h"

#include <QPainter>
#include <QTest>

namespace test_PageView {

namespace {

// Paper identifiers used as opaque strings. kGrid plays the catalogue's current paper while kRuled
// is applied to views.
const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
const char* kGrid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";

} // namespace

// PageView has no outside collaborators beyond the paper catalogue, the shelf date formatter and
// the text box fixture. Each test builds its own view and checks one part of it.
class TestPageView : public QObject {
    Q_OBJECT
private slots:
    // Resetting the catalogue keeps a current paper set by one test from leaking into
    // applyingThePaperAgainChangesNothing.
    void init()
    {
        TestDriver::useManualClock();
        TestAccess::reset(PaperThemes::sharedPaperThemes());
    }

    // The frames are listed in the order of the expected views below: background, drawing, page
    // number, title, date, pen indicator. The 60-point footer starts at height - 60 (924 - 60 =
    // 864). The page number is centred ((736 - 70) / 2 = 333). The date sits 30 from the right
    // edge (736 - 30 - 170 = 536). The indicator lies 35 left of the date (501). The title keeps x
    // 30 and width 290 at both sizes.
    void partsLieInTheirPlaces_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QList<QRectF>>("frames"); // back to front
        QTest::newRow("the page, 736 x 924") << QSizeF(736, 924)
                                             << QList<QRectF> { { 0, 0, 736, 924 }, { 0, 0, 736, 864 },
                                                    { 333, 864, 70, 60 }, { 30, 864, 290, 60 },
                                                    { 536, 864, 170, 60 }, { 501, 864, 170, 60 } };
        QTest::newRow("another size, 400 x 500") << QSizeF(400, 500)
                                                 << QList<QRectF> { { 0, 0, 400, 500 }, { 0, 0, 400, 440 },
                                                        { 165, 440, 70, 60 }, { 30, 440, 290, 60 },
                                                        { 200, 440, 170, 60 }, { 165, 440, 170, 60 } };
    }
    void partsLieInTheirPlaces()
    {
        QFETCH(QSizeF, size);
        QFETCH(QList<QRectF>, frames);
        // The origin (0, 18) must not shift any subview, because subview frames are in the page's
        // own coordinates.
        PageView page(QRectF(QPointF(0, 18), size));
        const std::vector<View*> expected { page.backgroundImageView().get(), page.drawingImageView().get(),
            page.pageNumberLabel().get(), page.notebookTitleLabel().get(), page.dateLabel().get(),
            page.smartPenIndicator().get() };
        const auto subviews = page.subviews();
        // Exactly six subviews, and in this order, so the drawing lies above the paper and the
        // indicator is frontmost.
        QCOMPARE(subviews.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(subviews[i].get(), expected[i]);
            QCOMPARE(subviews[i]->frame(), frames[int(i)]);
        }
        QCOMPARE(page.backgroundColor().alpha(), 0);
        // Before any paper is applied, the last applied theme is an empty but non-null QString.
        QCOMPARE(page.lastAppliedTheme(), QString(""));
        QVERIFY(!page.lastAppliedTheme().isNull());
    }

    void footerLabelsAreStyled()
    {
        PageView page;
        // Mid grey at 0.9 alpha, shared by all three footer labels.
        const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5, 0.9);
        for (const auto& [label, alignment, centred] :
            { std::tuple { page.pageNumberLabel(), TextAlignment::Center, true },
                { page.notebookTitleLabel(), TextAlignment::Left, true },
                { page.dateLabel(), TextAlignment::Right, false } }) {
            QCOMPARE(label->font().fontName(), QString("Helvetica"));
            QCOMPARE(label->font().pointSize(), 15.0);
            QCOMPARE(label->textAlignment(), alignment);
            QCOMPARE(label->textColor(), grey);
            QVERIFY(!label->adjustsFontSizeToFitWidth());
            QCOMPARE(label->backgroundColor().alpha(), 0);
            // Only the page number and title are checked for centred baselines and the minimum
            // font size; the date skips these checks.
            if (centred) {
                QCOMPARE(label->baselineAdjustment(), Label::BaselineAdjustment::AlignCenters);
                QCOMPARE(label->minimumFontSize(), 8.0);
            }
        }
    }

    void penIndicatorStartsHiddenAndUnscaled()
    {
        PageView page;
        const auto pen = page.smartPenIndicator();
        QVERIFY(pen->isHidden());
        // Centred content mode draws the symbol at its own size inside the larger footer frame.
        QCOMPARE(pen->contentMode(), ContentMode::Center);
        QVERIFY(!pen->image().isNull());
        QCOMPARE(pen->image().size(), Bundle::imageNamed("penconnected.png").size());
        // Drawn at 1x and @2x: the same size in points.
        QCOMPARE(Image::pointSize(Bundle::imageFromFile("penconnected.png")),
            Image::pointSize(Bundle::imageFromFile("penconnected@2x.png")));
    }

    void applyingThePaperAgainChangesNothing()
    {
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        papers.setCurrentPaperTheme(kGrid);
        PageView page;
        // applyTheme returns true when it changes the background picture. The catalogue's current
        // paper is not touched by it.
        QVERIFY(page.applyTheme(kRuled));
        QCOMPARE(page.lastAppliedTheme(), QString(kRuled));
        QCOMPARE(papers.currentPaperTheme(), QString(kGrid)); // the catalogue's paper stays
        const QImage ruled = page.backgroundImageView()->image();
        QVERIFY(!ruled.isNull());
        // The catalogue's full-size picture is only available for its current paper, so kRuled is
        // made current briefly to get the reference.
        papers.setCurrentPaperTheme(kRuled);
        QCOMPARE(ruled, papers.paperFullImage().convertToFormat(ruled.format()));

        // Another client selects a paper meanwhile: applying the same one here leaves it alone.
        papers.setCurrentPaperTheme(kGrid);
        // The comparison is against the view's own last applied paper, not the catalogue's current
        // one, so the same paper again returns false.
        QVERIFY(!page.applyTheme(kRuled));
        QCOMPARE(papers.currentPaperTheme(), QString(kGrid));
        QCOMPARE(page.backgroundImageView()->image(), ruled);

        // A different paper returns true and replaces the picture.
        QVERIFY(page.applyTheme(kGrid));
        QVERIFY(page.backgroundImageView()->image() != ruled);
        // A fresh view always applies its first paper, even the current one.
        PageView fresh;
        QVERIFY(fresh.applyTheme(kGrid));
        QVERIFY(!fresh.backgroundImageView()->image().isNull());
    }

    void dateIsTheShelfsShortDate()
    {
        PageView page;
        const double date = 500000000;
        page.setDate(date);
        const QString expected = DataServices::sharedDataServices().formatDateForShelfItem(date);
        // A non-empty expectation keeps the comparison from passing on two empty strings.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(page.dateLabel()->text(), expected);
    }

    // The expected frame is the written area grown by 20 on every side (200 + 40 = 240, 50 + 40 =
    // 90). Landscape swaps width and height about the same origin and rotates by -90 degrees, or
    // +90 when inverted.
    void textBoxesLieWhereTheyWereWrittenReadOnly_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<double>("angle");
        QTest::newRow("portrait") << QRectF(100, 100, 200, 50) << false << false << QRectF(80, 80, 240, 90) << 0.0;
        QTest::newRow("landscape") << QRectF(100, 100, 200, 50) << true << false << QRectF(80, 80, 90, 240) << -90.0;
        QTest::newRow("landscape inverted") << QRectF(100, 100, 200, 50) << true << true << QRectF(80, 80, 90, 240) << 90.0;
    }

    void textBoxesLieWhereTheyWereWrittenReadOnly()
    {
        QFETCH(QRectF, area);
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QRectF, frame);
        QFETCH(double, angle);
        TextBoxFixture fixture;
        // One entry per row: text, area, orientation flags, font name, point size and a 0xRRGGBB
        // colour.
        fixture.addEntry(QStringLiteral("Hello"), area, landscape, inverted, QStringLiteral("ArialMT"), 24, 0xFF8000);
        PageView view;
        const size_t before = view.subviews().size();
        view.showTextForPage(fixture.page());
        QCOMPARE(view.subviews().size(), before + 1);
        // The text box is appended last, above the footer parts.
        auto box = std::dynamic_pointer_cast<FlexibleTextView>(view.subviews().back());
        QVERIFY(box);
        QCOMPARE(box->frame(), frame);
        const QTransform t = box->transform();
        // The angle is read from the transform's first column and rounded to whole degrees, so
        // floating-point noise in the rotation does not matter.
        QCOMPARE(qRound(qRadiansToDegrees(std::atan2(t.m12(), t.m11()))), qRound(angle));
        // Boxes on the static page are shown read-only.
        QVERIFY(!box->isUserInteractionEnabled());
        QCOMPARE(box->textView()->text(), QStringLiteral("Hello"));
        // 0xFF8000 splits into red 255, green 128 and blue 0, compared as fractions of 255.
        QCOMPARE(box->textView()->textColor(), QColor::fromRgbF(1.0, 128 / 255.0, 0.0));
    }

    void aPageWithoutTextAddsNothing()
    {
        TextBoxFixture fixture;
        PageView view;
        const size_t before = view.subviews().size();
        view.showTextForPage(fixture.page());
        // A null page is accepted and, like a page without entries, adds no subview.
        view.showTextForPage(nullptr);
        QCOMPARE(view.subviews().size(), before);
    }

    void settersOnlyStoreTheNewPart()
    {
        PageView page;
        auto label = std::make_shared<Label>(QRectF(0, 0, 10, 10));
        // The setter only stores the label. It does not add it as a subview or remove the old date
        // label, so the count stays at six.
        page.setDateLabel(label);
        QCOMPARE(page.dateLabel(), label);
        QVERIFY(label->superview() == nullptr);
        QCOMPARE(page.subviews().size(), size_t(6));
        // Even a zero timestamp gives a non-empty short date, written into the newly stored label.
        page.setDate(0); // goes to the stored part
        QVERIFY(!label->text().isEmpty());
    }

    void writtenPageWithThePenConnected()
    {
        Window window;
        TestDriver driver(&window);
        window.makeKeyWindow();
        auto page = std::make_shared<PageView>(QRectF(16, 50, 736, 924));
        window.addSubview(page);
        page->applyTheme(kRuled);
        QImage ink(1472, 1728, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        // Scale 2 makes the 1472 x 1728 pixels the 736 x 864 point writing area, so drawing below
        // is in points.
        ink.setDevicePixelRatio(2);
        {
            QPainter p(&ink);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(24, 44, 120), 2, Qt::SolidLine, Qt::RoundCap));
            p.setFont(QFont("DejaVu Sans", 22));
            p.drawText(QPointF(80, 124), "Thursday: sketch the bridge");
            p.drawText(QPointF(80, 164), "- pick up paper and pens");
        }
        page->drawingImageView()->setImage(ink);
        page->pageNumberLabel()->setText("12 of 40");
        page->notebookTitleLabel()->setText("Field notes");
        page->setDate(500000000);
        page->smartPenIndicator()->setHidden(false);
        // Layout and pending display happen before the view is rendered.
        driver.flush();
        const QImage image = page->renderToImage(2);
        TestPictures::save(image, "page-view.png");
        // Pixel rows 1600 to 1848 are points 800 to 924, which hold the footer from 864 down.
        TestPictures::save(image.copy(0, 1600, 1472, 248), "page-view-footer.png");
        // Paper under the writing area, ink on it, the pen symbol in the footer left of the date.
        QVERIFY(ImageFixtures::pixel(image, 40, 40).alpha() == 255);
        // The rectangle is in points and scanned in pixels at scale 2. QRect's right() and
        // bottom() are inclusive, so for QRect(80, 100, 200, 30) it scans x 160..557 and y
        // 200..257. A grey level below 120 counts as ink.
        auto darkIn = [&](const QRect& points) {
            for (int x = 2 * points.left(); x < 2 * points.right(); ++x)
                for (int y = 2 * points.top(); y < 2 * points.bottom(); ++y)
                    if (qGray(image.pixel(x, y)) < 120)
                        return true;
            return false;
        };
        // The first line's baseline is at 124, so its letters fall within points 100 to 130.
        QVERIFY(darkIn(QRect(80, 100, 200, 30)));
        QVERIFY(!darkIn(QRect(80, 400, 200, 30)));
        bool penDrawn = false;
        // Points 570..600 by 880..910 lie inside the indicator's frame (501..671, 864..924), where
        // the centred symbol is drawn. The lighter threshold of 160 allows for its antialiased
        // grey.
        for (int x = 2 * 570; x < 2 * 600 && !penDrawn; ++x)
            for (int y = 2 * 880; y < 2 * 910 && !penDrawn; ++y)
                penDrawn = qGray(image.pixel(x, y)) < 160;
        QVERIFY(penDrawn);
    }
};

INKWARDEN_TEST_MAIN(TestPageView)

} // namespace test_PageView

#include "test_PageView.moc"
