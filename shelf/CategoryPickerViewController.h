#pragma once
// The list of cover categories (type 0) or paper categories (type 1) shown in a popover: each row
// the category's name and, in a badge at its right, how many themes it holds. A choice goes to
// the delegate; the picker neither closes itself nor changes any theme.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"
#include "shelf/CategoryPickerDelegate.h"

#include <QStringList>

class CategoryPickerViewController : public TableViewController {
public:
    enum PickerType { Covers = 0, Papers = 1 };
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr int kBadgeTag = 300;
    static constexpr double kRowHeight = 44;
    static constexpr double kPopoverWidth = 250;

    CategoryPickerViewController(TableViewStyle style, int pickerType);
    ~CategoryPickerViewController() override;

    // Fixed when the picker is made.
    QStringList categoryGUIDs() const { return m_categoryGUIDs; }
    int categoryPickerType() const { return m_pickerType; }
    CategoryPickerDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(CategoryPickerDelegate* delegate) { m_delegate = delegate; }

    void loadView() override;

    int numberOfSectionsInTableView(TableView* tableView) override { return 1; }
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    int themeCount(const QString& categoryGUID) const;
    QString categoryName(const QString& categoryGUID) const;

    int m_pickerType;
    QStringList m_categoryGUIDs;
    DelegatePointer<CategoryPickerDelegate> m_delegate;
};
