/*
 * Keeps a notebook's passcode settings hidden until the verify keypad succeeds. Each appearance
 * checks isUnlocked: when it holds, the table is refreshed; otherwise the table is emptied and a
 * verify keypad is pushed. If one was already pushed and came back without success, the popover is
 * asked to close instead. Keypads come from m_keypadMaker and answer through the listener methods,
 * which set m_pinVerified and pop back here. Removing the passcode goes through an action sheet;
 * its dismissal clears the passcode, commits the store and reapplies the tile's settings.
 * m_showsSettings decides what the table data source returns.
 */
#include "shelf/PasswordSettingViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "shelf/ButtonGlossy.h"
#include "shelf/MultilineTextCell.h"

#include <QLoggingCategory>

namespace {

constexpr QSizeF kHeaderSize(300, 25);
constexpr QSizeF kPasswordFooterSize(300, 100);
constexpr int kRemoveButtonIndex = 0;

// This is a function-local static, so it exists on first use whatever the static start-up order.
// It stays empty until setDefaultKeypadMaker runs, and then pushKeypad fails.
PasscodeKeypadMaker& defaultKeypadMaker()
{
    static PasscodeKeypadMaker maker;
    return maker;
}

} // namespace

void PasswordSettingViewController::setDefaultKeypadMaker(PasscodeKeypadMaker maker)
{
    // Only screens built after this call get the new maker; existing ones keep the copy they took.
    defaultKeypadMaker() = std::move(maker);
}

PasswordSettingViewController::PasswordSettingViewController(DataServices& services, TableViewStyle style)
    : TableViewController(style)
    , m_services(services)
    , m_keypadMaker(defaultKeypadMaker())
{
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Bordered));
    setTitle(localized(QStringLiteral("PasscodeSettings")));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));

    m_cell = std::make_shared<MultilineTextCell>(TableViewCellStyle::Default, QString());
    m_cell->captionLabel()->setText(localized(QStringLiteral("Passcode")));
    m_cell->contentLabel()->setFont(Font::boldSystemFontOfSize(20));
    m_cell->contentLabel()->setTextAlignment(TextAlignment::Right);
    m_cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);

    // The button is centred in the 320 width: 160 - 150 puts it at x 10, and it is 300 wide.
    m_removePasswordButton = ButtonGlossy::destructiveButton(
        QRectF(kWidth / 2 - 150, 10, 300, 40), localized(QStringLiteral("RemovePasscode")));
    m_removePasswordButton->addTarget(Guard(this), [this] { removePasscodeAction(); }, ControlEventTouchUpInside);
    m_removePasswordButton->setHidden(true);
}

PasswordSettingViewController::~PasswordSettingViewController()
{
    // If the sheet outlives this screen, its dismissal is not reported back to this destroyed
    // object.
    if (m_removeSheet)
        m_removeSheet->setDelegate(nullptr);
}

void PasswordSettingViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    table->setRowHeight(44);
    table->setTableHeaderView(std::make_shared<View>(QRectF(QPointF(), kHeaderSize)));
    table->tableHeaderView()->setBackgroundColor(Qt::transparent);
    auto footer = std::make_shared<View>(QRectF(QPointF(), kPasswordFooterSize));
    footer->setBackgroundColor(Qt::transparent);
    // The remove button lives in the footer, and refreshTableView shows it only while a passcode
    // exists.
    footer->addSubview(m_removePasswordButton);
    table->setTableFooterView(footer);
}

ShelfItem* PasswordSettingViewController::notebook() const
{
    // With no tile there is no notebook, and isUnlocked is false, so the screen stays locked.
    return m_shelfItemView ? m_shelfItemView->shelfItemManagedObject() : nullptr;
}

bool PasswordSettingViewController::hasPasscode() const
{
    ShelfItem* item = notebook();
    return item && item->passcode().has_value();
}

bool PasswordSettingViewController::isUnlocked()
{
    // With no notebook this is false. A notebook without a passcode gives true. With a passcode it
    // is true only after pinVerified or pinSet has set m_pinVerified, which nothing shown here
    // clears.
    return notebook() && (!hasPasscode() || m_pinVerified);
}

void PasswordSettingViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (isUnlocked()) {
        refreshTableView();
        return;
    }
    // The table is emptied before any keypad goes up, so nothing shows behind it.
    showLocked();
    // Back here without the passcode (the keypad was closed some other way): never uncover.
    if (m_verifyKeypadShown) {
        askToClose();
        return;
    }
    // This fails when there is no maker, no navigation controller, or the maker returned null, and
    // the screen then closes.
    if (!pushKeypad(PasscodeKeypadRequest::Verify, localized(QStringLiteral("PasscodeSettings"))))
        askToClose();
}

void PasswordSettingViewController::showLocked()
{
    m_showsSettings = false;
    m_removePasswordButton->setHidden(true);
    tableView()->reloadData();
}

void PasswordSettingViewController::refreshTableView()
{
    if (!isUnlocked()) {
        showLocked();
        return;
    }
    const bool locked = hasPasscode();
    if (locked) {
        // The same four stars show whatever the passcode's length.
        m_cell->contentLabel()->setText(QString::fromLatin1(kPasscodeShown));
        m_cell->contentLabel()->setFont(Font::boldSystemFontOfSize(20));
    } else {
        m_cell->contentLabel()->setText(localized(QStringLiteral("PasscodeNotSet")));
        m_cell->contentLabel()->setFont(Font::systemFontOfSize(15));
    }
    m_removePasswordButton->setHidden(!locked);
    // The table reloads only when switching away from the locked view. Otherwise only the shared
    // cell's labels and the button change.
    if (!m_showsSettings) {
        m_showsSettings = true;
        tableView()->reloadData();
    }
}

int PasswordSettingViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    // There are no rows while locked, so no row can be selected.
    return m_showsSettings ? 1 : 0;
}

std::shared_ptr<TableViewCell> PasswordSettingViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    return m_showsSettings && indexPath.row == 0 ? m_cell : nullptr;
}

void PasswordSettingViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath&)
{
    if (!isUnlocked())
        return;
    // An empty title lets the keypad keep its own.
    pushKeypad(PasscodeKeypadRequest::Set, QString());
}

bool PasswordSettingViewController::pushKeypad(PasscodeKeypadRequest::Mode mode, const QString& title)
{
    NavigationController* navigation = navigationController();
    if (!m_keypadMaker || !navigation) {
        qWarning("Passcode settings: no passcode keypad to show");
        return false;
    }
    PasscodeKeypadRequest request;
    request.pinMode = mode;
    request.title = title;
    request.contentSizeForViewInPopover = contentSizeForViewInPopover();
    request.shelfItemView = m_shelfItemView;
    request.delegate = this;
    std::shared_ptr<ViewController> keypad = m_keypadMaker(request);
    if (!keypad)
        return false;
    // The flag is set before the push, so when this screen reappears after any pop it knows a
    // verify keypad went up.
    if (mode == PasscodeKeypadRequest::Verify)
        m_verifyKeypadShown = true;
    navigation->pushViewController(keypad, true);
    return true;
}

void PasswordSettingViewController::popBackHere()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToViewController(this, true);
}

void PasswordSettingViewController::askToClose()
{
    // Not from inside the appearance call that found the screen locked.
    RunLoop::main().performAfterDelay(Guard(this), 0, [this] {
        if (m_delegate)
            m_delegate->passwordSettingDismissPopover(this);
    });
}

void PasswordSettingViewController::removePasscodeAction()
{
    // This is checked again so a call that arrives while the screen is locked, or has no passcode,
    // does nothing.
    if (!isUnlocked() || !hasPasscode())
        return;
    m_removeSheet = std::make_shared<ActionSheet>(localized(QStringLiteral("RemovePasscodeConfirmation")), this,
        localized(QStringLiteral("Cancel")), localized(QStringLiteral("YesPleaseRemove")), QStringList());
    m_removeSheet->setTag(kRemoveSheetTag);
    m_removeSheet->showInView(view().get());
}

void PasswordSettingViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    if (actionSheet == m_removeSheet.get())
        m_removeSheet.reset();
    // Only the remove sheet's destructive index clears the passcode, and only while still
    // unlocked. That guarantees notebook() and m_shelfItemView are non-null below.
    if (actionSheet->tag() != kRemoveSheetTag || buttonIndex != kRemoveButtonIndex || !isUnlocked())
        return;
    notebook()->setPasscode(std::nullopt);
    if (StoreStack* store = m_services.storeStack())
        store->commitDataChanges();
    m_shelfItemView->applySettings();
    refreshTableView();
}

void PasswordSettingViewController::pinSet(ViewController*)
{
    m_pinVerified = true;
    // m_pinVerified is set so that a passcode set on this visit does not lock the screen again.
    m_verifyKeypadShown = false;
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
    if (m_shelfItemView)
        m_shelfItemView->applySettings();
    refreshTableView();
}

void PasswordSettingViewController::pinVerified(ViewController*)
{
    m_pinVerified = true;
    m_verifyKeypadShown = false;
    // The reappearance after this pop finds isUnlocked true and refreshes the table.
    popBackHere();
}

void PasswordSettingViewController::pinCanceled(ViewController*)
{
    // If the screen is still locked when it reappears, viewWillAppear sees m_verifyKeypadShown and
    // closes the popover.
    popBackHere();
}

void PasswordSettingViewController::pinReset(ViewController*)
{
    // kLockOutMinutes, which is 5, is formatted into the notice. The popover then closes at once,
    // not through askToClose.
    auto alert = std::make_shared<AlertView>(QString(),
        StringFormat::format(localized(QStringLiteral("PasscodeTrialsExpiredNotice")), kLockOutMinutes), nullptr,
        QString(), QStringList { localized(QStringLiteral("OK")) });
    alert->show();
    if (m_delegate)
        m_delegate->passwordSettingDismissPopover(this);
}
