/*
 * Tests PaperThemes, the shared object that holds the current paper theme and answers its title,
 * category, line height, pictures and page-edge colours. TestPaperThemes writes a small bundle
 * before each test and applies it: a property list of papers and categories, solid-colour images
 * and localized strings. Answers can then be checked pixel by pixel against known colours.
 * TestPhotoPaperPictures uses the build's own bundle to check the pictures made from a photo and
 * the orientation lock. Both classes run at screen scale 2, so pixel coordinates are twice the
 * point coordinates.
 */
#include "core/themes/PaperThemes.h"
#include "platform/services/Bundle.h"
#include "core/ui_common/StoredFont.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeBundleFixture.h"

#include <QApplication>
#include <QTest>

namespace test_PaperThemes {

using namespace ImageFixtures;

namespace {

// The fallback paper's GUID; writeBundle stores an entry under it, so an unknown GUID has
// something to fall back to.
const QString kFallback = PaperThemes::kFallbackPaper;

// Builds one entry of PaperThemes.plist. Every entry shares the same thumbnail and export
// pictures, so papers are told apart by their full image. An invalid bunch leaves
// paper_bunch_theme out entirely, which the "missing reads 0" edge row relies on.
QVariantMap paper(
    const QString& name, const QString& category, const QString& full, QVariant bunch, float lineHeight)
{
    QVariantMap entry {
        { "paper_name", name },
        { "paper_category", category },
        { "paper_thumbnail_image", "thumb.png" },
        { "paper_full_image", full },
        { "paper_export_background_image", "export.png" },
        { "default_line_height", double(lineHeight) },
    };
    if (bunch.isValid())
        entry.insert("paper_bunch_theme", bunch);
    return entry;
}

} // namespace

class TestPaperThemes : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeBundleFixture> m_bundle;
    PaperThemes& papers() { return PaperThemes::sharedPaperThemes(); }

    // Writes three papers in category cat-a (fallback, lined, photo-like), plus any extra entries,
    // then applies the bundle. An extra entry whose key already exists replaces the built one.
    // Bunch numbers 0 to 4 each get an edge strip and a corner image in their own colour: white,
    // beige, yellow, blue, green. An edge colour therefore shows which number was read.
    void writeBundle(const QVariantMap& extraPapers = {})
    {
        QVariantMap themes {
            { kFallback, paper("PlainKey", "cat-a", "plain.png", 0, 40) },
            { "lined", paper("LinedKey", "cat-a", "lined.png", 3, 50) },
            { "photo-like", paper("JpegKey", "cat-a", "page.jpg", 1, 30) },
        };
        for (auto it = extraPapers.begin(); it != extraPapers.end(); ++it)
            themes.insert(it.key(), it.value());
        QVERIFY(m_bundle->writeList("PaperThemes.plist", themes));
        QVERIFY(m_bundle->writeList("PaperCategories.plist", QVariantMap { { "cat-a", "CategoryAKey" } }));
        QVERIFY(m_bundle->writeImage("plain.png", 8, 8, Qt::white));
        QVERIFY(m_bundle->writeImage("lined.png", 8, 8, Qt::blue));
        QVERIFY(m_bundle->writeImage("page.jpg", 40, 40, Qt::green));
        QVERIFY(m_bundle->writeImage("thumb.png", 4, 4, Qt::gray));
        QVERIFY(m_bundle->writeImage("export.png", 4, 4, Qt::yellow));
        // The mask is transparent everywhere, so any picture it is applied to reads alpha 0 at the
        // pixels checked.
        QVERIFY(m_bundle->writeImage("paper-corner-clipping-mask.png", 40, 40, Qt::transparent));
        const QColor colours[] = { Qt::white, QColor(200, 180, 150), Qt::yellow, Qt::blue, Qt::green };
        const char* names[] = { "white", "beige", "yellow", "blue", "green" };
        for (int i = 0; i < 5; ++i) {
            QVERIFY(m_bundle->writeImage(QString("%1-bunch.png").arg(names[i]), 2, 8, colours[i]));
            QVERIFY(m_bundle->writeImage(QString("corner-%1.png").arg(names[i]), 2, 2, colours[i]));
        }
        // "Custom" is the key for the custom category's name, expected below to read "Mine".
        QVERIFY(m_bundle->writeStrings({ { "PlainKey", "Plain" }, { "LinedKey", "Lined" },
            { "CategoryAKey", "A" }, { "Custom", "Mine" } }));
        m_bundle->apply();
    }

private slots:
    void init()
    {
        // Scale 2 is set before each test, so pictures built from points have twice as many
        // pixels.
        Screen::setMainScale(2);
        // A fresh fixture per test keeps one test's bundle from reaching the next; cleanup drops
        // it.
        m_bundle = std::make_unique<ThemeBundleFixture>();
    }
    void cleanup() { m_bundle.reset(); }

    void aBuiltInPaperAnswersFromItsEntry()
    {
        writeBundle();
        papers().setCurrentPaperTheme("lined");
        QCOMPARE(papers().currentPaperTheme(), QString("lined"));
        // A built-in paper has no stored custom record behind it, so customPaper is null.
        QCOMPARE(papers().customPaper(), nullptr);
        QCOMPARE(papers().paperThemeTitle(), QString("Lined"));
        QCOMPARE(papers().paperThemeCategoryGUID(), QString("cat-a"));
        QCOMPARE(papers().defaultLineHeight(), 50.0f);
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0), QColor(Qt::blue));
        QCOMPARE(pixel(papers().paperThumbnailImage(), 0, 0), QColor(Qt::gray));
        QCOMPARE(pixel(papers().paperExportBackgroundImage(), 0, 0), QColor(Qt::yellow));
    }

    void unknownGuidSelectsTheFallback()
    {
        writeBundle();
        papers().setCurrentPaperTheme("lined");
        // This GUID has UUID form but names no entry, so the fallback is selected rather than
        // leaving lined current.
        papers().setCurrentPaperTheme("0b5c2a71-0000-4000-8000-000000000000");
        QCOMPARE(papers().currentPaperTheme(), kFallback);
        QCOMPARE(papers().paperThemeTitle(), QString("Plain"));
    }

    void theFullBackgroundIsKeptUntilAnotherPaperIsSelected()
    {
        writeBundle();
        papers().setCurrentPaperTheme("lined");
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0), QColor(Qt::blue));
        // The file on disk is rewritten in red. Reselecting the same GUID keeps the loaded
        // picture; switching away and back reloads it.
        QVERIFY(m_bundle->writeImage("lined.png", 8, 8, Qt::red));
        papers().setCurrentPaperTheme("lined"); // the same paper: the cached picture stays
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0), QColor(Qt::blue));
        papers().setCurrentPaperTheme(kFallback);
        papers().setCurrentPaperTheme("lined");
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0), QColor(Qt::red));
    }

    void aJpegBackgroundGetsRoundedCorners()
    {
        writeBundle();
        papers().setCurrentPaperTheme("photo-like");
        const QImage jpeg = papers().paperFullImage();
        // photo-like is the only entry with a JPEG full image. It alone gets the corner mask, so
        // its top-left pixel goes to alpha 0 while the PNG paper keeps 255.
        QCOMPARE(pixel(jpeg, 0, 0).alpha(), 0); // the test mask is transparent everywhere
        papers().setCurrentPaperTheme("lined");
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0).alpha(), 255);
    }

    // Bunch numbers 0 to 4 pick the matching edge colour written by writeBundle and a fixed back
    // colour, and a missing value reads as 0. A number outside 0 to 4, including one beyond 32
    // bits, gives no edge picture and a white back; an invalid edge colour marks those rows.
    void pageEdgesFollowTheColourNumber_data()
    {
        QTest::addColumn<QVariant>("bunch");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<QColor>("back");
        QTest::newRow("0 white") << QVariant(0) << QColor(Qt::white) << QColor(243, 243, 241);
        QTest::newRow("1 beige") << QVariant(1) << QColor(200, 180, 150) << QColor(246, 240, 228);
        QTest::newRow("2 yellow") << QVariant(2) << QColor(Qt::yellow) << QColor(250, 243, 192);
        QTest::newRow("3 blue") << QVariant(3) << QColor(Qt::blue) << QColor(240, 242, 247);
        QTest::newRow("4 green") << QVariant(4) << QColor(Qt::green) << QColor(220, 235, 214);
        QTest::newRow("missing reads 0") << QVariant() << QColor(Qt::white) << QColor(243, 243, 241);
        QTest::newRow("7") << QVariant(7) << QColor() << QColor(Qt::white);
        QTest::newRow("-1") << QVariant(-1) << QColor() << QColor(Qt::white);
        QTest::newRow("huge") << QVariant(qint64(1) << 40) << QColor() << QColor(Qt::white);
    }
    void pageEdgesFollowTheColourNumber()
    {
        QFETCH(QVariant, bunch);
        QFETCH(QColor, edge);
        QFETCH(QColor, back);
        // The edged paper reuses lined.png, so only its bunch number differs between rows.
        writeBundle({ { "edged", paper("LinedKey", "cat-a", "lined.png", bunch, 40) } });
        papers().setCurrentPaperTheme("edged");
        QCOMPARE(papers().paperBackColor(), back);
        const QImage stack = papers().paperBunchImage();
        const QImage corner = papers().bunchCornerImageForTheme("edged");
        if (!edge.isValid()) {
            QVERIFY(stack.isNull());
            QVERIFY(corner.isNull());
        } else {
            QVERIFY(near(pixel(stack, 0, 0), edge));
            QVERIFY(near(pixel(corner, 0, 0), edge));
        }
    }

    void cornerOfAnotherPaperLeavesTheCurrentOneAlone()
    {
        writeBundle();
        papers().setCurrentPaperTheme(kFallback);
        // Asking for another paper's corner reads that entry's bunch number, 3 (blue), without
        // changing the current paper.
        QCOMPARE(pixel(papers().bunchCornerImageForTheme("lined"), 0, 0), QColor(Qt::blue));
        QCOMPARE(papers().currentPaperTheme(), kFallback);
        // A GUID that names nothing gives the white corner.
        QCOMPARE(pixel(papers().bunchCornerImageForTheme("nothing"), 0, 0), QColor(Qt::white));
    }

    // The expected size is the smallest whole size whose line height reaches the paper's default
    // line height. A zero height gives 1, and a height no size reaches gives 20.
    void fontSizeReachesTheLineHeight_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<float>("lineHeight");
        QTest::addColumn<float>("size");
        // Arial's line height is 1.149 times its size: 43 gives 49.4, 44 gives 50.6.
        QTest::newRow("50 in ArialMT") << "ArialMT" << 50.0f << 44.0f;
        QTest::newRow("nothing to reach") << "ArialMT" << 0.0f << 1.0f;
        QTest::newRow("beyond every size") << "ArialMT" << 5000.0f << 20.0f;
        // An unknown name is measured in the face text boxes draw it with (ArialMT: 35 gives 40.2).
        QTest::newRow("unknown font measures as the fallback face") << "NoSuchFont-Bold" << 40.0f << 35.0f;
        // Times New Roman is expected to land on the same size as Arial.
        QTest::newRow("metric twin of Times") << "TimesNewRomanPSMT" << 50.0f << 44.0f;
    }
    void fontSizeReachesTheLineHeight()
    {
        QFETCH(QString, font);
        QFETCH(float, lineHeight);
        QFETCH(float, size);
        writeBundle({ { "sized", paper("LinedKey", "cat-a", "lined.png", 0, lineHeight) } });
        papers().setCurrentPaperTheme("sized");
        QCOMPARE(papers().defaultFontSizeForFont(font), size);
        // The neighbour bounds apply only to a reached size; 1 and 20 are the answers for nothing
        // to reach and nothing reaching, where they need not hold.
        if (size > 1 && size != 20) {
            QVERIFY(StoredFont::fontNamed(font, size).lineHeight() >= lineHeight);
            QVERIFY(StoredFont::fontNamed(font, size - 1).lineHeight() < lineHeight);
        }
    }

    void customCategoryComesLastAndIsEmptyWithoutPhotoPapers()
    {
        writeBundle();
        // PaperCategories.plist names only cat-a; CUSTOM is appended last even when no custom
        // paper exists.
        QCOMPARE(papers().getSortedPaperThemeCategoryGUIDs(), QStringList({ "cat-a", "CUSTOM" }));
        QCOMPARE(papers().getPaperThemeCategoryNameForGUID("CUSTOM"), QString("Mine"));
        QVERIFY(papers().getPaperThemesForCategory("CUSTOM").isEmpty());
        QCOMPARE(
            papers().getPaperThemesForCategory("cat-a"), QStringList({ "photo-like", "lined", kFallback }));
        // An unknown category GUID gives a null string, not merely an empty one.
        QVERIFY(papers().getPaperThemeCategoryNameForGUID("nowhere").isNull());
    }
};

// The photo-paper pictures, drawn with the build's bundle.
class TestPhotoPaperPictures : public QObject {
    Q_OBJECT

    PaperThemes& papers() { return PaperThemes::sharedPaperThemes(); }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        // Clears the catalogues a fixture may have left, so the papers below come from the build's
        // bundle.
        ThemeBundleFixture::resetCatalogues();
    }

    // The photo is scaled to the rectangle's width, centred vertically, and its edges rounded
    // outward. Landscape page: 736/2000 gives height 368 and y = (924 − 368)/2 = 278. Landscape
    // thumbnail: height 92, top 71.5 floors to 71 and bottom 163.5 ceils to 164, giving height 93.
    // A portrait photo overflows upward, y = (924 − 1472)/2 = −274. An empty photo becomes a
    // zero-height line at the middle, y = 462.
    void widthFittedRectangles_data()
    {
        QTest::addColumn<QSizeF>("photo");
        QTest::addColumn<QRectF>("max");
        QTest::addColumn<QRectF>("fitted");
        QTest::newRow("landscape page")
            << QSizeF(2000, 1000) << QRectF(0, 0, 736, 924) << QRectF(0, 278, 736, 368);
        QTest::newRow("portrait page")
            << QSizeF(1000, 2000) << QRectF(0, 0, 736, 924) << QRectF(0, -274, 736, 1472);
        // The unrounded rectangle starts at y = 71.5.
        QTest::newRow("landscape thumbnail")
            << QSizeF(2000, 1000) << QRectF(5, 2, 184, 231) << QRectF(5, 71, 184, 93);
        QTest::newRow("portrait thumbnail")
            << QSizeF(1000, 2000) << QRectF(5, 2, 184, 231) << QRectF(5, -67, 184, 369);
        QTest::newRow("empty photo") << QSizeF(0, 0) << QRectF(0, 0, 736, 924) << QRectF(0, 462, 736, 0);
    }
    void widthFittedRectangles()
    {
        QFETCH(QSizeF, photo);
        QFETCH(QRectF, max);
        QFETCH(QRectF, fitted);
        QCOMPARE(PaperThemes::aspectFittedRect(photo, max), fitted);
    }

    void fullBackgroundShowsTheLandscapePhotoOnPlainPaper()
    {
        // The red photo fills points 278 to 646 vertically (see widthFittedRectangles). At 2x,
        // point (368, 462) is inside it and point (368, 100) is on the light page above.
        const QImage full = papers().generateFullPaperWithImage(solid(2000, 1000, Qt::red));
        QCOMPARE(Image::pointSize(full), QSizeF(736, 924));
        QCOMPARE(full.devicePixelRatio(), 2.0);
        QVERIFY(near(pixel(full, 736, 2 * (278 + 184)), Qt::red, 40)); // under the shading
        const QColor above = pixel(full, 736, 2 * 100);
        QVERIFY(above.red() > 220 && above.green() > 220 && above.blue() > 220);
        QCOMPARE(pixel(full, 0, 0).alpha(), 0); // the corner mask
    }

    void fullBackgroundCutsAPortraitPhotoAtThePageEdges()
    {
        const QImage full = papers().generateFullPaperWithImage(solid(1000, 2000, Qt::red));
        // A portrait photo starts at y = −274 and overflows the page, so pixels 2 points from the
        // top and bottom edges are red.
        QVERIFY(near(pixel(full, 736, 4), Qt::red, 40));
        QVERIFY(near(pixel(full, 736, 2 * 924 - 4), Qt::red, 40));
        QCOMPARE(pixel(full, 0, 0).alpha(), 0);
    }

    void exportBackgroundHasNoMaskOrShade()
    {
        // The export picture has the same point size as the full one, but no corner mask and no
        // shading, so its corner is red and the page above a landscape photo stays opaque.
        const QImage plain = papers().generateExportPaperWithImage(solid(1000, 2000, Qt::red));
        QCOMPARE(Image::pointSize(plain), QSizeF(736, 924));
        QCOMPARE(pixel(plain, 0, 0), QColor(Qt::red));
        const QImage wide = papers().generateExportPaperWithImage(solid(2000, 1000, Qt::red));
        QCOMPARE(pixel(wide, 736, 2 * 100).alpha(), 255);
        QCOMPARE(pixel(wide, 736, 2 * 400), QColor(Qt::red));
    }

    void thumbnailFramesThePhoto()
    {
        // The photo sits in the 184 by 231 rectangle at (5, 2), so a landscape photo spans about y
        // 71 to 164 in points. Point (97, 117) is inside it, (97, 40) is on the page above, and x
        // = 4 lies in the frame, whose red and green match unlike the red photo's.
        const QImage thumb = papers().generatePaperThumbnailWithImage(solid(2000, 1000, Qt::red));
        QCOMPARE(Image::pointSize(thumb), QSizeF(194, 241));
        QCOMPARE(pixel(thumb, 2 * 97, 2 * 117), QColor(Qt::red));
        QCOMPARE(pixel(thumb, 2 * 4, 2 * 117).red(), pixel(thumb, 2 * 4, 2 * 117).green()); // the frame
        const QColor page = pixel(thumb, 2 * 97, 2 * 40);
        QVERIFY(page.red() > 220 && page.green() > 220 && page.blue() > 220);
    }

    void landscapePapersLockTheOrientation()
    {
        // The build's bundle is expected to lock orientation for this paper, and the fallback
        // paper does not.
        papers().setCurrentPaperTheme("bc9e1464-01ad-4737-83a7-514517cebfa8");
        QVERIFY(papers().getPaperOrientation());
        papers().setCurrentPaperTheme(kFallback);
        QVERIFY(!papers().getPaperOrientation());
    }
};

// Runs both classes in one process. The bitwise OR runs both and gives a non-zero exit status if
// either class fails.
int testMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPaperThemes papers;
    TestPhotoPaperPictures pictures;
    return QTest::qExec(&papers, argc, argv) | QTest::qExec(&pictures, argc, argv);
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_PaperThemes

#include "test_PaperThemes.moc"
