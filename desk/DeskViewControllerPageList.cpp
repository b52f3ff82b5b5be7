// The desk's quick look: the page list popover from the page number, and the jump it asks for.
#include "desk/DeskViewController.h"

#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskZoomController.h"
#include "desk/LeavesView.h"
#include "desk/PageListViewController.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"

// Only the page button in use opens the list: the zoom panel's while it is open, else the
// navigator's while it shows, else the one over the page label while pages can be turned.
bool DeskViewController::quickLookAllowed(Control* sender) const
{
    if (!sender)
        return false;
    if (m_zoom->isZoomModeOn())
        return sender->tag() == kZoomPanelPageButtonTag;
    if (m_auxNavigator && !m_auxNavigator->isHidden())
        return sender->tag() == AuxiliaryPageNavigatorView::kQuickLookButtonTag;
    return sender->tag() == kQuickLookButtonTag && m_pageCurlView->canTurnPage();
}

void DeskViewController::quickLookButtonAction(Control* sender)
{
    if (!quickLookAllowed(sender) || m_pens->isPenConnected() || strokeInProgress() || m_turnInProgress)
        return;
    normalizeDeskMode();
    QPointer<Control> button(sender);
    // Saving a changed page takes a moment: the list opens on the next turn of the run loop.
    if (m_writingView && m_writingView->ink().isDirty())
        RunLoop::main().performAfterDelay(this, 0, [this, button] { delayedQuickLookAction(button); });
    else
        delayedQuickLookAction(sender);
}

void DeskViewController::delayedQuickLookAction(Control* sender)
{
    if (!sender)
        return;
    const bool dirty = m_writingView && m_writingView->ink().isDirty();
    const int current = int(m_pageCurlView->currentPageIndex());
    saveNotebookState(true);
    auto list = std::make_shared<PageListViewController>(m_services.storeStack());
    list->setDelegate(this);
    list->setShelfItemManagedObject(m_shelfItem);
    list->setCurrentPage(current);
    if (dirty)
        list->setLazyLoadCurrentPageImage(true, composeTextLayerOverPageForThumbnail(current, m_pages->currentPageImage()));
    m_pageListPopover = std::make_shared<PopoverController>(list);
    m_pageListPopover->setDelegate(this);
    m_pageListPopover->presentPopoverFromRect(sender->bounds(), sender, PopoverArrowDirectionAny, true);
}

void DeskViewController::pageSelectedFromPageList(uint32_t pageIndex)
{
    if (m_pageListPopover) {
        m_pageListPopover->dismissPopoverAnimated(true);
        RunLoop::main().performAfterDelay(this, 0, [gone = std::move(m_pageListPopover)] { });
    }
    if (int(pageIndex) != int(m_pageCurlView->currentPageIndex()))
        showPage(pageIndex, true);
}

// Shows page `index` at once, without the curl.
void DeskViewController::showPage(uint32_t index, bool refreshCurrentPage)
{
    const int i = std::clamp(int(index), 0, m_pages->numberOfPages());
    m_pageCurlView->setCurrentPageIndex(uint32_t(i));
    const QString paper = getThemeForPage(i);
    m_pageCurlView->applyTheme(paper);
    const bool themeChanged = m_onScreenPageView->applyTheme(paper);
    if (themeChanged)
        applyPaperToWritingView();
    if (refreshCurrentPage) {
        showPageOnSurface(i, m_pages->loadPageAtIndex(i));
        showTextOfPage(i);
    }
    if (m_writingView)
        m_writingView->ink().setIsDirty(false);
    m_onScreenPageView->setDate(getCreationDateForPage(i));
    refreshPageNumbers();
    m_zoom->pageShown(i);
}
