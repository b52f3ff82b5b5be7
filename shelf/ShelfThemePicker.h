#pragma once
// The list of shelf themes, each row with the theme's icon and "Theme n". A tap stores the theme's
// number in the settings record, commits and tells the delegate; the list stays open with the row
// selected.
#include "shelf/ShelfThemePickerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

class ShelfThemePicker : public TableViewController {
    Q_OBJECT
public:
    static constexpr double kWidth = 400;
    static constexpr double kMinimumHeight = 150;
    static constexpr const char* kCellIdentifier = "Cell";

    explicit ShelfThemePicker(TableViewStyle style);
    ~ShelfThemePicker() override;

    ShelfThemePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ShelfThemePickerDelegate* delegate) { m_delegate = delegate; }
    int themeCount() const { return m_themeCount; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    DelegatePointer<ShelfThemePickerDelegate> m_delegate;
    int m_themeCount = 0;
};
