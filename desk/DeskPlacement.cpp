/*
 * Puts images into the page on the surface: stickers, photos from the library or camera, and a
 * clipboard region that can be cut, copied or pasted. Each image is first shown in a view over the
 * writing surface and then written into the surface's ink as one undo step, and the page store is
 * told of the input. The class holds the sticker placement and selection views, the photo and
 * clipboard overlays, and the source action sheet. It clears their delegate pointers when it drops
 * them and again in its destructor. In landscape the page lies turned on the screen, so images are
 * turned a quarter turn on the way in and back on the way out. The desk calls applyOrientations
 * after a rotation.
 */
#include "desk/DeskPlacement.h"

#include "core/ui_common/ImageAdditions.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/DesktopView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/placement/ImageTransformerContainerView.h"
#include "page_objects/stickers/StickerPlacementView.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/PopoverController.h"

#include <cmath>

namespace {

constexpr double kToolbarHeight = 44;
// Shrinks the photo button's frame on each side, so the sheet and popover anchor inside the
// button.
constexpr double kAnchorInset = 10;
// These indices follow the order of the titles given to the action sheet in photoButtonAction.
constexpr int kAlbumButton = 0, kCameraButton = 1;

} // namespace

DeskPlacement::DeskPlacement(DeskViewController& desk)
    : m_desk(desk)
{
}

DeskPlacement::~DeskPlacement()
{
    // Views that outlive this object are left with no delegate to call.
    if (m_sourceSheet)
        m_sourceSheet->setDelegate(nullptr);
    for (auto* overlay : { m_photoView.get(), m_clipboardView.get() }) {
        if (overlay)
            overlay->setDelegate(nullptr);
    }
}

bool DeskPlacement::isLandscape() const
{
    const int orientation = m_desk.interfaceOrientation();
    // Orientations 3 and 4 count as landscape here, but never while the desk is kept in portrait.
    return (orientation == 3 || orientation == 4) && !m_desk.alwaysInPortrait();
}

bool DeskPlacement::isInverted() const
{
    WritingSurfaceView* surface = m_desk.writingView();
    return surface && surface->isInverted();
}

// The page lies turned on the screen in landscape: what goes into it turns with it.
QImage DeskPlacement::intoPageOrientation(const QImage& image) const
{
    if (!isLandscape())
        return image;
    // The turn's direction flips on an inverted surface, and outOfPageOrientation turns the other
    // way, so an image that goes in and comes back out ends up as it started.
    return ImageAdditions::imageRotatedByRadians(image, float(isInverted() ? M_PI_2 : -M_PI_2));
}

QImage DeskPlacement::outOfPageOrientation(const QImage& image) const
{
    if (!isLandscape())
        return image;
    return ImageAdditions::imageRotatedByRadians(image, float(isInverted() ? -M_PI_2 : M_PI_2));
}

// One undo step on the surface, then the blank page past the last becomes a page and the change
// is kept as a stroke's is.
void DeskPlacement::writeIntoPage(const QImage& image, const QRectF& surfaceRect)
{
    WritingSurfaceView* surface = m_desk.writingView();
    // A null image writes nothing, and no page is added for it.
    if (!surface || image.isNull())
        return;
    surface->ink().putUIImageInRect(image, surfaceRect);
    m_desk.addPageIfNeeded();
    if (DeskPageStore* pages = m_desk.pageStore())
        pages->noteInput();
}

// ---------------------------------------------------------------------------------------------
// Stickers

void DeskPlacement::enterStickerMode()
{
    WritingSurfaceView* surface = m_desk.writingView();
    // Without a surface, a fixed frame is used for the placement layer.
    const QRectF layerFrame = surface ? surface->frame() : QRectF(0, 18, 736, 864);
    m_stickerPlacementView = std::make_shared<StickerPlacementView>(layerFrame);
    m_stickerPlacementView->setAlwaysInPortrait(m_desk.alwaysInPortrait());
    m_stickerPlacementView->setDelegate(this);
    m_desk.coverContainerView()->addSubview(m_stickerPlacementView);

    const QRectF root = m_desk.view()->bounds();
    // In portrait-locked mode the rack fills the root view below the toolbar; for a 768×1024 root
    // that is (0, 44, 768, 980).
    const QRectF panelFrame = m_desk.alwaysInPortrait()
        ? QRectF(0, kToolbarHeight, root.width(), root.height() - kToolbarHeight)
        : m_desk.desktopView()->frame();
    m_stickerSelectionView = std::make_shared<StickerSelectionView>(panelFrame);
    m_stickerSelectionView->setAlwaysInPortrait(m_desk.alwaysInPortrait());
    m_stickerSelectionView->setAutoresizingMask(View::FlexibleWidth);
    m_stickerSelectionView->setDelegate(this);
    // The rack goes below the toolbar image so that the toolbar stays on top of it.
    m_desk.view()->insertSubviewBelowSubview(m_stickerSelectionView, m_desk.toolbarImageView());
    applyOrientationForStickersRack();
}

void DeskPlacement::leaveStickerMode()
{
    if (m_stickerSelectionView) {
        m_stickerSelectionView->setDelegate(nullptr);
        m_stickerSelectionView->removeFromSuperview();
        m_stickerSelectionView.reset();
    }
    if (m_stickerPlacementView) {
        m_stickerPlacementView->setDelegate(nullptr);
        m_stickerPlacementView->removeFromSuperview();
        m_stickerPlacementView.reset();
    }
}

void DeskPlacement::applyOrientationForStickersRack()
{
    // Called from applyOrientations in any mode, so this returns quietly unless both sticker views
    // exist.
    if (!m_stickerSelectionView || !m_stickerPlacementView)
        return;
    const QRectF root = m_desk.view()->bounds();
    if (m_desk.alwaysInPortrait()) {
        // In portrait-locked mode the placement view is always laid out for orientation 1, not
        // inverted.
        m_stickerPlacementView->layoutForOrientation(1, false);
        m_stickerSelectionView->setFrame(QRectF(0, kToolbarHeight, root.width(), root.height() - kToolbarHeight));
    } else {
        const int orientation = m_desk.interfaceOrientation();
        m_stickerPlacementView->layoutForOrientation(orientation, isInverted());
        const bool turned = orientation == 3 || orientation == 4;
        // Unlike the overlays, the rack turns by -π/2 in orientations 3 and 4 whether or not the
        // surface is inverted.
        m_stickerSelectionView->setTransform(turned ? Geometry::makeRotation(-M_PI_2) : QTransform());
        m_stickerSelectionView->setFrame(m_desk.desktopView()->frame());
    }
    m_stickerSelectionView->setNeedsLayout();
    m_stickerSelectionView->layoutIfNeeded();
}

void DeskPlacement::stickerSelected(const QImage& image)
{
    if (m_stickerPlacementView)
        m_stickerPlacementView->activeSticker()->setImage(image);
}

void DeskPlacement::placeStickerInRect(const QRectF& rect, const QImage& stickerImage)
{
    // The rect is used as given, in surface coordinates; only the image is turned into page
    // orientation.
    writeIntoPage(intoPageOrientation(stickerImage), rect);
}

// ---------------------------------------------------------------------------------------------
// Photos

QRectF DeskPlacement::photoButtonAnchor() const
{
    const QRectF button = m_desk.deskToolbarView()->photoButton()->frame();
    return button.adjusted(kAnchorInset, kAnchorInset, -kAnchorInset, -kAnchorInset);
}

void DeskPlacement::photoButtonAction()
{
    // Without a camera there is no choice to offer, so the library picker opens at once.
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
        showPhotoPopover();
        return;
    }
    auto sheet = std::make_shared<ActionSheet>(
        QString(), this, QString(), QString(), QStringList { localized("PhotoAlbum"), localized("iPadCamera") });
    // The raw pointer lets the destructor clear the sheet's delegate; it is set back to null on
    // dismissal.
    m_sourceSheet = sheet.get();
    if (DeskHost* host = m_desk.host())
        host->setVisibleActionSheet(sheet.get());
    sheet->showFromRect(photoButtonAnchor(), m_desk.deskToolbarView()->centerPanelView(), true);
}

void DeskPlacement::actionSheetDidDismissWithButtonIndex(ActionSheet*, int buttonIndex)
{
    m_sourceSheet = nullptr;
    if (DeskHost* host = m_desk.host())
        host->setVisibleActionSheet(nullptr);
    // Any other index, such as a cancel, opens nothing.
    if (buttonIndex == kAlbumButton)
        showPhotoPopover();
    else if (buttonIndex == kCameraButton)
        showCameraPopover();
}

void DeskPlacement::showPhotoPopover()
{
    showPicker(false);
}

// Without a camera the camera picker says so itself.
void DeskPlacement::showCameraPopover()
{
    showPicker(true);
}

void DeskPlacement::showPicker(bool camera)
{
    // Any picker popover still up is retired first, so the desk holds one photos popover at a
    // time.
    retirePhotosPopover();
    auto picker = std::make_shared<ImagePickerController>(
        camera ? ImagePickerController::SourceType::Camera : ImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(this);
    if (camera)
        picker->setCameraCaptureMode(ImagePickerControllerCameraCaptureMode::Photo);
    else
        picker->setAllowsEditing(false);
    auto popover = std::make_shared<PopoverController>(picker);
    popover->setDelegate(this);
    m_desk.setPhotosPopover(popover);
    popover->presentPopoverFromRect(
        photoButtonAnchor(), m_desk.deskToolbarView()->centerPanelView(), PopoverArrowDirectionUp, true);
}

void DeskPlacement::retirePhotosPopover()
{
    PopoverController* current = m_desk.photosPopover();
    if (!current)
        return;
    current->setDelegate(nullptr);
    current->dismissPopoverAnimated(true);
    // The retired popover is kept alive and released from the main run loop later rather than
    // during this call, which can run inside the popover's own dismissal callback.
    m_retired.push_back(m_desk.takePhotosPopover());
    RunLoop::main().performAfterDelay(this, 0, [this] { m_retired.clear(); }, QStringLiteral("releasePopovers"));
}

void DeskPlacement::popoverControllerDidDismissPopover(PopoverController* popoverController)
{
    // Popovers already retired have no delegate, so only the desk's current one gets here.
    if (popoverController == m_desk.photosPopover())
        retirePhotosPopover();
}

void DeskPlacement::imagePickerControllerDidFinishPickingMediaWithInfo(
    ImagePickerController* picker, const ImagePickerMediaInfo& info)
{
    if (!info.isImage())
        return; // the picker stays up
    // The edited image is preferred and the original is used when there is none.
    const QImage image = info.editedImage.isNull() ? info.originalImage : info.editedImage;
    const bool camera = picker && picker->sourceType() == ImagePickerController::SourceType::Camera;
    retirePhotosPopover();
    // An overlay from an earlier pick is removed before the new one is made.
    if (m_photoView)
        drop(m_photoView);
    m_photoView = makeOverlay();
    applyOrientationForPhotoPlacementView();
    m_photoView->setSourceImage(image);
    // The desk mode records the image's source, camera or library.
    m_desk.switchMode(camera ? DeskViewController::DeskModeCamera : DeskViewController::DeskModePhotoLibrary);
}

// ---------------------------------------------------------------------------------------------
// Overlays

std::shared_ptr<ImageTransformerContainerView> DeskPlacement::makeOverlay()
{
    WritingSurfaceView* surface = m_desk.writingView();
    auto overlay = std::make_shared<ImageTransformerContainerView>(surface ? surface->frame() : QRectF(0, 18, 736, 864));
    overlay->setDelegate(this);
    m_desk.coverContainerView()->addSubview(overlay);
    return overlay;
}

void DeskPlacement::applyOrientationForOverlay(ImageTransformerContainerView* overlay)
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (!overlay || !surface)
        return;
    // In portrait-locked mode the overlay's transform is not touched.
    if (!m_desk.alwaysInPortrait()) {
        const int orientation = m_desk.interfaceOrientation();
        const bool turned = orientation == 3 || orientation == 4;
        overlay->setTransform(
            turned ? Geometry::makeRotation(surface->isInverted() ? M_PI_2 : -M_PI_2) : QTransform());
    }
    // The frame is set after the transform, so the overlay covers the surface in either
    // orientation.
    overlay->setFrame(surface->frame());
}

void DeskPlacement::applyOrientationForPhotoPlacementView()
{
    applyOrientationForOverlay(m_photoView.get());
}

void DeskPlacement::applyOrientationForClipboardView()
{
    applyOrientationForOverlay(m_clipboardView.get());
}

void DeskPlacement::place(std::shared_ptr<ImageTransformerContainerView>& overlay)
{
    if (!overlay)
        return;
    // Touches are off while the image is written and the overlay removed.
    m_desk.view()->setUserInteractionEnabled(false);
    const QImage image = overlay->getTransformedImage();
    if (!image.isNull()) {
        // The placement rect is converted through the overlay's transform into surface
        // coordinates.
        const QRectF rect = overlay->convertRectToView(overlay->getPlacementRect(), m_desk.writingView());
        writeIntoPage(intoPageOrientation(image), rect);
    }
    // The overlay is dropped even when its image is null, so a place always ends the overlay.
    drop(overlay);
    m_desk.view()->setUserInteractionEnabled(true);
}

void DeskPlacement::drop(std::shared_ptr<ImageTransformerContainerView>& overlay)
{
    if (!overlay)
        return;
    overlay->setDelegate(nullptr);
    overlay->removeFromSuperview();
    overlay.reset();
}

void DeskPlacement::performPhotoPlacement()
{
    place(m_photoView);
}

void DeskPlacement::performClipboardPlacement()
{
    place(m_clipboardView);
}

void DeskPlacement::imageTransformerContainerViewPaste(ImageTransformerContainerView*)
{
    // The overlay to place is the one that belongs to the current desk mode.
    if (m_desk.deskMode() == DeskViewController::DeskModeClipboard)
        performClipboardPlacement();
    else
        performPhotoPlacement();
    m_desk.switchMode(DeskViewController::DeskModePen);
}

void DeskPlacement::imageTransformerContainerViewCancel(ImageTransformerContainerView*)
{
    if (m_desk.deskMode() == DeskViewController::DeskModeClipboard)
        drop(m_clipboardView);
    else
        drop(m_photoView);
    m_desk.switchMode(DeskViewController::DeskModePen);
}

void DeskPlacement::imageTransformerContainerViewCut(ImageTransformerContainerView*)
{
    cutOrCopy(true);
}

void DeskPlacement::imageTransformerContainerViewCopy(ImageTransformerContainerView*)
{
    cutOrCopy(false);
}

// The region goes to the clipboard upright as the user sees it; a cut clears it on the page as
// one undo step. A selection outside the page changes nothing.
void DeskPlacement::cutOrCopy(bool cut)
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (!m_clipboardView || !surface)
        return;
    const QRectF placement = m_clipboardView->getPlacementRect();
    // A null placement leaves the page, the clipboard and the mode unchanged.
    if (Geometry::isNull(placement))
        return;
    const QRectF rect = m_clipboardView->convertRectToView(placement, surface);
    // The region is read in page orientation and turned back, so the clipboard holds it as it
    // looked on screen.
    const QImage image = outOfPageOrientation(surface->ink().getUIImageInRect(rect));
    if (cut) {
        surface->ink().clearImageInRect(rect);
        if (DeskPageStore* pages = m_desk.pageStore())
            pages->noteInput();
    }
    Pasteboard::generalPasteboard().setImage(image);
    // Both a cut and a copy end the clipboard overlay and return the desk to pen mode.
    drop(m_clipboardView);
    m_desk.switchMode(DeskViewController::DeskModePen);
}

// ---------------------------------------------------------------------------------------------
// The clipboard

void DeskPlacement::beginClipboard()
{
    if (m_clipboardView)
        drop(m_clipboardView);
    // The overlay is made even when the pasteboard has no image; the menu is then not shown.
    m_clipboardView = makeOverlay();
    applyOrientationForClipboardView();
    if (!Pasteboard::generalPasteboard().hasImage())
        return;
    m_desk.becomeFirstResponder();
    MenuController& menu = MenuController::sharedMenuController();
    menu.setMenuItems({ { localized("CutCopy"), QString::fromLatin1(kCutCopyAction) },
        { localized("Paste"), QString::fromLatin1(kPasteAction) } });
    Button* button = m_desk.deskToolbarView()->theCopyPasteButton();
    // The menu points at the copy-paste button in that button's own coordinates.
    menu.setTargetRect(button->bounds(), button);
    menu.setMenuVisible(true, true);
}

void DeskPlacement::pasteMenuAction2()
{
    MenuController::sharedMenuController().setMenuVisible(false, true);
    const QImage image = Pasteboard::generalPasteboard().image();
    // The pasted image goes into the clipboard overlay only when the overlay exists and the image
    // is not null.
    if (m_clipboardView && !image.isNull())
        m_clipboardView->setSourceImage(image);
}

void DeskPlacement::newCutCopyMenuAction()
{
    MenuController::sharedMenuController().setMenuVisible(false, true);
}

// ---------------------------------------------------------------------------------------------
// Rotation

void DeskPlacement::setControlsAlpha(double alpha)
{
    // Only the sticker rack fades; the overlays keep their alpha.
    if (m_stickerSelectionView)
        m_stickerSelectionView->setAlpha(alpha);
}

void DeskPlacement::applyOrientations()
{
    // Each step returns quietly when its views are absent, so this can be called in any desk mode.
    applyOrientationForStickersRack();
    applyOrientationForPhotoPlacementView();
    applyOrientationForClipboardView();
}
