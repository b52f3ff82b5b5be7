#pragma once
// The shelf's options popover: the shelf theme (leading to the theme list), a switch for the date
// and page count under the tiles, and the help entry. Each change is stored in the settings
// record, committed at once, and told to the delegate (the shelf), which redraws itself.
#include "shelf/ShelfSettingsViewControllerDelegate.h"
#include "shelf/ShelfThemePickerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <vector>

class Switch;
class TableViewCell;

class ShelfSettingsViewController : public TableViewController,
                                    public ShelfThemePickerDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 400;
    static constexpr double kHeight = 158;

    explicit ShelfSettingsViewController(TableViewStyle style);
    ~ShelfSettingsViewController() override;

    ShelfSettingsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ShelfSettingsViewControllerDelegate* delegate) { m_delegate = delegate; }
    Switch* dateShowHideSwitch() const { return m_dateShowHideSwitch.get(); }
    const std::vector<std::vector<std::shared_ptr<TableViewCell>>>& cells() const { return m_cells; }

    void dateShowHideSwitchChangedAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void shelfThemePickerDelegateShelfThemeChanged() override;

private:
    void buildCells();

    DelegatePointer<ShelfSettingsViewControllerDelegate> m_delegate;
    std::shared_ptr<Switch> m_dateShowHideSwitch;
    std::vector<std::vector<std::shared_ptr<TableViewCell>>> m_cells;
};
