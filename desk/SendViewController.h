#pragma once
// The send-page menu inside the notebook settings: e-mail, tweet and the social network, one row
// each. It checks that the chosen way is available and tells its delegate; the delegate sends.
//
// E-mail needs a desktop mail client (otherwise the "EmailNotSetup" alert), the tweet an account
// to send through (otherwise "TwitterNotConfigured"). The social network's row always reaches the
// delegate; its sheet deals with a missing login.
#include "desk/SendViewControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <functional>
#include <memory>
#include <vector>

class TableViewCell;

class SendViewController : public TableViewController {
    Q_OBJECT
public:
    enum Row { EmailRow = 0, TweetRow = 1, FacebookRow = 2 };
    static constexpr double kFooterWidth = 400, kFooterHeight = 90;
    using Availability = std::function<bool()>;

    // `canSendMail` by default asks the desktop (MailComposer); without `canSendTweet` no account
    // to tweet through is known.
    explicit SendViewController(TableViewStyle style, Availability canSendMail = {}, Availability canSendTweet = {});
    ~SendViewController() override;

    SendViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SendViewControllerDelegate* delegate) { m_delegate = delegate; }
    const std::vector<std::shared_ptr<TableViewCell>>& cells() const { return m_cells; }

    void loadView() override;
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    std::shared_ptr<TableViewCell> makeCell(int tag, const QString& caption, const char* icon);
    static void showAlert(const QString& messageKey);

    DelegatePointer<SendViewControllerDelegate> m_delegate;
    Availability m_canSendMail;
    Availability m_canSendTweet;
    std::vector<std::shared_ptr<TableViewCell>> m_cells;
};
