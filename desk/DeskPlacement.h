#pragma once
// How pixels other than strokes enter the page on the desk: stickers (the panel and the layer of
// sticker mode), photos from the picker (photo-library and camera modes) and regions of the page
// cut or copied to the system clipboard and pasted back (clipboard mode). An overlay of the page
// objects lies over the writing surface while the user places the image; this side then writes
// the result into the page as one undo step, through the same page-change path as a stroke.
//
// Part of the desk, which owns it and calls it from its mode switches, rotations and toolbar
// actions; it reaches the desk's views, surface and pages through the desk. A QObject so that
// overlays, pickers and sheets that outlive it find no delegate. Main thread only.
#include "page_objects/placement/ImageTransformerContainerDelegate.h"
#include "page_objects/stickers/StickerPlacementDelegate.h"
#include "page_objects/stickers/StickerSelectionDelegate.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class DeskViewController;
class ImageTransformerContainerView;
class PopoverController;
class StickerPlacementView;
class StickerSelectionView;

class DeskPlacement : public QObject,
                      public StickerSelectionDelegate,
                      public StickerPlacementDelegate,
                      public ImageTransformerContainerDelegate,
                      public ImagePickerControllerDelegate,
                      public ActionSheetDelegate,
                      public PopoverControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* kPasteAction = "pasteMenuAction2";
    static constexpr const char* kCutCopyAction = "newCutCopyMenuAction";

    explicit DeskPlacement(DeskViewController& desk);
    ~DeskPlacement() override;
    DeskPlacement(const DeskPlacement&) = delete;
    DeskPlacement& operator=(const DeskPlacement&) = delete;

    StickerSelectionView* stickerSelectionView() const { return m_stickerSelectionView.get(); }
    StickerPlacementView* stickerPlacementView() const { return m_stickerPlacementView.get(); }
    ImageTransformerContainerView* photoView() const { return m_photoView.get(); }
    ImageTransformerContainerView* clipboardView() const { return m_clipboardView.get(); }
    ActionSheet* photoSourceSheet() const { return m_sourceSheet; }

    // Sticker mode: the layer over the surface and the panel below the toolbar, and back.
    void enterStickerMode();
    void leaveStickerMode();
    void applyOrientationForStickersRack();

    // The photo button (after the desk has normalised its mode): the library at once without a
    // camera, else a choice of source.
    void photoButtonAction();
    void showPhotoPopover();
    void showCameraPopover();
    void applyOrientationForPhotoPlacementView();
    void applyOrientationForClipboardView();
    // Writes the overlay's image into the page (nothing when it yields none) and drops it.
    void performPhotoPlacement();
    void performClipboardPlacement();
    // The copy-paste button (after the desk has normalised its mode): an empty region overlay,
    // and the choice between cutting or copying a region and pasting the clipboard's picture
    // when it holds one. The desk enters clipboard mode afterwards.
    void beginClipboard();
    // The desk's own edit-menu items while the clipboard overlay is new.
    void pasteMenuAction2();
    void newCutCopyMenuAction();
    // Rotation: the sticker views fade with the controls; everything follows the new layout.
    void setControlsAlpha(double alpha);
    void applyOrientations();

    // StickerSelectionDelegate, StickerPlacementDelegate
    void stickerSelected(const QImage& image) override;
    void placeStickerInRect(const QRectF& rect, const QImage& stickerImage) override;
    // ImageTransformerContainerDelegate
    void imageTransformerContainerViewPaste(ImageTransformerContainerView* view) override;
    void imageTransformerContainerViewCancel(ImageTransformerContainerView* view) override;
    void imageTransformerContainerViewCut(ImageTransformerContainerView* view) override;
    void imageTransformerContainerViewCopy(ImageTransformerContainerView* view) override;
    // ImagePickerControllerDelegate, ActionSheetDelegate, PopoverControllerDelegate
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        ImagePickerController* picker, const ImagePickerMediaInfo& info) override;
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void popoverControllerDidDismissPopover(PopoverController* popoverController) override;

private:
    // Landscape: the interface turned (3 or 4) and the notebook not held upright.
    bool isLandscape() const;
    bool isInverted() const;
    QImage intoPageOrientation(const QImage& image) const;
    QImage outOfPageOrientation(const QImage& image) const;
    std::shared_ptr<ImageTransformerContainerView> makeOverlay();
    void applyOrientationForOverlay(ImageTransformerContainerView* overlay);
    // Writes the image into the page at a rectangle of the writing surface, as one undo step.
    void writeIntoPage(const QImage& image, const QRectF& surfaceRect);
    void place(std::shared_ptr<ImageTransformerContainerView>& overlay);
    void drop(std::shared_ptr<ImageTransformerContainerView>& overlay);
    void cutOrCopy(bool cut);
    void showPicker(bool camera);
    QRectF photoButtonAnchor() const;
    // A popover is released on a later turn: the picker that called back is still running.
    void retirePhotosPopover();

    DeskViewController& m_desk;
    std::shared_ptr<StickerSelectionView> m_stickerSelectionView;
    std::shared_ptr<StickerPlacementView> m_stickerPlacementView;
    std::shared_ptr<ImageTransformerContainerView> m_photoView;
    std::shared_ptr<ImageTransformerContainerView> m_clipboardView;
    QPointer<ActionSheet> m_sourceSheet;
    std::vector<std::shared_ptr<PopoverController>> m_retired;
};
