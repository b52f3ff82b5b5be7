/*
 * Builds the shelf options as one table section of three prebuilt cells: theme, date switch and
 * help. The cells are kept in m_cells and handed out by the data-source methods, never dequeued.
 * The switch is set from the settings record each time the view appears, and flipping it writes
 * the record, commits the store and tells the delegate. Tapping the theme row pushes a
 * ShelfThemePicker, which reports back through this controller to its own delegate; the help row
 * goes straight to the delegate.
 */
#include "shelf/ShelfSettingsViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/ShelfThemePicker.h"

namespace {

// Row numbers inside the single section; they match the order in which buildCells puts the cells.
enum Row { ThemeRow = 0, DateRow = 1, HelpRow = 2 };

// Every options row shares this setup: the title comes from the string table under key, and the
// icon is the bundle image of that name.
std::shared_ptr<TableViewCell> settingsCell(const char* key, const char* image, TableViewCellSelectionStyle selection)
{
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
    cell->setSelectionStyle(selection);
    cell->textLabel()->setText(localized(QString::fromLatin1(key)));
    cell->imageView()->setImage(Bundle::imageNamed(QString::fromLatin1(image)));
    return cell;
}

} // namespace

ShelfSettingsViewController::ShelfSettingsViewController(TableViewStyle style)
    : TableViewController(style)
{
    setTitle(localized(QStringLiteral("Options")));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Bordered));
    buildCells();
}

ShelfSettingsViewController::~ShelfSettingsViewController() = default;

void ShelfSettingsViewController::buildCells()
{
    auto theme = settingsCell("ShelfTheme", "shelf-theme.png", TableViewCellSelectionStyle::None);
    theme->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);

    auto date = settingsCell("ShowDateAndPageCount", "shelf-datepage.png", TableViewCellSelectionStyle::None);
    // The switch sits at a fixed frame in the date cell's content view, and each value change runs
    // dateShowHideSwitchChangedAction.
    m_dateShowHideSwitch = std::make_shared<Switch>(QRectF(275, 8, 100, 24));
    m_dateShowHideSwitch->addTarget(
        Guard(this), [this] { dateShowHideSwitchChangedAction(); }, ControlEventValueChanged);
    date->contentView()->addSubview(m_dateShowHideSwitch);

    auto help = settingsCell("ShowUserGuide", "shelf-userguide.png", TableViewCellSelectionStyle::Blue);
    // One section holding the three rows, in the order of the Row values.
    m_cells = { { theme, date, help } };
}

void ShelfSettingsViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    table->setRowHeight(44);
}

void ShelfSettingsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
    // A missing settings record or an unset value shows the switch off. It is set without
    // animation, so reopening the popover does not play a flip.
    m_dateShowHideSwitch->setOn(defaults && defaults->showDateOnShelf().value_or(false), false);
}

int ShelfSettingsViewController::numberOfSectionsInTableView(TableView*)
{
    // Always one, since buildCells makes a single section.
    return int(m_cells.size());
}

int ShelfSettingsViewController::tableViewNumberOfRowsInSection(TableView*, int section)
{
    // A section outside m_cells reports no rows, which also lets the cell lookup below reject bad
    // sections.
    return section >= 0 && section < int(m_cells.size()) ? int(m_cells[section].size()) : 0;
}

std::shared_ptr<TableViewCell> ShelfSettingsViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    // Passing nullptr works because the row count ignores its table. An out-of-range section gives
    // zero rows, so every row fails this test and no cell is returned.
    if (indexPath.row < 0 || indexPath.row >= tableViewNumberOfRowsInSection(nullptr, indexPath.section))
        return nullptr;
    return m_cells[indexPath.section][indexPath.row];
}

void ShelfSettingsViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Only the row is checked, as there is one section. The date row has no action here because
    // its switch handles it.
    if (indexPath.row == ThemeRow) {
        auto picker = std::make_shared<ShelfThemePicker>(TableViewStyle::Grouped);
        picker->setDelegate(this);
        // The picker is pushed only when this controller sits in a navigation controller;
        // otherwise the tap does nothing.
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(picker, true);
    } else if (indexPath.row == HelpRow) {
        if (m_delegate)
            m_delegate->shelfSettingsViewControllerShowUserguide();
    }
}

void ShelfSettingsViewController::dateShowHideSwitchChangedAction()
{
    DataServices& services = DataServices::sharedDataServices();
    ApplicationDefaults* defaults = services.appDefaultsManageObject();
    // Without a settings record or a store the change is dropped and the delegate is not told, so
    // the delegate only hears of committed values.
    if (!defaults || !services.storeStack())
        return;
    defaults->setShowDateOnShelf(m_dateShowHideSwitch->isOn());
    services.storeStack()->commitDataChanges();
    if (m_delegate)
        m_delegate->shelfSettingsViewControllerShowHideDateChanged();
}

// Forwards the picker's news; the picker has already stored and committed the theme.
void ShelfSettingsViewController::shelfThemePickerDelegateShelfThemeChanged()
{
    if (m_delegate)
        m_delegate->shelfSettingsViewControllerShelfThemeChanged();
}
