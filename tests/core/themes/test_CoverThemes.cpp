/*
 * Tests CoverThemes against a small bundle written for each test by ThemeBundleFixture.
 * writeBundle writes a cover list, a category list, 4 x 4 single-colour pictures and string
 * entries, then applies the fixture; only after that does a test query the shared CoverThemes.
 * Tests that write more files after writeBundle call apply again. init sets the screen scale to 2
 * and creates a fresh fixture, and cleanup destroys it after each test. Pictures are told apart by
 * the colour of their first pixel.
 */
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeBundleFixture.h"

#include <QTest>

namespace test_CoverThemes {

using namespace ImageFixtures;

namespace {

// Serves both as a key in the written cover list and as the selection expected whenever a GUID
// names no cover.
const QString kFallback = CoverThemes::kFallbackCover;

// Builds one cover entry. The frame is split into four numeric fields, the colour is stored as an
// integer, and the six picture names are built from a prefix: "red" gives "red-shelf.png" through
// "red-right.png", the same names writeBundle writes.
QVariantMap cover(
    const QString& name, const QString& category, QRectF frame, int color, const QString& images)
{
    return QVariantMap {
        { "cover_name", name },
        { "cover_category", category },
        { "cover_title_label_frame_x", frame.x() },
        { "cover_title_label_frame_y", frame.y() },
        { "cover_title_label_frame_width", frame.width() },
        { "cover_title_label_frame_height", frame.height() },
        { "cover_title_label_color", color },
        { "cover_shelf_image", images + "-shelf.png" },
        { "cover_full_image", images + "-full.png" },
        { "cover_corner_image", images + "-corner.png" },
        { "cover_top_image", images + "-top.png" },
        { "cover_bottom_image", images + "-bottom.png" },
        { "cover_right_image", images + "-right.png" },
    };
}

} // namespace

class TestCoverThemes : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeBundleFixture> m_bundle;
    // Always returns the shared instance, so each test sees whatever the last apply left.
    CoverThemes& covers() { return CoverThemes::sharedCoverThemes(); }

    // The fallback cover (black pictures) and a red cover, in two categories.
    void writeBundle(const QVariantMap& extraCovers = {}, const QVariantMap& extraCategories = {})
    {
        QVariantMap themes {
            { kFallback, cover("FallbackKey", "cat-a", QRectF(26, 24, 80, 32), 0x112233, "black") },
            { "red", cover("RedKey", "cat-a", QRectF(20, 30, 100, 20), 0x336699, "red") },
        };
        // The extras are inserted after the two defaults, so an extra keyed kFallback or "red"
        // replaces that default entry.
        for (auto it = extraCovers.begin(); it != extraCovers.end(); ++it)
            themes.insert(it.key(), it.value());
        QVariantMap categories { { "cat-a", "CategoryAKey" } };
        for (auto it = extraCategories.begin(); it != extraCategories.end(); ++it)
            categories.insert(it.key(), it.value());
        QVERIFY(m_bundle->writeList("CoverThemes.plist", themes));
        QVERIFY(m_bundle->writeList("CoverCategories.plist", categories));
        // Writes six 4 x 4 pictures for each of the prefixes "black" and "red", twelve files in
        // all.
        for (const auto& [name, color] :
            { std::pair { "black", QColor(Qt::black) }, { "red", QColor(Qt::red) } }) {
            for (const char* piece : { "shelf", "full", "corner", "top", "bottom", "right" })
                QVERIFY(m_bundle->writeImage(QString("%1-%2.png").arg(name, piece), 4, 4, color));
        }
        // Maps the keys used as names to display texts, which is why coverThemeTitle returns "Red"
        // rather than "RedKey".
        QVERIFY(m_bundle->writeStrings(
            { { "FallbackKey", "Fallback" }, { "RedKey", "Red" }, { "CategoryAKey", "A" } }));
        // Runs after every file has been written.
        m_bundle->apply();
    }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        m_bundle = std::make_unique<ThemeBundleFixture>();
    }
    void cleanup() { m_bundle.reset(); }

    void aBuiltInCoverAnswersFromItsEntry()
    {
        writeBundle();
        covers().setCurrentCoverTheme("red");
        QCOMPARE(covers().currentCoverTheme(), QString("red"));
        QCOMPARE(covers().coverThemeTitle(), QString("Red"));
        QCOMPARE(covers().coverThemeCategoryGUID(), QString("cat-a"));
        QCOMPARE(covers().iconTitleLabelFrame(), QRectF(20, 30, 100, 20));
        // The integer 0x336699 reads back as red 0x33, green 0x66, blue 0x99.
        QCOMPARE(covers().coverTitleTextColor(), QColor(0x33, 0x66, 0x99));
        for (const QImage& image :
            { covers().coverShelfImage(), covers().coverFullImage(), covers().coverCornerImage(),
                covers().coverTopImage(), covers().coverBottomImage(), covers().coverRightImage() }) {
            // The 4 x 4 files come back with a device pixel ratio of 2 at main scale 2.
            QCOMPARE(image.devicePixelRatio(), 2.0);
            QCOMPARE(pixel(image, 0, 0), QColor(Qt::red));
        }
    }

    // The book animation asks for the full cover at every opening and closing: a piece asked
    // for again is not read again, and another cover's piece is read.
    void aPieceAskedForAgainIsNotReadAgain()
    {
        writeBundle();
        covers().setCurrentCoverTheme("red");
        const QImage first = covers().coverFullImage();
        // An equal cacheKey shows the same image data was returned rather than read again. The
        // switches that follow check that the cache does not hand back the other cover's picture.
        QCOMPARE(covers().coverFullImage().cacheKey(), first.cacheKey());
        covers().setCurrentCoverTheme(kFallback);
        QCOMPARE(pixel(covers().coverFullImage(), 0, 0), QColor(Qt::black));
        covers().setCurrentCoverTheme("red");
        QCOMPARE(pixel(covers().coverFullImage(), 0, 0), QColor(Qt::red));
    }

    void aGuidThatNamesNothingSelectsTheFallback_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::newRow("unknown") << "0b5c2a71-0000-4000-8000-000000000000";
        QTest::newRow("empty") << "";
        // An upper-cased fallback GUID is treated as unknown, so the lookup is case-sensitive.
        QTest::newRow("case differs") << QString(kFallback).toUpper();
    }
    void aGuidThatNamesNothingSelectsTheFallback()
    {
        QFETCH(QString, guid);
        writeBundle();
        // Selecting "red" first shows that an unknown GUID replaces a valid selection with the
        // fallback.
        covers().setCurrentCoverTheme("red");
        covers().setCurrentCoverTheme(guid);
        QCOMPARE(covers().currentCoverTheme(), kFallback);
        QCOMPARE(covers().coverThemeTitle(), QString("Fallback"));
        QCOMPARE(pixel(covers().coverFullImage(), 0, 0), QColor(Qt::black));
    }

    void aBundleWithoutItsFallbackStillAnswers()
    {
        // An empty cover list has no fallback entry. The selection still reports kFallback, but
        // its title is empty, its image is null and its frame is an empty QRectF.
        QVERIFY(m_bundle->writeList("CoverThemes.plist", QVariantMap {}));
        m_bundle->apply();
        covers().setCurrentCoverTheme("anything");
        QCOMPARE(covers().currentCoverTheme(), kFallback);
        QVERIFY(covers().coverThemeTitle().isEmpty());
        QVERIFY(covers().coverFullImage().isNull());
        QCOMPARE(covers().iconTitleLabelFrame(), QRectF());
    }

    void largeTitleFrameIsTheTileFrameEnlarged_data()
    {
        QTest::addColumn<QRectF>("icon");
        QTest::addColumn<QRectF>("large");
        // The unrounded (79.2, 208, 660, 132) reaches x = 739.2: one point wider once integral.
        QTest::newRow("part example") << QRectF(20, 30, 100, 20) << QRectF(79, 208, 661, 132);
        // The expected values follow x' = (x - 8) * 6.6, y' = y * 6.6 + 10, with width and height
        // multiplied by 6.6, then the smallest integral rectangle that contains the result. Here
        // (118.8, 168.4, 528, 211.2) becomes 118 to 647 and 168 to 380.
        QTest::newRow("fractional both ways") << QRectF(26, 24, 80, 32) << QRectF(118, 168, 529, 212);
        // Here x' = -8 * 6.6 = -52.8, which floors to -53. The right edge is 13.2, which rounds up
        // to 14, giving width 67.
        QTest::newRow("left of the spine") << QRectF(0, 0, 10, 10) << QRectF(-53, 10, 67, 66);
        QTest::newRow("empty at the spine") << QRectF(8, 0, 0, 0) << QRectF(0, 10, 0, 0);
    }
    void largeTitleFrameIsTheTileFrameEnlarged()
    {
        QFETCH(QRectF, icon);
        QFETCH(QRectF, large);
        writeBundle({ { "framed", cover("RedKey", "cat-a", icon, 0, "red") } });
        covers().setCurrentCoverTheme("framed");
        QCOMPARE(covers().iconTitleLabelFrame(), icon);
        QCOMPARE(covers().largeTitleLabelFrame(), large);
    }

    void categoriesSortByTheirKeysNotTheirTexts()
    {
        // Category "cat-b" is declared but holds no covers, so it still sorts into the list while
        // its cover list stays empty.
        writeBundle({ { "z1", cover("zeta", "cat-z", QRectF(), 0, "red") },
                        { "b1", cover("Beta", "cat-z", QRectF(), 0, "red") },
                        { "a1", cover("alpha", "cat-z", QRectF(), 0, "red") } },
            { { "cat-z", "apples" }, { "cat-b", "Bananas" } });
        QVERIFY(m_bundle->writeStrings({ { "apples", "Zucchini" }, { "Bananas", "Aubergine" } }));
        m_bundle->apply();
        // "apples" < "Bananas" < "CategoryAKey" without regard to case, whatever they translate to.
        QCOMPARE(covers().getSortedCoverThemeCategoryGUIDs(), QStringList({ "cat-z", "cat-b", "cat-a" }));
        // The category name comes from the second string table written below, not from the raw
        // key.
        QCOMPARE(covers().getCoverThemeCategoryNameForGUID("cat-z"), QString("Zucchini"));
        QCOMPARE(covers().getCoverThemesForCategory("cat-z"), QStringList({ "a1", "b1", "z1" }));
        QCOMPARE(covers().getCoverThemesForCategory("cat-a"), QStringList({ kFallback, "red" }));
        QVERIFY(covers().getCoverThemesForCategory("cat-b").isEmpty());
    }

    void theBackCoverHoldsTheEdgesAndThePageStack_data()
    {
        QTest::addColumn<int>("bunch");
        QTest::addColumn<QColor>("stack");
        QTest::newRow("yellow") << 2 << QColor(Qt::yellow);
        QTest::newRow("no such colour") << 7 << QColor();
    }
    void theBackCoverHoldsTheEdgesAndThePageStack()
    {
        QFETCH(int, bunch);
        QFETCH(QColor, stack);
        writeBundle();
        // The paper entry holds only a name and a bunch value. Bunch 2 must give the yellow edge
        // picture, while 7 has no picture and leaves the page-stack image null.
        const QVariantMap paper { { "paper_name", "P" }, { "paper_bunch_theme", bunch } };
        QVERIFY(m_bundle->writeList("PaperThemes.plist", QVariantMap { { "paper-guid", paper } }));
        QVERIFY(m_bundle->writeImage("yellow-bunch.png", 2, 8, Qt::yellow));
        m_bundle->apply();
        covers().setCurrentCoverTheme("red");
        const std::shared_ptr<View> back = covers().generateBackCover("paper-guid");
        // The back cover has the full-cover size, 768 x 960.
        QCOMPARE(back->frame(), QRectF(0, 0, 768, 960));
        const auto parts = back->subviews();
        QCOMPARE(parts.size(), size_t(4));
        // The four parts are the top edge, the bottom edge at y 933, the right edge at x 746
        // (ending at 768), and the page stack at x 727. The stack is 21 wide and ends at 748,
        // overlapping the right edge by 2 points.
        const QRectF frames[]
            = { { 0, 0, 768, 28 }, { 0, 933, 768, 28 }, { 746, 28, 22, 906 }, { 727, 18, 21, 924 } };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(parts[i]->frame(), frames[i]);
            const QImage image = static_cast<ImageView*>(parts[i].get())->image();
            // The first three parts come from the red cover's pieces; the fourth comes from the
            // paper's bunch picture.
            if (i < 3)
                QCOMPARE(pixel(image, 0, 0), QColor(Qt::red));
            else if (stack.isValid())
                QCOMPARE(pixel(image, 0, 0), stack);
            else
                QVERIFY(image.isNull());
        }
        // viewWithTag must find the page stack itself, not one of the edges.
        QCOMPARE(back->viewWithTag(CoverThemes::kPageStackTag), parts[3].get());
        // Generating the back cover also makes the given paper the current PaperThemes selection.
        QCOMPARE(PaperThemes::sharedPaperThemes().currentPaperTheme(), QString("paper-guid"));
    }

    void anUnknownCategoryHasNoNameAndNoCovers()
    {
        writeBundle();
        // The name is a null QString, not merely an empty one.
        QVERIFY(covers().getCoverThemeCategoryNameForGUID("nowhere").isNull());
        QVERIFY(covers().getCoverThemesForCategory("nowhere").isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestCoverThemes)

} // namespace test_CoverThemes

#include "test_CoverThemes.moc"
