#pragma once
// The user guide's pages as a column of thumbnails with their numbers, shown in a popover from
// the reader's list button. The page it opens at is scrolled to the middle on the next turn of
// the run loop; a tap on a row tells the delegate that page.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "shelf/UserGuidePageListDelegate.h"

class ShelfItem;
class TableView;

class UserGuidePageListController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 274;
    static constexpr const char* kCellIdentifier = "PageListCell";
    // The tags of a row's parts.
    static constexpr int kThumbnailTag = 1;
    static constexpr int kPageNumberTag = 2;

    UserGuidePageListController();
    ~UserGuidePageListController() override;

    UserGuidePageListDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserGuidePageListDelegate* delegate) { m_delegate = delegate; }
    // The row shown first; clamped into the guide's pages when the view loads.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    TableView* tableView();

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    std::shared_ptr<TableViewCell> makeCell() const;

    DelegatePointer<UserGuidePageListDelegate> m_delegate;
    int m_currentPage = 0;
    ShelfItem* m_shelfItem = nullptr; // not owned: the store holds it
};
