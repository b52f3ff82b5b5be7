/*
 * Lists the cover or paper categories in a one-section table for a popover, each row showing the
 * category's name and a grey badge with its theme count. The GUIDs are read once in the
 * constructor, which also sizes the popover from them. Names and counts are fetched from the
 * catalogue each time a cell is filled. Cells are reused by identifier: the badge is built only
 * for a new cell and found again by its tag.
 */
#include "shelf/CategoryPickerViewController.h"

#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/RoundedRectMessageView.h"

namespace {
// The badge's place, measured from the right end of the row: it stays there in a wider list
// (the desk's settings popover is 400 points wide).
const QRectF kBadgeFrameFromRight(40, 12, 30, 20);
const QColor kBadgeColor = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3); // light grey
} // namespace

CategoryPickerViewController::CategoryPickerViewController(TableViewStyle style, int pickerType)
    : TableViewController(style)
    , m_pickerType(pickerType)
{
    m_categoryGUIDs = pickerType == Papers ? PaperThemes::sharedPaperThemes().getSortedPaperThemeCategoryGUIDs()
                                           : CoverThemes::sharedCoverThemes().getSortedCoverThemeCategoryGUIDs();
    // One row per category: 5 categories give a 250 × 220 popover, and none gives a height of 0.
    setContentSizeForViewInPopover(QSizeF(kPopoverWidth, kRowHeight * m_categoryGUIDs.size()));
}

CategoryPickerViewController::~CategoryPickerViewController() = default;

void CategoryPickerViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    // Equal to the row height used for the content size, so the popover is exactly as tall as its
    // rows.
    table->setRowHeight(kRowHeight);
}

int CategoryPickerViewController::themeCount(const QString& categoryGUID) const
{
    // Counted on every call, so a badge shows the catalogue as it is when the cell is filled.
    return int(m_pickerType == Papers ? PaperThemes::sharedPaperThemes().getPaperThemesForCategory(categoryGUID).size()
                                      : CoverThemes::sharedCoverThemes().getCoverThemesForCategory(categoryGUID).size());
}

QString CategoryPickerViewController::categoryName(const QString& categoryGUID) const
{
    return m_pickerType == Papers ? PaperThemes::sharedPaperThemes().getPaperThemeCategoryNameForGUID(categoryGUID)
                                  : CoverThemes::sharedCoverThemes().getCoverThemeCategoryNameForGUID(categoryGUID);
}

int CategoryPickerViewController::tableViewNumberOfRowsInSection(TableView* tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_categoryGUIDs.size());
}

std::shared_ptr<TableViewCell> CategoryPickerViewController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
        // Before the table has a width, the cell takes the popover's 250.
        const double width = tableView->bounds().width() > 0 ? tableView->bounds().width() : kPopoverWidth;
        cell->setFrame(QRectF(0, 0, width, kRowHeight));
        QRectF frame = kBadgeFrameFromRight;
        // Measured from the right: in a 250-wide cell the left edge is 250 - 40 = 210, so the
        // badge spans 210 to 240, 10 points in from the edge. The flexible left margin keeps it
        // there when the cell widens.
        frame.moveLeft(width - kBadgeFrameFromRight.left());
        auto badge = std::make_shared<RoundedRectMessageView>(frame, QString());
        badge->setAutoresizingMask(View::FlexibleLeftMargin);
        badge->setRectColor(kBadgeColor);
        badge->setTag(kBadgeTag);
        cell->addSubview(badge);
    }
    // value() gives an empty string for a row outside the list instead of failing.
    const QString guid = m_categoryGUIDs.value(indexPath.row);
    // Only a cell holding the tagged badge gets a count; the name is set either way.
    if (auto* badge = dynamic_cast<RoundedRectMessageView*>(cell->viewWithTag(kBadgeTag)))
        badge->messageLabel()->setText(QString::number(themeCount(guid)));
    cell->textLabel()->setText(categoryName(guid));
    return cell;
}

void CategoryPickerViewController::tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    // Rows outside the list and a missing delegate are ignored, and nothing here closes the
    // picker.
    if (indexPath.row < 0 || indexPath.row >= m_categoryGUIDs.size() || !m_delegate)
        return;
    m_delegate->categoryPickerCategorySelected(this, m_categoryGUIDs[indexPath.row]);
}
