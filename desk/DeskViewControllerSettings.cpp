// The desk's side of the notebook settings popover.
#include "desk/DeskViewController.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskTextLayer.h"
#include "desk/DeskToolbarView.h"
#include "desk/LeavesView.h"
#include "desk/NotebookSettingsViewController.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/CalibrationViewController.h"
#include "ink/pen/SmartPenEngine.h"
#include "page_objects/text/TextPlacementView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"

// Opens the notebook settings popover and answers its delegate calls. Before the settings
// controller is built, the desk's mode is normalized and its state saved. The controller gets the
// pen's connection, the settings screens, the shelf item and the current page, and sits at the
// root of a navigation controller inside a popover under the toolbar's settings button. Actions
// that change the page dismiss the popover first. Each popover's release waits for a zero-delay
// run-loop task, so it is not destroyed inside its own call.
void DeskViewController::settingsButtonAction()
{
    normalizeDeskMode();
    saveNotebookState(true);
    auto settings = std::make_shared<NotebookSettingsViewController>(TableViewStyle::Grouped, m_pens->isPenConnected(), m_settingsScreens);
    settings->setDelegate(this);
    // The closure holds a QPointer, so once the desk is destroyed it answers false instead of
    // touching it; a missing host also gives false.
    settings->setCanSendTweet([desk = QPointer<DeskViewController>(this)] {
        return desk && desk->m_host && desk->m_host->canSendTweet();
    });
    settings->setShelfItemManagedObject(m_shelfItem);
    settings->setPageManagedObject(m_pages->getPageManagedObject(int(m_pageCurlView->currentPageIndex())));
    m_settingsPopover = std::make_shared<PopoverController>(std::make_shared<NavigationController>(settings));
    m_settingsPopover->setDelegate(this);
    Button* button = m_deskToolbarView->settingsButton();
    // The frame is inset by 10 on every side, so a 44 by 44 button gives a 24 by 24 anchor and the
    // arrow points inside the button.
    m_settingsPopover->presentPopoverFromRect(button->frame().adjusted(10, 10, -10, -10),
        m_deskToolbarView->rightPanelView(), PopoverArrowDirectionUp, true);
}

NotebookSettingsViewController* DeskViewController::notebookSettings() const
{
    if (!m_settingsPopover)
        return nullptr;
    // Null when there is no popover, when the content is not a navigation controller, or when its
    // stack is empty.
    auto* navigation = dynamic_cast<NavigationController*>(m_settingsPopover->contentViewController());
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    return dynamic_cast<NotebookSettingsViewController*>(navigation->viewControllers().front().get());
}

// The settings may be the caller: the popover is let go at the end of the turn.
void DeskViewController::dismissSettingsPopover()
{
    if (!m_settingsPopover)
        return;
    m_settingsPopover->dismissPopoverAnimated(true);
    // The member is emptied now, so a second call and the later did-dismiss callback find nothing
    // to release.
    RunLoop::main().performAfterDelay(this, 0, [popover = std::move(m_settingsPopover)] { });
}

void DeskViewController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // Which popover closed is found by pointer; its owner moves into a no-op task so the popover
    // outlives this call.
    if (popover == m_settingsPopover.get())
        RunLoop::main().performAfterDelay(this, 0, [gone = std::move(m_settingsPopover)] { });
    if (popover == m_pageListPopover.get())
        RunLoop::main().performAfterDelay(this, 0, [gone = std::move(m_pageListPopover)] { });
}

void DeskViewController::notebookSettingsViewControllerReadOnlyModeChanged()
{
    if (m_shelfItem->readOnly().value_or(false))
        setReadonlyMode();
    else
        dismissReadonlyMode();
}

void DeskViewController::notebookSettingsViewControllerPageTemplateChanged(
    const QString& paperGUID, bool defaultGoingForward, bool applyToAllPages)
{
    dismissSettingsPopover();
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(paperGUID);
    m_onScreenPageView->applyTheme(paperGUID);
    m_pageCurlView->applyTheme(papers.currentPaperTheme());
    const int index = int(m_pageCurlView->currentPageIndex());
    StoreStack* store = m_services.storeStack();
    // A stored page takes the paper and is committed, then refreshed in the context when a store
    // stack exists.
    if (Page* page = m_pages->getPageManagedObject(index)) {
        page->setPaperTheme(paperGUID);
        commitStore();
        if (store)
            store->managedObjectContext()->refreshObject(page, false);
    } else if (applyPageSave(m_pages->saveImageForPage(pageSnapshot(true), true, true))) {
        // An unstored page is stored now with the paper just shown, so the choice is kept.
        m_pageCurlView->setNumberOfPages(uint32_t(m_pages->numberOfPages() + 1));
        refreshPageNumbers();
    }
    // Applying to all pages also sets the shelf item's paper, as the going-forward choice does.
    if (defaultGoingForward || applyToAllPages) {
        m_shelfItem->setPaperTheme(paperGUID);
        commitStore();
    }
    // The paper reaches the writing view before the early return, so a change to the current page
    // alone still shows.
    applyPaperToWritingView();
    m_writingView->ink().publishCanvas();
    if (!applyToAllPages)
        return;
    for (int i = 0; i < m_pages->numberOfPages(); ++i) {
        if (Page* page = m_pages->getPageManagedObject(i)) {
            page->setPaperTheme(paperGUID);
            commitStore();
            if (store)
                store->managedObjectContext()->refreshObject(page, false);
        }
    }
}

// Clearing is one undo step on the surface, and the cleared page is saved at once, like the
// page after a stroke, so a stop right after it finds the page cleared or as it was.
void DeskViewController::notebookSettingsViewControllerClearPageAction()
{
    dismissSettingsPopover();
    m_writingView->ink().eraseAll();
    addPageIfNeeded();
    const int index = int(m_pageCurlView->currentPageIndex());
    // With the text tool's layer up, its entries are cleared and shown again from the page;
    // otherwise the surface's text image is rebuilt and the canvas published.
    if (TextPlacementView* layer = textPlacementView()) {
        layer->clearTextEntries(false);
        layer->showTextForPage(m_pages->getPageManagedObject(index));
    } else {
        putTextForPage(index);
        m_writingView->ink().publishCanvas();
    }
    saveNotebookState(true);
}

void DeskViewController::notebookSettingsSmartPenCalibration()
{
    dismissSettingsPopover();
    presentModalViewController(std::make_shared<CalibrationViewController>(*m_pens), true);
}
