// Papers made from photos, as the notebook sheet runs them: create (through the picker), rename,
// give a new photo (after the question) and delete (the selection falling back).
#include "core/store/ApplicationDefaults.h"
#include "core/store/CustomPaper.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PhotoGridCell.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/PhotoLibraryViewController.h"
#include "platform/ui/PopoverController.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "shelf/CustomPaperFlow.h"
#include "shelf/CustomPaperViewController.h"
#include "support/ImageFixtures.h"
#include "support/PictureFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace test_CustomPaperViewController {

namespace {

// The paper that the selection and the default fall back to when a deleted paper was the default.
const QString kFallback = PaperThemes::kFallbackPaper;

// A drawn seaside picture (sky gradient over the top 60%, sea over 15%, sand over the last 25%,
// and a sun) that stands in for a real photo in the pictures folder.
QImage seaside(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, QColor(190, 220, 245));
    p.fillRect(QRectF(0, 0, w, h * 0.6), sky);
    p.fillRect(QRectF(0, h * 0.6, w, h * 0.15), QColor(40, 110, 170));
    p.fillRect(QRectF(0, h * 0.75, w, h * 0.25), QColor(235, 215, 165));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 120));
    p.drawEllipse(QPointF(w * 0.75, h * 0.2), w * 0.07, w * 0.07);
    return image;
}

// Collects every GUID the flow reports as saved, in order, so tests can check both whether and how
// often a save happened.
struct Recorder : CustomPaperFlowDelegate {
    QStringList saved;
    void customPaperFlowSavedCustomPaper(CustomPaperFlow*, const QString& guid) override { saved << guid; }
};

// A stand-in for the notebook sheet: a create tile and an edit button over a plain screen.
struct SheetScreen {
    // Members are built in declaration order, so the window exists before the driver takes its
    // address and the recorder before the flow takes its.
    SheetScreen()
        : driver(&window)
        , flow(&recorder)
    {
        window.makeKeyWindow();
        // The root starts 20 points down and fills the rest of a 768×1024 screen; the tile and
        // button on it serve as anchors for the flow's popovers.
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setBackgroundColor(QColor(70, 62, 56));
        window.addSubview(root);
        createTile = std::make_shared<Button>(QRectF(60, 620, 194, 241));
        createTile->setBackgroundColor(QColor(200, 200, 205));
        root->addSubview(createTile);
        editButton = std::make_shared<Button>(QRectF(400, 620, 30, 30));
        editButton->setBackgroundColor(QColor(90, 90, 95));
        root->addSubview(editButton);
        // One flush lays the screen out before any test taps or presents from it.
        driver.flush();
    }
    // The flow replaces its sheet between steps (sheet A, then sheet B), so callers ask again each
    // time instead of holding an old pointer.
    CustomPaperViewController* sheet() const { return flow.customPaperViewController(); }
    // A QVERIFY failure here only returns from this helper; the failure is still recorded, but the
    // calling test carries on.
    void tapSave()
    {
        BarButtonItem* save = sheet()->navigationItem()->rightBarButtonItem().get();
        QVERIFY(save && save->view());
        QVERIFY(driver.tapView(save->view()));
    }
    // The last ActionSheet found is taken as the current question; nullptr means none is on
    // screen.
    ActionSheet* question() const
    {
        const auto sheets = driver.findViews<ActionSheet>();
        return sheets.isEmpty() ? nullptr : sheets.last();
    }
    // Feeds the flow's picker callback directly with made-up media info instead of tapping the
    // photo grid; when no photos popover is open the picker passed is null. Half a second then
    // lets the resulting transitions run.
    void pick(const QImage& image, const QString& mediaType = ImagePickerMediaInfo::kMediaTypeImage)
    {
        ImagePickerMediaInfo info;
        info.mediaType = mediaType;
        info.originalImage = image;
        auto* picker = flow.photosPopover() ? static_cast<ImagePickerController*>(flow.photosPopover()->contentViewController()) : nullptr;
        flow.imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
        driver.advance(0.5);
    }

    Window window;
    TestDriver driver;
    Recorder recorder;
    CustomPaperFlow flow;
    std::shared_ptr<View> root;
    std::shared_ptr<Button> createTile;
    std::shared_ptr<Button> editButton;
};

// Selects the paper as current (a side effect tests rely on afterwards) and samples the middle
// pixel of its thumbnail to tell which photo it was made from.
QColor thumbnailMiddle(const QString& guid)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(guid);
    const QImage thumbnail = papers.paperThumbnailImage();
    return ImageFixtures::pixel(thumbnail, thumbnail.width() / 2, thumbnail.height() / 2);
}

} // namespace

class TestCustomPaperViewController : public QObject {
    Q_OBJECT
    std::unique_ptr<ThemeStoreFixture> m_store;
    // One temporary pictures folder serves the whole class, while the theme store is rebuilt for
    // every test.
    QTemporaryDir m_pictures;
    PaperThemes& papers() { return PaperThemes::sharedPaperThemes(); }

private slots:
    void initTestCase()
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The picture is written as a quality-85 JPEG, so the library loads a real file and the
        // sheet later sees its 1200×900 size.
        seaside(1200, 900).save(&buffer, "JPEG", 85);
        QVERIFY(!PictureFixtures::write(m_pictures.path(), "seaside.jpg", jpeg).isEmpty());
        // Points the photo library at the temporary folder; cleanupTestCase clears this again with
        // an empty path.
        PhotoLibrary::setPicturesFolderForTesting(m_pictures.path());
    }
    void cleanupTestCase() { PhotoLibrary::setPicturesFolderForTesting({}); }
    void init()
    {
        // Scale 2, a manual clock and real animations together mean transitions only progress when
        // a test calls advance().
        Screen::setMainScale(2);
        m_store = std::make_unique<ThemeStoreFixture>();
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }
    void cleanup() { m_store.reset(); }

    // Create tile, sheet A, the picker (sheet A gone, its name kept), sheet B with the photo, Save.
    void aPaperIsMadeFromAPhotoOfThePicturesFolder()
    {
        SheetScreen s;
        // Creating starts from the tile, which serves as the popover's anchor.
        s.flow.createCustomTemplateAction(s.createTile.get());
        s.driver.advance(0.5);
        CustomPaperViewController* a = s.sheet();
        QVERIFY(a);
        QCOMPARE(a->paperNameTextField()->text(), localized("Untitled"));
        QCOMPARE(a->selectPaperButton()->captionLabel()->text(),
            StringFormat::format(localized("CustomTemplateHelpMessage"), 1472, 1848));
        // The first sheet has no back button; sheet B below has one.
        QVERIFY(!a->navigationItem()->leftBarButtonItem());
        // The popover is 320 wide and 487 high, written as 443 + 44.
        QCOMPARE(s.flow.customPaperPopover()->popoverContentSize(), QSizeF(320, 443 + 44));
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "custom-paper-new.png").isEmpty());

        // Blanks at both ends are typed on purpose: the flow keeps them while moving between
        // sheets, and only the saved title loses them.
        a->paperNameTextField()->setText(" Seaside\t");
        QVERIFY(s.driver.tapView(a->selectPaperButton()));
        s.driver.advance(0.5);
        // Sheet A's popover is closed before the photos popover shows, but its name survives in
        // the flow.
        QVERIFY(!s.flow.customPaperPopover());
        QVERIFY(s.flow.photosPopover() && s.flow.photosPopover()->isPopoverVisible());
        QCOMPARE(s.flow.customPaperTitle(), QString(" Seaside\t"));

        auto* picker = static_cast<ImagePickerController*>(s.flow.photosPopover()->contentViewController());
        auto* library = static_cast<PhotoLibraryViewController*>(picker->topViewController());
        // Thumbnails load in the background, so the test waits until the grid has two cells and
        // the second has its picture.
        QVERIFY(PictureFixtures::waitUntil([&] {
            return library->cells().size() == 2
                && library->cells()[1]->thumbnailState() == PhotoGridCell::ThumbnailState::Loaded;
        }));
        QVERIFY(s.driver.tapView(library->cells()[1].get()));
        // Picking the photo brings sheet B up asynchronously, so the test waits for the flow's new
        // popover.
        QVERIFY(PictureFixtures::waitUntil([&] { return s.flow.customPaperPopover() != nullptr; }));
        s.driver.advance(0.5);
        QVERIFY(!s.flow.photosPopover());
        CustomPaperViewController* b = s.sheet();
        QCOMPARE(b->paperNameTextField()->text(), QString(" Seaside\t"));
        // The source image keeps the photo's full 1200×900 size rather than a thumbnail.
        QCOMPARE(Image::pointSize(b->sourceImage()), QSizeF(1200, 900));
        QCOMPARE(b->navigationItem()->leftBarButtonItem()->title(), localized("Back"));
        QCOMPARE(b->selectPaperButton()->captionLabel()->text(), QString(""));
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "custom-paper-photo.png").isEmpty());

        // Save does not write at once: it first shows the generating message and spinner and
        // disables the view, and the recorder is still empty.
        s.tapSave();
        QCOMPARE(b->previewLabel()->text(), localized("GeneratingPaper"));
        QVERIFY(b->spinner()->isAnimating());
        QVERIFY(!b->view()->isUserInteractionEnabled());
        QVERIFY(s.recorder.saved.isEmpty()); // the message shows first
        // The bar is outside the disabled view: its items are off, and a second Save does nothing.
        QVERIFY(!b->navigationItem()->rightBarButtonItem()->isEnabled());
        QVERIFY(!b->navigationItem()->leftBarButtonItem()->isEnabled());
        // A direct second Save models a tap that the disabled bar items should block; the single
        // save counted below shows it had no effect.
        b->createButtonAction();
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "custom-paper-generating.png").isEmpty());
        // A hundredth of a second lets the deferred generation run once the message has been
        // drawn.
        s.driver.advance(0.01);
        QCOMPARE(s.recorder.saved.size(), 1);
        const QString guid = s.recorder.saved.first();
        // The new paper is the only one in the custom category.
        QCOMPARE(papers().getPaperThemesForCategory(PaperThemes::kCustomCategory), QStringList { guid });
        papers().setCurrentPaperTheme(guid);
        // The saved title drops the blanks: " Seaside\t" becomes "Seaside".
        QCOMPARE(papers().paperThemeTitle(), QString("Seaside"));
        s.driver.advance(1);
        // After one more second both popovers are gone.
        QVERIFY(!s.flow.customPaperPopover() && !s.flow.photosPopover());
    }

    void renamingKeepsThePicturesAndAsksNothing()
    {
        const QString guid = papers().generatePaperWithImage(ImageFixtures::solid(300, 400, Qt::red), "Red");
        const QString thumbnailFile = m_store->themeFolder("paper", guid) + "/thumbnail.png";
        // The thumbnail file's bytes are read before editing so the test can show that a rename
        // leaves the pictures untouched.
        const QByteArray before = [&] { QFile f(thumbnailFile); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(!before.isEmpty());
        SheetScreen s;
        // Editing starts from the edit button with the paper's GUID and opens the sheet for that
        // existing paper.
        s.flow.paperPreviewThumbnailViewEditPaper(s.editButton.get(), guid);
        s.driver.advance(0.5);
        QCOMPARE(s.flow.customPaperGUID(), guid);
        QCOMPARE(s.sheet()->paperNameTextField()->text(), QString("Red"));
        QCOMPARE(s.sheet()->selectPaperButton()->captionLabel()->text(), QString(""));
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "custom-paper-edit.png").isEmpty());
        // "\t Cherry  " is saved as "Cherry".
        s.sheet()->paperNameTextField()->setText("\t Cherry  ");
        s.tapSave();
        // A rename alone asks no question and is saved at once, without any clock advance.
        QVERIFY(!s.question());
        QCOMPARE(s.recorder.saved, QStringList { guid });
        // Reopening the store shows the new title was written out and not only held in memory.
        m_store->reopen();
        papers().setCurrentPaperTheme(guid);
        QCOMPARE(papers().paperThemeTitle(), QString("Cherry"));
        const QByteArray after = [&] { QFile f(thumbnailFile); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // The thumbnail file is byte for byte the same, so renaming did not make the pictures
        // again.
        QCOMPARE(after, before);
    }

    // A new photo for a paper asks first; Cancel leaves it and the sheet as they were.
    void aNewPhotoIsAskedAbout()
    {
        const QString guid = papers().generatePaperWithImage(ImageFixtures::solid(300, 400, Qt::red), "Red");
        SheetScreen s;
        s.flow.paperPreviewThumbnailViewEditPaper(s.editButton.get(), guid);
        s.driver.advance(0.5);
        s.sheet()->paperNameTextField()->setText("Blue");
        QVERIFY(s.driver.tapView(s.sheet()->selectPaperButton()));
        s.driver.advance(0.5);
        // A movie is ignored: the photos popover stays and no sheet comes back.
        s.pick(QImage(), "public.movie"); // not an image: ignored, the picker stays
        QVERIFY(s.flow.photosPopover() && !s.flow.customPaperPopover());
        // An image returns to the sheet for the same paper, keeping the name typed before picking.
        s.pick(ImageFixtures::solid(300, 400, Qt::blue));
        CustomPaperViewController* sheet = s.sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->customPaperGUID(), guid);
        QCOMPARE(sheet->paperNameTextField()->text(), QString("Blue"));

        // Save with a new photo first asks the caution question and writes nothing until it is
        // answered.
        s.tapSave();
        s.driver.advance(0.5);
        ActionSheet* question = s.question();
        QVERIFY(question);
        QCOMPARE(question->title(), localized("TemplateChangeCaution"));
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "custom-paper-question.png").isEmpty());
        // Button 1 is Cancel.
        QVERIFY(s.driver.tapActionSheetButton(question, 1)); // Cancel
        s.driver.advance(0.5);
        QVERIFY(s.recorder.saved.isEmpty());
        // After Cancel the sheet is usable again, its popover still up, and the paper still has
        // its red thumbnail.
        QVERIFY(sheet->view()->isUserInteractionEnabled());
        QVERIFY(s.flow.customPaperPopover()->isPopoverVisible());
        QVERIFY(thumbnailMiddle(guid).red() > 200);

        s.tapSave();
        s.driver.advance(0.5);
        // Button 0 is the confirming answer.
        QVERIFY(s.driver.tapActionSheetButton(s.question(), 0)); // YesPleaseChange
        s.driver.advance(0.5);
        QCOMPARE(s.recorder.saved, QStringList { guid });
        const QColor middle = thumbnailMiddle(guid);
        // On failure the message shows the sampled colour's name.
        QVERIFY2(middle.blue() > 200 && middle.red() < 60, qPrintable(middle.name()));
        QCOMPARE(papers().paperThemeTitle(), QString("Blue"));
        // The photo is replaced in place: the custom category still holds only the same GUID.
        QCOMPARE(papers().getPaperThemesForCategory(PaperThemes::kCustomCategory), QStringList { guid });
    }

    // "selected" says whether the deleted paper is the current selection; "wasDefault" whether it
    // was also made the default first.
    void deletingMovesTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("wasDefault");
        QTest::newRow("the selected paper") << true << false;
        QTest::newRow("the selected default paper") << true << true;
        QTest::newRow("another paper") << false << false;
    }
    void deletingMovesTheSelection()
    {
        QFETCH(bool, selected);
        QFETCH(bool, wasDefault);
        const QString guid = papers().generatePaperWithImage(ImageFixtures::solid(30, 40, Qt::red), "Gone");
        const QString other = papers().generatePaperWithImage(ImageFixtures::solid(30, 40, Qt::green), "Kept");
        const QString defaultBefore = papers().getDefaultPaperTheme();
        if (wasDefault) {
            papers().setCurrentPaperTheme(guid);
            // The paper to be deleted becomes the saved default, so its deletion must also move
            // the default.
            papers().saveCurrentPaperThemeAsDefault();
        }
        // This flow has no delegate; deleting needs no sheet on screen.
        CustomPaperFlow flow;
        // The current selection is passed in and the flow returns what the selection should
        // become.
        const QString selection = flow.paperPreviewThumbnailViewDeletePaper(guid, selected ? guid : other);
        QCOMPARE(papers().getPaperThemesForCategory(PaperThemes::kCustomCategory), QStringList { other });
        // One CustomPaper record is left in the store, the kept paper's.
        QCOMPARE(m_store->count("CustomPaper"), 1);
        // Deleting another paper keeps the selection; deleting the selected one moves it to the
        // fallback if it was the default, otherwise to the previous default.
        if (!selected)
            QCOMPARE(selection, other);
        else if (wasDefault)
            QCOMPARE(selection, kFallback);
        else
            QCOMPARE(selection, defaultBefore);
        // The default changes only when the deleted paper was the default.
        QCOMPARE(papers().getDefaultPaperTheme(), wasDefault ? kFallback : defaultBefore);
    }
};

INKWARDEN_TEST_MAIN(TestCustomPaperViewController)

} // namespace test_CustomPaperViewController

#include "test_CustomPaperViewController.moc"
