#pragma once
// The passcode of one notebook: whether one is set, setting or changing it through the keypad,
// and removing it after a confirmation. A notebook that has a passcode shows nothing of this
// screen until its passcode has been entered on the verify keypad during this visit: the row and
// the remove button stay away, no action runs, and a keypad that leaves unverified (by any way out
// of the navigation stack) closes the popover instead of uncovering the screen.
//
// The keypad comes from a PasscodeKeypadMaker (setKeypadMaker, else the process-wide default), so
// this screen does not depend on the keypad's class.
#include "shelf/PasscodeKeypadRequest.h"
#include "shelf/PasswordSettingViewControllerDelegate.h"
#include "shelf/ShelfItemTile.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <QPointer>

class ActionSheet;
class AlertView;
class Button;
class DataServices;
class MultilineTextCell;

class PasswordSettingViewController : public TableViewController,
                                      public ActionSheetDelegate,
                                      public PasscodeKeypadListener {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 416;
    static constexpr int kRemoveSheetTag = 1;
    static constexpr int kLockOutMinutes = 5;
    static constexpr const char* kPasscodeShown = "* * * *";

    // The maker every new screen starts with (whoever links the keypad sets it at start-up).
    static void setDefaultKeypadMaker(PasscodeKeypadMaker maker);

    // `services`: the store its changes are committed to.
    PasswordSettingViewController(DataServices& services, TableViewStyle style);
    ~PasswordSettingViewController() override;

    std::shared_ptr<ShelfItemTile> shelfItemView() const { return m_shelfItemView; }
    void setShelfItemView(std::shared_ptr<ShelfItemTile> tile) { m_shelfItemView = std::move(tile); }
    PasswordSettingViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PasswordSettingViewControllerDelegate* delegate) { m_delegate = delegate; }
    void setKeypadMaker(PasscodeKeypadMaker maker) { m_keypadMaker = std::move(maker); }
    MultilineTextCell* cell() const { return m_cell.get(); }
    Button* removePasswordButton() const { return m_removePasswordButton.get(); }
    bool pinVerified() const { return m_pinVerified; }
    // Whether the settings may be shown: no passcode, or it was entered during this visit.
    bool isUnlocked();
    ActionSheet* removeSheet() const { return m_removeSheet.get(); }

    void refreshTableView();
    void removePasscodeAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;

    void pinSet(ViewController* keypad) override;
    void pinVerified(ViewController* keypad) override;
    void pinCanceled(ViewController* keypad) override;
    void pinReset(ViewController* keypad) override;

private:
    ShelfItem* notebook() const;
    bool hasPasscode() const;
    bool pushKeypad(PasscodeKeypadRequest::Mode mode, const QString& title);
    void popBackHere();
    void showLocked();
    void askToClose();

    DataServices& m_services;
    std::shared_ptr<ShelfItemTile> m_shelfItemView;
    DelegatePointer<PasswordSettingViewControllerDelegate> m_delegate;
    PasscodeKeypadMaker m_keypadMaker;
    std::shared_ptr<MultilineTextCell> m_cell;
    std::shared_ptr<Button> m_removePasswordButton;
    std::shared_ptr<ActionSheet> m_removeSheet;
    bool m_pinVerified = false;
    bool m_verifyKeypadShown = false; // a verify keypad was pushed and has not reported success
    bool m_showsSettings = false; // what the table shows now
};
