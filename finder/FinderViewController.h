#pragma once
// The page grid of one notebook, presented full screen over the desk: every page (or those the
// filter lets through) as a PageThumbnailView in a vertically scrolling grid, 3 columns in
// portrait and 4 in landscape, with pictures only for the visible rows. A tap goes back to the
// desk on that page; the thumbnails' buttons add, duplicate, delete and move pages, and a drag
// reorders them (FinderPageOperations commits each change at once). The filter of the notebook
// is kept for a day in the FinderSearchCache handed in.
#include "finder/FinderFilter.h"
#include "finder/FinderGrid.h"
#include "finder/NotebookPickerViewControllerDelegate.h"
#include "finder/PageThumbnailDelegate.h"
#include "finder/SearchViewDelegate.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QList>
#include <memory>

class ActionSheet;
class Button;
class DataServices;
class FinderExportHost;
class FinderExportSelection;
class FinderPageOperations;
class FinderSearchCache;
class ImageView;
class Label;
class PageThumbnailImages;
class PageThumbnailView;
class PopoverController;
class ScrollView;
class ShelfItem;
class Timer;

class FinderViewController : public ViewController,
                             public ScrollViewDelegate,
                             public PageThumbnailDelegate,
                             public ActionSheetDelegate,
                             public PopoverControllerDelegate,
                             public NotebookPickerViewControllerDelegate,
                             public SearchViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLoadingMessageTag = 111;
    static constexpr int kPagesLoadedAtOnce = 100;
    static constexpr double kAutoscrollInterval = 0.01;
    static constexpr double kAutoscrollZone = 60;

    // `cache` (not owned, may be null) keeps the filters between visits.
    FinderViewController(DataServices& services, FinderSearchCache* cache);
    ~FinderViewController() override;

    // Hand-over, before the view loads.
    ShelfItem* shelfItemManagedObject() const { return m_notebook; }
    void setShelfItemManagedObject(ShelfItem* notebook);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int index) { m_currentPage = index; }
    bool lazyLoadCurrentPage() const { return m_lazyLoadCurrentPage; }
    void setLazyLoadCurrentPage(bool lazy) { m_lazyLoadCurrentPage = lazy; }
    void setCurrentPageThumbnail(const QImage& image);

    // Filter.
    const FinderFilter& filter() const { return m_filter; }
    void searchViewFilterChanged(const QString& keyword, const QList<Tag*>& tags) override;
    Button* filterButton() const { return m_filterButton.get(); }
    PopoverController* searchPopover() const { return m_searchPopover.get(); }
    void filterButtonAction();

    // Grid.
    const QList<std::shared_ptr<PageThumbnailView>>& pagesArray() const { return m_pagesArray; }
    const FinderGrid& grid() const { return m_grid; }
    ScrollView* scrollView() const { return m_scrollView.get(); }
    ImageView* backgroundImageView() const { return m_bgImageView.get(); }
    Label* titleLabel() const { return m_titleLabel.get(); }
    Button* backButton() const { return m_backButton.get(); }
    FinderPageOperations& operations() const { return *m_operations; }
    void loadData();
    void repositionPages(bool animated);
    QRectF frameForIndex(int index) const { return m_grid.frameForIndex(index); }
    void loadVisibleRows();
    void showCurrentPage();
    // Ink thumbnails still being decoded for the visible rows.
    int picturesPending() const;

    // Drag and autoscroll.
    Timer* autoscrollTimer() const { return m_autoscrollTimer.get(); }
    double autoscrollDistance() const { return m_autoscrollDistance; }
    static double autoscrollDistanceForProximityToEdge(double distance);

    // Pending delete or move.
    ActionSheet* deleteSheet() const { return m_deleteSheet.get(); }
    PopoverController* movePagePopover() const { return m_movePagePopover.get(); }

    void backButtonAction();

    // Export: the selection of pages in the toolbar, and the export of the checked ones.
    FinderExportSelection& exportSelection() const { return *m_exportSelection; }
    FinderExportHost* exportHost() const { return m_exportHost.get(); }

    // ViewController.
    void loadView() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    // ScrollViewDelegate.
    void scrollViewDidScroll(ScrollView* scrollView) override;

    // PageThumbnailDelegate.
    void pageThumbnailWasTapped(PageThumbnailView* thumb) override;
    void pageThumbnailStartedTracking(PageThumbnailView* thumb) override;
    void pageThumbnailMoved(PageThumbnailView* thumb) override;
    void pageThumbnailStoppedTracking(PageThumbnailView* thumb) override;
    std::optional<bool> pageThumbnailCanMove(PageThumbnailView* thumb) override;
    void pageThumbnailDeleteButtonTapped(PageThumbnailView* thumb) override;
    void pageThumbnailMovePageButtonTapped(PageThumbnailView* thumb) override;
    void pageThumbnailAddButtonTapped(PageThumbnailView* thumb) override;
    void pageThumbnailDuplicateButtonTapped(PageThumbnailView* thumb) override;
    void pageThumbnailDeleteAnimationComplete(PageThumbnailView* thumb) override;

    // ActionSheetDelegate (the delete confirmation).
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    // PopoverControllerDelegate.
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    // NotebookPickerViewControllerDelegate.
    void notebookPickerViewControllerShelfItemSelected(ShelfItem* notebook) override;

private:
    void buildToolbar();
    void refreshToolbar();
    void refreshPageNumbers();
    void finishLoading();
    void layOutBackground(int orientation);
    int indexOfThumb(PageThumbnailView* thumb) const;
    std::shared_ptr<PageThumbnailView> makeThumbnail(Page* page, const QRectF& frame);
    void insertThumbnailAfter(PageThumbnailView* thumb, Page* page);
    void maybeAutoscrollForThumb(PageThumbnailView* thumb);
    void legalizeAutoscrollDistance();
    void autoscrollTimerFired(PageThumbnailView* thumb);
    void stopAutoscroll();
    void savePageNumbers();
    void removePendingThumbnail(bool notebookEmpty);
    void dismissFinder();
    void refreshFilterButton();
    void dropSearchPopover(bool animated);
    void loadSearchFromCache();
    void saveSearchToCache();
    QRectF visibleRect() const;
    QString notebookKey() const;

    DataServices& m_services;
    FinderSearchCache* m_cache;
    ShelfItem* m_notebook = nullptr;
    int m_currentPage = 0;
    bool m_lazyLoadCurrentPage = false;
    bool m_handedPageLookedUp = false;
    ManagedObjectID m_handedPage; // the page m_currentPage named when the grid was first loaded
    FinderFilter m_filter;
    FinderGrid m_grid;
    std::unique_ptr<FinderPageOperations> m_operations;
    std::shared_ptr<PageThumbnailImages> m_images;
    QList<std::shared_ptr<PageThumbnailView>> m_pagesArray;

    std::shared_ptr<ImageView> m_bgImageView;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<ImageView> m_toolbarImageView;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Button> m_backButton;
    std::shared_ptr<Button> m_filterButton;
    std::unique_ptr<PopoverController> m_searchPopover;

    std::shared_ptr<Timer> m_autoscrollTimer;
    double m_autoscrollDistance = 0;
    PageThumbnailView* m_pending = nullptr; // the page whose deletion or move is pending
    bool m_pendingEmptiesNotebook = false;
    std::shared_ptr<ActionSheet> m_deleteSheet;
    std::unique_ptr<PopoverController> m_movePagePopover;
    bool m_dismissed = false;
    std::unique_ptr<FinderExportSelection> m_exportSelection;
    std::unique_ptr<FinderExportHost> m_exportHost;
};
