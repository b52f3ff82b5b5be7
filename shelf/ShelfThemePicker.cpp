/*
 * Shows one row per shelf theme, counting the themes once at construction, and selects the stored
 * theme each time the view appears. A tap writes the row number as the theme, commits the store
 * and tells the delegate. The list stays open with that row selected.
 */
#include "shelf/ShelfThemePicker.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/themes/ShelfThemes.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

ShelfThemePicker::ShelfThemePicker(TableViewStyle style)
    : TableViewController(style)
{
    setTitle(localized(QStringLiteral("ShelfTheme")));
    m_themeCount = ShelfThemes::sharedShelfThemes().getThemeCount();
    // The popover height is 44 per row plus 26, but never below kMinimumHeight. For example, 3
    // themes give 158, while 2 themes give 114 and so get 150.
    const double height = m_themeCount * 44.0 + 26;
    setContentSizeForViewInPopover(QSizeF(kWidth, height > kMinimumHeight ? height : kMinimumHeight));
}

ShelfThemePicker::~ShelfThemePicker() = default;

void ShelfThemePicker::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    table->setRowHeight(44);
}

void ShelfThemePicker::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
    // An absent record or an unset theme counts as theme 0. A stored number outside the counted
    // themes selects nothing.
    const int theme = defaults ? defaults->shelfTheme().value_or(0) : 0;
    if (theme >= 0 && theme < m_themeCount)
        tableView()->selectRowAtIndexPath(IndexPath::indexPathForRow(theme, 0), false, TableViewScrollPosition::None);
}

int ShelfThemePicker::tableViewNumberOfRowsInSection(TableView*, int)
{
    return m_themeCount;
}

std::shared_ptr<TableViewCell> ShelfThemePicker::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // Cells are reused by identifier. The icon and label are set on every call, so a reused cell
    // shows its new row.
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
    cell->imageView()->setImage(ShelfThemes::sharedShelfThemes().iconForTheme(indexPath.row));
    // Labels count from 1: row 0 reads as theme 1.
    cell->textLabel()->setText(StringFormat::format(localized(QStringLiteral("ThemeN")), indexPath.row + 1));
    return cell;
}

void ShelfThemePicker::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    DataServices& services = DataServices::sharedDataServices();
    ApplicationDefaults* defaults = services.appDefaultsManageObject();
    // Nothing is stored or told unless there is both a settings record and a store.
    if (!defaults || !services.storeStack())
        return;
    defaults->setShelfTheme(indexPath.row);
    services.storeStack()->commitDataChanges();
    if (m_delegate)
        m_delegate->shelfThemePickerDelegateShelfThemeChanged();
}
