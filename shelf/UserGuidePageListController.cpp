/*
 * Lists every page of the guide as a table row: the paper thumbnail, the page's own thumbnail over
 * it, and a "page n of N" label. The controller builds its own TableView as its view and is that
 * table's data source and delegate, so the destructor unhooks both. On load it switches the shared
 * paper theme to the guide's paper, clamps the requested page and scrolls to it. Selections go to
 * the delegate as 0-based indices.
 */
#include "shelf/UserGuidePageListController.h"

#include "core/themes/PaperThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/UserGuideViewController.h"

#include <algorithm>

namespace {
const QSizeF kPageListSize(224, 1024);
const QRectF kPageListThumbnailFrame(20, 12, 184, 216);
const QRectF kPageListNumberFrame(20, 234, 184, 28);
} // namespace

UserGuidePageListController::UserGuidePageListController()
{
    setContentSizeForViewInPopover(kPageListSize);
}

UserGuidePageListController::~UserGuidePageListController()
{
    // The table exists only once the view is loaded, so the unhooking is skipped otherwise.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

TableView* UserGuidePageListController::tableView()
{
    // The view set in loadView is the table, and this cast relies on that.
    return static_cast<TableView*>(view().get());
}

void UserGuidePageListController::loadView()
{
    auto table = std::make_shared<TableView>(QRectF(QPointF(), kPageListSize), TableViewStyle::Plain);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
}

void UserGuidePageListController::viewDidLoad()
{
    // Sets the shared current paper theme, which makeCell reads for the paper thumbnail, so this
    // must happen before any cell is made.
    PaperThemes::sharedPaperThemes().setCurrentPaperTheme(QString::fromLatin1(UserGuideViewController::kPaperTheme));
    TableView* table = tableView();
    table->setBackgroundView(nullptr);
    table->setBackgroundColor(QColor(43, 43, 43));
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setRowHeight(kRowHeight);
    // Clamped into 0 … kNumberOfPages − 1; for example, a page of −1 opens at row 0.
    m_currentPage = std::clamp(m_currentPage, 0, UserGuideViewController::kNumberOfPages - 1);
    const int row = m_currentPage;
    // The scroll runs on a later run-loop turn through a zero-delay call, with the row captured by
    // value, rather than inside viewDidLoad.
    RunLoop::main().performAfterDelay(this, 0, [this, row] {
        tableView()->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, 0), TableViewScrollPosition::Middle, false);
    });
}

int UserGuidePageListController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return UserGuideViewController::kNumberOfPages;
}

std::shared_ptr<TableViewCell> UserGuidePageListController::makeCell() const
{
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString::fromLatin1(kCellIdentifier));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    auto paper = std::make_shared<ImageView>(kPageListThumbnailFrame);
    // The paper image and the page thumbnail share one frame; the thumbnail is added second, so it
    // lies over the paper.
    paper->setImage(PaperThemes::sharedPaperThemes().paperThumbnailImage());
    cell->contentView()->addSubview(paper);
    auto thumbnail = std::make_shared<ImageView>(kPageListThumbnailFrame);
    // The tags let cellForRow find these parts again in a reused cell.
    thumbnail->setTag(kThumbnailTag);
    cell->contentView()->addSubview(thumbnail);
    auto number = std::make_shared<Label>(kPageListNumberFrame);
    number->setTag(kPageNumberTag);
    number->setTextAlignment(TextAlignment::Center);
    number->setTextColor(QColor(230, 230, 230));
    number->setBackgroundColor(Qt::transparent);
    number->setFont(Font::boldSystemFontOfSize(14));
    cell->contentView()->addSubview(number);
    return cell;
}

std::shared_ptr<TableViewCell> UserGuidePageListController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    std::shared_ptr<TableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellIdentifier));
    if (!cell)
        cell = makeCell();
    // Page numbers and thumbnail files count from 1: row 0 loads user_guide4_thumb_1.png and reads
    // as page 1.
    const int page = indexPath.row + 1;
    // The casts skip a part that is missing or of another type, leaving it unchanged.
    if (auto* thumbnail = dynamic_cast<ImageView*>(cell->contentView()->viewWithTag(kThumbnailTag)))
        thumbnail->setImage(ImageAdditions::imageFromFile(StringFormat::format(QStringLiteral("user_guide4_thumb_%d.png"), page)));
    if (auto* number = dynamic_cast<Label*>(cell->contentView()->viewWithTag(kPageNumberTag)))
        number->setText(StringFormat::format(localized("PageNofN"), page, UserGuideViewController::kNumberOfPages));
    return cell;
}

void UserGuidePageListController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The row is passed as the page index, counting from 0.
    if (m_delegate)
        m_delegate->pageSelectedFromPageList(indexPath.row);
}
