// Page turning through the curl, the first and last page messages, snapshots for the curl, and
// the desk's answers to its page store. The page model itself is DeskPageStore's.
#include "desk/DeskViewController.h"

#include "core/store/ShelfItem.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskTextLayer.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/DesktopView.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/Screen.h"

// Page model.
QImage DeskViewController::getImageForPage(int index)
{
    return m_pages->getImageForPage(index);
}

QString DeskViewController::getThemeForPage(int index)
{
    return m_pages->getThemeForPage(index);
}

double DeskViewController::getCreationDateForPage(int index)
{
    return m_pages->getCreationDateForPage(index);
}

QImage DeskViewController::currentPageImage() const
{
    return m_pages ? m_pages->currentPageImage() : QImage();
}

void DeskViewController::addPageIfNeeded()
{
    if (!m_pages->addPageIfNeeded(int(m_pageCurlView->currentPageIndex())))
        return;
    m_pageCurlView->setNumberOfPages(m_pageCurlView->numberOfPages() + 1);
    refreshPageNumbers();
}

// A picture of a whole page (paper, ink, footer) for the curl.
QImage DeskViewController::getPageSnapshot(const QImage& image, int pageIndex)
{
    dressOffScreenPage(composeTextLayerOverPageImage(pageIndex, image), pageIndex);
    const QImage snapshot = m_offScreenPageView->renderToImage(Screen::mainScale());
    m_offScreenPageView->drawingImageView()->setImage(QImage());
    m_offScreenPageView->smartPenIndicator()->setHidden(true);
    return snapshot;
}

void DeskViewController::dressOffScreenPage(const QImage& image, int pageIndex)
{
    m_offScreenPageView->drawingImageView()->setImage(image);
    m_offScreenPageView->applyTheme(getThemeForPage(pageIndex));
    m_offScreenPageView->pageNumberLabel()->setText(
        StringFormat::format(localized("NofN"), pageIndex + 1, int(m_pageCurlView->numberOfPages())));
    m_offScreenPageView->setDate(getCreationDateForPage(pageIndex));
    m_offScreenPageView->smartPenIndicator()->setHidden(!m_pens->isPenConnected());
}

// A turn starts: the curl shows the pages involved, the surface hides, the page left is saved.
void DeskViewController::leavesViewInitiatedTurnToPageAtIndex(LeavesView*, uint32_t pageIndex)
{
    const int from = int(m_pageCurlView->currentPageIndex());
    const int to = int(pageIndex);
    m_coverContainerView->bringSubviewToFront(m_pageCurlView.get());
    // A pen stroke cannot stay open across a turn (the page it writes on goes away).
    m_penInput->endOpenPenStroke();
    m_zoom->pageTurnBegins();
    // The boxes save first, so that the page left is stored and pictured with its text.
    m_text->finalizeTextPlacement();
    m_text->setHidden(true);
    m_turnInProgress = true;
    const QImage target = from < to ? startForwardTurn(from, to) : startBackwardTurn(from, to);
    if (m_writingView)
        m_writingView->setHidden(true);
    prepareSurfaceForTurn(to, target);
    m_deskToolbarView->setUserInteractionEnabled(false);
}

// The hidden surface takes the page the turn goes to while the finger drags the leaf, so that
// the end of the turn only shows it. Not while the page left holds ink that is not saved.
void DeskViewController::prepareSurfaceForTurn(int to, const QImage& image)
{
    m_preparedSurfaceIndex = -1;
    if (!m_writingView || surfaceIsDirty())
        return;
    m_writingView->ink().putUIImage(image);
    m_writingView->catchUp();
    m_preparedSurfaceIndex = to;
    m_preparedSurfaceImage = image.cacheKey();
}

// A page saved or read again since the turn began goes onto the surface now.
void DeskViewController::showTurnedPageOnSurface(int index, const QImage& image)
{
    const bool prepared = m_writingView && m_preparedSurfaceIndex == index
        && m_preparedSurfaceImage == image.cacheKey() && !surfaceIsDirty();
    m_preparedSurfaceIndex = -1;
    if (prepared)
        getWritingPositionForPage(index);
    else
        showPageOnSurface(index, image);
}

// The page left goes to the store as it is now.
QImage DeskViewController::beginTurn(int from, int to)
{
    DeskPageSnapshot leaving = pageSnapshot();
    leaving.pageIndex = from;
    const DeskPageStore::TurnStart start = m_pages->beginTurn(leaving, to);
    applyPageSave(start.left);
    return start.target;
}

QImage DeskViewController::startForwardTurn(int from, int to)
{
    // beginTurn takes a dirty page's image as the current one and hands it to the writer.
    const QImage next = beginTurn(from, to);
    m_pageCurlView->topPage()->setContents(getPageSnapshot(m_pages->currentPageImage(), to - 1));
    m_pageCurlView->applyTheme(getThemeForPage(to - 1));
    m_onScreenPageView->drawingImageView()->setImage(composeTextLayerOverPageImage(to, next));
    m_onScreenPageView->pageNumberLabel()->setText(
        StringFormat::format(localized("NofN"), to + 1, int(m_pageCurlView->numberOfPages())));
    m_onScreenPageView->setDate(getCreationDateForPage(to));
    m_paperThemeChangedWithPastPageTurn = m_onScreenPageView->applyTheme(getThemeForPage(to));
    return next;
}

QImage DeskViewController::startBackwardTurn(int from, int to)
{
    const QImage previous = beginTurn(from, to);
    m_pageCurlView->topPage()->setContents(getPageSnapshot(previous, to));
    m_pageCurlView->applyTheme(getThemeForPage(to));
    m_onScreenPageView->drawingImageView()->setImage(composeTextLayerOverPageImage(from, m_pages->currentPageImage()));
    return previous;
}

// The turn ended on `pageIndex`: the surface takes the new page and comes back.
void DeskViewController::leavesViewDidTurnToPageAtIndex(LeavesView*, uint32_t pageIndex)
{
    const int n = int(pageIndex);
    m_pageCurlView->topPage()->setContents(QImage());
    m_pageCurlView->topPageReverseImage()->setContents(QImage());
    m_pageCurlView->bottomPage()->setContents(QImage());
    const bool forward = m_pages->justTurnedNext();
    const QImage image = m_pages->endTurn(n);
    if (!forward)
        m_paperThemeChangedWithPastPageTurn = m_onScreenPageView->applyTheme(getThemeForPage(n));
    if (m_paperThemeChangedWithPastPageTurn) {
        applyPaperToWritingView();
        // The page put on the surface during the turn lies on the paper left behind.
        m_preparedSurfaceIndex = -1;
    }
    showTurnedPageOnSurface(n, image);
    showTextOfPage(n);
    m_turnInProgress = false;
    if (m_writingView) {
        m_writingView->setHidden(false);
        // The surface shows the page now, as after opening; a picture under it costs repaints.
        m_onScreenPageView->drawingImageView()->setImage(QImage());
    }
    m_text->setHidden(false);
    if (m_alwaysInPortrait)
        m_desktopView->scrollRectToVisible(QRectF());
    m_onScreenPageView->setDate(getCreationDateForPage(n));
    refreshPageNumbers();
    m_onScreenPageView->setHidden(false);
    m_deskToolbarView->setUserInteractionEnabled(true);
    m_coverContainerView->insertSubviewAboveSubview(m_pageCurlView, m_onScreenPageView.get());
    m_zoom->pageShown(n);
    // The pages left behind are freed as the turns go on; their memory goes back once they stop.
    MemoryPolicy::giveBackWhenQuiet();
}

// First and last page.
void DeskViewController::leavesViewNoPreviousPageTriggered(LeavesView*)
{
    showPageMessage(QStringLiteral("FirstPage"));
}

void DeskViewController::leavesViewNoNextPageTriggered(LeavesView*)
{
    showPageMessage(QStringLiteral("LastPage"));
}

void DeskViewController::showPageMessage(const QString& key, double seconds)
{
    auto message = std::make_shared<SmartMessageView>(view()->bounds(), localized(key), SmartMessageView::TextOnlyStyle);
    view()->addSubview(message);
    view()->setUserInteractionEnabled(false);
    message->dismissAfterInterval(float(seconds), this);
}

void DeskViewController::smartMessageDismissed(SmartMessageView*)
{
    if (!m_leaving)
        view()->setUserInteractionEnabled(true);
}

// What the desk hands its page store, and what it hears back.
DeskPageSnapshot DeskViewController::pageSnapshot(bool withImage)
{
    DeskPageSnapshot page;
    page.pageIndex = m_pageCurlView ? int(m_pageCurlView->currentPageIndex()) : m_shelfItem->currentPageIndex().value_or(0);
    page.dirty = surfaceIsDirty();
    page.inkChange = m_pages ? m_pages->inkChanges() : 0;
    if (m_writingView) {
        InkSurface& ink = m_writingView->ink();
        if (page.dirty || withImage)
            page.image = ink.getUIImage();
        page.writingPositions.writingPosition = ink.writingPosition();
        page.writingPositions.writingPositionLanscape = ink.writingPositionLanscape();
        page.writingPositions.writingPositionLanscapeInverted = ink.writingPositionLanscapeInverted();
    }
    page.zoomTargetOrigin = m_zoom->targetOrigin();
    page.lastAppliedTheme = m_onScreenPageView ? m_onScreenPageView->lastAppliedTheme() : QString();
    page.textLayerImage = [this, index = page.pageIndex] { return getUIImageForTextLayer(index); };
    return page;
}

bool DeskViewController::applyPageSave(const DeskPageSaveResult& result)
{
    if (result.clean && m_writingView)
        m_writingView->ink().setIsDirty(false);
    return result.saved;
}

bool DeskViewController::surfaceIsDirty() const
{
    return m_writingView && m_writingView->ink().isDirty();
}

void DeskViewController::deskPageStoreSaveDue()
{
    applyPageSave(m_pages->saveDirtyPage(pageSnapshot()));
}

void DeskViewController::deskPageStorePageUnsaved(int index)
{
    if (m_writingView && m_pageCurlView && index == int(m_pageCurlView->currentPageIndex()))
        m_writingView->ink().setIsDirty(true);
}

// The ink stays (the page stays dirty or its image waits for the next save); the user is told.
void DeskViewController::deskPageStoreSaveFailed(int, const QString& message)
{
    auto alert = std::make_shared<AlertView>(localized("PageSaveFailedTitle"), message, nullptr, localized("OK"), QStringList());
    alert->show();
}
