/*
 * Checks how the paper catalogue handles stored papers: papers generated from a photo and papers
 * installed from a pack, each with a store row, custom assets and a folder of image files. Each
 * test builds a fresh ThemeStoreFixture at main screen scale 2, so files hold twice the point size
 * in pixels, and all queries go through the shared PaperThemes object. Helpers find a CustomPaper
 * row by scanning every row, install a pack after first writing its three images in cyan, and give
 * a paper a page so deletion sees it in use. Tests read back rows, file sizes and pixels, and
 * check fallbacks when files or folders vanish, ordering, deletion, replacement and the refusal of
 * path-like names.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/CustomAsset.h"
#include "core/store/CustomPaper.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QDir>
#include <QImageReader>
#include <QTest>

namespace test_StoredPapers {

using namespace ImageFixtures;

// Papers made from photos and papers installed from theme packs, next to the bundle's papers.
namespace {

// Paper the catalogue falls back to when a stored paper can't be served; many checks compare the
// current paper with it after a failure.
const QString kFallback = PaperThemes::kFallbackPaper;
// installPack always installs under this one GUID, so a second install updates the same row
// (theNewerColourNumberWins ends with exactly one CustomPaper row).
const QString kPackPaper = "7e2a4c6d-1b3f-4a5e-8c7d-9e0f1a2b3c4d";
const QString kLinedCategory = "44ceae74-6f34-46b0-9d94-2cdd7d6394f0"; // built in

// Settings a pack supplies. The three image names match the files installPack writes into the pack
// folder, and bunch_theme 1 and line height 36.5 are the values later tests read back from the
// row.
QVariantMap packSettings(const QString& name, const QString& category = kLinedCategory)
{
    return QVariantMap {
        { "paper_name", name },
        { "paper_category", category },
        { "bunch_theme", 1 },
        { "default_line_height", 36.5 },
        { "paper_thumbnail_image", "t.png" },
        { "paper_full_image", "f.png" },
        { "paper_export_background_image", "e.png" },
    };
}

// Pixel size of the file on disk, not its point size, which the scale-2 size checks need.
QSize pixelSize(const QString& path)
{
    return QImageReader(path).size();
}

} // namespace

class TestStoredPapers : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;
    // The catalogue is a shared object, so the current paper set by one call is what the next call
    // in the same test sees.
    PaperThemes& papers() { return PaperThemes::sharedPaperThemes(); }
    ManagedObjectContext* context() { return m_store->store().managedObjectContext(); }

    // Folder under the fixture's theme root that holds one paper's generated or installed images.
    QString folder(const QString& guid) const { return m_store->themeFolder("paper", guid); }

    // Linear scan of every CustomPaper row. It returns nullptr when no row has the GUID, and the
    // deletion tests depend on that.
    CustomPaper* row(const QString& guid)
    {
        for (CustomPaper* paper : m_store->store().fetchObjects<CustomPaper>(FetchRequest("CustomPaper"))) {
            if (paper->paperGUID() == guid)
                return paper;
        }
        return nullptr;
    }

    // Returns an empty string if any pack image can't be written. Otherwise it returns whatever
    // the save returns, which tests compare with the category GUID.
    QString installPack(const QVariantMap& settings, QStringList* problems = nullptr)
    {
        for (const char* name : { "t.png", "f.png", "e.png" }) {
            if (!m_store->writePackImage(name, Qt::cyan))
                return {};
        }
        return papers().saveAirshipPaperWithSettings(settings, kPackPaper, m_store->packFolder(), problems);
    }

    // The notebook stays on the fallback paper and only the page uses the given one. The commit
    // puts that use into the store before deletion looks for it.
    Page* pageUsing(const QString& guid)
    {
        auto* notebook = context()->insertNewObject<ShelfItem>("ShelfItem");
        notebook->setPaperTheme(kFallback);
        auto* page = context()->insertNewObject<Page>("Page");
        page->setShelfItem(notebook);
        page->setPaperTheme(guid);
        m_store->store().commitDataChanges();
        return page;
    }

private slots:
    void init()
    {
        // Scale 2 makes pixel sizes double the point sizes, so a 736x924-point page is 1472x1848
        // pixels.
        Screen::setMainScale(2);
        m_store = std::make_unique<ThemeStoreFixture>();
    }
    // Dropping the fixture after each test gives the next test an empty store and empty folders.
    void cleanup() { m_store.reset(); }

    void theSeedTakesTheDefaultPapersLineHeight()
    {
        // The fixture hands the store no catalogue: the seed finds the program's own.
        const auto notebooks = m_store->store().fetchObjects<ShelfItem>(FetchRequest("ShelfItem"));
        QCOMPARE(notebooks.size(), 1);
        // The seeded notebook's zoom line height is checked exactly; its font size only has to lie
        // strictly between 30 and 40.
        QCOMPARE(notebooks.first()->zoomLineHeight(), 40.0);
        QVERIFY(notebooks.first()->defaultFontSize() > 30 && notebooks.first()->defaultFontSize() < 40);
    }

    void aPhotoBecomesAPaper()
    {
        papers().setCurrentPaperTheme(kFallback);
        // A landscape 2000x1000 photo still yields a portrait page picture of 736x924 points
        // (1472x1848 pixels at scale 2), so the page size does not follow the photo's shape.
        const QString guid = papers().generatePaperWithImage(solid(2000, 1000, Qt::red), "Holiday");
        // 36 characters is the length of a textual GUID with hyphens.
        QCOMPARE(guid.size(), 36);
        QCOMPARE(papers().currentPaperTheme(), kFallback); // not made current
        CustomPaper* paper = row(guid);
        QVERIFY(paper);
        // A photo paper is marked creation type 1, filed under CUSTOM, with bunch theme 0, line
        // height 50 and no download date. Its three CustomAsset rows match the three files checked
        // below.
        QCOMPARE(paper->creationType(), 1);
        QCOMPARE(paper->categoryGUID(), QString("CUSTOM"));
        QCOMPARE(paper->paperName(), QString("Holiday"));
        QCOMPARE(paper->paperBunchTheme(), 0);
        QCOMPARE(paper->defaultLineHeight(), 50.0f);
        QCOMPARE(paper->downloadDate(), std::nullopt);
        QCOMPARE(m_store->count("CustomAsset"), 3);
        QCOMPARE(paper->paperFullImage()->customImage().size(), QSize(1472, 1848));
        // Files at the screen's scale.
        QCOMPARE(pixelSize(QDir(folder(guid)).filePath("thumbnail.png")), QSize(388, 482));
        QCOMPARE(pixelSize(QDir(folder(guid)).filePath("full.png")), QSize(1472, 1848));
        QCOMPARE(pixelSize(QDir(folder(guid)).filePath("export.png")), QSize(1472, 1848));

        papers().setCurrentPaperTheme(guid);
        QCOMPARE(papers().paperThemeTitle(), QString("Holiday"));
        // Point sizes are half the file sizes: the 388x482 thumbnail gives 194x241, and the
        // 1472x1848 full picture gives 736x924.
        QCOMPARE(Image::pointSize(papers().paperThumbnailImage()), QSizeF(194, 241));
        QCOMPARE(Image::pointSize(papers().paperFullImage()), QSizeF(736, 924));
        QCOMPARE(papers().paperThemeCategoryGUID(), QString("CUSTOM"));
        QCOMPARE(papers().defaultFontSizeForFont("ArialMT"), 44.0f);
        QVERIFY(!papers().isNew());
        QCOMPARE(papers().paperBackColor(), QColor(243, 243, 241));
        // (736, 924) in pixels is the centre of the 1472x1848 export picture, so the photo's red
        // fills the middle of the page.
        QCOMPARE(pixel(papers().paperExportBackgroundImage(), 736, 924), QColor(Qt::red));
    }

    void photoPapersAreListedInTheStoresOrder()
    {
        const QString apple = papers().generatePaperWithImage(solid(20, 20, Qt::red), "apple");
        const QString banana = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Banana");
        const QString cherry = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Cherry");
        // "Banana" before "apple": the store's own order of names, not a case-blind one.
        QCOMPARE(papers().getPaperThemesForCategory("CUSTOM"), QStringList({ banana, cherry, apple }));
        // The CUSTOM category sorts after every built-in category GUID.
        QCOMPARE(papers().getSortedPaperThemeCategoryGUIDs().last(), QString("CUSTOM"));
        // A hidden one is left out; a pack paper filed under "CUSTOM" too.
        row(cherry)->setCategoryGUID("");
        m_store->store().commitDataChanges();
        // This pack paper is filed under CUSTOM by its settings, yet the listing below shows
        // neither it nor cherry, whose category was emptied.
        installPack(packSettings("Aardvark", "CUSTOM"));
        QCOMPARE(papers().getPaperThemesForCategory("CUSTOM"), QStringList({ banana, apple }));
    }

    void aPhotoPaperWritesLostFilesAgainFromTheStore()
    {
        // Removing the whole folder leaves only the store's assets. Selecting the paper and asking
        // for each image must write that file back.
        const QString guid = papers().generatePaperWithImage(solid(1000, 2000, Qt::blue), "Sky");
        QVERIFY(QDir(folder(guid)).removeRecursively());
        papers().setCurrentPaperTheme(guid);
        // (2*97, 2*120) is the thumbnail's point centre, (97, 120) of 194x241, in pixels at scale
        // 2.
        QCOMPARE(pixel(papers().paperThumbnailImage(), 2 * 97, 2 * 120), QColor(Qt::blue));
        QVERIFY(QFile::exists(QDir(folder(guid)).filePath("thumbnail.png")));
        QCOMPARE(pixel(papers().paperFullImage(), 736, 924), QColor(Qt::blue));
        QCOMPARE(Image::pointSize(papers().paperFullImage()), QSizeF(736, 924));
        QVERIFY(QFile::exists(QDir(folder(guid)).filePath("full.png")));
        QCOMPARE(pixel(papers().paperExportBackgroundImage(), 736, 924), QColor(Qt::blue));
        QVERIFY(QFile::exists(QDir(folder(guid)).filePath("export.png")));
        // Rebuilding the files does not move the current paper away.
        QCOMPARE(papers().currentPaperTheme(), guid);
    }

    void aPackPaperWithoutItsFolderFallsBack()
    {
        // Unlike the photo paper above, a pack paper whose folder is gone isn't rebuilt. Each
        // image request answers with the bundle's plain white picture and moves the current paper
        // to the fallback.
        installPack(packSettings("Cyan"));
        QVERIFY(QDir(folder(kPackPaper)).removeRecursively());
        papers().setCurrentPaperTheme(kPackPaper);
        QCOMPARE(papers().paperFullImage(), Bundle::imageFromFile("paper-plain-white.png"));
        QCOMPARE(papers().currentPaperTheme(), kFallback);
        // The paper is set again before each request because the previous request moved the
        // current paper back to the fallback.
        papers().setCurrentPaperTheme(kPackPaper);
        QCOMPARE(papers().paperThumbnailImage(), Bundle::imageNamed("paper-plain-white-thumb.png"));
        papers().setCurrentPaperTheme(kPackPaper);
        QCOMPARE(
            papers().paperExportBackgroundImage(), Bundle::imageFromFile("paper-plain-white-export.png"));
        QCOMPARE(papers().currentPaperTheme(), kFallback);
    }

    void aPackPaperAnswersFromItsRowAndFiles()
    {
        QStringList problems;
        // The save returns the category the paper was filed under. An empty problems list means
        // every image the pack named was taken.
        QCOMPARE(installPack(packSettings("Cyan"), &problems), kLinedCategory);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        papers().setCurrentPaperTheme(kPackPaper);
        QCOMPARE(papers().paperThemeTitle(), QString("Cyan"));
        QCOMPARE(papers().paperThemeCategoryGUID(), kLinedCategory);
        QCOMPARE(papers().defaultLineHeight(), 36.5f);
        QCOMPARE(pixel(papers().paperFullImage(), 0, 0), QColor(Qt::cyan)); // a PNG keeps its corners
        // The device pixel ratio follows the screen scale set in init.
        QCOMPARE(papers().paperFullImage().devicePixelRatio(), 2.0);
        // Bunch theme 1 from the settings gives the bundle's beige bunch and corner pictures. For
        // the bunch, one pixel at (30, 600) is compared rather than the whole image.
        QCOMPARE(pixel(papers().paperBunchImage(), 30, 600),
            pixel(Bundle::imageFromFile("beige-bunch.png"), 30, 600));
        QCOMPARE(papers().bunchCornerImageForTheme(kPackPaper), Bundle::imageFromFile("corner-beige.png"));
        QVERIFY(papers().getPaperThemesForCategory(kLinedCategory).contains(kPackPaper));
    }

    void aJpegInThePackIsTakenAndRounded()
    {
        // A 184x231 JPEG named like the full image is taken as the full picture. It is stored as
        // full.jpg plus a @2x copy, and no full.png is written.
        QVERIFY(m_store->writePackImage("f.jpg", Qt::green, 184, 231));
        installPack(packSettings("Green"));
        QVERIFY(QFile::exists(QDir(folder(kPackPaper)).filePath("full.jpg")));
        QVERIFY(QFile::exists(QDir(folder(kPackPaper)).filePath("full@2x.jpg")));
        QVERIFY(!QFile::exists(QDir(folder(kPackPaper)).filePath("full.png")));
        papers().setCurrentPaperTheme(kPackPaper);
        const QImage full = papers().paperFullImage();
        // The top-left pixel is fully transparent, so the picture's corners are cut away, while
        // the pixel at (184, 231) stays green within a tolerance of 8.
        QCOMPARE(pixel(full, 0, 0).alpha(), 0);
        QVERIFY(near(pixel(full, 184, 231), Qt::green, 8));
    }

    void theNewerColourNumberWins()
    {
        QVariantMap settings = packSettings("Blue");
        // When present, bunch_theme_v2 wins over bunch_theme. Once it is removed, reinstalling
        // into the same row puts the value back to bunch_theme's 1.
        settings.insert("bunch_theme_v2", 3);
        installPack(settings);
        QCOMPARE(row(kPackPaper)->paperBunchTheme(), 3);
        settings.remove("bunch_theme_v2");
        installPack(settings);
        QCOMPARE(row(kPackPaper)->paperBunchTheme(), 1);
        QCOMPARE(m_store->count("CustomPaper"), 1);
    }

    void newForOneWeek_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("isNew");
        // 604800 seconds is one week (7 x 86400). The boundary is inclusive, so one second more is
        // no longer new.
        QTest::newRow("exactly a week") << 604800.0 << true;
        QTest::newRow("a second more") << 604801.0 << false;
    }
    void newForOneWeek()
    {
        QFETCH(double, age);
        QFETCH(bool, isNew);
        installPack(packSettings("Cyan"));
        // The clock moves forward after the install, so the paper's download time lies exactly age
        // seconds before the check.
        m_store->clock().setNow(m_store->clock().now() + age);
        papers().setCurrentPaperTheme(kPackPaper);
        QCOMPARE(papers().isNew(), isNew);
    }

    void aPaperStillInUseIsOnlyHidden()
    {
        const QString guid = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Used");
        // The page keeps the paper in use, so deleting it only empties its category. The row and
        // its three assets stay, and it drops out of the CUSTOM listing.
        pageUsing(guid);
        papers().deletePaperTheme(guid);
        QVERIFY(row(guid));
        QCOMPARE(row(guid)->categoryGUID(), QString(""));
        QVERIFY(papers().getPaperThemesForCategory("CUSTOM").isEmpty());
        // It still draws for the page that uses it.
        papers().setCurrentPaperTheme(kFallback);
        papers().setCurrentPaperTheme(guid);
        QCOMPARE(papers().currentPaperTheme(), guid);
        // (368, 924) in pixels lies inside the export picture, which is still red.
        QCOMPARE(pixel(papers().paperExportBackgroundImage(), 368, 924), QColor(Qt::red));
        QCOMPARE(m_store->count("CustomAsset"), 3);
    }

    void aPaperNoOneUsesIsDeletedWithItsPictures()
    {
        const QString keep = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Keep");
        const QString guid = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Gone");
        papers().setCurrentPaperTheme(guid);
        // Storing the paper as the default first shows what deletion does to a default that names
        // a removed paper.
        papers().saveCurrentPaperThemeAsDefault();
        papers().deletePaperTheme(guid);
        QCOMPARE(row(guid), nullptr);
        QCOMPARE(m_store->count("CustomPaper"), 1);
        QCOMPARE(m_store->count("CustomAsset"), 3); // the kept paper's only
        QVERIFY(!QDir(folder(guid)).exists());
        QVERIFY(QDir(folder(keep)).exists());
        // No catalogue keeps the deleted row; the default gives way to the fallback paper.
        QCOMPARE(papers().customPaper(), nullptr);
        QCOMPARE(papers().getDefaultPaperTheme(), kFallback);
        papers().setCurrentPaperTheme(guid);
        QCOMPARE(papers().currentPaperTheme(), kFallback);
        QVERIFY(papers().getPaperThemesForCategory("CUSTOM") == QStringList({ keep }));
    }

    void deletingABuiltInPaperChangesNothingButTheCurrentPaper()
    {
        // GUID of a built-in paper. Deleting it leaves the catalogue list and the store unchanged,
        // and afterwards the current paper reads as this GUID.
        const QString builtIn = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
        papers().deletePaperTheme(builtIn);
        QCOMPARE(papers().currentPaperTheme(), builtIn);
        QVERIFY(papers().paperThemes().contains(builtIn));
        QCOMPARE(m_store->count("CustomPaper"), 0);
    }

    void replacingThePhotoKeepsTheIdentity()
    {
        const QString guid = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Before");
        papers().setCurrentPaperTheme(guid);
        QCOMPARE(pixel(papers().paperFullImage(), 736, 924), QColor(Qt::red));
        // Replacing under the same GUID rewrites the name, the row's pictures and the export file.
        // The CUSTOM category and the current paper stay, and the asset count stays at three.
        papers().replacePaperWithImage(solid(20, 20, Qt::green), "After", guid);
        QCOMPARE(papers().currentPaperTheme(), guid);
        QCOMPARE(row(guid)->paperName(), QString("After"));
        QCOMPARE(row(guid)->categoryGUID(), QString("CUSTOM"));
        QCOMPARE(pixel(papers().paperFullImage(), 736, 924), QColor(Qt::green));
        QCOMPARE(pixel(row(guid)->paperExportBackgroundImage()->customImage(), 736, 924), QColor(Qt::green));
        QCOMPARE(pixel(Image::imageWithContentsOfFile(QDir(folder(guid)).filePath("export.png")), 736, 924),
            QColor(Qt::green));
        QCOMPARE(m_store->count("CustomAsset"), 3);

        // This GUID has no row: nothing is renamed, and the current paper falls back.
        papers().replacePaperWithImage(
            solid(20, 20, Qt::blue), "Nothing", "0b5c2a71-0000-4000-8000-000000000000");
        QCOMPARE(papers().currentPaperTheme(), kFallback);
        QCOMPARE(row(guid)->paperName(), QString("After"));
    }

    // The plain query: any paper's full picture, the current paper left as it was.
    void aPapersPictureWithoutMakingItCurrent_data()
    {
        QTest::addColumn<QString>("paper"); // pack, pack without folder, photo without files, nothing
        QTest::addColumn<QColor>("colour"); // at the page's middle; invalid: the fallback's picture
        QTest::newRow("a pack paper") << "pack" << QColor(Qt::cyan);
        QTest::newRow("a pack paper whose folder is gone") << "pack without folder" << QColor();
        QTest::newRow("a photo paper whose files are gone") << "photo without files" << QColor(Qt::blue);
        QTest::newRow("a GUID that names nothing") << "nothing" << QColor();
    }

    void aPapersPictureWithoutMakingItCurrent()
    {
        QFETCH(QString, paper);
        QFETCH(QColor, colour);
        // Default GUID that names no paper; the "nothing" case keeps it.
        QString guid = "0b5c2a71-0000-4000-8000-000000000000";
        if (paper.startsWith("pack")) {
            installPack(packSettings("Cyan"));
            guid = kPackPaper;
            if (paper == "pack without folder")
                QVERIFY(QDir(folder(guid)).removeRecursively());
        } else if (paper == "photo without files") {
            guid = papers().generatePaperWithImage(solid(1000, 2000, Qt::blue), "Sky");
            QVERIFY(QDir(folder(guid)).removeRecursively());
        }
        // Another paper is made current first, so the test can check that the query leaves both it
        // and its picture unchanged.
        const QString grid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";
        papers().setCurrentPaperTheme(grid);
        const QImage gridPicture = papers().paperFullImage();

        const QImage picture = papers().paperFullImageForTheme(guid);
        // Every answer, the fallback included, is premultiplied ARGB32, so the bundle picture is
        // converted before it is compared.
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        if (colour.isValid())
            QCOMPARE(pixel(picture, picture.width() / 2, picture.height() / 2), colour);
        else
            QCOMPARE(picture, Bundle::imageFromFile("paper-plain-white.png").convertToFormat(picture.format()));
        QCOMPARE(papers().currentPaperTheme(), grid);
        QCOMPARE(papers().paperFullImage(), gridPicture);
        // A second query returns an image with the same cache key, so the answer is kept rather
        // than built again.
        QCOMPARE(papers().paperFullImageForTheme(guid).cacheKey(), picture.cacheKey()); // kept
    }

    void theQueryAnswersANewPhotoAtOnce()
    {
        const QString guid = papers().generatePaperWithImage(solid(20, 20, Qt::red), "Before");
        // The query answers a freshly generated paper and, after replacement, shows the new
        // colour, so a kept answer doesn't outlive the replacement.
        QCOMPARE(pixel(papers().paperFullImageForTheme(guid), 736, 924), QColor(Qt::red));
        papers().replacePaperWithImage(solid(20, 20, Qt::green), "After", guid);
        QCOMPARE(pixel(papers().paperFullImageForTheme(guid), 736, 924), QColor(Qt::green));
    }

    void defaultPaperIsStoredOnce()
    {
        // No default is stored at first. Asking for it answers a built-in GUID and also stores it,
        // as the reopened store shows.
        QVERIFY(m_store->settings()->defaultPaperTheme().isEmpty());
        QCOMPARE(papers().getDefaultPaperTheme(), QString("ce818a8c-b594-49ed-9166-9ee72b8d1f2a"));
        m_store->reopen();
        QCOMPARE(m_store->settings()->defaultPaperTheme(), QString("ce818a8c-b594-49ed-9166-9ee72b8d1f2a"));
    }

    void hostilePackGuidsAndNamesAreRefused()
    {
        QStringList problems;
        // A GUID that is a relative path is refused: the result is null, no row is made and one
        // problem is recorded.
        QVERIFY(papers()
                    .saveAirshipPaperWithSettings(
                        packSettings("Evil"), "../../x", m_store->packFolder(), &problems)
                    .isNull());
        QCOMPARE(m_store->count("CustomPaper"), 0);
        QCOMPARE(problems.size(), 1);

        problems.clear();
        QVariantMap settings = packSettings("Odd");
        // An image name that leaves the pack folder is skipped with two problems recorded. The
        // install still succeeds and the pack's other images are copied.
        settings.insert("paper_full_image", "../f.png");
        QCOMPARE(installPack(settings, &problems), kLinedCategory);
        QCOMPARE(problems.size(), 2);
        QVERIFY(!QFile::exists(QDir(folder(kPackPaper)).filePath("full.png")));
        QVERIFY(QFile::exists(QDir(folder(kPackPaper)).filePath("thumbnail.png")));
    }
};

INKWARDEN_TEST_MAIN(TestStoredPapers)

} // namespace test_StoredPapers

#include "test_StoredPapers.moc"
