#pragma once
// The quick look: one large picture per stored page of a notebook, and the blank page past the
// last, each numbered; a tap reports the page to the delegate. The rows are read once, when the
// view loads; a page's pictures are read when its row is drawn and let go right after.
#include "desk/PageListDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QList>
#include <cstdint>

class Page;
class ShelfItem;
class StoreStack;

class PageListViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
public:
    static constexpr double kRowHeight = 274, kWidth = 250, kTallHeight = 830;

    // Pages are read through `store` (the program's own when null).
    explicit PageListViewController(StoreStack* store = nullptr);
    ~PageListViewController() override;

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    int32_t currentPage() const { return m_currentPage; }
    void setCurrentPage(int32_t page) { m_currentPage = page; }
    // The current page is still being saved: its row shows `thumbnail` instead of the stored one.
    void setLazyLoadCurrentPageImage(bool lazy, const QImage& thumbnail = {})
    {
        m_lazyLoadCurrentPageImage = lazy;
        m_currentPageThumbnail = thumbnail;
    }
    PageListDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageListDelegate* delegate) { m_delegate = delegate; }
    const QList<Page*>& pagesArray() const { return m_pages; }
    TableView* tableView();

    void loadData();
    void showCurrentPage();
    // 250 x 830 for more than two stored pages, else one row per entry.
    static QSizeF contentSizeForPageCount(int pages);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int tableViewNumberOfRowsInSection(TableView*, int) override { return 1; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    StoreStack* store() const;

    StoreStack* m_store;
    ShelfItem* m_shelfItem = nullptr;
    int32_t m_currentPage = 0;
    bool m_lazyLoadCurrentPageImage = false;
    QImage m_currentPageThumbnail;
    QList<Page*> m_pages;
    DelegatePointer<PageListDelegate> m_delegate;
};
