/*
 * Tests covers installed from theme packs through CoverThemes::saveAirshipCoverWithSettings,
 * alongside the covers built into the bundle. Each test gets a fresh ThemeStoreFixture. install
 * writes magenta pictures for all six pieces into the fixture's pack folder, then has CoverThemes
 * copy them into the cover's folder and record a CustomCover row. The call returns the category
 * GUID, or a null string with problems appended. The tests then select the cover and check its
 * answers, the fallback for missing files, category sorting, the one-week new flag, the stored
 * default, reinstalling, and refusal of GUIDs and file names that leave their folders.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/CoverCategory.h"
#include "core/store/CustomCover.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QDir>
#include <QTest>

namespace test_StoredCovers {

using namespace ImageFixtures;

// Covers installed from theme packs, next to the bundle's covers.
namespace {

const QString kFallback = CoverThemes::kFallbackCover;
// A well-formed UUID used as the installed cover's GUID.
const QString kPackCover = "6d1f3b0e-2c4a-4e8b-9f6d-0a1b2c3d4e5f";
const QString kClassicCategory = "a27fe58d-f1d7-4b7a-b146-5cb44edc15e7"; // built in

// The six picture keys a cover pack names. Each is copied into the cover's folder with underscores
// turned to dashes, for example cover_full_image to cover-full-image.png.
const char* kPieces[] = { "cover_bottom_image", "cover_corner_image", "cover_full_image", "cover_right_image",
    "cover_shelf_image", "cover_top_image" };

// Builds the dictionary a pack supplies: name, category, title colour 0x204060, an icon title
// frame of (20, 30, 100, 20), and one file name per piece. cover_category_name is added only when
// given, so a category can be installed without a name.
QVariantMap packSettings(const QString& name, const QString& category, const QString& categoryName = {})
{
    QVariantMap settings {
        { "cover_name", name },
        { "cover_category", category },
        { "cover_title_label_color", 0x204060 },
        { "cover_title_label_frame_x", 20 },
        { "cover_title_label_frame_y", 30 },
        { "cover_title_label_frame_width", 100 },
        { "cover_title_label_frame_height", 20 },
    };
    if (!categoryName.isEmpty())
        settings.insert("cover_category_name", categoryName);
    for (const char* key : kPieces)
        settings.insert(key, QString(key) + ".png");
    return settings;
}

} // namespace

class TestStoredCovers : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;
    CoverThemes& covers() { return CoverThemes::sharedCoverThemes(); }

    // The folder a cover's files are copied into, under library/cover.
    QString folder(const QString& guid = kPackCover) const { return m_store->themeFolder("cover", guid); }

    // Every piece is written into the pack folder before installing; if a write fails, a message
    // is returned in place of a category GUID. With problems null, the installer gets no list to
    // fill.
    QString install(const QString& guid, const QVariantMap& settings, QStringList* problems = nullptr)
    {
        for (const char* key : kPieces) {
            if (!m_store->writePackImage(QString(key) + ".png", Qt::magenta))
                return "cannot write the pack";
        }
        return covers().saveAirshipCoverWithSettings(settings, guid, m_store->packFolder(), problems);
    }

private slots:
    void init()
    {
        // At scale 2 each picture is also copied as its @2x twin; onAScaleOneScreenNoTwinIsCopied
        // covers scale 1.
        Screen::setMainScale(2);
        m_store = std::make_unique<ThemeStoreFixture>();
    }
    void cleanup() { m_store.reset(); }

    void aPackCoverAnswersFromItsRowAndFiles()
    {
        QStringList problems;
        // A built-in category GUID is returned as given.
        QCOMPARE(install(kPackCover, packSettings("Meadow", kClassicCategory), &problems), kClassicCategory);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        covers().setCurrentCoverTheme(kPackCover);
        QVERIFY(covers().customCover());
        QCOMPARE(covers().coverThemeTitle(), QString("Meadow"));
        QCOMPARE(covers().coverThemeCategoryGUID(), kClassicCategory);
        QCOMPARE(covers().iconTitleLabelFrame(), QRectF(20, 30, 100, 20));
        QCOMPARE(covers().largeTitleLabelFrame(), QRectF(79, 208, 661, 132));
        QCOMPARE(covers().coverTitleTextColor(), QColor(0x20, 0x40, 0x60));
        for (const QImage& image :
            { covers().coverShelfImage(), covers().coverFullImage(), covers().coverCornerImage(),
                covers().coverTopImage(), covers().coverBottomImage(), covers().coverRightImage() }) {
            QCOMPARE(image.devicePixelRatio(), 2.0); // the "@2x" twin
            QCOMPARE(pixel(image, 0, 0), QColor(Qt::magenta));
        }
        QCOMPARE(covers().currentCoverTheme(), kPackCover);
    }

    void aRowOfAClosedStoreIsNotReadEvenAtTheSameAddress()
    {
        QCOMPARE(install(kPackCover, packSettings("Meadow", kClassicCategory)), kClassicCategory);
        covers().setCurrentCoverTheme(kPackCover);
        QVERIFY(covers().customCover());
        m_store->replaceStoreInPlace(); // the old rows are gone; the new store has the same address
        // The row is looked up again once the store is replaced, so customCover becomes null while
        // the current GUID is kept.
        QCOMPARE(covers().customCover(), nullptr);
        QCOMPARE(covers().currentCoverTheme(), kPackCover);
    }

    // Each row names one piece by its dashed file name; the test removes it and its @2x twin.
    void aMissingFileFallsBackWhileTheNotebookKeepsItsCover_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("corner") << "cover-corner-image";
        QTest::newRow("shelf") << "cover-shelf-image";
        QTest::newRow("right") << "cover-right-image";
    }
    void aMissingFileFallsBackWhileTheNotebookKeepsItsCover()
    {
        QFETCH(QString, file);
        install(kPackCover, packSettings("Meadow", kClassicCategory));
        // Both the plain file and its twin are removed, so neither scale can load the piece.
        QVERIFY(QFile::remove(QDir(folder()).filePath(file + ".png")));
        QVERIFY(QFile::remove(QDir(folder()).filePath(file + "@2x.png")));
        covers().setCurrentCoverTheme(kPackCover);

        QImage image;
        QImage expected;
        // The missing piece is expected to draw as the same piece of the bundle's classic black
        // cover.
        if (file == "cover-corner-image") {
            image = covers().coverCornerImage();
            expected = Bundle::imageFromFile("cover-classic-black-corner.png");
        } else if (file == "cover-shelf-image") {
            image = covers().coverShelfImage();
            expected = Bundle::imageFromFile("cover-classic-black-shelf.png");
        } else {
            image = covers().coverRightImage();
            expected = Bundle::imageFromFile("cover-classic-black-right.png");
        }
        QCOMPARE(image, expected);
        // A piece that fails to load switches the current theme to the fallback and drops the
        // cover object.
        QCOMPARE(covers().currentCoverTheme(), kFallback);
        QCOMPARE(covers().customCover(), nullptr);
        // The row is untouched: the next selection tries it again.
        QCOMPARE(m_store->count("CustomCover"), 1);
        covers().setCurrentCoverTheme(kPackCover);
        QVERIFY(covers().customCover());
        QCOMPARE(pixel(covers().coverFullImage(), 0, 0), QColor(Qt::magenta));
    }

    void storedCategoriesSortByNameAndBuiltInsByKey()
    {
        // Each install with a new category GUID and a name adds a CoverCategory row named by the
        // pack.
        install("11111111-1111-4111-8111-111111111111", packSettings("One", "cat-animals", "Animals"));
        install("22222222-2222-4222-8222-222222222222", packSettings("Two", "cat-doodles", "doodles"));
        // A row for a built-in category is named by the bundle's key, not by the row.
        auto* row = m_store->store().managedObjectContext()->insertNewObject<CoverCategory>("CoverCategory");
        row->setCategoryGUID(kClassicCategory);
        row->setCategoryName("Zzz");
        // Committed so that the sort below reads the row from the store.
        m_store->store().commitDataChanges();

        // "Animals" < "CoverCategoryClassic" < "CoverCategoryCloth" < "CoverCategoryPatterns" < "doodles".
        const QStringList sorted = covers().getSortedCoverThemeCategoryGUIDs();
        // Five categories: the two stored ones and the three built in.
        QCOMPARE(sorted.size(), 5);
        QCOMPARE(sorted.first(), QString("cat-animals"));
        QCOMPARE(sorted.at(1), kClassicCategory);
        QCOMPARE(sorted.last(), QString("cat-doodles"));
        QCOMPARE(covers().getCoverThemeCategoryNameForGUID("cat-doodles"), QString("doodles"));
        QCOMPARE(covers().getCoverThemeCategoryNameForGUID(kClassicCategory), QString("Classic"));
        // getNameForCoreDataCategory reads the row's own name, unlike
        // getCoverThemeCategoryNameForGUID.
        QCOMPARE(covers().getNameForCoreDataCategory(kClassicCategory), QString("Zzz"));
        // All three rows count, including the one for a built-in category.
        QCOMPARE(covers().getCoverCoreDataPaperCategories().size(), 3);
    }

    void storedAndBuiltInCoversShareACategory()
    {
        install(kPackCover, packSettings("apple", kClassicCategory));
        // A stored row with a built-in cover's GUID is listed once, as the built-in cover.
        install(kFallback, packSettings("aaa", kClassicCategory));
        const QStringList listed = covers().getCoverThemesForCategory(kClassicCategory);
        QCOMPARE(listed.first(), kPackCover); // "apple" < "CoverClassicBlack", without regard to case
        QCOMPARE(listed.count(kFallback), 1);
        // Seven entries: six built-in classic covers and the one pack cover, with the shared GUID
        // counted once.
        QCOMPARE(listed.size(), 7);
        covers().setCurrentCoverTheme(kFallback);
        // The GUID shared with a built-in cover selects the built-in one, so there is no stored
        // cover object.
        QCOMPARE(covers().customCover(), nullptr);
    }

    // Age in seconds after installing. 604800 is 7 × 24 × 3600, so exactly a week is still new and
    // one second more is not.
    void newForOneWeek_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("just installed") << 0.0 << true;
        QTest::newRow("exactly a week") << 604800.0 << true;
        QTest::newRow("a second more") << 604801.0 << false;
    }
    void newForOneWeek()
    {
        QFETCH(double, age);
        QFETCH(bool, isNew);
        install(kPackCover, packSettings("Meadow", kClassicCategory));
        // Only the clock moves; the row's download date stays at install time.
        m_store->clock().setNow(m_store->clock().now() + age);
        covers().setCurrentCoverTheme(kPackCover);
        QCOMPARE(covers().isNew(), isNew);
        covers().setCurrentCoverTheme(kFallback);
        // The fallback, a built-in cover, is not new.
        QVERIFY(!covers().isNew());
    }

    void defaultCoverIsStoredOnce()
    {
        // With no stored default, the fallback is answered without leaving unsaved changes in the
        // context, yet the reopen shows the setting now holds it.
        QVERIFY(m_store->settings()->defaultCoverTheme().isEmpty());
        QCOMPARE(covers().getDefaultCoverTheme(), kFallback);
        QVERIFY(!m_store->store().managedObjectContext()->hasChanges());
        m_store->reopen();
        QCOMPARE(m_store->settings()->defaultCoverTheme(), kFallback);

        covers().setCurrentCoverTheme("22b50020-4193-49b5-bad4-9613f8985677");
        // The selected cover becomes the default and survives a reopen.
        covers().saveCurrentCoverThemeAsDefault();
        m_store->reopen();
        QCOMPARE(covers().getDefaultCoverTheme(), QString("22b50020-4193-49b5-bad4-9613f8985677"));
    }

    void installingAgainReplacesTheRowAndTheFolder()
    {
        // A stale file is then put into the first install's folder by hand, to show that
        // reinstalling clears the folder.
        install(kPackCover, packSettings("First", kClassicCategory));
        const double first = m_store->clock().now();
        QVERIFY(m_store->writePackImage("extra.png", Qt::red));
        QVERIFY(QFile::copy(
            QDir(m_store->packFolder()).filePath("extra.png"), QDir(folder()).filePath("stale.png")));
        // A minute later, so the second row's download date differs from the first.
        m_store->clock().setNow(first + 60);
        QVariantMap second = packSettings("Second", "cat-new", "New");
        // The second pack names no top picture.
        second.remove("cover_top_image");
        QStringList problems;
        // Reinstalling under the same GUID returns the new category and keeps a single row.
        QCOMPARE(install(kPackCover, second, &problems), QString("cat-new"));
        QCOMPARE(m_store->count("CustomCover"), 1);
        const auto rows = m_store->store().fetchObjects<CustomCover>(FetchRequest("CustomCover"));
        QCOMPARE(rows.first()->coverName(), QString("Second"));
        QCOMPARE(rows.first()->downloadDate(), first + 60);
        QVERIFY(!QFile::exists(QDir(folder()).filePath("stale.png")));
        // The pack named no top picture: reported, the rest installed.
        QVERIFY(!QFile::exists(QDir(folder()).filePath("cover-top-image.png")));
        QVERIFY(QFile::exists(QDir(folder()).filePath("cover-full-image.png")));
        QCOMPARE(problems.size(), 2); // the picture and its twin
    }

    void aBuiltInCategoryGetsNoRow()
    {
        // A name given for a built-in category is ignored and no row is made.
        QCOMPARE(install(kPackCover, packSettings("Meadow", kClassicCategory, "Ignored")), kClassicCategory);
        QCOMPARE(m_store->count("CoverCategory"), 0);
        QCOMPARE(install("33333333-3333-4333-8333-333333333333", packSettings("Other", "cat-x")),
            QString("cat-x"));
        const auto rows = m_store->store().fetchObjects<CoverCategory>(FetchRequest("CoverCategory"));
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first()->categoryName().isEmpty()); // no name given: a row without one
    }

    void onAScaleOneScreenNoTwinIsCopied()
    {
        // At scale 1 only the plain file is copied, and the absent twin is not reported as a
        // problem.
        Screen::setMainScale(1);
        QStringList problems;
        install(kPackCover, packSettings("Meadow", kClassicCategory), &problems);
        QVERIFY(problems.isEmpty());
        QVERIFY(QFile::exists(QDir(folder()).filePath("cover-full-image.png")));
        QVERIFY(!QFile::exists(QDir(folder()).filePath("cover-full-image@2x.png")));
    }

    // None of these has UUID form: path climbing, an absolute path, empty, "..", and a UUID with a
    // trailing slash.
    void hostileGuidsAreRefused_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::newRow("climbing") << "../../../../../../../../../../tmp/xx";
        QTest::newRow("absolute") << "/tmp/6d1f3b0e-2c4a-4e8b-9f6d-0a1b2c3d";
        QTest::newRow("empty") << "";
        QTest::newRow("dots") << "..";
        QTest::newRow("almost") << "6d1f3b0e-2c4a-4e8b-9f6d-0a1b2c3d4e5f/";
    }
    void hostileGuidsAreRefused()
    {
        QFETCH(QString, guid);
        QStringList problems;
        // The refusal returns a null string with one problem, and writes no row, no category, and
        // not even the cover folder.
        QVERIFY(install(guid, packSettings("Evil", "cat-evil", "Evil"), &problems).isNull());
        QCOMPARE(problems.size(), 1);
        QCOMPARE(m_store->count("CustomCover"), 0);
        QCOMPARE(m_store->count("CoverCategory"), 0);
        QVERIFY(!QDir(QDir(m_store->library()).filePath("cover")).exists());
    }

    // Names that reach outside the pack folder or into a subfolder. The subfolder file really
    // exists, so the refusal is not just a missing file.
    void hostileFileNamesAreNotCopied_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("climbing") << "../../../../etc/passwd";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("sub-folder") << "sub/cover_full_image.png";
        QTest::newRow("parent") << "..";
    }
    void hostileFileNamesAreNotCopied()
    {
        QFETCH(QString, name);
        QVariantMap settings = packSettings("Meadow", kClassicCategory);
        settings.insert("cover_full_image", name);
        QVERIFY(QDir(m_store->packFolder()).mkdir("sub"));
        QVERIFY(m_store->writePackImage("sub/cover_full_image.png", Qt::red));
        QStringList problems;
        // The category is still returned: a bad file name is reported as a problem, not a refusal.
        QCOMPARE(install(kPackCover, settings, &problems), kClassicCategory);
        QCOMPARE(problems.size(), 2); // the picture and its twin
        QVERIFY(!QFile::exists(QDir(folder()).filePath("cover-full-image.png")));
        // Ten files remain: five pieces with their @2x twins, with only the full picture and its
        // twin absent.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 10);
        // The cover then draws the fallback's full picture.
        covers().setCurrentCoverTheme(kPackCover);
        QCOMPARE(covers().coverFullImage(), Bundle::imageFromFile("cover-classic-black-full.png"));
    }
};

INKWARDEN_TEST_MAIN(TestStoredCovers)

} // namespace test_StoredCovers

#include "test_StoredCovers.moc"
