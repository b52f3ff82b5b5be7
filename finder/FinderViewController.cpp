/*
 * Drives the finder screen for one notebook: a scroll view of page thumbnails placed by a grid,
 * under a toolbar with a filter popover and an export selection. loadData builds one thumbnail per
 * page the filter yields, and m_pagesArray's order is the grid order. Dragging reorders that list,
 * and once tracking stops savePageNumbers hands the order to the page operations. Delete and move
 * go through m_pending: the store is changed first, then the thumbnail's delete animation ends in
 * removePendingThumbnail, which closes the finder when the notebook emptied. Thumbnails load only
 * for visible rows, refreshed on scroll and rotation.
 */
#include "finder/FinderViewController.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/SmartMessageView.h"
#include "export/ExportManager.h"
#include "finder/FinderExportHost.h"
#include "sharing/OnlineExportServices.h"
#include "finder/FinderExportSelection.h"
#include "finder/FinderPageOperations.h"
#include "finder/FinderSearchCache.h"
#include "finder/NotebookPickerViewController.h"
#include "finder/PageThumbnailImages.h"
#include "finder/PageThumbnailView.h"
#include "finder/SearchViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Timer.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

// The thumbnail images object is made once, at the main screen's scale, and shared with every
// thumbnail view made later.
FinderViewController::FinderViewController(DataServices& services, FinderSearchCache* cache)
    : m_services(services)
    , m_cache(cache)
    , m_images(std::make_shared<PageThumbnailImages>(services, Screen::mainScale()))
{
}

// Clears each delegate that points back here, so sheets, popovers, thumbnails and the scroll view
// cannot call into a destroyed controller; the move popover is released at the end of the run loop
// turn.
FinderViewController::~FinderViewController()
{
    m_exportHost.reset();
    stopAutoscroll();
    if (m_deleteSheet)
        m_deleteSheet->setDelegate(nullptr);
    if (m_movePagePopover) {
        m_movePagePopover->setDelegate(nullptr);
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
    }
    dropSearchPopover(false);
    for (const auto& thumb : m_pagesArray)
        thumb->setDelegate(nullptr);
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void FinderViewController::setShelfItemManagedObject(ShelfItem* notebook)
{
    m_notebook = notebook;
    // Operations are rebuilt for the new notebook; thumbnails already loaded are not rebuilt here.
    m_operations = std::make_unique<FinderPageOperations>(m_services, notebook);
}

void FinderViewController::setCurrentPageThumbnail(const QImage& image)
{
    m_images->setCurrentPageThumbnail(image);
}

QString FinderViewController::notebookKey() const
{
    return m_notebook ? m_notebook->objectID().URIRepresentation().toString() : QString();
}

// View tree.
void FinderViewController::loadView()
{
    ViewController::loadView();
    const QSizeF size = view()->bounds().size();
    view()->setBackgroundColor(QColor(59, 59, 59));
    m_bgImageView = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("bg.png")));
    m_bgImageView->setFrame(QRectF(0, 0, 768, 1024));
    view()->addSubview(m_bgImageView);

    // The scroll view starts 44 points down, under the title bar, and fills the rest of the view,
    // growing with it.
    m_scrollView = std::make_shared<ScrollView>(QRectF(0, 44, size.width(), size.height() - 44));
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setCanCancelContentTouches(false);
    m_scrollView->setDelegate(this);
    view()->addSubview(m_scrollView);
    buildToolbar();
    // The cached filter is restored before the first appearance, so the first loadData already
    // applies it.
    loadSearchFromCache();
}

void FinderViewController::buildToolbar()
{
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    m_toolbarImageView = std::make_shared<ImageView>(themes.shelfToolbarImage());
    m_toolbarImageView->setFrame(QRectF(0, 0, 1024, 60));
    view()->addSubview(m_toolbarImageView);

    m_titleLabel = std::make_shared<Label>(QRectF(234, 0, 300, 44));
    m_titleLabel->setBackgroundColor(Qt::transparent);
    m_titleLabel->setTextColor(themes.titleTextColor());
    m_titleLabel->setShadowColor(themes.titleTextShadowColor());
    m_titleLabel->setShadowOffset(QSizeF(0, 1));
    m_titleLabel->setFont(Font::boldSystemFontOfSize(18));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    view()->addSubview(m_titleLabel);

    m_backButton = std::make_shared<Button>(QRectF(10, 0, 35, 44));
    m_backButton->setImage(Bundle::imageNamed(QStringLiteral("notebook-sel.png")), ControlStateNormal);
    m_backButton->setImage(Bundle::imageNamed(QStringLiteral("notebook.png")), ControlStateSelected);
    m_backButton->addTarget(this, &FinderViewController::backButtonAction, ControlEventTouchUpInside);
    view()->addSubview(m_backButton);

    m_filterButton = std::make_shared<Button>(QRectF(0, 0, 35, 44));
    m_filterButton->setImage(Bundle::imageNamed(QStringLiteral("filter.png")), ControlStateNormal);
    m_filterButton->setImage(Bundle::imageNamed(QStringLiteral("filter-sel.png")), ControlStateSelected);
    m_filterButton->setShowsTouchWhenHighlighted(true);
    m_filterButton->addTarget(this, &FinderViewController::filterButtonAction, ControlEventTouchUpInside);
    view()->addSubview(m_filterButton);

    // The selection reads the live thumbnail list through a lambda, so it always sees the current
    // order; its export callback uses m_exportHost, which is created just below.
    m_exportSelection = std::make_unique<FinderExportSelection>(Guard(this),
        [this]() -> const QList<std::shared_ptr<PageThumbnailView>>& { return m_pagesArray; }, [this] { refreshToolbar(); },
        [this](const std::set<unsigned>& pages) { m_exportHost->showExportPopover(pages, m_exportSelection->exportToButton()); });
    m_exportSelection->build(view().get());
    // The host's cancel callback returns control to the export selection.
    m_exportHost = std::make_unique<FinderExportHost>(m_services, m_notebook, view().get(),
        [this] { return m_scrollView->frame(); }, [this] { m_exportSelection->exportCancelButtonAction(); });
    m_exportHost->setServiceEntries(OnlineExportServices::entry(ExportManager::ExportModeDropbox),
        OnlineExportServices::entry(ExportManager::ExportModeEvernote));
}

void FinderViewController::refreshToolbar()
{
    const QString title = m_notebook ? m_notebook->title() : QString();
    m_titleLabel->setText(title.isEmpty() ? localized(QStringLiteral("Finder")) : title);
    const double width = view()->bounds().width();
    QRectF frame = m_titleLabel->frame();
    // Centres the 300-point title: a view 1024 wide puts its left edge at 362.
    frame.moveLeft(width / 2 - 150);
    m_titleLabel->setFrame(frame);
    // Left of the export button's place (35 points wide, 10 from the edge).
    QRectF filter = m_filterButton->frame();
    // For example, a view 768 wide and a filter button 35 wide give a left edge of 768 - 35 - 10 -
    // 35 - 10 = 678.
    filter.moveLeft(width - 35 - 10 - filter.width() - 10);
    m_filterButton->setFrame(filter);
    m_exportSelection->layOut(width, m_titleLabel.get(), m_backButton.get(), m_filterButton.get());
}

// The portrait picture, turned a quarter for landscape, covers the whole screen from the top of
// the view; what lies below the view is not seen. The turned copy is made once a turn rather
// than turning the view: a view turned against the window is sampled afresh at every repaint.
void FinderViewController::layOutBackground(int orientation)
{
    const bool landscape = FinderGrid::isLandscape(orientation);
    const QImage upright = Bundle::imageNamed(QStringLiteral("bg.png"));
    m_bgImageView->setImage(landscape ? ImageAdditions::imageRotatedByDegrees(upright, 90) : upright);
    m_bgImageView->setFrame(landscape ? QRectF(0, 0, 1024, 768) : QRectF(0, 0, 768, 1024));
}

// Appearing.
void FinderViewController::viewWillAppear(bool)
{
    if (!m_notebook)
        return;
    // Up to kPagesLoadedAtOnce pages load at once; a larger notebook first shows a message tagged
    // kLoadingMessageTag and blocks input, which finishLoading undoes.
    if (m_operations->pageCount() <= kPagesLoadedAtOnce) {
        loadData();
    } else {
        auto message = std::make_shared<SmartMessageView>(
            m_scrollView->frame(), localized(QStringLiteral("LoadingPages")), SmartMessageView::SpinnerStyle);
        message->setTag(kLoadingMessageTag);
        view()->addSubview(message);
        view()->setUserInteractionEnabled(false);
        // The message is drawn before the grid is built.
        RunLoop::main().performAfterDelay(this, 0, [this] { loadData(); });
    }
    refreshToolbar();
    layOutBackground(interfaceOrientation());
}

void FinderViewController::loadData()
{
    // Rebuilds from scratch: old thumbnails lose their delegate before leaving the scroll view, so
    // they stop reporting here.
    for (const auto& thumb : m_pagesArray) {
        thumb->setDelegate(nullptr);
        thumb->removeFromSuperview();
    }
    m_pagesArray.clear();
    StoreStack* store = m_services.storeStack();
    if (!store || !m_notebook)
        return;
    // The picture the desk handed over belongs to the page it had open, wherever that page has
    // moved since: known by the page itself, not by the index it had then.
    if (m_lazyLoadCurrentPage && !m_handedPageLookedUp) {
        // The flag makes the lookup run only once, so later reloads after reordering do not read
        // m_currentPage again.
        m_handedPageLookedUp = true;
        if (Page* handed = m_operations->pageAtIndex(m_currentPage))
            m_handedPage = handed->objectID();
    }
    // Only pages passing the keyword and tag filter get thumbnails, so m_pagesArray can hold fewer
    // entries than the notebook has pages.
    const QList<Page*> pages = m_filter.pages(*store, m_notebook);
    for (Page* page : pages) {
        auto thumb = makeThumbnail(page, QRectF(0, 0, FinderGrid::kThumbnailWidth, FinderGrid::kThumbnailHeight));
        // Only the handed page's thumbnail is flagged, and only while m_lazyLoadCurrentPage is set
        // and that page was found.
        thumb->setLoadThumbnailFromDelegate(m_lazyLoadCurrentPage && !m_handedPage.isNull() && page->objectID() == m_handedPage);
        m_pagesArray.append(thumb);
    }
    repositionPages(false);
    showCurrentPage();
    loadVisibleRows();
    refreshFilterButton();
    finishLoading();
}

void FinderViewController::finishLoading()
{
    // Input is re-enabled only when a loading message exists, since only that path disabled it.
    if (View* message = view()->viewWithTag(kLoadingMessageTag)) {
        message->removeFromSuperview();
        view()->setUserInteractionEnabled(true);
    }
}

std::shared_ptr<PageThumbnailView> FinderViewController::makeThumbnail(Page* page, const QRectF& frame)
{
    auto thumb = std::make_shared<PageThumbnailView>(frame, page, m_images);
    thumb->setDelegate(this);
    m_exportSelection->prepare(thumb.get());
    m_scrollView->addSubview(thumb);
    return thumb;
}

// Grid.
void FinderViewController::repositionPages(bool animated)
{
    // The grid is rebuilt from the current bounds and orientation on every call, so rotation needs
    // no other update.
    m_grid = FinderGrid(m_scrollView->bounds().size(), FinderGrid::isLandscape(interfaceOrientation()));
    const QRectF visible = visibleRect();
    for (int i = 0; i < m_pagesArray.size(); ++i) {
        PageThumbnailView* thumb = m_pagesArray[i].get();
        const QRectF target = m_grid.frameForIndex(i);
        // A thumbnail already at its slot is skipped. A dragged one gets its new home but stays
        // under the finger; the others animate only when their target is on screen and jump there
        // otherwise.
        if (thumb->frame().topLeft() == target.topLeft() && thumb->home() == target)
            continue;
        thumb->setHome(target);
        if (thumb->isDragging())
            continue;
        if (animated && target.intersects(visible))
            thumb->goHome();
        else
            thumb->setFrame(target);
    }
    m_scrollView->setContentSize(QSizeF(m_scrollView->bounds().width(), m_grid.contentHeight(int(m_pagesArray.size()))));
}

QRectF FinderViewController::visibleRect() const
{
    return QRectF(m_scrollView->contentOffset(), m_scrollView->bounds().size());
}

void FinderViewController::showCurrentPage()
{
    // A notebook without a current index highlights index 0. Only the first matching thumbnail is
    // selected and scrolled to, and none is selected when the filter hides the current page.
    const int current = m_notebook->currentPageIndex().value_or(0);
    for (const auto& thumb : m_pagesArray) {
        if (thumb->pageManagedObject()->pageIndex() == current) {
            thumb->setSelected(true);
            m_scrollView->scrollRectToVisible(thumb->frame(), false);
            return;
        }
    }
}

void FinderViewController::loadVisibleRows()
{
    const FinderGrid::Rows rows
        = m_grid.visibleRows(m_scrollView->contentOffset().y(), m_scrollView->bounds().height(), m_scrollView->contentSize().height());
    const int perRow = m_grid.maxItemsInRow();
    for (int i = 0; i < m_pagesArray.size(); ++i) {
        // For example, with 4 per row, thumbnail 9 lies in row 2; rows first through lastVisible
        // load, and thumbnails outside them that are loaded get unloaded.
        const int row = i / perRow;
        PageThumbnailView* thumb = m_pagesArray[i].get();
        if (row >= rows.first && row <= rows.lastVisible)
            thumb->loadPage();
        else if (thumb->isLoaded())
            thumb->unloadPage();
    }
}

int FinderViewController::picturesPending() const
{
    return m_images->pendingCount();
}

void FinderViewController::refreshPageNumbers()
{
    for (const auto& thumb : m_pagesArray) {
        if (thumb->isLoaded())
            thumb->refreshPageNumber();
    }
}

// Linear search returning -1 when the thumbnail has left the list; callers use this to detect a
// pointer that is no longer listed.
int FinderViewController::indexOfThumb(PageThumbnailView* thumb) const
{
    for (int i = 0; i < m_pagesArray.size(); ++i) {
        if (m_pagesArray[i].get() == thumb)
            return i;
    }
    return -1;
}

void FinderViewController::scrollViewDidScroll(ScrollView*)
{
    loadVisibleRows();
}

// Rotation.
void FinderViewController::willAnimateRotationToInterfaceOrientation(int orientation, double)
{
    repositionPages(false);
    loadVisibleRows();
    layOutBackground(orientation);
    refreshToolbar();
}

void FinderViewController::didRotateFromInterfaceOrientation(int)
{
    // Sheets and popovers anchored to the old layout are closed. Cancelling the delete sheet
    // reaches actionSheetDidDismissWithButtonIndex as a non-confirmation, and the move popover
    // loses its delegate and m_pending, so no move follows.
    if (m_deleteSheet && m_deleteSheet->isVisible())
        m_deleteSheet->dismissWithClickedButtonIndex(m_deleteSheet->cancelButtonIndex(), true);
    if (m_movePagePopover) {
        m_movePagePopover->setDelegate(nullptr);
        m_movePagePopover->dismissPopoverAnimated(true);
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
        m_pending = nullptr;
    }
    dropSearchPopover(true);
    // The export popover is presented again rather than closed.
    if (m_exportHost->exportPopover())
        m_exportHost->presentPopoverAgain();
}

// Filter.
void FinderViewController::searchViewFilterChanged(const QString& keyword, const QList<Tag*>& tags)
{
    m_filter.keyword = keyword;
    m_filter.tags = tags;
    loadData();
    refreshToolbar();
}

void FinderViewController::refreshFilterButton()
{
    m_filterButton->setSelected(!m_filter.isEmpty());
}

void FinderViewController::filterButtonAction()
{
    // Any earlier search popover is dropped first, so only one exists at a time.
    dropSearchPopover(false);
    auto search = std::make_shared<SearchViewController>(m_services);
    search->setDelegate(this);
    search->setContentSizeForViewInPopover(QSizeF(SearchViewController::kWidth, SearchViewController::kHeight));
    m_searchPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(search));
    m_searchPopover->setDelegate(this);
    m_searchPopover->presentPopoverFromRect(m_filterButton->bounds(), m_filterButton.get(), PopoverArrowDirectionAny, true);
    search->loadFilters(m_filter.keyword, m_filter.tags);
}

void FinderViewController::dropSearchPopover(bool animated)
{
    if (!m_searchPopover)
        return;
    // Both the popover's and the search view's delegates are cleared before release, so neither
    // calls back once it is gone.
    m_searchPopover->setDelegate(nullptr);
    if (auto* navigation = dynamic_cast<NavigationController*>(m_searchPopover->contentViewController()))
        if (auto* search = dynamic_cast<SearchViewController*>(navigation->topViewController()))
            search->setDelegate(nullptr);
    if (m_searchPopover->isPopoverVisible())
        m_searchPopover->dismissPopoverAnimated(animated);
    PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_searchPopover));
}

void FinderViewController::loadSearchFromCache()
{
    // An expired entry is removed by load, and the filter is left as it was when there is no entry
    // or no store.
    if (m_cache && m_services.storeStack())
        m_cache->load(notebookKey(), RunLoop::main().now(), *m_services.storeStack()->managedObjectContext(), m_filter);
}

void FinderViewController::saveSearchToCache()
{
    // Saving an empty filter erases the notebook's entry.
    if (m_cache)
        m_cache->save(notebookKey(), m_filter, RunLoop::main().now());
}

// Leaving.
void FinderViewController::backButtonAction()
{
    dismissFinder();
}

void FinderViewController::pageThumbnailWasTapped(PageThumbnailView* thumb)
{
    // In export mode a tap toggles the page's export selection instead of opening it.
    if (m_exportSelection->exportMode()) {
        m_exportSelection->pageThumbnailWasTapped(thumb);
        return;
    }
    // Every other highlight is cleared, and the current index is set (0 when the page has none)
    // and committed before the finder closes.
    for (const auto& other : m_pagesArray)
        other->setSelected(other.get() == thumb);
    m_notebook->setCurrentPageIndex(thumb->pageManagedObject()->pageIndex().value_or(0));
    m_services.storeStack()->commitDataChanges();
    dismissFinder();
}

// The clean-up belongs to the dismissal itself: a sheet over the finder leaves it all in place.
void FinderViewController::dismissFinder()
{
    // m_dismissed makes any later call a no-op, for example a back tap after a page tap.
    if (m_dismissed)
        return;
    m_dismissed = true;
    stopAutoscroll();
    saveSearchToCache();
    // The delegate is cleared first, so cancelling the sheet here does not reach
    // actionSheetDidDismissWithButtonIndex.
    if (m_deleteSheet) {
        m_deleteSheet->setDelegate(nullptr);
        if (m_deleteSheet->isVisible())
            m_deleteSheet->dismissWithClickedButtonIndex(m_deleteSheet->cancelButtonIndex(), false);
        m_deleteSheet.reset();
    }
    if (m_movePagePopover) {
        m_movePagePopover->setDelegate(nullptr);
        m_movePagePopover->dismissPopoverAnimated(false);
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
    }
    dropSearchPopover(false);
    // Loaded thumbnails are unloaded and the handed-over current picture is cleared before the
    // modal closes.
    for (const auto& thumb : m_pagesArray) {
        if (thumb->isLoaded())
            thumb->unloadPage();
    }
    m_images->setCurrentPageThumbnail(QImage());
    dismissModalViewControllerAnimated(true);
}

// Dragging.
std::optional<bool> FinderViewController::pageThumbnailCanMove(PageThumbnailView*)
{
    // Dragging is allowed only when every page has a thumbnail, that is, when no filter hides
    // pages; savePageNumbers checks the same.
    return m_operations->pageCount() == m_pagesArray.size();
}

void FinderViewController::pageThumbnailStartedTracking(PageThumbnailView* thumb)
{
    // Raised so the dragged thumbnail draws above its neighbours.
    m_scrollView->bringSubviewToFront(thumb);
}

void FinderViewController::pageThumbnailMoved(PageThumbnailView* thumb)
{
    maybeAutoscrollForThumb(thumb);
    // Nothing is exchanged while the dragged thumbnail is off screen.
    if (!thumb->frame().intersects(visibleRect()))
        return;
    const int own = indexOfThumb(thumb);
    if (own < 0)
        return;
    // The estimate looks only one way from the thumbnail's own place, by its height against its
    // home: a sideways drag along its own row would never exchange. Both ways are examined (a
    // few rows around the finger, still not the whole grid).
    const int perRow = m_grid.maxItemsInRow();
    const double h = m_grid.rowHeight();
    const QRectF frame = thumb->frame();
    // Worked case: 4 per row, row height 300, frame from y 950 to 1250 give upper = max(0, 4 ×
    // trunc(650/300) - 1) = 7 and lower = min(n - 1, trunc(1550/300) × 4) = 20.
    const int upper = std::max(0, perRow * int(std::trunc((frame.y() - h) / h)) - 1);
    const int lower = std::min(int(m_pagesArray.size()) - 1, int(std::trunc((frame.bottom() + h) / h)) * perRow);
    // The hot spot is the frame shrunk by 110 points at each side and 135 at top and bottom; a
    // neighbour is exchanged only when it overlaps that central area.
    const QRectF hotSpot = frame.adjusted(110, 135, -110, -135);
    for (int i = std::min(upper, own); i <= std::max(lower, own); ++i) {
        if (i == own || i < 0 || i >= m_pagesArray.size())
            continue;
        if (!m_pagesArray[i]->frame().intersects(hotSpot))
            continue;
        // The dragged thumbnail is reinserted at the neighbour's index, shifting the ones between
        // by one place. Only the first hit per move counts, and repositionPages gives each
        // thumbnail its new home.
        std::shared_ptr<PageThumbnailView> dragged = m_pagesArray.takeAt(own);
        m_pagesArray.insert(i, dragged);
        repositionPages(true);
        return;
    }
}

double FinderViewController::autoscrollDistanceForProximityToEdge(double distance)
{
    // Speed grows as the finger nears the edge: at distance 0 it is ceil(kAutoscrollZone / 5), and
    // each further 5 points removes one point per tick.
    return std::ceil((kAutoscrollZone - distance) / 5);
}

void FinderViewController::maybeAutoscrollForThumb(PageThumbnailView* thumb)
{
    // Reset on each move. The finger's y in content coordinates is compared with both visible
    // edges, and a negative distance scrolls up.
    m_autoscrollDistance = 0;
    const QRectF visible = visibleRect();
    if (thumb->frame().intersects(visible)) {
        const double y = thumb->frame().top() + thumb->touchLocation().y();
        const double toTop = y - visible.top(), toBottom = visible.bottom() - y;
        if (toTop < kAutoscrollZone)
            m_autoscrollDistance = -autoscrollDistanceForProximityToEdge(toTop);
        else if (toBottom < kAutoscrollZone)
            m_autoscrollDistance = autoscrollDistanceForProximityToEdge(toBottom);
    }
    if (m_autoscrollDistance == 0) {
        stopAutoscroll();
        return;
    }
    // One repeating timer is kept, and later moves only change m_autoscrollDistance, which the
    // timer reads. The QPointer stops the timer once the thumbnail view is destroyed.
    if (!m_autoscrollTimer) {
        QPointer<PageThumbnailView> target(thumb);
        m_autoscrollTimer = Timer::scheduled(this, kAutoscrollInterval, true, [this, target](Timer&) {
            if (target)
                autoscrollTimerFired(target);
            else
                stopAutoscroll();
        });
    }
}

void FinderViewController::legalizeAutoscrollDistance()
{
    const double offset = m_scrollView->contentOffset().y();
    const double maxDown = m_scrollView->contentSize().height() - (offset + m_scrollView->bounds().height());
    // Clamps to what can still scroll: offset 100, content 2000 and view 900 high give maxDown
    // 900, so -150 becomes -100.
    m_autoscrollDistance = std::min(std::max(m_autoscrollDistance, -offset), maxDown);
}

void FinderViewController::autoscrollTimerFired(PageThumbnailView* thumb)
{
    legalizeAutoscrollDistance();
    const QPointF offset = m_scrollView->contentOffset();
    const double y = offset.y() + m_autoscrollDistance;
    // Content shorter than the view makes maxDown negative (content 500, view 900, offset 0 give
    // -400), which this guard catches.
    if (y < 0)
        return;
    m_scrollView->setContentOffset(QPointF(offset.x(), y));
    // The thumbnail moves by the same amount, so it stays under the finger as the content scrolls.
    thumb->moveByOffset(QPointF(0, m_autoscrollDistance));
}

void FinderViewController::stopAutoscroll()
{
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    m_autoscrollTimer.reset();
}

void FinderViewController::pageThumbnailStoppedTracking(PageThumbnailView*)
{
    stopAutoscroll();
    // Saving waits for the next run loop turn after tracking ends.
    RunLoop::main().performAfterDelay(this, 0, [this] { savePageNumbers(); });
}

void FinderViewController::savePageNumbers()
{
    // No save while a filter hides pages, so only a full order is ever renumbered.
    if (m_operations->pageCount() != m_pagesArray.size())
        return;
    QList<Page*> order;
    Page* current = nullptr;
    for (const auto& thumb : m_pagesArray) {
        order.append(thumb->pageManagedObject());
        // The selected thumbnail's page stays current; current stays null when none is selected.
        if (thumb->isSelected())
            current = thumb->pageManagedObject();
    }
    m_operations->saveOrder(order, current);
    refreshPageNumbers();
}

// Delete.
void FinderViewController::pageThumbnailDeleteButtonTapped(PageThumbnailView* thumb)
{
    // A second tap replaces an open sheet, and the old sheet's delegate is cleared so its
    // dismissal is ignored.
    if (m_deleteSheet)
        m_deleteSheet->setDelegate(nullptr);
    m_deleteSheet = std::make_shared<ActionSheet>(localized(QStringLiteral("AreYouSureToDeletePage")), this, QString(),
        localized(QStringLiteral("YesPleaseDelete")), QStringList { localized(QStringLiteral("Cancel")) });
    m_pending = thumb;
    m_deleteSheet->showFromRect(PageThumbnailView::kDeleteButtonFrame, thumb, true);
}

void FinderViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // Only button 0 counts, and only when it is the destructive one; any other index, cancel
    // included, clears m_pending.
    const bool confirmed = buttonIndex == 0 && buttonIndex == actionSheet->destructiveButtonIndex();
    if (m_deleteSheet.get() == actionSheet)
        m_deleteSheet.reset();
    PageThumbnailView* thumb = m_pending;
    // The thumbnail must still be listed; a reload in between would have removed it.
    if (!confirmed || !thumb || indexOfThumb(thumb) < 0) {
        m_pending = nullptr;
        return;
    }
    // The page, its rows and the renumbering are one commit; the grid follows.
    m_pendingEmptiesNotebook = m_operations->deletePage(thumb->pageManagedObject());
    // The animation's completion finishes the removal, and m_pendingEmptiesNotebook carries the
    // result there.
    thumb->startDeleteAnimation();
}

void FinderViewController::pageThumbnailDeleteAnimationComplete(PageThumbnailView* thumb)
{
    // Animations of other thumbnails are ignored; only the pending one is removed.
    if (thumb != m_pending)
        return;
    removePendingThumbnail(m_pendingEmptiesNotebook);
}

void FinderViewController::removePendingThumbnail(bool notebookEmpty)
{
    PageThumbnailView* thumb = m_pending;
    m_pending = nullptr;
    const int index = indexOfThumb(thumb);
    if (index < 0)
        return;
    std::shared_ptr<PageThumbnailView> gone = m_pagesArray.takeAt(index);
    gone->setDelegate(nullptr);
    gone->removeFromSuperview();
    // An emptied notebook closes the finder instead of laying out an empty grid.
    if (notebookEmpty) {
        dismissFinder();
        return;
    }
    refreshPageNumbers();
    repositionPages(true);
    loadVisibleRows();
}

// Move to another notebook.
void FinderViewController::pageThumbnailMovePageButtonTapped(PageThumbnailView* thumb)
{
    auto picker = std::make_shared<NotebookPickerViewController>(TableViewStyle::Plain, nullptr, m_services);
    picker->setDelegate(this);
    if (m_movePagePopover) {
        m_movePagePopover->setDelegate(nullptr);
        // A previous move popover is released without calling back here before the new one
        // replaces it.
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
    }
    m_movePagePopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(picker));
    m_movePagePopover->setDelegate(this);
    // m_pending is shared by the delete and move flows, so the latest tap decides which thumbnail
    // acts.
    m_pending = thumb;
    Button* button = thumb->movePageButton();
    m_movePagePopover->presentPopoverFromRect(button->bounds(), button, PopoverArrowDirectionAny, true);
}

void FinderViewController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // The user closed the search popover; its delegates are cleared and it is released.
    if (popover == m_searchPopover.get()) {
        dropSearchPopover(false);
        return;
    }
    if (popover != m_movePagePopover.get())
        return;
    PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
}

void FinderViewController::notebookPickerViewControllerShelfItemSelected(ShelfItem* notebook)
{
    // The delegate is cleared before dismissal, so popoverControllerDidDismissPopover is not
    // involved.
    if (m_movePagePopover) {
        m_movePagePopover->setDelegate(nullptr);
        m_movePagePopover->dismissPopoverAnimated(true);
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_movePagePopover));
    }
    PageThumbnailView* thumb = m_pending;
    // Choosing the same notebook, or a thumbnail that is no longer listed, cancels without
    // changes.
    if (!thumb || notebook == m_notebook || indexOfThumb(thumb) < 0) {
        m_pending = nullptr;
        return;
    }
    m_pendingEmptiesNotebook = m_operations->movePage(thumb->pageManagedObject(), notebook);
    // The moved page leaves the grid through the same animation and removePendingThumbnail path as
    // a deletion.
    thumb->startDeleteAnimation();
}

// Add and duplicate.
void FinderViewController::insertThumbnailAfter(PageThumbnailView* thumb, Page* page)
{
    const int index = indexOfThumb(thumb);
    // The new thumbnail starts on the tapped one's frame and moves to its slot with the others.
    auto added = makeThumbnail(page, thumb->frame());
    m_pagesArray.insert(index + 1, added);
    // The current page's highlight follows its page, whose index may have grown.
    for (const auto& other : m_pagesArray)
        other->setSelected(other->pageManagedObject()->pageIndex() == m_notebook->currentPageIndex().value_or(0));
    refreshPageNumbers();
    repositionPages(true);
    // Loaded at once, since it is scrolled into view just after.
    added->loadPage();
    m_scrollView->scrollRectToVisible(added->home(), true);
}

void FinderViewController::pageThumbnailAddButtonTapped(PageThumbnailView* thumb)
{
    // addPageAfter gives null for a page that is not the notebook's, and then nothing is inserted.
    if (Page* page = m_operations->addPageAfter(thumb->pageManagedObject()))
        insertThumbnailAfter(thumb, page);
}

void FinderViewController::pageThumbnailDuplicateButtonTapped(PageThumbnailView* thumb)
{
    if (Page* copy = m_operations->duplicatePage(thumb->pageManagedObject()))
        insertThumbnailAfter(thumb, copy);
    // The spinner stops whether or not a copy was made.
    thumb->stopSpinner();
}
