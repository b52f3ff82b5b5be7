/*
 * Lists one category's paper themes as rows of reusable PaperPickerCell. The theme list is read
 * once from the shared PaperThemes at construction. Each cell is filled by making its theme the
 * shared current theme and then reading the title, thumbnail and new flag from it, so showing a
 * row changes PaperThemes' current theme as a side effect. A tap hands the row's theme string to
 * the delegate.
 */
#include "desk/PaperPickerViewController.h"

#include "desk/PaperPickerCell.h"
#include "core/themes/PaperThemes.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>

PaperPickerViewController::PaperPickerViewController(const QString& themeCategoryGUID)
    : m_categoryGUID(themeCategoryGUID)
    , m_themes(PaperThemes::sharedPaperThemes().getPaperThemesForCategory(themeCategoryGUID))
{
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Plain));
    // The popover is one row height per theme, but never less than the minimum. For example, one
    // theme gives max(600, 309) = 600, and three themes give 927.
    setContentSizeForViewInPopover(QSizeF(kWidth, std::max(kMinHeight, m_themes.size() * kRowHeight)));
}

PaperPickerViewController::~PaperPickerViewController()
{
    // Unhooks the table from this controller before it goes away, so the table makes no further
    // calls into it. This is skipped when no view was ever loaded.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void PaperPickerViewController::loadView()
{
    auto table = std::make_shared<TableView>(QRectF(QPointF(), contentSizeForViewInPopover()), TableViewStyle::Plain);
    table->setRowHeight(kRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
}

TableView* PaperPickerViewController::tableView()
{
    // The cast holds because loadView installs a TableView as this controller's view.
    return static_cast<TableView*>(view().get());
}

int PaperPickerViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_themes.size());
}

std::shared_ptr<TableViewCell> PaperPickerViewController::tableViewCellForRowAtIndexPath(
    TableView* table, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<PaperPickerCell>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(PaperPickerCell::kIdentifier)));
    if (!cell)
        cell = std::make_shared<PaperPickerCell>();
    // A row outside the theme list gets a blank cell instead of an indexing error.
    if (indexPath.row < 0 || indexPath.row >= m_themes.size())
        return cell;
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // The three reads below all depend on this current theme, so it must be set first.
    papers.setCurrentPaperTheme(m_themes[indexPath.row]);
    cell->paperTemplateTitle()->setText(papers.paperThemeTitle());
    cell->paperTemplateImageView()->setImage(papers.paperThumbnailImage());
    cell->isNewIndicator()->setHidden(!papers.isNew());
    return cell;
}

void PaperPickerViewController::tableViewDidSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // Out-of-range rows and a missing delegate are ignored; the deselection above still happens.
    if (m_delegate && indexPath.row >= 0 && indexPath.row < m_themes.size())
        m_delegate->paperTemplateSelected(m_themes[indexPath.row]);
}
