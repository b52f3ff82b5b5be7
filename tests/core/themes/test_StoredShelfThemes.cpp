/*
 * Checks shelf themes installed from packs alongside the two built-in themes, numbered 0 and 1.
 * Installed themes take numbers from 2 upward in name order, so installing one whose name sorts
 * earlier shifts the others. Each test builds a fresh ThemeStoreFixture at scale 2. install writes
 * every pack image in dark cyan before saving under a GUID, and storedChoice reads the settings
 * row to see what selection persisted. Tests cover cycling through themes, out-of-range numbers,
 * falling back to theme 0 when files go missing, knob and icon fallbacks, shadow offsets across a
 * reopen, and the refusal of path-like names.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/CustomShelf.h"
#include "core/store/StoreStack.h"
#include "core/themes/ShelfThemes.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QDir>
#include <QTest>

namespace test_StoredShelfThemes {

using namespace ImageFixtures;

// Shelf themes installed from theme packs, numbered after the two built-in ones by their names.
namespace {

// The nine image keys a pack names. packSettings maps each key to "<key>.png", and install writes
// those files.
const char* kImageKeys[] = { "desk_toolbar_image", "eraser_rack_image", "marker_rack_image", "pen_rack_image",
    "shelf_landscape_hidden_image", "shelf_landscape_image", "shelf_portrait_hidden_image",
    "shelf_portrait_image", "shelf_toolbar_image" };

// GUIDs the shelf code recognises: the tests expect bundle pictures for them, an oak icon and a
// light-wood knob and icon.
const QString kOak = "df958c73-b7ff-4f90-bff5-6bd510c1a175";
const QString kWoodLight = "02a19d73-1076-48ac-aa75-0192a094daf0";

// Colours are given as 0xRRGGBB integers and read back as, for example, QColor(0x11, 0x22, 0x33).
// The shadow offsets 3 and -2 come back as the vertical sizes (0, 3) and (0, -2).
QVariantMap packSettings(const QString& name)
{
    QVariantMap settings {
        { "theme_name", name },
        { "title_text_color", 0x112233 },
        { "title_text_shadow_color", 0x445566 },
        { "shelf_item_text_color", 0x778899 },
        { "shelf_item_text_shadow_color", 0xaabbcc },
        { "title_text_shadow_offset", 3 },
        { "shelf_item_text_shadow_offset", -2 },
    };
    for (const char* key : kImageKeys)
        settings.insert(key, QString(key) + ".png");
    return settings;
}

} // namespace

class TestStoredShelfThemes : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;
    ShelfThemes& shelves() { return ShelfThemes::sharedShelfThemes(); }

    QString folder(const QString& guid) const { return m_store->themeFolder("shelf", guid); }

    // If an image can't be written, QVERIFY fails the test and returns from install, so the theme
    // is never saved.
    void install(const QString& guid, const QVariantMap& settings, QStringList* problems = nullptr)
    {
        for (const char* key : kImageKeys)
            QVERIFY(m_store->writePackImage(QString(key) + ".png", Qt::darkCyan));
        shelves().saveAirshipShelfWithSettings(settings, guid, m_store->packFolder(), problems);
    }

    // Themes named so that they sort in the order given.
    void installThemes(int count)
    {
        // For i = 0 the GUID is "00000001-0000-4000-8000-000000000000" and the name "Theme 0", so
        // name order and install order agree.
        for (int i = 0; i < count; ++i)
            install(QString("%1-0000-4000-8000-000000000000").arg(i + 1, 8, 10, QChar('0')),
                packSettings(QString("Theme %1").arg(i)));
    }

    // Choice kept in the settings row; nullopt when none has been stored.
    std::optional<int> storedChoice() { return m_store->settings()->shelfTheme(); }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        m_store = std::make_unique<ThemeStoreFixture>();
    }
    void cleanup() { m_store.reset(); }

    void nextThemeSequences_data()
    {
        // stored is how many pack themes to install, choice is the stored number (invalid means
        // none), and sequence is what each setNextTheme gives. With two themes, an unset choice
        // goes 1, 0, 1. With five themes, choice 3 goes 4 then wraps to 0. An out-of-range choice
        // (9, the largest int, or -5) is followed by 0, with no overflow past the largest int.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<QList<int>>("sequence");
        QTest::newRow("built-in only, unset") << 0 << QVariant() << QList<int> { 1, 0, 1 };
        QTest::newRow("three stored, from 3") << 3 << QVariant(3) << QList<int> { 4, 0, 1 };
        QTest::newRow("three stored, from 4") << 3 << QVariant(4) << QList<int> { 0, 1, 2 };
        QTest::newRow("a choice beyond the themes") << 1 << QVariant(9) << QList<int> { 0, 1, 2 };
        QTest::newRow("the largest number")
            << 0 << QVariant(std::numeric_limits<int>::max()) << QList<int> { 0, 1 };
        QTest::newRow("a negative number") << 0 << QVariant(-5) << QList<int> { 0, 1 };
    }
    void nextThemeSequences()
    {
        QFETCH(int, stored);
        QFETCH(QVariant, choice);
        QFETCH(QList<int>, sequence);
        installThemes(stored);
        QCOMPARE(shelves().getThemeCount(), stored + 2);
        m_store->settings()->setShelfTheme(
            choice.isValid() ? std::optional<int>(choice.toInt()) : std::nullopt);
        m_store->store().commitDataChanges();
        for (int expected : sequence) {
            shelves().setNextTheme();
            QCOMPARE(shelves().currentTheme(), expected);
            QCOMPARE(storedChoice(), expected);
            // Each step stores the new choice and commits, leaving no unsaved changes behind.
            QVERIFY(!m_store->store().managedObjectContext()->hasChanges());
        }
    }

    void aNumberBeyondTheStoredThemesSelectsThemeZero()
    {
        installThemes(2);
        // With two themes installed the count is 4, so 3 is the second pack theme. 7 is past the
        // end, so theme 0 is chosen and no custom shelf row is selected.
        shelves().setCurrentTheme(3);
        QCOMPARE(shelves().currentTheme(), 3);
        QVERIFY(shelves().customShelf());
        shelves().setCurrentTheme(7);
        QCOMPARE(shelves().currentTheme(), 0);
        QCOMPARE(shelves().customShelf(), nullptr);
    }

    void startUpSelectsTheStoredChoice()
    {
        installThemes(1);
        m_store->settings()->setShelfTheme(2);
        // With no argument the stored choice is used; when there is no stored choice, theme 0 is
        // used.
        shelves().setCurrentTheme();
        QCOMPARE(shelves().currentTheme(), 2);
        QCOMPARE(shelves().titleTextColor(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(pixel(shelves().deskToolbarImage(), 0, 0), QColor(Qt::darkCyan));
        m_store->settings()->setShelfTheme(std::nullopt);
        shelves().setCurrentTheme();
        QCOMPARE(shelves().currentTheme(), 0);
    }

    void aStoredThemeAnswersFromItsRowAndFiles()
    {
        QStringList problems;
        install(kWoodLight, packSettings("Light"), &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        shelves().setCurrentTheme(2);
        QCOMPARE(shelves().titleTextColor(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(shelves().titleTextShadowColor(), QColor(0x44, 0x55, 0x66));
        QCOMPARE(shelves().shelfItemTextColor(), QColor(0x77, 0x88, 0x99));
        QCOMPARE(shelves().shelfItemTextShadowColor(), QColor(0xaa, 0xbb, 0xcc));
        for (const QImage& image : { shelves().shelfToolbarImage(), shelves().shelfPortraitImage(),
                 shelves().shelfLandscapeImage(), shelves().shelfPortraitHiddenImage(),
                 shelves().shelfLandscapeHiddenImage(), shelves().deskToolbarImage(),
                 shelves().penRackImage(), shelves().markerRackImage(), shelves().eraserRackImage() }) {
            // Each of the nine pictures is at scale 2 and comes from the pack's dark-cyan file.
            QCOMPARE(image.devicePixelRatio(), 2.0);
            QCOMPARE(pixel(image, 0, 0), QColor(Qt::darkCyan));
        }
        // No knob and no icon in the pack: the bundle's for this known theme.
        QVERIFY(!QFile::exists(QDir(folder(kWoodLight)).filePath("size-knob.png")));
        QCOMPARE(shelves().sizeKnobImage(), Bundle::imageFromFile("knob-defwoodlight.png"));
        QCOMPARE(shelves().iconForTheme(2), Bundle::imageFromFile("shelftheme-woodlight.png"));
        QCOMPARE(shelves().currentTheme(), 2);
    }

    void anUnknownStoredThemeBorrowsThemeZerosKnobAndIcon()
    {
        // This GUID is not a known one and the pack has no knob. The icon is borrowed from theme
        // 0, and asking for the knob switches the current theme to 0 without touching the stored
        // choice.
        install("44444444-4444-4444-8444-444444444444", packSettings("Plain"));
        const std::optional<int> choice = storedChoice();
        shelves().setCurrentTheme(2);
        QCOMPARE(shelves().iconForTheme(2), shelves().iconForTheme(0));
        QCOMPARE(shelves().sizeKnobImage(), Bundle::imageFromFile("shelf-walnut-knob.png"));
        QCOMPARE(shelves().currentTheme(), 0); // no knob of its own: theme 0 for everything now
        QCOMPARE(storedChoice(), choice);
    }

    void aPackKnobAndIconAreUsed()
    {
        QVariantMap settings = packSettings("Own");
        // Knob and icon supplied by the pack, written in yellow, override the bundle's pictures
        // for the oak GUID.
        settings.insert("size_knob_image", "knob.png");
        settings.insert("icon_image", "icon.png");
        QVERIFY(m_store->writePackImage("knob.png", Qt::yellow));
        QVERIFY(m_store->writePackImage("icon.png", Qt::yellow));
        install(kOak, settings);
        shelves().setCurrentTheme(2);
        QCOMPARE(pixel(shelves().sizeKnobImage(), 0, 0), QColor(Qt::yellow));
        QCOMPARE(pixel(shelves().iconForTheme(2), 0, 0), QColor(Qt::yellow));
    }

    void aJpegBackgroundIsShown()
    {
        // A JPEG portrait background is kept as shelf-port.jpg in place of the PNG. Its pixel is
        // checked within a tolerance of 4.
        QVERIFY(m_store->writePackImage("shelf_portrait_image.jpg", Qt::white, 40, 40));
        install(kOak, packSettings("Jpeg"));
        QVERIFY(!QFile::exists(QDir(folder(kOak)).filePath("shelf-port.png")));
        QVERIFY(QFile::exists(QDir(folder(kOak)).filePath("shelf-port.jpg")));
        shelves().setCurrentTheme(2);
        QVERIFY(near(pixel(shelves().shelfPortraitImage(), 10, 10), Qt::white, 4));
        QCOMPARE(shelves().currentTheme(), 2);
    }

    void missingFilesShowThemeZeroAndKeepTheChoice()
    {
        install(kOak, packSettings("Oak"));
        m_store->settings()->setShelfTheme(2);
        m_store->store().commitDataChanges();
        shelves().setCurrentTheme();
        // Removing both resolutions of the desk toolbar file makes that request fall back to theme
        // 0's picture. The current theme becomes 0 while the stored choice stays 2.
        QVERIFY(QFile::remove(QDir(folder(kOak)).filePath("nav.png")));
        QVERIFY(QFile::remove(QDir(folder(kOak)).filePath("nav@2x.png")));
        QCOMPARE(shelves().deskToolbarImage(), Bundle::imageFromFile("shelf-walnut-desk-toolbar.png"));
        QCOMPARE(shelves().currentTheme(), 0);
        QCOMPARE(storedChoice(), 2);
    }

    void shadowOffsetsOfThePackLastAsLongAsTheRow_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<double>("afterRestart");
        // afterRestart is the offset both shadows report once the store has been reopened. Right
        // after install, the pack's 3 and -2 apply.
        QTest::newRow("oak") << kOak << -1.0;
        QTest::newRow("light wood") << kWoodLight << 1.0;
        QTest::newRow("unknown") << "55555555-5555-4555-8555-555555555555" << 1.0;
    }
    void shadowOffsetsOfThePackLastAsLongAsTheRow()
    {
        QFETCH(QString, guid);
        QFETCH(double, afterRestart);
        install(guid, packSettings("Any"));
        shelves().setCurrentTheme(2);
        QCOMPARE(shelves().titleTextShadowOffset(), QSizeF(0, 3));
        QCOMPARE(shelves().shelfItemTextShadowOffset(), QSizeF(0, -2));
        m_store->reopen();
        shelves().setCurrentTheme(2);
        QCOMPARE(shelves().titleTextShadowOffset(), QSizeF(0, afterRestart));
        QCOMPARE(shelves().shelfItemTextShadowOffset(), QSizeF(0, afterRestart));
    }

    void installingAThemeThatSortsFirstRenumbers()
    {
        // Maple, installed first, takes number 2. Birch sorts before it, so after reselecting, 2
        // is Birch and Maple has moved to 3, while installing leaves the current number alone.
        install("66666666-6666-4666-8666-666666666666", packSettings("Maple"));
        m_store->settings()->setShelfTheme(2);
        shelves().setCurrentTheme();
        QCOMPARE(shelves().customShelf()->customShelfName(), QString("Maple"));
        install("77777777-7777-4777-8777-777777777777", packSettings("Birch"));
        QCOMPARE(shelves().currentTheme(), 2); // installing changes nothing current
        shelves().setCurrentTheme();
        QCOMPARE(shelves().customShelf()->customShelfName(), QString("Birch"));
        shelves().setCurrentTheme(3);
        QCOMPARE(shelves().customShelf()->customShelfName(), QString("Maple"));
    }

    void iconsBeyondTheThemesAreThemeZeros()
    {
        install(kOak, packSettings("Oak"));
        shelves().setCurrentTheme(1);
        // A number past the end or a negative number gets theme 0's icon. Number 2 is oak here,
        // whose icon comes from the bundle.
        QCOMPARE(shelves().iconForTheme(9), shelves().iconForTheme(0));
        QCOMPARE(shelves().iconForTheme(-3), shelves().iconForTheme(0));
        QCOMPARE(shelves().iconForTheme(2), Bundle::imageFromFile("shelftheme-oak.png"));
        QCOMPARE(shelves().currentTheme(), 1);
    }

    void hostilePacksAreRefused()
    {
        QStringList problems;
        // A GUID made of parent-directory steps is refused with one problem and no row.
        install("../../../../../../../../../../../..", packSettings("Evil"), &problems);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(m_store->count("CustomShelf"), 0);

        problems.clear();
        QVariantMap settings = packSettings("Odd");
        // An absolute path and a name that leaves the pack folder are refused, four problems in
        // all, yet the theme still installs. Its folder holds 16 files and no nav.png, because the
        // desk toolbar image was skipped.
        settings.insert("desk_toolbar_image", "/etc/hostname");
        settings.insert("icon_image", "../../icon.png");
        install(kOak, settings, &problems);
        QCOMPARE(problems.size(), 4);
        QCOMPARE(QDir(folder(kOak)).entryList(QDir::Files).size(), 16);
        QVERIFY(!QFile::exists(QDir(folder(kOak)).filePath("nav.png")));
    }
};

INKWARDEN_TEST_MAIN(TestStoredShelfThemes)

} // namespace test_StoredShelfThemes

#include "test_StoredShelfThemes.moc"
