/*
 * Checks the pictures, names and categories that ship in the bundle by reading them through the
 * shared CoverThemes, PaperThemes and ShelfThemes objects. Each data slot turns a GUID list into
 * one row per GUID. Each row reads that theme's entry, looks up its name and category keys with
 * hasKey, and passes every picture name with its expected point size to checkImage. checkImage
 * opens both the plain file and the retina file and compares their pixel sizes. Before every row,
 * init sets the main screen scale to 2 and calls TestAccess::reset on all three singletons.
 */
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/StringAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/services/Paths.h"
#include "platform/services/StringTable.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QImageReader>
#include <QTest>

namespace test_BuiltInThemes {

// The bundle's own themes: every cover and paper that other parts of the program name by GUID is
// there, with a name, a category and all its pictures at both scales, in the sizes the screens
// lay them out with.
namespace {

// Covers named elsewhere: the classic column (0-17), the sample notebook's and the user guide's.
const QStringList kNamedCovers {
    "182227a8-c185-4b9c-9313-43d2f3603046",
    "22b50020-4193-49b5-bad4-9613f8985677",
    "c9f2a440-b02a-465f-b188-da9f883dd3fa",
    "58b30e7d-41f6-476e-9581-42e37dd7c3d2",
    "a82a7cf3-ba00-44fd-a3fa-5449558f3829",
    "8c339f70-65f5-409a-9d72-d3fd9b1ae941",
    "da8b3d6e-9cf1-4827-83fe-ef6dcf7903b4",
    "81e7aeed-1f2c-42ee-a06a-3665c1fa8cb0",
    "d14a6a69-b6de-43c1-8d9f-d600b4dda093",
    "1d9e5935-ec6e-4762-89f2-04860056b5e1",
    "1eeef65b-5e0b-4f87-b8a0-4b7f8e85aaa9",
    "79c99a25-1f1f-4aac-98c1-db9f4935ba23",
    "b79ca17b-bc44-4ffc-b86e-9ad60e16aa20",
    "0748f96a-f69a-4225-9d98-9ca6fc84f446",
    "9227c445-5760-4985-817a-943e68957b6d",
    "84a5f0a6-a002-4dc1-8679-bb5becbd5445",
};

// Papers named elsewhere: the classic column (0-17, the fallback and default among them) and the
// papers that lock a notebook in landscape.
const QStringList kNamedPapers {
    "3896f9e7-66c4-4ab1-b3ea-3440389d711d",
    "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17",
    "ce818a8c-b594-49ed-9166-9ee72b8d1f2a",
    "0441b195-d5c5-4d27-8ebf-99e38a35e800",
    "392e3b3d-e243-46c0-9423-97c72e489f22",
    "d7da966a-92e3-4064-bf3c-5978f595fff6",
    "965b2fdb-b265-4251-9bf0-db6ff3b36153",
    "353c5f5a-c4a5-4738-ba12-26cef4eadf5d",
    "c23af7f3-0567-48a3-9afb-7ed80eaed22c",
    "e5045935-3923-4b35-b5ae-6709a0444d88",
    "48781aaf-a45c-4b89-bd1b-b4c0a0c269de",
    "ec61b25e-c08f-45cc-8bfe-8f59c971a954",
    "78af7d13-4700-4d27-8939-8cf6fd9ecd5d",
    "17b488da-739f-497c-b775-f5d31e6d8448",
    "94c5b410-b00a-4b01-a78a-8347ea8bf73f",
    "67d2756d-324e-45cc-82e2-4874b30be078",
    "039cd786-2055-438d-b95e-b4cd3c41d071",
    "737c5f89-61ac-4587-b87a-7ec665656eee",
    "141cf061-8d5b-4949-b190-efce3da76a96",
    "d83126e4-85df-4993-a814-5e9a8a068e1a",
    "0c0ace28-cacb-4d40-b3f9-0472c57bdf30",
    "72a0a715-1fe2-46c6-bb70-d8da88010867",
    "8a419946-ae9a-4bf8-b01e-cb29e40b0205",
    "d3dfab8e-4342-4f1e-92f8-103a6fafc9d2",
    "bf77baa3-e173-4ba2-bcd3-fc0745e04acc",
    "63ba5647-70e9-4c2c-a20c-d74476206466",
    "fff3d4af-eb85-40a9-8f51-d06e364510da",
    "2ec643d0-9d6b-438a-b881-c254560a65ce",
    "c6c41062-0265-4a10-bfa6-38d755d51d10",
    "fc624687-0c42-498c-ae98-76ae81149b61",
    "bc9e1464-01ad-4737-83a7-514517cebfa8",
};

// The string table is parsed from the bundle file only on the first call and reused afterwards. An
// empty key counts as absent, so an entry whose name or category field is missing, or is not a
// string, fails here.
bool hasKey(const QString& key)
{
    static const StringTable::Parsed table
        = StringTable::parseFile(Bundle::pathForResource(StringTable::kFileName, {}));
    return !key.isEmpty() && table.entries.contains(key);
}

// The picture at both scales, each `points` in size as the platform reports it.
QString checkImage(const QString& name, QSizeF points)
{
    // A missing field reads back as an empty string through toString(). It is reported here rather
    // than passed to a lookup of a file with no name.
    if (name.isEmpty())
        return "no file named";
    for (int scale : { 1, 2 }) {
        // Both files must exist: scale 1 uses the name as given, and scale 2 uses the name that
        // retinaResourceName derives from it.
        const QString file = scale == 1 ? name : StringAdditions::retinaResourceName(name);
        const QString path = Bundle::pathForResource(file, {});
        if (path.isEmpty())
            return file + " is missing";
        QImageReader reader(path);
        // canRead fails for a file that exists but whose content Qt does not recognise as an image
        // format.
        if (!reader.canRead())
            return file + " is not an image";
        const QSize pixels = reader.size();
        // A default-constructed QSizeF is invalid, which skips the size comparison and leaves only
        // the existence and format checks. For example, 132 x 151 points at scale 2 must be a 264
        // x 302 pixel file. toSize rounds, so a fractional point size is compared with its rounded
        // pixel count.
        if (points.isValid() && pixels != (points * scale).toSize())
            return QString("%1 is %2 x %3 pixels, not %4 x %5 points at scale %6")
                .arg(file)
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(points.width())
                .arg(points.height())
                .arg(scale);
    }
    // An empty string means no problem was found; CHECK_IMAGE depends on this.
    return {};
}

// The do/while makes the macro act as a single statement. QVERIFY2 returns from the calling slot
// on failure, so the macro only works inside a void test function, and the problem text becomes
// the failure message.
#define CHECK_IMAGE(name, size)                                                                              \
    do {                                                                                                     \
        const QString problem = checkImage(name, size);                                                      \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                    \
    } while (0)

} // namespace

class TestBuiltInThemes : public QObject {
    Q_OBJECT
private slots:
    // Qt calls init before every test function and before every data row, so a theme selected by
    // one row starts from a reset singleton in the next.
    void init()
    {
        Screen::setMainScale(2);
        TestAccess::reset(CoverThemes::sharedCoverThemes());
        TestAccess::reset(PaperThemes::sharedPaperThemes());
        TestAccess::reset(ShelfThemes::sharedShelfThemes());
    }

    void everyNamedCoverIsInTheBundle_data()
    {
        QTest::addColumn<QString>("guid");
        // Each row is named after its GUID, so a failure report shows which cover is at fault.
        for (const QString& guid : kNamedCovers)
            QTest::newRow(qPrintable(guid)) << guid;
    }
    void everyNamedCoverIsInTheBundle()
    {
        QFETCH(QString, guid);
        CoverThemes& covers = CoverThemes::sharedCoverThemes();
        QVERIFY(covers.coverThemes().contains(guid));
        const QVariantMap entry = covers.coverThemes().value(guid).toMap();
        QVERIFY(hasKey(entry.value("cover_name").toString()));
        const QString category = entry.value("cover_category").toString();
        // The category GUID must appear in the category map, and the value it maps to must itself
        // be a string-table key.
        QVERIFY(covers.coverCategories().contains(category));
        QVERIFY(hasKey(covers.coverCategories().value(category).toString()));
        // Expected sizes are in points; checkImage doubles them for the retina file.
        CHECK_IMAGE(entry.value("cover_shelf_image").toString(), QSizeF(132, 151));
        CHECK_IMAGE(entry.value("cover_full_image").toString(), QSizeF(768, 960));
        CHECK_IMAGE(entry.value("cover_corner_image").toString(), QSizeF(10, 10));
        CHECK_IMAGE(entry.value("cover_top_image").toString(), QSizeF(768, 28));
        CHECK_IMAGE(entry.value("cover_bottom_image").toString(), QSizeF(768, 28));
        CHECK_IMAGE(entry.value("cover_right_image").toString(), QSizeF(22, 906));

        // The title fits the tile's cover, and its enlargement the full cover.
        covers.setCurrentCoverTheme(guid);
        QCOMPARE(covers.currentCoverTheme(), guid);
        // The rectangle starts 8 points in, is 768 / 6.6 (about 116.4) points wide and 144 tall.
        // QRectF::contains then requires the whole title frame to lie inside it.
        const QRectF tileCover(8, 0, 768 / 6.6, 144);
        QVERIFY(tileCover.contains(covers.iconTitleLabelFrame()));
        QVERIFY(QRectF(0, 0, 768, 960).contains(covers.largeTitleLabelFrame()));
        // Loading through the selected theme is checked as well as the raw file path above.
        QVERIFY(!covers.coverShelfImage().isNull());
    }

    void everyNamedPaperIsInTheBundle_data()
    {
        QTest::addColumn<QString>("guid");
        for (const QString& guid : kNamedPapers)
            QTest::newRow(qPrintable(guid)) << guid;
    }
    void everyNamedPaperIsInTheBundle()
    {
        QFETCH(QString, guid);
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        QVERIFY(papers.paperThemes().contains(guid));
        const QVariantMap entry = papers.paperThemes().value(guid).toMap();
        QVERIFY(hasKey(entry.value("paper_name").toString()));
        const QString category = entry.value("paper_category").toString();
        QVERIFY(papers.paperCategories().contains(category));
        QVERIFY(hasKey(papers.paperCategories().value(category).toString()));
        CHECK_IMAGE(entry.value("paper_thumbnail_image").toString(), QSizeF(194, 241));
        CHECK_IMAGE(entry.value("paper_full_image").toString(), QSizeF(736, 924));
        CHECK_IMAGE(entry.value("paper_export_background_image").toString(), QSizeF(736, 924));
        const qint64 bunch = entry.value("paper_bunch_theme").toLongLong();
        // The bunch value is limited to 0 through 4, five values, as many as the edge colours
        // listed in paperEdgesAndPhotoPaperPiecesAreInTheBundle.
        QVERIFY(bunch >= 0 && bunch <= 4);
        const float lineHeight = entry.value("default_line_height").toFloat();
        // Both bounds are inclusive.
        QVERIFY(lineHeight >= 20 && lineHeight <= 60);

        papers.setCurrentPaperTheme(guid);
        QCOMPARE(papers.currentPaperTheme(), guid);
        QVERIFY(!papers.paperBunchImage().isNull());
        // The orientation flag must be true for exactly the GUIDs in landscapePapers and false for
        // every other paper.
        QCOMPARE(papers.getPaperOrientation(), PaperThemes::landscapePapers().contains(guid));
    }

    void paperEdgesAndPhotoPaperPiecesAreInTheBundle()
    {
        for (const char* colour : { "white", "beige", "yellow", "blue", "green" }) {
            // Each colour needs its 21 x 924 edge strip and its 10 x 10 corner, at both scales.
            CHECK_IMAGE(QString("%1-bunch.png").arg(colour), QSizeF(21, 924));
            CHECK_IMAGE(QString("corner-%1.png").arg(colour), QSizeF(10, 10));
        }
        CHECK_IMAGE("white-thumb.png", QSizeF(194, 241));
        CHECK_IMAGE("paper-corner-clipping-mask.png", QSizeF(736, 924));
        CHECK_IMAGE("white-paper-for-custom.jpg", QSizeF(736, 924));
        CHECK_IMAGE("paper-shadow.png", QSizeF(736, 924));
        CHECK_IMAGE("ex-plain.png", QSizeF(736, 924));
        // The custom paper's label must be a string-table key.
        QVERIFY(hasKey("Custom"));
    }

    void bothShelfThemesAreComplete_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }
    void bothShelfThemesAreComplete()
    {
        QFETCH(int, theme);
        const QVariantList themes = ShelfThemes::sharedShelfThemes().shelfThemesArray();
        // Both rows check the count first. Without that check, value() with an index past the end
        // would yield an empty map and misleading image failures.
        QCOMPARE(themes.size(), 2);
        const QVariantMap entry = themes.value(theme).toMap();
        CHECK_IMAGE(entry.value("icon_image").toString(), QSizeF(36, 36));
        CHECK_IMAGE(entry.value("shelf_toolbar_image").toString(), QSizeF(1024, 60));
        CHECK_IMAGE(entry.value("desk_toolbar_image").toString(), QSizeF(768, 60));
        // The shelf moves its background in whole periods of 480 (portrait) and 468 (landscape).
        CHECK_IMAGE(entry.value("shelf_portrait_image").toString(), QSizeF(768, 480));
        CHECK_IMAGE(entry.value("shelf_landscape_image").toString(), QSizeF(1024, 468));
        CHECK_IMAGE(entry.value("shelf_portrait_hidden_image").toString(), QSizeF(768, 720));
        CHECK_IMAGE(entry.value("shelf_landscape_hidden_image").toString(), QSizeF(1024, 720));
        // The three racks get an invalid size, so only existence and format are checked here;
        // their minimum widths and heights are checked below.
        CHECK_IMAGE(entry.value("pen_rack_image").toString(), QSizeF());
        CHECK_IMAGE(entry.value("marker_rack_image").toString(), QSizeF());
        CHECK_IMAGE(entry.value("eraser_rack_image").toString(), QSizeF());
        CHECK_IMAGE(entry.value("size_knob_image").toString(), QSizeF(25, 22));
        // These keys are only required to be present; their values are not checked.
        for (const char* key : { "title_text_color", "title_text_shadow_color", "title_text_shadow_offset",
                 "shelf_item_text_color", "shelf_item_text_shadow_color", "shelf_item_text_shadow_offset" })
            QVERIFY2(entry.contains(key), key);

        // The drawers hold what the racks put in them.
        const QImage pen = Bundle::imageFromFile(entry.value("pen_rack_image").toString());
        // The minimums work out to 35 + 680 + 4 = 719 points wide and 211 tall. Image::pointSize
        // supplies the size in points, so the check does not depend on the pixel scale.
        QVERIFY(Image::pointSize(pen).width() >= 35 + 40 * 17 + 4 && Image::pointSize(pen).height() >= 211);
        const QImage marker = Bundle::imageFromFile(entry.value("marker_rack_image").toString());
        QVERIFY(
            Image::pointSize(marker).width() >= 37 + 48 * 8 + 6 && Image::pointSize(marker).height() >= 211);
        const QImage eraser = Bundle::imageFromFile(entry.value("eraser_rack_image").toString());
        // Here the minimum is 312 points wide and 175 tall.
        QVERIFY(Image::pointSize(eraser).width() >= 202 + 110 && Image::pointSize(eraser).height() >= 175);
    }

    void storedShelfThemesHaveTheirIconsAndKnobs()
    {
        // These pictures are named directly, not taken from shelfThemesArray.
        for (const char* name : { "shelftheme-woodlight.png", "shelftheme-bl.png", "shelftheme-oak.png" })
            CHECK_IMAGE(name, QSizeF(36, 36));
        for (const char* name : { "knob-defwoodlight.png", "knob-black.png", "knob-oak.png" })
            CHECK_IMAGE(name, QSizeF(25, 22));
    }

    void categoriesAreNamedAndHoldThemes()
    {
        CoverThemes& covers = CoverThemes::sharedCoverThemes();
        // Every category in the sorted list must have a translated name and at least one cover.
        for (const QString& category : covers.getSortedCoverThemeCategoryGUIDs()) {
            QVERIFY(!covers.getCoverThemeCategoryNameForGUID(category).isEmpty());
            QVERIFY(!covers.getCoverThemesForCategory(category).isEmpty());
        }
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        const QStringList paperCategories = papers.getSortedPaperThemeCategoryGUIDs();
        // "CUSTOM" must sort last. The loop below skips it, so it is not required to have a name
        // or any papers.
        QCOMPARE(paperCategories.last(), QString("CUSTOM"));
        for (const QString& category : paperCategories.mid(0, paperCategories.size() - 1)) {
            QVERIFY(!papers.getPaperThemeCategoryNameForGUID(category).isEmpty());
            QVERIFY(!papers.getPaperThemesForCategory(category).isEmpty());
        }
    }
};

#undef CHECK_IMAGE

INKWARDEN_TEST_MAIN(TestBuiltInThemes)

} // namespace test_BuiltInThemes

#include "test_BuiltInThemes.moc"
