// The desk's quick look and its finder: the page list popover from the page number, the jump
// it asks for, and the hand-over to the finder from the toolbar. Both store a changed page first,
// behind the "SavingNotebook" message, and hand its fresh picture on.
#include "desk/DeskViewController.h"

#include "core/store/ShelfItem.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskZoomController.h"
#include "desk/LeavesView.h"
#include "desk/PageListViewController.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"

#include <algorithm>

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
    // Saving a changed page takes a moment: the message is drawn first, the list opens on the
    // next turn of the run loop.
    if (m_writingView && m_writingView->ink().isDirty()) {
        showSavingMessage();
        RunLoop::main().performAfterDelay(this, 0, [this, button] { delayedQuickLookAction(button); });
    } else {
        delayedQuickLookAction(sender);
    }
}

void DeskViewController::delayedQuickLookAction(Control* sender)
{
    removeSavingMessage();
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

void DeskViewController::showSavingMessage()
{
    view()->setUserInteractionEnabled(false);
    auto message = std::make_shared<SmartMessageView>(view()->bounds(), localized("SavingNotebook"), SmartMessageView::SpinnerStyle);
    message->setTag(kSavingMessageTag);
    view()->addSubview(message);
}

void DeskViewController::removeSavingMessage()
{
    if (m_leaving)
        return;
    view()->setUserInteractionEnabled(true);
    if (View* message = view()->viewWithTag(kSavingMessageTag))
        message->removeFromSuperview();
}

// The finder reads and renumbers the stored pages: the open page is stored (and every queued
// save written) first, and a page that could not be stored keeps the finder closed.
void DeskViewController::finderButtonAction()
{
    if (!m_host || !m_shelfItem || m_turnInProgress || strokeInProgress())
        return;
    normalizeDeskMode();
    if (m_writingView && m_writingView->ink().isDirty()) {
        showSavingMessage();
        RunLoop::main().performAfterDelay(this, 0, [this] { delayedShowFinder(); });
    } else {
        delayedShowFinder();
    }
}

void DeskViewController::delayedShowFinder()
{
    removeSavingMessage();
    if (!m_host || m_leaving)
        return;
    const bool dirty = m_writingView && m_writingView->ink().isDirty();
    const int current = int(m_pageCurlView->currentPageIndex());
    if (!saveNotebookState(false) || !flushPageSaves())
        return;
    const QImage fresh = dirty ? composeTextLayerOverPageForThumbnail(current, m_pages->currentPageImage()) : QImage();
    const int stored = m_pages->numberOfPages();
    if (stored == 0) {
        showPageMessage(QStringLiteral("NoPagesToShowInFinder"), kNoPagesMessageDuration);
        return;
    }
    // On the blank page past the last, the finder starts at the last stored page.
    std::shared_ptr<ViewController> finder = m_host->makeFinder(m_shelfItem, std::min(current, stored - 1), fresh);
    if (!finder)
        return;
    m_returningFromFinder = true;
    presentModalViewController(finder, true);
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

// Shows page `index` at once, without the curl. For one turn of the run loop the static page
// shows it while the surface is hidden; then the surface, loaded with the same page, takes over.
void DeskViewController::showPage(uint32_t index, bool refreshCurrentPage)
{
    const int i = std::clamp(int(index), 0, m_pages->numberOfPages());
    m_pageCurlView->setCurrentPageIndex(uint32_t(i));
    const QString paper = getThemeForPage(i);
    m_pageCurlView->applyTheme(paper);
    const bool themeChanged = m_onScreenPageView->applyTheme(paper);
    // Cleared before the page is read: a page whose last save failed comes back dirty.
    if (m_writingView)
        m_writingView->ink().setIsDirty(false);
    if (refreshCurrentPage) {
        const QImage image = m_pages->loadPageAtIndex(i);
        showTextOfPage(i);
        if (m_writingView) {
            m_onScreenPageView->drawingImageView()->setImage(composeTextLayerOverPageImage(i, image));
            m_writingView->setHidden(true);
            getWritingPositionForPage(i);
        } else {
            m_onScreenPageView->drawingImageView()->setImage(image);
        }
    }
    m_onScreenPageView->setDate(getCreationDateForPage(i));
    refreshPageNumbers();
    m_zoom->pageShown(i);
    RunLoop::main().performAfterDelay(this, 0, [this, themeChanged, refreshCurrentPage] {
        delayedShowPage(themeChanged, refreshCurrentPage);
    });
}

void DeskViewController::delayedShowPage(bool themeChanged, bool refreshPage)
{
    if (!m_writingView)
        return;
    m_onScreenPageView->drawingImageView()->setImage(QImage());
    if (themeChanged)
        applyPaperToWritingView();
    if (refreshPage) {
        m_writingView->ink().putUIImage(m_pages->currentPageImage());
        m_writingView->setHidden(false);
    }
}
