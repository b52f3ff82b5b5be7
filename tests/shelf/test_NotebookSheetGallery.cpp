// The notebook sheet as it shows, rendered at scale 2 to PNGs for looking at by eye (creating and
// editing, portrait and landscape, the category picker open, the photo papers' strip and the
// delete question), with a few pixels checked.
#include "NotebookSheetFixture.h"

#include "core/store/ThemeGUIDs.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>

namespace test_NotebookSheetGallery {

using namespace ThemeGUIDs;

namespace {

// A warm wooden wall for the sheet to lie over, as the shelf would be.
void furnish(View* root)
{
    // Draws one 64 × 240 tile whose brown darkens slowly, then drops to a narrow dark band from y
    // 216 to about 221 (0.9 and 0.92 of 240) before lightening again. creatingInPortrait compares
    // the wall with the top colour, using a tolerance of 40.
    QImage wood(64, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&wood);
    QLinearGradient grain(0, 0, 0, 240);
    grain.setColorAt(0, QColor(122, 82, 50));
    grain.setColorAt(0.9, QColor(98, 62, 36));
    grain.setColorAt(0.92, QColor(60, 36, 20));
    grain.setColorAt(1, QColor(84, 52, 30));
    p.fillRect(wood.rect(), grain);
    p.end();
    root->setBackgroundPattern(wood);
}

QImage holidayPhoto()
{
    // A 600 × 800 picture whose sky changes sharply to dark blue between y 480 and 488 (0.6 and
    // 0.61 of 800), with a pale yellow disc of radius 60 at (420, 330). This gives the generated
    // paper recognisable content.
    QImage image(600, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(0.6, QColor(250, 220, 170));
    sky.setColorAt(0.61, QColor(40, 110, 170));
    sky.setColorAt(1, QColor(20, 70, 120));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(255, 236, 140));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(420, 330), 60, 60);
    return image;
}

QImage save(NotebookSheetFixture& s, const QString& name)
{
    // Advances the clock one step before rendering upright at scale 2. A file that could not be
    // written gives an empty image, which theCategoryPickerOpen checks with isNull.
    s.driver.advance(1);
    const QImage shot = s.renderUpright(2);
    if (TestPictures::save(shot, name).isEmpty())
        return {};
    return shot;
}

} // namespace

class TestNotebookSheetGallery : public QObject {
    Q_OBJECT

private slots:
    void creatingInPortrait()
    {
        NotebookSheetFixture s;
        furnish(s.root.get());
        AddNotebookView* sheet = s.open();
        const QImage shot = save(s, QStringLiteral("notebook-sheet-create-portrait.png"));
        // The panel is dark; the wall shows around it; the Create button is blue.
        const QRectF panel = sheet->backgroundImageView()->convertRectToView(
            sheet->backgroundImageView()->bounds(), nullptr);
        // Samples the panel's middle, 380 points below its top; pixel coordinates are the points
        // doubled.
        QVERIFY(ImageFixtures::pixel(shot, int(panel.center().x() * 2), int((panel.y() + 380) * 2)).lightness() < 90);
        // Pixel (40, 100) is point (20, 50), on the wall outside the panel.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 40, 100), QColor(122, 82, 50), 40));
        const QRectF create = sheet->createButton()->convertRectToView(sheet->createButton()->bounds(), nullptr);
        // Samples 4 points in from the button's left edge and 5 points below its centre, then
        // requires a clearly blue colour rather than an exact one.
        const QColor blue = ImageFixtures::pixel(shot, int(create.x() * 2 + 8), int(create.center().y() * 2 + 10));
        QVERIFY(blue.blue() > blue.red() + 60);
    }

    void editingInLandscape()
    {
        // true builds the fixture in landscape, just as theCategoryPickerOpen passes its landscape
        // flag here.
        NotebookSheetFixture s(true);
        furnish(s.root.get());
        ShelfItem* item = s.notebook(QStringLiteral("Garden Journal"), kCoverLinenOlive, kPaperDotGridBeige, 4);
        s.open(item);
        save(s, QStringLiteral("notebook-sheet-edit-landscape.png"));
    }

    void thePaperChangeQuestion()
    {
        NotebookSheetFixture s;
        furnish(s.root.get());
        ShelfItem* item = s.notebook(QStringLiteral("Garden Journal"), kCoverLinenOlive, kPaperDotGridBeige, 4);
        AddNotebookView* sheet = s.open(item);
        // Picking a paper other than the notebook's own and pressing Create brings up
        // paperChangeQuestion, which the picture then shows.
        QVERIFY(s.tapPaper(kPaperDotGridWhite));
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        QVERIFY(sheet->paperChangeQuestion());
        save(s, QStringLiteral("notebook-sheet-paper-change.png"));
    }

    void theCategoryPickerOpen_data()
    {
        QTest::addColumn<bool>("papers");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("papers, portrait") << true << false;
        QTest::newRow("covers, landscape") << false << true;
    }
    void theCategoryPickerOpen()
    {
        QFETCH(bool, papers);
        QFETCH(bool, landscape);
        NotebookSheetFixture s(landscape);
        furnish(s.root.get());
        AddNotebookView* sheet = s.open();
        Label* label = papers ? sheet->paperCategoryLabel() : sheet->coverCategoryLabel();
        // Taps the label's centre converted to window coordinates, the same rectangle the popover
        // is expected to be anchored to below.
        s.driver.tap(label->convertPointToView(label->bounds().center(), nullptr));
        QVERIFY(sheet->categoryPopover() && sheet->categoryPopover()->isPopoverVisible());
        const QImage shot = save(s, QStringLiteral("notebook-sheet-%1-categories-%2.png")
                                        .arg(papers ? "paper" : "cover", landscape ? "landscape" : "portrait"));
        // The popover hangs below the label it opened from, as tall as its rows.
        QCOMPARE(sheet->categoryPopover()->popoverArrowDirection(), PopoverArrowDirectionUp);
        QCOMPARE(sheet->categoryPopover()->anchorRect(), label->convertRectToView(label->bounds(), nullptr));
        auto* picker = static_cast<CategoryPickerViewController*>(sheet->categoryPopover()->contentViewController());
        // The picker is 250 wide and 44 tall per category, so five categories would give 250 ×
        // 220.
        QCOMPARE(sheet->categoryPopover()->popoverContentSize(), QSizeF(250, 44 * picker->categoryGUIDs().size()));
        QVERIFY(!shot.isNull());
    }

    void photoPapersAndTheCreateTile()
    {
        NotebookSheetFixture s;
        furnish(s.root.get());
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        // generatePaperWithImage returns the new paper's GUID, which is used to tap its tile and
        // find it.
        const QString holiday = papers.generatePaperWithImage(holidayPhoto(), QStringLiteral("Holiday"));
        AddNotebookView* sheet = s.open();
        // The generated paper's tile is looked for in the custom category.
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), PaperThemes::kCustomCategory));
        QVERIFY(s.tapPaper(holiday));
        // Scrolls the strip back to its start so the picture always begins at the first tile.
        sheet->papersScrollView()->setContentOffset(QPointF(0, 0));
        save(s, QStringLiteral("notebook-sheet-photo-papers.png"));

        PaperPreviewThumbnailView* tile = s.paperTile(holiday);
        // Tapping the tile's delete button raises a confirmation on that same tile, which the
        // second picture shows.
        QVERIFY(s.tapAndSettle(tile->deletePaperButton()));
        QVERIFY(tile->deleteConfirmation());
        save(s, QStringLiteral("notebook-sheet-delete-photo-paper.png"));
    }
};

INKWARDEN_TEST_MAIN(TestNotebookSheetGallery)

} // namespace test_NotebookSheetGallery

#include "test_NotebookSheetGallery.moc"
