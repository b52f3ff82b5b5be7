/*
 * Lists a notebook's stored pages, ordered by page index, as one-row sections, plus a last section
 * for the blank page, and tells the delegate which section was tapped. loadView builds the table
 * and reads the pages once through loadData, and viewWillAppear scrolls to the current page. Each
 * cell makes its paper current in the shared paper catalogue before reading the thumbnail.
 */
#include "desk/PageListViewController.h"

#include "desk/PageListCell.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PageListViewController::PageListViewController(StoreStack* store)
    : m_store(store)
{
}

PageListViewController::~PageListViewController()
{
    // Detaches the table from this controller before it goes; skipped when no view was ever
    // loaded.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

StoreStack* PageListViewController::store() const
{
    // A store passed in wins; otherwise the program's shared one is used.
    return m_store ? m_store : DataServices::sharedDataServices().storeStack();
}

QSizeF PageListViewController::contentSizeForPageCount(int pages)
{
    // Two stored pages give 274 x 3 = 822 points, the blank row included; three would give 1096,
    // so from three on the height stays at 830.
    return pages > 2 ? QSizeF(kWidth, kTallHeight) : QSizeF(kWidth, kRowHeight * (pages + 1));
}

void PageListViewController::loadView()
{
    auto table = std::make_shared<TableView>(QRectF(QPointF(), QSizeF(kWidth, kTallHeight)), TableViewStyle::Plain);
    table->setBackgroundView(nullptr);
    table->setBackgroundColor(QColor(211, 211, 211));
    table->setAllowsSelectionDuringEditing(true);
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setRowHeight(kRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
    loadData();
    // Sized after loadData, so the count is the one just read.
    setContentSizeForViewInPopover(contentSizeForPageCount(int(m_pages.size())));
}

TableView* PageListViewController::tableView()
{
    return static_cast<TableView*>(view().get());
}

void PageListViewController::loadData()
{
    StoreStack* stack = store();
    // Without a store or notebook the list is empty and only the blank page shows.
    if (!stack || !m_shelfItem) {
        m_pages.clear();
        return;
    }
    FetchRequest request(Page::kEntityName);
    request.setPredicate(Predicate::key(Page::Keys::shelfItem) == m_shelfItem);
    request.setSortDescriptors({ SortDescriptor(QString::fromLatin1(Page::Keys::pageIndex), true) });
    m_pages = stack->fetchObjects<Page>(request);
}

void PageListViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    showCurrentPage();
}

void PageListViewController::showCurrentPage()
{
    // The current page may equal the page count, which means the blank page; any other
    // out-of-range value scrolls nowhere.
    if (m_currentPage >= 0 && m_currentPage <= m_pages.size())
        tableView()->scrollToRowAtIndexPath(IndexPath::indexPathForRow(0, m_currentPage), TableViewScrollPosition::Middle, false);
}

int PageListViewController::numberOfSectionsInTableView(TableView*)
{
    return int(m_pages.size()) + 1;
}

QStringList PageListViewController::sectionIndexTitlesForTableView(TableView*)
{
    QStringList titles;
    // One index title per section, e.g. three pages give 1 to 4.
    for (int i = 1; i <= m_pages.size() + 1; ++i)
        titles << QString::number(i);
    return titles;
}

std::shared_ptr<TableViewCell> PageListViewController::tableViewCellForRowAtIndexPath(
    TableView* table, const IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<PageListCell>(
        table->dequeueReusableCellWithIdentifier(QString::fromLatin1(PageListCell::kIdentifier)));
    if (!cell)
        cell = std::make_shared<PageListCell>();
    const int s = indexPath.section;
    const int n = int(m_pages.size());
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    if (s < n) {
        Page* page = m_pages[s];
        // The page's own paper is resolved against the notebook's default and made current,
        // because paperThumbnailImage reads the catalogue's current paper.
        papers.setCurrentPaperTheme(papers.paperThemeForPage(page->paperTheme(), m_shelfItem ? m_shelfItem->paperTheme() : QString()));
        cell->pageBackgroundImageView()->setImage(papers.paperThumbnailImage());
        // While the current page is still being saved, its row shows the thumbnail handed in, not
        // the stored one.
        const bool fresh = m_lazyLoadCurrentPageImage && s == m_currentPage;
        DrawingThumbnail* stored = fresh ? nullptr : page->drawingThumbnail();
        cell->pageContentsImageView()->setImage(fresh ? m_currentPageThumbnail
                                                      : (stored ? stored->drawingThumbnailImage() : QImage()));
        // Refreshing without merging lets go of the page's loaded values once its row is drawn.
        if (StoreStack* stack = store())
            stack->managedObjectContext()->refreshObject(page, false);
    } else {
        papers.setCurrentPaperTheme(m_shelfItem ? m_shelfItem->paperTheme() : QString());
        cell->pageBackgroundImageView()->setImage(papers.paperThumbnailImage());
        cell->pageContentsImageView()->setImage(QImage());
    }
    // The numbers count the blank page: section 0 of three pages is shown with 1 and 4.
    cell->pageNumberLabel()->setText(StringFormat::format(localized(QStringLiteral("PageNofN")), s + 1, n + 1));
    return cell;
}

void PageListViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The section is the 0-based page index; the blank page reports the page count.
    if (m_delegate)
        m_delegate->pageSelectedFromPageList(uint32_t(indexPath.section));
}
