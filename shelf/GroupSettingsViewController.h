#pragma once
// The settings of one group on the shelf: its name (changed in an alert with a text field), its
// colour code (chosen in a pushed picker) and a red button that asks to ungroup it. Every change
// is stored and committed at once and the group's tile restyled.
#include "shelf/GroupNapkinPickerViewControllerDelegate.h"
#include "shelf/GroupSettingsViewControllerDelegate.h"
#include "shelf/ShelfItemTile.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <vector>

class Button;
class DataServices;
class MultilineTextCell;
class TableViewCell;
class TextField;

class GroupSettingsViewController : public TableViewController,
                                    public AlertViewDelegate,
                                    public ActionSheetDelegate,
                                    public GroupNapkinPickerViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 300;
    static constexpr int kNameCellTag = 100;
    static constexpr int kColorCellTag = 101;
    static constexpr int kNameFieldTag = 11111;

    // Spaces and tabs cut from both ends (other white space stays).
    static QString trimmedName(const QString& text);

    // `services`: the store its changes are committed to.
    GroupSettingsViewController(DataServices& services, TableViewStyle style);
    ~GroupSettingsViewController() override;

    std::shared_ptr<ShelfItemTile> shelfItemView() const { return m_shelfItemView; }
    void setShelfItemView(std::shared_ptr<ShelfItemTile> tile) { m_shelfItemView = std::move(tile); }
    GroupSettingsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GroupSettingsViewControllerDelegate* delegate) { m_delegate = delegate; }
    const std::vector<std::shared_ptr<MultilineTextCell>>& cells() const { return m_cells; }
    Button* ungroupButton() const { return m_ungroupButton.get(); }
    // The rename alert while it shows.
    AlertView* nameAlert() const { return m_nameAlert.get(); }
    ActionSheet* ungroupSheet() const { return m_ungroupSheet.get(); }

    void reloadGroupInfo();
    MultilineTextCell* cellForIndexPath(const IndexPath& indexPath) const;
    MultilineTextCell* cellWithTag(int tag) const;
    void repositionPopover();
    void ungroupAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void didPresentAlertView(AlertView* alertView) override;
    void alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex) override;
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void groupNapkinPickerViewControllerSelectedOption(GroupNapkinPickerViewController* picker, int option) override;

private:
    ShelfItem* group() const;
    void showNameAlert();
    void commitAndRestyle();

    DataServices& m_services;
    std::shared_ptr<ShelfItemTile> m_shelfItemView;
    DelegatePointer<GroupSettingsViewControllerDelegate> m_delegate;
    std::vector<std::shared_ptr<MultilineTextCell>> m_cells;
    std::shared_ptr<Button> m_ungroupButton;
    std::shared_ptr<AlertView> m_nameAlert;
    std::shared_ptr<ActionSheet> m_ungroupSheet;
};
