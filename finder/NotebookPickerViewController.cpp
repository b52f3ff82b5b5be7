/*
 * Lists one shelf level for choosing where a page goes. The constructor fetches the items once:
 * those whose parent is the given group and whose type is not the guide type, sorted by shelf
 * order. It also sizes the popover to fit them, so later shelf changes are not shown. Selecting a
 * group pushes a new picker for that group, passing on the same delegate. Selecting a notebook
 * remembers it and shows a confirmation sheet, and only the confirming button reports it to the
 * delegate.
 */
#include "finder/NotebookPickerViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "finder/FinderPageOperations.h"
#include "finder/NotebookPickerCell.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr int kShelfItemTypeGuide = 1;
constexpr int kShelfItemTypeGroup = 2;
} // namespace

NotebookPickerViewController::NotebookPickerViewController(TableViewStyle style, ShelfItem* parent, DataServices& services)
    : m_parent(parent)
    , m_services(services)
{
    // The style is ignored: loadView always builds a plain table.
    Q_UNUSED(style);
    setTitle(localized(QStringLiteral("PickANotebook")));
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Bordered));
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(Predicate::key(ShelfItem::Keys::parentShelfItem) == PredicateValue(parent)
        && Predicate::key(ShelfItem::Keys::type) != kShelfItemTypeGuide);
    request.setSortDescriptors({ SortDescriptor(ShelfItem::Keys::orderOnShelf, true) });
    // Without a store stack the list stays empty and the popover's height is zero.
    if (StoreStack* store = services.storeStack())
        m_shelfItems = store->fetchObjects<ShelfItem>(request);
    // One row's height per item, e.g. 5 items give a popover of 294 by 265.
    setContentSizeForViewInPopover(QSizeF(kPopoverWidth, kRowHeight * m_shelfItems.size()));
}

NotebookPickerViewController::~NotebookPickerViewController()
{
    // The sheet and the table hold this controller as delegate or data source, so both links are
    // cleared before it goes.
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    // Only a loaded view has a table to detach.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void NotebookPickerViewController::loadView()
{
    // Sized from the popover content size set in the constructor, so the table starts exactly as
    // tall as its rows.
    auto table = std::make_shared<TableView>(QRectF(QPointF(), contentSizeForViewInPopover()), TableViewStyle::Plain);
    table->setRowHeight(kRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
}

TableView* NotebookPickerViewController::tableView() const
{
    // The view set in loadView is the table itself, and the cast relies on that.
    return static_cast<TableView*>(const_cast<NotebookPickerViewController*>(this)->view().get());
}

int NotebookPickerViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_shelfItems.size());
}

QString NotebookPickerViewController::titleFor(ShelfItem* item) const
{
    const QString title = item->title();
    // An empty group title falls back to a fixed, unlocalized word, and an empty notebook title
    // falls back to a localized one.
    if (item->type() == kShelfItemTypeGroup)
        return title.isEmpty() ? QStringLiteral("Group") : title;
    return title.isEmpty() ? localized(QStringLiteral("UntitledNotebook")) : title;
}

QString NotebookPickerViewController::subtitleFor(ShelfItem* item) const
{
    // A group shows its number of children. A notebook shows its last update (zero when unset) and
    // its page count (zero without a store).
    if (item->type() == kShelfItemTypeGroup)
        return StringFormat::format(localized(QStringLiteral("NItems")), int(item->childShelfItems().size()));
    const QString date = m_services.formatDateForShelfItem(item->lastUpdated().value_or(0));
    const int pages = m_services.storeStack() ? FinderPageOperations::pageCountOf(*m_services.storeStack(), item) : 0;
    return StringFormat::format(localized(QStringLiteral("NotebookNameWithNPages")), date, pages);
}

std::shared_ptr<TableViewCell> NotebookPickerViewController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    std::shared_ptr<TableViewCell> reused = tableView->dequeueReusableCellWithIdentifier(identifier);
    // A reused cell of another class fails the cast and is replaced by a new one.
    auto cell = std::dynamic_pointer_cast<NotebookPickerCell>(reused);
    if (!cell)
        cell = std::make_shared<NotebookPickerCell>(identifier);
    ShelfItem* item = m_shelfItems.value(indexPath.row);
    // A row past the end gets a blank cell rather than failing.
    if (!item)
        return cell;
    cell->setAccessoryType(item->type() == kShelfItemTypeGroup ? TableViewCellAccessoryType::DisclosureIndicator
                                                                : TableViewCellAccessoryType::None);
    cell->notebookTitle()->setText(titleFor(item));
    cell->notebookSubTitle()->setText(subtitleFor(item));
    return cell;
}

void NotebookPickerViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    ShelfItem* item = m_shelfItems.value(indexPath.row);
    if (!item)
        return;
    if (item->type() == kShelfItemTypeGroup) {
        // The inner picker gets the same delegate, so a choice made deeper in the shelf reaches
        // the same receiver. Outside a navigation controller the tap does nothing.
        auto inner = std::make_shared<NotebookPickerViewController>(TableViewStyle::Plain, item, m_services);
        inner->setDelegate(m_delegate);
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(inner, true);
        return;
    }
    m_selected = item;
    confirmPageMovement(item);
}

void NotebookPickerViewController::confirmPageMovement(ShelfItem* notebook)
{
    // Detaching an earlier sheet means only the newest confirmation can report a choice.
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    m_sheet = std::make_shared<ActionSheet>(StringFormat::format(localized(QStringLiteral("AreYouSureToMovePage")),
                                                notebook->title()),
        this, localized(QStringLiteral("Cancel")), localized(QStringLiteral("YesPleaseMove")), QStringList());
    m_sheet->showInView(view().get());
}

void NotebookPickerViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // Confirmed only when the tapped button is the destructive one and its index is 0. Any other
    // index leaves the choice unreported, though m_selected keeps the notebook.
    const bool confirmed = buttonIndex == actionSheet->destructiveButtonIndex() && buttonIndex == 0;
    // The sheet is dropped only if it is the current one.
    if (m_sheet.get() == actionSheet)
        m_sheet.reset();
    if (confirmed && m_selected && m_delegate)
        m_delegate->notebookPickerViewControllerShelfItemSelected(m_selected);
}
