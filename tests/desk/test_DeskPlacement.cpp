// Stickers, photos and page regions on the desk, driven with the mouse: the three modes' buttons
// are live; a sticker chosen in the panel and dropped on the page is written into it as one undo
// step; a picked photo is pasted, stretched and turned, or placed by a mode change; regions are
// cut and copied through the system clipboard (a cut is one undo step that undo restores pixel
// for pixel, a copy pastes back the same pixels) and a picture from another program pastes as a
// photo. Pictures of the scenes go to the gallery.
#include "DeskScene.h"
#include "desk/DeskPlacement.h"
#include "page_objects/placement/ImageTransformerContainerView.h"
#include "page_objects/placement/ImageTransformerView.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "page_objects/stickers/StickerPlacementView.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/PopoverController.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_DeskPlacement {

namespace {

// A photo whose quarters differ: red, green / blue, yellow.
QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor colours[4] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, colours[(y * 2 / h) * 2 + x * 2 / w]);
    }
    return image;
}

QImage premultiplied(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(1);
    return copy;
}

// The same picture, each channel of each pixel within two steps (the page's ink passes through
// GL, whose composite may round a channel by that much).
bool sameWithinTwoSteps(const QImage& a, const QImage& b)
{
    const QImage x = premultiplied(a), y = premultiplied(b);
    if (x.size() != y.size()) {
        qWarning() << "sizes differ:" << x.size() << y.size();
        return false;
    }
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                || std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2) {
                qWarning() << "pixel" << col << row << "differs:" << Qt::hex << p << q;
                return false;
            }
        }
    }
    return true;
}

struct PlacementScene : DeskScene {
    PlacementScene()
        : mouse(window.get(), driver.get())
    {
        TestAccess::setInstantAnimations(true);
    }
    ~PlacementScene() { TestAccess::setInstantAnimations(false); }

    DeskPlacement& placement() { return *desk->placement(); }
    WritingSurfaceView* surface() { return desk->writingView(); }
    InkSurface& ink() { return surface()->ink(); }
    QPointF onSurface(QPointF p) { return inWindow(surface(), p); }
    QPointF centreOf(View* view) { return inWindow(view, view->bounds().center()); }
    // The page's pixels of a rectangle of the surface (points).
    QImage page(const QRectF& rect) { return premultiplied(ink().getUIImageInRect(rect)); }
    int undoCount() { return ink().undoManager().undoCount(); }
    void click(View* view)
    {
        mouse.click(centreOf(view));
        driver->advance(1);
    }
    bool choose(const QString& key)
    {
        const bool chosen = MenuController::sharedMenuController().chooseItem(localized(key));
        driver->advance(1);
        return chosen;
    }
    // A picture handed over by the library picker, as the picker does.
    void pickPhoto(const QImage& image)
    {
        ImagePickerController picker(ImagePickerController::SourceType::PhotoLibrary);
        ImagePickerMediaInfo info;
        info.mediaType = QString::fromLatin1(ImagePickerMediaInfo::kMediaTypeImage);
        info.originalImage = image;
        placement().imagePickerControllerDidFinishPickingMediaWithInfo(&picker, info);
        driver->advance(1);
    }

    MouseDriver mouse;
};

} // namespace

class TestDeskPlacement : public QObject {
    Q_OBJECT
private slots:
    void init() { Pasteboard::generalPasteboard().setImage(QImage()); }

    void theThreeButtonsAreLive()
    {
        PlacementScene scene;
        DeskToolbarView* bar = scene.desk->deskToolbarView();
        for (Button* button : { bar->iconsButton(), bar->photoButton(), bar->theCopyPasteButton() })
            QVERIFY(button->isEnabled());
    }

    void aStickerChosenInThePanelIsDroppedOnThePage()
    {
        PlacementScene scene;
        scene.click(scene.desk->deskToolbarView()->iconsButton());
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModeStickers));
        StickerSelectionView* panel = scene.placement().stickerSelectionView();
        StickerPlacementView* layer = scene.placement().stickerPlacementView();
        QVERIFY(panel && layer);
        QCOMPARE(panel->panelState(), 0);
        QCOMPARE(layer->frame(), scene.surface()->frame());
        // The recent row's fifth sticker.
        Button* sticker = panel->recentButtonsArray()[4].get();
        const int code = sticker->tag();
        scene.click(sticker);
        QCOMPARE(panel->panelState(), 2);
        QCOMPARE(premultiplied(layer->activeSticker()->image()), premultiplied(StickerCatalogue::getIconForHex(code)));

        const QRectF spot(300 - 16, 400 - 16, 32, 32);
        const QImage before = scene.page(spot);
        scene.mouse.click(scene.onSurface(spot.center()));
        scene.driver->advance(1);
        const QImage after = scene.page(spot);
        QVERIFY(after != before);
        QVERIFY(inkBounds(after).width() > 30); // the sticker's pixels, at scale 2
        QCOMPARE(scene.undoCount(), 1);
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModeStickers));
        QVERIFY(!TestPictures::save(scene.driver->renderScene(2), "gallery/desk-sticker-placed.png").isEmpty());

        scene.desk->undoButtonAction();
        QCOMPARE(scene.page(spot), before);

        // The button again shows the panel collapsed, and again hides it.
        scene.click(scene.desk->deskToolbarView()->iconsButton());
        QCOMPARE(panel->panelState(), 0);
        scene.click(scene.desk->deskToolbarView()->iconsButton());
        QCOMPARE(panel->panelState(), 2);
        // Another mode takes the panel and the layer away.
        scene.desk->penButtonAction();
        QVERIFY(!scene.placement().stickerSelectionView());
        QVERIFY(!scene.placement().stickerPlacementView());
        QVERIFY(!panel->superview() || !scene.desk->view()->isDescendantOfView(panel));
    }

    void inLandscapeThePanelAndTheStickerTurnWithThePage()
    {
        PlacementScene scene;
        scene.click(scene.desk->deskToolbarView()->iconsButton());
        scene.rotate(4);
        StickerSelectionView* panel = scene.placement().stickerSelectionView();
        QCOMPARE(panel->frame(), scene.desk->desktopView()->frame());
        QCOMPARE(panel->transform().m12(), -1.0);
        panel->animateStickersView(StickerSelectionView::PanelOpen);
        scene.driver->advance(1);
        QVERIFY(!TestPictures::save(scene.driver->renderScene(2), "gallery/desk-stickers-landscape.png").isEmpty());
        const bool inverted = scene.surface()->isInverted();
        QCOMPARE(scene.placement().stickerPlacementView()->activeSticker()->transform().m12(), inverted ? 1.0 : -1.0);
    }

    void thePhotoButtonOpensTheLibraryWhereThereIsNoCamera()
    {
        if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
            QSKIP("this machine has a camera");
        PlacementScene scene;
        scene.click(scene.desk->deskToolbarView()->photoButton());
        PopoverController* popover = scene.desk->photosPopover();
        QVERIFY(popover && popover->isPopoverVisible());
        auto* picker = qobject_cast<ImagePickerController*>(popover->contentViewController());
        QVERIFY(picker);
        QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
        // The camera path says there is none.
        scene.placement().showCameraPopover();
        scene.driver->advance(1);
        auto* camera = qobject_cast<ImagePickerController*>(scene.desk->photosPopover()->contentViewController());
        QCOMPARE(camera->sourceType(), ImagePickerController::SourceType::Camera);
    }

    void aPickedPhotoIsPastedAsOneUndoStep()
    {
        PlacementScene scene;
        const QImage photo = quarters(200, 160); // 100 x 80 points at scale 2
        scene.pickPhoto(photo);
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModePhotoLibrary));
        ImageTransformerContainerView* overlay = scene.placement().photoView();
        QVERIFY(overlay && overlay->isPhotoMode());
        QVERIFY(scene.desk->deskToolbarView()->photoButton()->isSelected());
        // Moved with the mouse to the top left of the page.
        const QRectF start = overlay->imageTransformerView()->frame();
        scene.mouse.drag(scene.inWindow(overlay, start.center()), scene.inWindow(overlay, QPointF(100, 90)));
        scene.driver->advance(1);
        const QRectF placed = overlay->getPlacementRect();
        QCOMPARE(placed, QRectF(50, 50, 100, 80));
        const QImage before = scene.page(placed);
        QVERIFY(scene.choose("Paste"));
        QVERIFY(!scene.placement().photoView());
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModePen));
        const QImage written = scene.page(placed);
        QVERIFY(sameWithinTwoSteps(written, photo));
        QCOMPARE(scene.undoCount(), 1);
        scene.desk->undoButtonAction();
        QCOMPARE(scene.page(placed), before);
    }

    void aStretchedAndTurnedPhoto()
    {
        PlacementScene scene;
        scene.pickPhoto(quarters(400, 300));
        ImageTransformerContainerView* overlay = scene.placement().photoView();
        // Stretched by the right-hand handle, then turned by the snap handle a quarter.
        View* right = overlay->controlPoint(ImageTransformerContainerView::controlPointRightSideMid);
        scene.mouse.drag(scene.centreOf(right), scene.centreOf(right) + QPointF(80, 0));
        scene.driver->advance(1);
        const QPointF o = scene.inWindow(overlay, overlay->imageTransformerView()->frame().center());
        View* snap = overlay->controlPoint(ImageTransformerContainerView::controlPointSnapRotate);
        const QPointF from = scene.centreOf(snap);
        const double r = std::hypot(from.x() - o.x(), from.y() - o.y());
        scene.mouse.press(from);
        QPointF at = from;
        // Steps count from where the last was taken: at 10 degrees one, at 20 the next.
        for (int degrees = 5; degrees <= 20; degrees += 5) {
            const double a = M_PI + degrees * M_PI / 180;
            at = o + QPointF(std::cos(a), std::sin(a)) * r;
            scene.driver->advance(0.02);
            scene.mouse.move(at);
        }
        scene.mouse.release(at);
        scene.driver->advance(1);
        const QTransform t = overlay->currentTransform();
        QVERIFY(std::abs(std::atan2(t.m12(), t.m11()) * 180 / M_PI - 30) < 0.5);
        QVERIFY(!TestPictures::save(scene.driver->renderScene(2), "gallery/desk-photo-stretched-turned.png").isEmpty());
        // Another mode places it.
        const int before = scene.undoCount();
        scene.desk->penButtonAction();
        QVERIFY(!scene.placement().photoView());
        QCOMPARE(scene.undoCount(), before + 1);
    }

    void aCutIsOneUndoStepThatUndoRestores()
    {
        PlacementScene scene;
        scene.writeWord(QPointF(200, 300), 200);
        const QImage page = premultiplied(scene.ink().getUIImage());
        const int strokes = scene.undoCount();
        scene.click(scene.desk->deskToolbarView()->theCopyPasteButton());
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModeClipboard));
        ImageTransformerContainerView* overlay = scene.placement().clipboardView();
        QVERIFY(overlay && !overlay->isPhotoMode());
        QVERIFY(!MenuController::sharedMenuController().isMenuVisible()); // nothing to paste yet
        scene.mouse.drag(scene.inWindow(overlay, QPointF(180, 260)), scene.inWindow(overlay, QPointF(420, 320)));
        scene.driver->advance(1);
        const QRectF region = overlay->getPlacementRect();
        QCOMPARE(region, QRectF(180, 260, 240, 60));
        QVERIFY(!TestPictures::save(scene.driver->renderScene(2), "gallery/desk-region-selected.png").isEmpty());
        const QImage cutOut = scene.page(region);
        QVERIFY(scene.choose("Cut"));
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModePen));
        QVERIFY(!scene.placement().clipboardView());
        QCOMPARE(premultiplied(Pasteboard::generalPasteboard().image()), cutOut);
        QCOMPARE(inkBounds(scene.page(region)), QRect()); // cleared
        QCOMPARE(scene.undoCount(), strokes + 1);
        scene.desk->undoButtonAction();
        QCOMPARE(premultiplied(scene.ink().getUIImage()), page);
    }

    void aCopyPastesBackTheSamePixels()
    {
        PlacementScene scene;
        scene.writeWord(QPointF(200, 300), 200);
        scene.click(scene.desk->deskToolbarView()->theCopyPasteButton());
        ImageTransformerContainerView* overlay = scene.placement().clipboardView();
        scene.mouse.drag(scene.inWindow(overlay, QPointF(180, 260)), scene.inWindow(overlay, QPointF(420, 320)));
        scene.driver->advance(1);
        const QImage copied = scene.page(overlay->getPlacementRect());
        QVERIFY(scene.choose("Copy"));
        QCOMPARE(premultiplied(Pasteboard::generalPasteboard().image()), copied);
        QCOMPARE(scene.undoCount(), 1); // the stroke only

        // The button again offers the clipboard's picture.
        scene.click(scene.desk->deskToolbarView()->theCopyPasteButton());
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModeClipboard));
        QCOMPARE(MenuController::sharedMenuController().visibleItems().size(), 2);
        QVERIFY(scene.choose("Paste"));
        overlay = scene.placement().clipboardView();
        QVERIFY(overlay->isPhotoMode());
        const QRectF shown = overlay->getPlacementRect();
        QCOMPARE(shown.size(), QSizeF(240, 60));
        QVERIFY(scene.choose("Paste"));
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModePen));
        QVERIFY(sameWithinTwoSteps(scene.page(shown), copied));
        QCOMPARE(scene.undoCount(), 2);
    }

    void aPictureFromAnotherProgramPastesAsAPhoto()
    {
        PlacementScene scene;
        const QImage picture = quarters(120, 90);
        Pasteboard::generalPasteboard().setImage(picture);
        scene.click(scene.desk->deskToolbarView()->theCopyPasteButton());
        QVERIFY(scene.choose("Paste"));
        ImageTransformerContainerView* overlay = scene.placement().clipboardView();
        QVERIFY(overlay->isPhotoMode());
        QCOMPARE(overlay->sourceImageSize(), QSizeF(60, 45));
        const QRectF rect = overlay->getPlacementRect();
        // A mode change writes it too.
        scene.desk->eraserButtonAction();
        QVERIFY(!scene.placement().clipboardView());
        // Centred on a half point, the picture is drawn about the centre of its whole-point canvas
        // (46 points high): it lies two pixels below the rectangle's whole-point top.
        QCOMPARE(rect.height(), 46.0);
        QVERIFY(sameWithinTwoSteps(scene.page(rect).copy(0, 2, 120, 90), picture));
    }

    void cancelWritesNothing()
    {
        PlacementScene scene;
        scene.pickPhoto(quarters(200, 200));
        QVERIFY(scene.choose("Cancel"));
        QVERIFY(!scene.placement().photoView());
        QCOMPARE(scene.desk->deskMode(), int(DeskViewController::DeskModePen));
        QCOMPARE(scene.undoCount(), 0);
    }
};

INKWARDEN_TEST_MAIN(TestDeskPlacement)

} // namespace test_DeskPlacement

#include "test_DeskPlacement.moc"
