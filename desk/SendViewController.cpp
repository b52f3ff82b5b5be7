/*
 * Builds a fixed three-row send menu. The cells are made once in the constructor, tagged with
 * their Row and served by index, so the table never recreates them. A selection is routed by the
 * cell's tag: the matching availability check runs, then either a localized one-button alert is
 * shown or the delegate is called. The Facebook row has no check. The hint footer is added after
 * the base controller has built its table.
 */
#include "desk/SendViewController.h"

#include "platform/services/Bundle.h"
#include "platform/services/MailComposer.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// An empty std::function is replaced. The mail default asks MailComposer on every tap, and the
// tweet default is always false, so without a check passed in the tweet row only ever shows its
// alert.
SendViewController::SendViewController(TableViewStyle style, Availability canSendMail, Availability canSendTweet)
    : TableViewController(style)
    , m_canSendMail(canSendMail ? std::move(canSendMail) : Availability([] { return MailComposer::canSendMail(); }))
    , m_canSendTweet(canSendTweet ? std::move(canSendTweet) : Availability([] { return false; }))
{
    setTitle(localized(QStringLiteral("SendPage")));
    // Rows appear in push order. Routing goes by tag, so reordering these lines keeps each row's
    // action.
    m_cells.push_back(makeCell(EmailRow, localized(QStringLiteral("Email")), "icon-email.png"));
    m_cells.push_back(makeCell(TweetRow, localized(QStringLiteral("Tweet")), "icon-twitter.png"));
    m_cells.push_back(makeCell(FacebookRow, QStringLiteral("Facebook"), "icon-fb.png"));
}

SendViewController::~SendViewController() = default;

std::shared_ptr<TableViewCell> SendViewController::makeCell(int tag, const QString& caption, const char* icon)
{
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
    cell->setTag(tag);
    cell->textLabel()->setText(caption);
    cell->imageView()->setImage(Bundle::imageNamed(QString::fromLatin1(icon)));
    return cell;
}

void SendViewController::loadView()
{
    // The base loadView must run first so that tableView() exists for the footer.
    TableViewController::loadView();
    auto footer = std::make_shared<View>(QRectF(0, 0, kFooterWidth, kFooterHeight));
    footer->setBackgroundColor(Qt::transparent);
    auto hint = std::make_shared<Label>(QRectF(25, 0, 350, kFooterHeight));
    hint->setText(localized(QStringLiteral("SendPageHint")));
    hint->setFont(Font::systemFontOfSize(14));
    hint->setTextColor(Qt::darkGray);
    hint->setShadowColor(Qt::white);
    hint->setShadowOffset(QSizeF(1, 1));
    hint->setNumberOfLines(0);
    hint->setTextAlignment(TextAlignment::Center);
    hint->setBackgroundColor(Qt::transparent);
    footer->addSubview(hint);
    tableView()->setTableFooterView(footer);
}

int SendViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_cells.size());
}

std::shared_ptr<TableViewCell> SendViewController::tableViewCellForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Returns null for a row outside the cells; the selection handler depends on this.
    if (indexPath.row < 0 || indexPath.row >= int(m_cells.size()))
        return nullptr;
    return m_cells[size_t(indexPath.row)];
}

void SendViewController::tableViewDidSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // Looks the cell up through the data source, so a tap on an unknown row does nothing after the
    // deselection.
    std::shared_ptr<TableViewCell> cell = tableViewCellForRowAtIndexPath(table, indexPath);
    if (!cell)
        return;
    switch (cell->tag()) {
    case EmailRow:
        if (!m_canSendMail())
            showAlert(QStringLiteral("EmailNotSetup"));
        else if (m_delegate)
            m_delegate->sendPageViaEmail();
        break;
    case TweetRow:
        if (!m_canSendTweet())
            showAlert(QStringLiteral("TwitterNotConfigured"));
        else if (m_delegate)
            m_delegate->sendPageViaTwitter();
        break;
    case FacebookRow:
        if (m_delegate)
            m_delegate->sendPageViaFacebook();
        break;
    default:
        break;
    }
}

void SendViewController::showAlert(const QString& messageKey)
{
    // The alert has no title and no delegate, only a localized OK button.
    auto alert = std::make_shared<AlertView>(QString(), localized(messageKey), nullptr, localized(QStringLiteral("OK")), QStringList());
    alert->show();
}
