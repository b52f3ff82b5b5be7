#pragma once
// The notebook sheet's side of papers made from photos, for AddNotebookView to forward to: the
// create tile and a tile's edit button open the custom paper sheet in a popover; choosing a
// photo swaps it for the image picker (keeping the name typed), and the picked photo brings the
// sheet back holding it; Save reports the paper; a tile's delete button deletes it. The flow
// holds its two popovers (customPaperPopover, photosPopover) and drops them when they close.
//
//     AddNotebookView::createCustomTemplateAction(tile)        -> m_customPapers.createCustomTemplateAction(tile)
//     AddNotebookView::paperPreviewThumbnailViewEditPaper(t, g) -> m_customPapers.paperPreviewThumbnailViewEditPaper(t->editButton(), g)
//     AddNotebookView::paperPreviewThumbnailViewDeletePaper(t, g)
//         -> selectedPaperGUID = m_customPapers.paperPreviewThumbnailViewDeletePaper(g, selectedPaperGUID); refill "CUSTOM"
//     AddNotebookView::dismissPopovers()                        -> also m_customPapers.dismissPopovers()
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "shelf/CustomPaperFlowDelegate.h"
#include "shelf/CustomPaperViewControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CustomPaperViewController;
class PopoverController;
class View;

class CustomPaperFlow : public QObject,
                        public CustomPaperViewControllerDelegate,
                        public ImagePickerControllerDelegate,
                        public PopoverControllerDelegate {
    Q_OBJECT
public:
    explicit CustomPaperFlow(CustomPaperFlowDelegate* delegate = nullptr);
    ~CustomPaperFlow() override;

    CustomPaperFlowDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(CustomPaperFlowDelegate* delegate) { m_delegate = delegate; }

    // The create tile: a sheet for a new paper, pointing at the tile.
    void createCustomTemplateAction(View* createTile);
    // A photo paper tile's edit button: a sheet showing that paper, pointing at the button.
    void paperPreviewThumbnailViewEditPaper(View* editButton, const QString& paperGUID);
    // After the tile's own confirmation: deletes the paper (hides it while notebooks or pages
    // use it) and answers the sheet's selection afterwards: the default paper when the deleted
    // one was selected, else `selectedPaperGUID` unchanged.
    QString paperPreviewThumbnailViewDeletePaper(const QString& paperGUID, const QString& selectedPaperGUID);
    // Dismisses both popovers (without animation) and drops them.
    void dismissPopovers();

    void customPaperViewControllerSelectSourceImage(CustomPaperViewController* controller) override;
    void customPaperViewControllerSavedCustomPaper(CustomPaperViewController* controller, const QString& paperGUID) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        ImagePickerController* picker, const ImagePickerMediaInfo& info) override;
    void popoverControllerDidDismissPopover(PopoverController* popoverController) override;

    QString customPaperGUID() const { return m_customPaperGUID; }
    QString customPaperTitle() const { return m_customPaperTitle; }
    View* customPaperButton() const { return m_customPaperButton; }
    PopoverController* customPaperPopover() const { return m_customPaperPopover.get(); }
    PopoverController* photosPopover() const { return m_photosPopover.get(); }
    // The sheet in customPaperPopover (none when it is not up).
    CustomPaperViewController* customPaperViewController() const;

private:
    std::shared_ptr<CustomPaperViewController> presentSheet(View* anchor, bool animated);
    // Keeps a popover alive to the end of the turn: its content may be the caller.
    void retire(std::unique_ptr<PopoverController> popover);

    DelegatePointer<CustomPaperFlowDelegate> m_delegate;
    QString m_customPaperGUID;
    QString m_customPaperTitle;
    bool m_hasCustomPaperTitle = false;
    QPointer<View> m_customPaperButton;
    std::unique_ptr<PopoverController> m_customPaperPopover;
    std::unique_ptr<PopoverController> m_photosPopover;
    std::vector<std::unique_ptr<PopoverController>> m_retired;
};
