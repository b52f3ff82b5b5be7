/*
 * Runs the photo-paper popovers for the notebook sheet. Each step builds a fresh custom paper
 * sheet, or an image picker, in its own popover, so the edited GUID, the typed name and the
 * anchoring view are kept on the flow between steps. A picked photo brings back a new sheet filled
 * from that saved state. Every popover that is replaced or closed goes through retire, which
 * detaches and dismisses it but keeps it alive until the next run-loop turn.
 */
#include "shelf/CustomPaperFlow.h"

#include "core/themes/PaperThemes.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "shelf/CustomPaperViewController.h"

CustomPaperFlow::CustomPaperFlow(CustomPaperFlowDelegate* delegate)
    : m_delegate(delegate)
{
}

CustomPaperFlow::~CustomPaperFlow()
{
    // Detached so a popover outliving the flow cannot call back into it.
    for (auto* popover : { m_customPaperPopover.get(), m_photosPopover.get() })
        if (popover)
            popover->setDelegate(nullptr);
}

CustomPaperViewController* CustomPaperFlow::customPaperViewController() const
{
    if (!m_customPaperPopover)
        return nullptr;
    // The sheet is the top of the navigation controller in customPaperPopover; any other content
    // gives null.
    auto* nav = dynamic_cast<NavigationController*>(m_customPaperPopover->contentViewController());
    return nav ? dynamic_cast<CustomPaperViewController*>(nav->topViewController()) : nullptr;
}

void CustomPaperFlow::retire(std::unique_ptr<PopoverController> popover)
{
    if (!popover)
        return;
    // Detached first, so no callback from this popover reaches the flow once it is being dropped.
    popover->setDelegate(nullptr);
    popover->dismissPopoverAnimated(false);
    m_retired.push_back(std::move(popover));
    // Each call schedules a clear. The first clear to run releases everything retired so far, and
    // later ones find the list empty.
    RunLoop::main().performAfterDelay(this, 0, [this] { m_retired.clear(); }, "releaseRetiredPopovers");
}

std::shared_ptr<CustomPaperViewController> CustomPaperFlow::presentSheet(View* anchor, bool animated)
{
    auto controller = std::make_shared<CustomPaperViewController>(CustomPaperViewController::kNibName);
    controller->setDelegate(this);
    auto nav = std::make_shared<NavigationController>(controller);
    m_customPaperPopover = std::make_unique<PopoverController>(nav);
    m_customPaperPopover->setDelegate(this);
    // With no anchor the sheet is made and held but not shown.
    if (anchor)
        m_customPaperPopover->presentPopoverFromRect(anchor->bounds(), anchor, PopoverArrowDirectionAny, animated);
    return controller;
}

void CustomPaperFlow::createCustomTemplateAction(View* createTile)
{
    retire(std::move(m_customPaperPopover));
    // An empty GUID makes a later photo step bring back a sheet for a new paper.
    m_customPaperGUID.clear();
    m_customPaperTitle.clear();
    m_hasCustomPaperTitle = false;
    m_customPaperButton = createTile;
    presentSheet(createTile, true);
}

void CustomPaperFlow::paperPreviewThumbnailViewEditPaper(View* editButton, const QString& paperGUID)
{
    retire(std::move(m_customPaperPopover));
    m_customPaperGUID.clear();
    m_customPaperTitle.clear();
    m_hasCustomPaperTitle = false;
    m_customPaperButton = editButton;
    const auto controller = presentSheet(editButton, true);
    controller->setCustomPaperGUID(paperGUID);
    m_customPaperGUID = paperGUID;
}

QString CustomPaperFlow::paperPreviewThumbnailViewDeletePaper(
    const QString& paperGUID, const QString& selectedPaperGUID)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.deletePaperTheme(paperGUID);
    return paperGUID == selectedPaperGUID ? papers.getDefaultPaperTheme() : selectedPaperGUID;
}

void CustomPaperFlow::dismissPopovers()
{
    retire(std::move(m_customPaperPopover));
    retire(std::move(m_photosPopover));
}

void CustomPaperFlow::customPaperViewControllerSelectSourceImage(CustomPaperViewController* controller)
{
    // Read before the sheet is retired: no sheet is reused, so the typed name would otherwise be
    // lost.
    m_customPaperTitle = controller->paperNameTextField()->text();
    m_hasCustomPaperTitle = true;
    retire(std::move(m_customPaperPopover));
    retire(std::move(m_photosPopover));
    auto picker = std::make_shared<ImagePickerController>(ImagePickerController::SourceType::PhotoLibrary);
    picker->setAllowsEditing(false);
    picker->setDelegate(this);
    m_photosPopover = std::make_unique<PopoverController>(picker);
    m_photosPopover->setDelegate(this);
    // If the anchoring view is gone, the picker is held but not shown.
    if (View* anchor = m_customPaperButton)
        m_photosPopover->presentPopoverFromRect(anchor->bounds(), anchor, PopoverArrowDirectionAny, false);
}

void CustomPaperFlow::imagePickerControllerDidFinishPickingMediaWithInfo(
    ImagePickerController*, const ImagePickerMediaInfo& info)
{
    if (!info.isImage())
        return; // the picker stays
    // An edited image is preferred whenever the picker supplies one.
    const QImage image = info.editedImage.isNull() ? info.originalImage : info.editedImage;
    retire(std::move(m_photosPopover));
    const auto controller = presentSheet(m_customPaperButton, true);
    // The GUID goes before the image, because an empty GUID shows the help picture, which the
    // image then replaces. The saved name goes last, over the stored title that a non-empty GUID
    // loads.
    controller->setCustomPaperGUID(m_customPaperGUID);
    controller->setSourceImage(image);
    if (m_hasCustomPaperTitle)
        controller->paperNameTextField()->setText(m_customPaperTitle);
}

void CustomPaperFlow::customPaperViewControllerSavedCustomPaper(CustomPaperViewController*, const QString& paperGUID)
{
    if (CustomPaperFlowDelegate* d = m_delegate)
        d->customPaperFlowSavedCustomPaper(this, paperGUID);
    // Called after the delegate has heard, while the sheet's popover is still held.
    dismissPopovers();
}

void CustomPaperFlow::popoverControllerDidDismissPopover(PopoverController* popoverController)
{
    // A touch outside closed it: both references go, as the sheet drops all of its popovers.
    if (popoverController == m_customPaperPopover.get() || popoverController == m_photosPopover.get())
        dismissPopovers();
}
