#pragma once
// The list, in a popover, from which a page is moved to another notebook: the notebooks and
// groups of one level of the shelf in shelf order (never the user guide). A group opens a list of
// its own; a notebook is confirmed in an action sheet and then reported to the delegate.
#include "finder/NotebookPickerViewControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>

class ActionSheet;
class DataServices;
class ShelfItem;

class NotebookPickerViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr double kRowHeight = 53;
    static constexpr double kPopoverWidth = 294;

    // `parent` is the group listed, or null for the main shelf.
    NotebookPickerViewController(TableViewStyle style, ShelfItem* parent, DataServices& services);
    ~NotebookPickerViewController() override;

    ShelfItem* parentShelfItem() const { return m_parent; }
    QList<ShelfItem*> shelfItems() const { return m_shelfItems; }
    ShelfItem* selectedShelfItem() const { return m_selected; }
    NotebookPickerViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(NotebookPickerViewControllerDelegate* delegate) { m_delegate = delegate; }
    TableView* tableView() const;
    ActionSheet* confirmationSheet() const { return m_sheet.get(); }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    int numberOfSectionsInTableView(TableView*) override { return 1; }
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void confirmPageMovement(ShelfItem* notebook);
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;

private:
    QString titleFor(ShelfItem* item) const;
    QString subtitleFor(ShelfItem* item) const;

    ShelfItem* m_parent;
    DataServices& m_services;
    QList<ShelfItem*> m_shelfItems;
    ShelfItem* m_selected = nullptr;
    DelegatePointer<NotebookPickerViewControllerDelegate> m_delegate;
    std::shared_ptr<ActionSheet> m_sheet;
};
