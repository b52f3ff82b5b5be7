/*
 * Lists a group's colour codes in two sections: code 0 alone in section 0, and codes 1 to 3 as
 * rows 0 to 2 of section 1. Static helpers turn a code into its caption key, swatch picture and
 * index path, and back. The initial code is selected one run-loop turn after the view loads. A tap
 * reports the code to the delegate and then pops the picker.
 */
#include "shelf/GroupNapkinPickerViewController.h"

#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/NavigationController.h"
#include "platform/foundation/RunLoop.h"
#include "shelf/MultilineTextCell.h"

QString GroupNapkinPickerViewController::captionKeyForCode(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("HideColorCode");
    case 1:
        return QStringLiteral("Red");
    case 2:
        return QStringLiteral("Green");
    case 3:
        return QStringLiteral("White");
    default:
        // Unknown codes get an empty key.
        return {};
    }
}

QString GroupNapkinPickerViewController::previewImageForCode(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("category-red-preview.png");
    case 2:
        return QStringLiteral("category-green-preview.png");
    case 3:
        return QStringLiteral("category-white-preview.png");
    // Code 0 and unknown codes get an empty name, which the cell turns into no image.
    default:
        return {};
    }
}

// Code 2 maps to row 1 of section 1, and code 0 to row 0 of section 0. A negative code or a code
// of 4 or more gets no path, so nothing is selected.
std::optional<IndexPath> GroupNapkinPickerViewController::indexPathForCode(int code)
{
    if (code == 0)
        return IndexPath::indexPathForRow(0, 0);
    if (code >= 1 && code <= kColorCodeCount)
        return IndexPath::indexPathForRow(code - 1, 1);
    return std::nullopt;
}

int GroupNapkinPickerViewController::codeForIndexPath(const IndexPath& indexPath)
{
    // Any row of section 0 gives 0. In section 1, row 1 gives code 2.
    return indexPath.section == 0 ? 0 : indexPath.row + 1;
}

GroupNapkinPickerViewController::GroupNapkinPickerViewController(TableViewStyle style)
    : TableViewController(style)
{
    setTitle(localized(QStringLiteral("GroupColorCode")));
}

GroupNapkinPickerViewController::~GroupNapkinPickerViewController() = default;

void GroupNapkinPickerViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    table->setRowHeight(44);
}

void GroupNapkinPickerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The selection is deferred to the next turn of the main run loop, after viewDidLoad returns.
    RunLoop::main().performAfterDelay(Guard(this), 0, [this] { selectRow(); });
}

void GroupNapkinPickerViewController::selectRow()
{
    // An initial value outside 0 to 3 leaves every row unselected.
    if (const std::optional<IndexPath> indexPath = indexPathForCode(m_initialValue))
        tableView()->selectRowAtIndexPath(*indexPath, false, TableViewScrollPosition::None);
}

int GroupNapkinPickerViewController::numberOfSectionsInTableView(TableView*)
{
    return 2;
}

int GroupNapkinPickerViewController::tableViewNumberOfRowsInSection(TableView*, int section)
{
    return section == 0 ? 1 : kColorCodeCount;
}

std::shared_ptr<TableViewCell> GroupNapkinPickerViewController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // Cells are reused by identifier. Every field below is set each time, so a reused cell keeps
    // no caption, text or swatch from its last row.
    auto cell = std::dynamic_pointer_cast<MultilineTextCell>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = std::make_shared<MultilineTextCell>(TableViewCellStyle::Default, identifier);
    const int code = codeForIndexPath(indexPath);
    cell->captionLabel()->setText(localized(captionKeyForCode(code)));
    // Only the code-0 row has content text; the colour rows show a swatch instead.
    cell->contentLabel()->setText(code == 0 ? localized(QStringLiteral("NoColorCode")) : QString());
    const QString preview = previewImageForCode(code);
    cell->contentImageView()->setImage(preview.isEmpty() ? QImage() : Bundle::imageNamed(preview));
    return cell;
}

void GroupNapkinPickerViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The delegate hears the choice before the picker pops, so it can store the code before the
    // settings screen reappears and reloads.
    if (m_delegate)
        m_delegate->groupNapkinPickerViewControllerSelectedOption(this, codeForIndexPath(indexPath));
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
