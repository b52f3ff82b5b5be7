/*
 * Edits one group through its shelf tile: the name in an alert holding a text field, the colour
 * code in a pushed GroupNapkinPickerViewController, and ungrouping through a confirmation sheet.
 * The two rows are built once in the constructor and served from m_cells, found by tag rather than
 * dequeued. A rename or colour choice is written to the group's ShelfItem, committed to the store,
 * applied to the tile and shown again in the rows. Ungrouping and repositioning the popover are
 * left to the delegate.
 */
#include "shelf/GroupSettingsViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextField.h"
#include "shelf/ButtonGlossy.h"
#include "shelf/GroupNapkinPickerViewController.h"
#include "shelf/MultilineTextCell.h"

namespace {

constexpr QSizeF kGroupFooterSize(300, 100);
// The alert's OK button; its Cancel button is the other one.
constexpr int kOKButtonIndex = 1;
// The ungroup sheet's confirm button ("YesPleaseUngroup").
constexpr int kUngroupButtonIndex = 0;

// Each row is made once, with no reuse identifier, and its tag marks it as the name or the colour
// row.
std::shared_ptr<MultilineTextCell> settingsRow(const char* captionKey, int tag)
{
    auto cell = std::make_shared<MultilineTextCell>(TableViewCellStyle::Default, QString());
    cell->captionLabel()->setText(localized(QString::fromLatin1(captionKey)));
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->setTag(tag);
    return cell;
}

} // namespace

QString GroupSettingsViewController::trimmedName(const QString& text)
{
    // Only space and tab count as blank. "  Trip\t" gives "Trip", and an all-blank name gives an
    // empty title, which the row shows as "NoTitleAlt".
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

GroupSettingsViewController::GroupSettingsViewController(DataServices& services, TableViewStyle style)
    : TableViewController(style)
    , m_services(services)
{
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Bordered));
    setTitle(localized(QStringLiteral("GroupSettings")));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    auto name = settingsRow("GroupName", kNameCellTag);
    name->contentLabel()->setFont(Font::boldSystemFontOfSize(15));
    // The name row comes first and the colour row second; cellForIndexPath relies on this order
    // for rows 0 and 1.
    m_cells = { name, settingsRow("ColorCode", kColorCellTag) };
    m_ungroupButton = ButtonGlossy::destructiveButton(
        QRectF(kWidth / 2 - 150, 10, 300, 40), localized(QStringLiteral("Ungroup")));
    m_ungroupButton->addTarget(Guard(this), [this] { ungroupAction(); }, ControlEventTouchUpInside);
}

GroupSettingsViewController::~GroupSettingsViewController()
{
    // The alert and the sheet hold this controller as delegate. Clearing that here keeps one still
    // on screen from calling back into a destroyed controller.
    if (m_nameAlert)
        m_nameAlert->setDelegate(nullptr);
    if (m_ungroupSheet)
        m_ungroupSheet->setDelegate(nullptr);
}

void GroupSettingsViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    table->setRowHeight(44);
    // The footer carries the ungroup button below the two rows, on a transparent background.
    auto footer = std::make_shared<View>(QRectF(QPointF(), kGroupFooterSize));
    footer->setBackgroundColor(Qt::transparent);
    footer->addSubview(m_ungroupButton);
    table->setTableFooterView(footer);
}

ShelfItem* GroupSettingsViewController::group() const
{
    // Without a tile there is no group, and every edit path returns early.
    return m_shelfItemView ? m_shelfItemView->shelfItemManagedObject() : nullptr;
}

void GroupSettingsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Back from the colour picker: the row that led there is no longer the one in use.
    if (const std::optional<IndexPath> selected = tableView()->indexPathForSelectedRow())
        tableView()->deselectRowAtIndexPath(*selected, false);
    reloadGroupInfo();
}

void GroupSettingsViewController::reloadGroupInfo()
{
    ShelfItem* item = group();
    if (!item)
        return;
    const QString title = item->title();
    // An empty title shows the "NoTitleAlt" caption instead.
    cellWithTag(kNameCellTag)->contentLabel()->setText(title.isEmpty() ? localized(QStringLiteral("NoTitleAlt")) : title);
    MultilineTextCell* color = cellWithTag(kColorCellTag);
    // The text is cleared first, so a colour code does not keep the "NoColorCode" text from an
    // earlier reload.
    color->contentLabel()->setText(QString());
    // An unset colour counts as 0, "no colour".
    const int code = item->groupNapkinColor().value_or(0);
    if (code == 0) {
        color->contentLabel()->setText(localized(QStringLiteral("NoColorCode")));
        color->contentImageView()->setImage(QImage());
    } else if (code >= 1 && code <= GroupNapkinPickerViewController::kColorCodeCount) {
        color->contentImageView()->setImage(Bundle::imageNamed(GroupNapkinPickerViewController::previewImageForCode(code)));
    }
}

MultilineTextCell* GroupSettingsViewController::cellForIndexPath(const IndexPath& indexPath) const
{
    // Only rows 0 and 1 of section 0 exist; row 2, a negative row or any other section gives null.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(m_cells.size()))
        return nullptr;
    return m_cells[indexPath.row].get();
}

MultilineTextCell* GroupSettingsViewController::cellWithTag(int tag) const
{
    for (const auto& cell : m_cells) {
        if (cell->tag() == tag)
            return cell.get();
    }
    return nullptr;
}

int GroupSettingsViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_cells.size());
}

std::shared_ptr<TableViewCell> GroupSettingsViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    if (!cellForIndexPath(indexPath))
        return nullptr;
    // Reached only after the bounds check above, so indexing m_cells is in range.
    return m_cells[indexPath.row];
}

void GroupSettingsViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    MultilineTextCell* cell = cellForIndexPath(indexPath);
    // With no group, a tap does nothing and the row stays selected until viewWillAppear clears it.
    if (!cell || !group())
        return;
    if (cell->tag() == kColorCellTag) {
        auto picker = std::make_shared<GroupNapkinPickerViewController>(TableViewStyle::Grouped);
        // The picker gets this popover's size, so the popover does not resize when it is pushed.
        picker->setContentSizeForViewInPopover(contentSizeForViewInPopover());
        picker->setDelegate(this);
        // The picker starts on the group's current code, 0 when unset.
        picker->setInitialValue(group()->groupNapkinColor().value_or(0));
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(picker, true);
    } else if (cell->tag() == kNameCellTag) {
        showNameAlert();
    }
}

void GroupSettingsViewController::showNameAlert()
{
    m_nameAlert = std::make_shared<AlertView>(localized(QStringLiteral("GroupName")), QStringLiteral(" "), this,
        localized(QStringLiteral("Cancel")), QStringList { localized(QStringLiteral("OK")) });
    auto field = std::make_shared<TextField>(QRectF(14, 45, 255, 25));
    field->setBorderStyle(TextField::BorderStyle::Line);
    field->setTextColor(Qt::black);
    field->setTextAlignment(int(TextAlignment::Center));
    field->setFont(Font::systemFontOfSize(14));
    field->setPlaceholder(localized(QStringLiteral("EnterGroupName")));
    field->setBackgroundColor(Qt::white);
    field->setAutocorrectionType(TextAutocorrectionType::No);
    field->setAutocapitalizationType(TextAutocapitalizationType::Words);
    // The tag is how didPresentAlertView and the dismissal find the field again.
    field->setTag(kNameFieldTag);
    field->setText(group()->title());
    m_nameAlert->addSubview(field);
    // The alert is shifted 100 points down from its usual place.
    m_nameAlert->setTransform(QTransform::fromTranslate(0, 100));
    m_nameAlert->show();
}

void GroupSettingsViewController::didPresentAlertView(AlertView* alertView)
{
    // Focus goes to the field only once the alert is on screen.
    if (auto* field = dynamic_cast<TextField*>(alertView->viewWithTag(kNameFieldTag)))
        field->becomeFirstResponder();
}

void GroupSettingsViewController::alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex)
{
    // Only OK renames. Cancel, or a group that has gone, leaves the title unchanged.
    if (buttonIndex == kOKButtonIndex && group()) {
        if (auto* field = dynamic_cast<TextField*>(alertView->viewWithTag(kNameFieldTag))) {
            // A name typed as "  Trip " is stored as "Trip".
            group()->setTitle(trimmedName(field->text()));
            commitAndRestyle();
        }
    }
    // The alert is released only if it is the one this controller showed.
    if (alertView == m_nameAlert.get())
        m_nameAlert.reset();
    // Row 0 is the name row that opened the alert.
    tableView()->deselectRowAtIndexPath(IndexPath::indexPathForRow(0, 0), false);
    // Repositioning is asked for on the next turn of the main run loop, after the alert has gone.
    RunLoop::main().performAfterDelay(Guard(this), 0, [this] { repositionPopover(); });
}

void GroupSettingsViewController::repositionPopover()
{
    if (m_delegate)
        m_delegate->groupSettingsRepositionPopover(this);
}

void GroupSettingsViewController::groupNapkinPickerViewControllerSelectedOption(GroupNapkinPickerViewController*, int option)
{
    if (!group())
        return;
    // The picker's code (0 to 3) is stored as it stands.
    group()->setGroupNapkinColor(option);
    commitAndRestyle();
}

void GroupSettingsViewController::commitAndRestyle()
{
    // The store is committed before the tile restyles, so the tile reads the stored values.
    if (StoreStack* store = m_services.storeStack())
        store->commitDataChanges();
    if (m_shelfItemView)
        m_shelfItemView->applySettings();
    reloadGroupInfo();
}

void GroupSettingsViewController::ungroupAction()
{
    m_ungroupSheet = std::make_shared<ActionSheet>(localized(QStringLiteral("UngroupConfirmation")), this,
        localized(QStringLiteral("Cancel")), localized(QStringLiteral("YesPleaseUngroup")), QStringList());
    // The sheet keeps its own pointer until it is dismissed, when the handler below releases it.
    m_ungroupSheet->showInView(view().get());
}

void GroupSettingsViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // The sheet is released before the delegate runs, because ungrouping may close this screen.
    if (actionSheet == m_ungroupSheet.get())
        m_ungroupSheet.reset();
    // Only the confirm button asks for the ungroup, and only while a delegate and a tile are
    // present.
    if (buttonIndex == kUngroupButtonIndex && m_delegate && m_shelfItemView)
        m_delegate->groupSettingsUngroupRequestedForGroup(this, m_shelfItemView.get());
}
