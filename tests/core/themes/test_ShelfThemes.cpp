/*
 * Tests ShelfThemes, the shared object that keeps the current shelf theme as an index into the
 * list in ShelfThemes.plist and answers its images, text colours and shadow offsets. Before each
 * test a two-theme bundle is written and applied: red images for theme 0 and green for theme 1.
 * Colours are stored as 0xRRGGBB integers and offsets as single numbers. An index that names no
 * theme falls back to theme 0. iconForTheme reads another theme without selecting it, and
 * toolbarButtonImage recolours art to the current bar's hue.
 */
#include "core/themes/ShelfThemes.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeBundleFixture.h"

#include <QTest>

namespace test_ShelfThemes {

using namespace ImageFixtures;

namespace {

// Every image key points at prefix.png, so a single pixel shows which theme an image came from.
// Only the title colour and the two shadow offsets vary between themes.
QVariantMap shelfTheme(const QString& prefix, int titleColor, int titleOffset, int itemOffset)
{
    QVariantMap theme;
    for (const char* key :
        { "icon_image", "shelf_toolbar_image", "shelf_portrait_image", "shelf_landscape_image",
            "shelf_portrait_hidden_image", "shelf_landscape_hidden_image", "desk_toolbar_image",
            "pen_rack_image", "marker_rack_image", "eraser_rack_image", "size_knob_image" })
        theme.insert(key, prefix + ".png");
    theme.insert("title_text_color", titleColor);
    // Colours are packed as 0xRRGGBB, so 0x010203 reads back as (1, 2, 3).
    theme.insert("title_text_shadow_color", 0x010203);
    theme.insert("title_text_shadow_offset", titleOffset);
    theme.insert("shelf_item_text_color", 0xabcdef);
    theme.insert("shelf_item_text_shadow_color", 0x102030);
    theme.insert("shelf_item_text_shadow_offset", itemOffset);
    return theme;
}

} // namespace

class TestShelfThemes : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeBundleFixture> m_bundle;
    ShelfThemes& shelves() { return ShelfThemes::sharedShelfThemes(); }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        m_bundle = std::make_unique<ThemeBundleFixture>();
        // Theme 0 has a red title with offsets −1 and 1; theme 1 has a green title with 2 and −3,
        // so each answer tells the themes apart.
        QVERIFY(m_bundle->writeList("ShelfThemes.plist",
            QVariantList { shelfTheme("zero", 0xff0000, -1, 1), shelfTheme("one", 0x00ff00, 2, -3) }));
        QVERIFY(m_bundle->writeImage("zero.png", 4, 4, Qt::red));
        QVERIFY(m_bundle->writeImage("one.png", 4, 4, Qt::green));
        m_bundle->apply();
    }
    void cleanup() { m_bundle.reset(); }

    void startsWithThemeZero()
    {
        // With no selection made, theme 0 is current.
        QCOMPARE(shelves().currentTheme(), 0);
        QCOMPARE(shelves().getThemeCount(), 2);
        QCOMPARE(shelves().titleTextColor(), QColor(255, 0, 0));
    }

    void aBuiltInThemeAnswersFromItsEntry()
    {
        shelves().setCurrentTheme(1);
        QCOMPARE(shelves().currentTheme(), 1);
        QCOMPARE(shelves().titleTextColor(), QColor(0, 255, 0));
        QCOMPARE(shelves().titleTextShadowColor(), QColor(1, 2, 3));
        QCOMPARE(shelves().shelfItemTextColor(), QColor(0xab, 0xcd, 0xef));
        QCOMPARE(shelves().shelfItemTextShadowColor(), QColor(0x10, 0x20, 0x30));
        // An offset number becomes a vertical-only size: 2 gives (0, 2) and −3 gives (0, −3).
        QCOMPARE(shelves().titleTextShadowOffset(), QSizeF(0, 2));
        QCOMPARE(shelves().shelfItemTextShadowOffset(), QSizeF(0, -3));
        for (const QImage& image :
            { shelves().shelfToolbarImage(), shelves().shelfPortraitImage(), shelves().shelfLandscapeImage(),
                shelves().shelfPortraitHiddenImage(), shelves().shelfLandscapeHiddenImage(),
                shelves().deskToolbarImage(), shelves().penRackImage(), shelves().markerRackImage(),
                shelves().eraserRackImage(), shelves().sizeKnobImage() }) {
            // Images come back at device pixel ratio 2, the scale set in init.
            QCOMPARE(image.devicePixelRatio(), 2.0);
            QCOMPARE(pixel(image, 0, 0), QColor(Qt::green));
        }
    }

    // The toolbar's button art, drawn for theme 0's bar, takes another theme's bar colour:
    // its hue, no more saturation than the bar, each pixel's own lightness and alpha.
    void toolbarButtonsTakeTheBarsColour()
    {
        QImage art(6, 4, QImage::Format_ARGB32);
        art.fill(QColor(140, 90, 40)); // brown
        art.setPixelColor(0, 0, QColor(200, 150, 100, 128));
        art.setDevicePixelRatio(2);
        // Under theme 0 the art is returned unchanged, pixel for pixel.
        QCOMPARE(shelves().toolbarButtonImage(art), art); // theme 0: as drawn

        shelves().setCurrentTheme(1); // a green bar
        const QImage tinted = shelves().toolbarButtonImage(art);
        QCOMPARE(tinted.size(), art.size());
        QCOMPARE(tinted.devicePixelRatio(), 2.0);
        // A half-transparent pixel and an opaque one are both checked, so alpha and lightness are
        // each kept; lightness may differ by 1.
        for (const QPoint at : { QPoint(0, 0), QPoint(3, 2) }) {
            const QColor before = art.pixelColor(at).toHsl();
            const QColor after = tinted.pixelColor(at).toHsl();
            QCOMPARE(after.hslHue(), QColor(Qt::green).hslHue());
            QVERIFY(qAbs(after.lightness() - before.lightness()) <= 1);
            QCOMPARE(after.alpha(), before.alpha());
        }
    }

    // Rows cover indexes past the end (7, and 2 when only two themes exist), a negative index, and
    // the lowest int.
    void aNumberThatNamesNoThemeSelectsThemeZero_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("beyond the stored themes") << 7;
        QTest::newRow("just beyond") << 2;
        QTest::newRow("negative") << -1;
        QTest::newRow("lowest int") << std::numeric_limits<int>::min();
    }
    void aNumberThatNamesNoThemeSelectsThemeZero()
    {
        QFETCH(int, theme);
        // Theme 1 is selected first, so falling back to 0 shows as a change.
        shelves().setCurrentTheme(1);
        shelves().setCurrentTheme(theme);
        QCOMPARE(shelves().currentTheme(), 0);
        QCOMPARE(shelves().titleTextColor(), QColor(255, 0, 0));
    }

    void iconsDoNotChangeTheCurrentTheme()
    {
        shelves().setCurrentTheme(1);
        QCOMPARE(pixel(shelves().iconForTheme(0), 0, 0), QColor(Qt::red));
        // Index 9 names no theme and gives theme 0's icon, as setCurrentTheme falls back.
        QCOMPARE(pixel(shelves().iconForTheme(9), 0, 0), QColor(Qt::red));
        QCOMPARE(pixel(shelves().iconForTheme(1), 0, 0), QColor(Qt::green));
        QCOMPARE(shelves().currentTheme(), 1);
    }

    void missingValuesReadAsZero()
    {
        // Two empty entries, so every key is missing.
        QVERIFY(m_bundle->writeList("ShelfThemes.plist", QVariantList { QVariantMap {}, QVariantMap {} }));
        m_bundle->apply();
        // A missing colour reads 0 (black), a missing offset a zero size, and a missing image name
        // a null image.
        QCOMPARE(shelves().titleTextColor(), QColor(0, 0, 0));
        QCOMPARE(shelves().titleTextShadowOffset(), QSizeF(0, 0));
        QVERIFY(shelves().deskToolbarImage().isNull());
    }
};

INKWARDEN_TEST_MAIN(TestShelfThemes)

} // namespace test_ShelfThemes

#include "test_ShelfThemes.moc"
