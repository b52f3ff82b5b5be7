// Cover and paper tiles: where their pieces go, the "new" badge for pack themes of the last week
// only, and a tap reporting before the tile marks itself.
#include "core/store/ThemeGUIDs.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shelf/CoverPreviewThumbnailView.h"
#include "shelf/PaperPreviewThumbnailView.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_PreviewThumbnails {

using namespace ThemeGUIDs;

namespace {

// GUID under which the test saves the pack paper; the pack tile is later built with this same
// value so it finds that theme.
const QString kPackPaper = QStringLiteral("7e2a4c6d-1b3f-4a5e-8c7d-9e0f1a2b3c4d");

// One delegate for both tile kinds. Each callback appends a line to log, and the two select
// callbacks also record the tile's getSelected() at the moment of the call, which is how a test
// tells whether the report comes before the tile marks itself.
class Taps : public CoverPreviewThumbnailDelegate, public PaperPreviewThumbnailDelegate {
public:
    void coverPreviewThumbnailViewSelectedCover(CoverPreviewThumbnailView* tile, const QString& guid) override
    {
        log << QStringLiteral("cover %1 marked %2").arg(guid).arg(tile->getSelected());
    }
    void paperPreviewThumbnailViewSelectedPaper(PaperPreviewThumbnailView* tile, const QString& guid) override
    {
        log << QStringLiteral("paper %1 marked %2").arg(guid).arg(tile->getSelected());
    }
    void paperPreviewThumbnailViewDeletePaper(PaperPreviewThumbnailView*, const QString& guid) override
    {
        log << QStringLiteral("delete %1").arg(guid);
    }
    void paperPreviewThumbnailViewEditPaper(PaperPreviewThumbnailView*, const QString& guid) override
    {
        log << QStringLiteral("edit %1").arg(guid);
    }
    QStringList log;
};

// Returns the view's direct subviews as raw pointers in the order subviews() holds them, so a test
// can compare stacking order against the tile's accessors.
QList<View*> order(View* view)
{
    QList<View*> out;
    for (const std::shared_ptr<View>& sub : view->subviews())
        out << sub.get();
    return out;
}

} // namespace

class TestPreviewThumbnails : public QObject {
    Q_OBJECT

private slots:
    // The expected child frames are in the tile's own coordinates, so the (300, 0) origin plays no
    // part: the 132-wide button at x 9 leaves 9 on each side of the 150-wide tile, and the title
    // starts at 177.5, where the button (26.5 + 151) ends.
    void coverTileLayout()
    {
        ThemeStoreFixture store;
        CoverPreviewThumbnailView tile(QRectF(300, 0, 150, 220), kCoverClassicTan);
        QCOMPARE(CoverThemes::sharedCoverThemes().currentCoverTheme(), QString(kCoverClassicTan));
        QCOMPARE(tile.coverThumbnailImageButton()->frame(), QRectF(9, 26.5, 132, 151));
        QCOMPARE(tile.selectionImageView()->frame(), QRectF(1, 11, 148, 176));
        QCOMPARE(tile.coverTitleLabel()->frame(), QRectF(9, 177.5, 132, 27));
        QCOMPARE(tile.coverTitleLabel()->text(), QStringLiteral("Classic Tan"));
        // The button comes first, so the selection image and the title are drawn above the cover.
        QCOMPARE(order(&tile), (QList<View*> { tile.coverThumbnailImageButton(), tile.selectionImageView(),
                                   tile.coverTitleLabel() }));
        QVERIFY(!tile.getSelected());
        // A built-in cover gets no badge view at all; the pointer is null rather than a hidden
        // view.
        QVERIFY(!tile.newBadgeView());
        tile.setSelected(true);
        QVERIFY(tile.getSelected() && !tile.selectionImageView()->isHidden());
    }

    void paperTileLayout()
    {
        ThemeStoreFixture store;
        PaperPreviewThumbnailView tile(QRectF(210, 0, 210, 264), kPaperGridBlue);
        QCOMPARE(PaperThemes::sharedPaperThemes().currentPaperTheme(), QString(kPaperGridBlue));
        // The 194-wide button at x 8 leaves 8 on each side of the 210-wide tile; it ends at 12 +
        // 241 = 253 of 264.
        QCOMPARE(tile.paperThumbnailImageButton()->frame(), QRectF(8, 12, 194, 241));
        QCOMPARE(tile.paperTitleLabel()->frame(), QRectF(13, 221, 184, 25));
        QCOMPARE(tile.paperTitleLabel()->text(), QStringLiteral("Grid Blue"));
        // Alpha 179 of 255, so the black behind the title is about 70% opaque.
        QCOMPARE(tile.paperTitleLabel()->backgroundColor(), QColor(0, 0, 0, 179));
        // The selection image reaches past the tile on every side, from (-1, -2) to (211, 260).
        QCOMPARE(tile.selectionImageView()->frame(), QRectF(-1, -2, 212, 262));
        QCOMPARE(tile.editPaperButton()->frame(), QRectF(168, 30, 30, 27));
        // The delete button sits 62 - (30 + 27) = 5 points below the edit button; both end at x
        // 198, inside the button's right edge at 202.
        QCOMPARE(tile.deletePaperButton()->frame(), QRectF(168, 62, 30, 27));
        QCOMPARE(order(&tile), (QList<View*> { tile.paperThumbnailImageButton(), tile.paperTitleLabel(),
                                   tile.selectionImageView(), tile.editPaperButton(), tile.deletePaperButton() }));
        QVERIFY(!tile.getSelected());
        QVERIFY(!tile.newBadgeView());
    }

    // A pack paper is new for a week after it was installed; nothing else ever is.
    void theNewBadge_data()
    {
        // Seconds the fixture clock moves forward after the install; 604800 is 7 × 24 × 3600, so
        // the last two rows sit on either side of the week boundary.
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("badge");
        QTest::newRow("just installed") << 0.0 << true;
        QTest::newRow("a week old") << 604800.0 << true;
        QTest::newRow("a week and a second") << 604801.0 << false;
    }
    void theNewBadge()
    {
        QFETCH(double, age);
        QFETCH(bool, badge);
        ThemeStoreFixture store;
        // The settings below name these three files, and the save reads them from the pack folder.
        for (const char* name : { "t.png", "f.png", "e.png" })
            QVERIFY(store.writePackImage(name, Qt::cyan));
        const QVariantMap settings {
            { "paper_name", "Pack Lines" },
            { "paper_category", kPaperCategoryLined },
            { "bunch_theme", 1 },
            { "default_line_height", 36.5 },
            { "paper_thumbnail_image", "t.png" },
            { "paper_full_image", "f.png" },
            { "paper_export_background_image", "e.png" },
        };
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        // An empty result from the save counts as failure.
        QVERIFY(!papers.saveAirshipPaperWithSettings(settings, kPackPaper, store.packFolder()).isEmpty());
        const QString photo = papers.generatePaperWithImage(QImage(40, 50, QImage::Format_RGB32), "Photo");
        // Only the clock moves, after the install, so the tile sees the paper as age seconds old.
        store.clock().setNow(store.clock().now() + age);

        PaperPreviewThumbnailView pack(QRectF(0, 0, 210, 264), kPackPaper);
        QCOMPARE(bool(pack.newBadgeView()), badge);
        if (badge) {
            QCOMPARE(pack.newBadgeView()->superview(), pack.paperThumbnailImageButton());
            // Badge frame in the button's coordinates: x = 194 - 51 = 143, and 143 + 43 = 186
            // leaves 8 points to the button's right edge.
            QCOMPARE(pack.newBadgeView()->frame(), QRectF(194 - 51, 0, 43, 41));
        }
        // A photo paper and a built-in paper get no badge even at age 0, since only the pack paper
        // qualifies.
        QVERIFY(!PaperPreviewThumbnailView(QRectF(0, 0, 210, 264), photo).newBadgeView());
        QVERIFY(!PaperPreviewThumbnailView(QRectF(0, 0, 210, 264), kPaperGridBlue).newBadgeView());
    }

    void aTapReportsFirstThenMarks()
    {
        ThemeStoreFixture store;
        Taps taps;
        auto cover = std::make_shared<CoverPreviewThumbnailView>(QRectF(0, 0, 150, 220), kCoverClassicRed);
        auto paper = std::make_shared<PaperPreviewThumbnailView>(QRectF(0, 0, 210, 264), kPaperPlainBeige);
        cover->setDelegate(&taps);
        paper->setDelegate(&taps);
        cover->coverThumbnailImageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        paper->paperThumbnailImageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        // The second tap on the same paper reports marked 1 because the first tap left the tile
        // marked; the cover and the first paper tap both report 0.
        paper->paperThumbnailImageButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        paper->editPaperButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        QCOMPARE(taps.log, (QStringList { QStringLiteral("cover %1 marked 0").arg(kCoverClassicRed),
                               QStringLiteral("paper %1 marked 0").arg(kPaperPlainBeige),
                               QStringLiteral("paper %1 marked 1").arg(kPaperPlainBeige),
                               QStringLiteral("edit %1").arg(kPaperPlainBeige) }));
        // Both tiles end marked, so marking does happen, just after the delegate call.
        QVERIFY(cover->getSelected() && paper->getSelected());
    }
};

INKWARDEN_TEST_MAIN(TestPreviewThumbnails)

} // namespace test_PreviewThumbnails

#include "test_PreviewThumbnails.moc"
