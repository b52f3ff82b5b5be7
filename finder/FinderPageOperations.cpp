/*
 * Changes the page order of one notebook in the store: it fetches the pages in index order, edits
 * that list, renumbers each page to its position and commits. The current page index is kept
 * pointing at a page in range. Inserting, duplicating, deleting and moving all take this fetch,
 * renumber and commit path, and delete and move report whether the notebook was left empty.
 * store() dereferences the services' store stack, so these methods need one to exist.
 */
#include "finder/FinderPageOperations.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/KeyPathExpression.h"

FinderPageOperations::FinderPageOperations(DataServices& services, ShelfItem* notebook)
    : m_services(services)
    , m_notebook(notebook)
{
}

StoreStack& FinderPageOperations::store() const
{
    return *m_services.storeStack();
}

QList<Page*> FinderPageOperations::pagesInOrder() const
{
    FetchRequest request(Page::kEntityName);
    request.setPredicate(Predicate::key(Page::Keys::shelfItem) == PredicateValue(m_notebook));
    request.setSortDescriptors({ SortDescriptor(Page::Keys::pageIndex, true) });
    return store().fetchObjects<Page>(request);
}

Page* FinderPageOperations::pageAtIndex(int pageIndex) const
{
    FetchRequest request(Page::kEntityName);
    request.setPredicate(Predicate::key(Page::Keys::shelfItem) == PredicateValue(m_notebook)
        && Predicate::key(Page::Keys::pageIndex) == pageIndex);
    const QList<Page*> pages = store().fetchObjects<Page>(request);
    // No page and several pages with this index both give null.
    return pages.size() == 1 ? pages.first() : nullptr;
}

int FinderPageOperations::pageCountOf(StoreStack& store, ShelfItem* notebook)
{
    // For a notebook with a temporary ID, the count is taken from its pages relationship instead
    // of a count fetch.
    if (notebook->objectID().isTemporaryID())
        return int(notebook->pages().size());
    FetchRequest request(Page::kEntityName);
    request.setPredicate(Predicate::key(Page::Keys::shelfItem) == PredicateValue(notebook));
    request.setResultType(FetchRequest::CountResultType);
    return int(store.fetchData(request).count);
}

int FinderPageOperations::pageCount() const
{
    return pageCountOf(store(), m_notebook);
}

void FinderPageOperations::number(const QList<Page*>& order)
{
    for (int i = 0; i < order.size(); ++i) {
        // Only indexes that differ are written; a page without an index also differs here and gets
        // one.
        if (order[i]->pageIndex() != i)
            order[i]->setPageIndex(i);
    }
}

void FinderPageOperations::saveOrder(const QList<Page*>& order, Page* current)
{
    number(order);
    // The index is written back only when the current page has one; with no current page the
    // notebook's index is left alone.
    if (current && current->pageIndex())
        m_notebook->setCurrentPageIndex(current->pageIndex());
    store().commitDataChanges();
}

void FinderPageOperations::shiftCurrentPageForInsert(int insertAt)
{
    const int current = m_notebook->currentPageIndex().value_or(0);
    // For example, with current page 4, an insert at 2 makes it 5 so the same page stays current,
    // while an insert at 5 leaves it at 4.
    if (insertAt <= current)
        m_notebook->setCurrentPageIndex(current + 1);
}

Page* FinderPageOperations::insertAfter(Page* page, Page* inserted)
{
    QList<Page*> order = pagesInOrder();
    // The fetch may already hold the new page (inserted, not yet numbered).
    order.removeAll(inserted);
    // If `page` is not in the list, indexOf gives -1 and the new page goes first.
    const int at = int(order.indexOf(page)) + 1;
    order.insert(at, inserted);
    // The shift has to happen while `at` is still the insert position, before the renumbering.
    shiftCurrentPageForInsert(at);
    number(order);
    store().commitDataChanges();
    return inserted;
}

Page* FinderPageOperations::addPageAfter(Page* page)
{
    if (!page || page->shelfItem() != m_notebook)
        return nullptr;
    ManagedObjectContext* context = store().managedObjectContext();
    auto* added = context->insertNewObject<Page>(Page::kEntityName);
    added->setDrawingContent(context->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
    added->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName));
    // The new page takes the notebook's paper and uses the same time for creation and last update,
    // with empty content and thumbnail rows.
    added->setPaperTheme(m_notebook->paperTheme());
    const double now = RunLoop::main().now();
    added->setCreationDate(now);
    added->setLastUpdated(now);
    added->setShelfItem(m_notebook);
    return insertAfter(page, added);
}

Page* FinderPageOperations::duplicatePage(Page* page)
{
    if (!page || page->shelfItem() != m_notebook)
        return nullptr;
    Page* copy = m_services.insertCopyOfPage(page);
    // When the copy fails, null is returned and nothing is renumbered or committed.
    return copy ? insertAfter(page, copy) : nullptr;
}

void FinderPageOperations::clampCurrentPage(int count)
{
    const int last = std::max(0, count - 1);
    // For example, a count of 5 with current page 7 gives 4, a count of 0 always gives 0, and an
    // index in range is kept.
    if (m_notebook->currentPageIndex().value_or(0) > last || count == 0)
        m_notebook->setCurrentPageIndex(count == 0 ? 0 : last);
}

bool FinderPageOperations::deletePage(Page* page)
{
    QList<Page*> order = pagesInOrder();
    // A page not in this notebook's fetch is refused before anything is deleted.
    if (!page || !order.removeOne(page))
        return false;
    // The content, thumbnail and text rows go with the page (cascade), in this same commit.
    store().managedObjectContext()->deleteObject(page);
    number(order);
    clampCurrentPage(int(order.size()));
    store().commitDataChanges();
    // Runs after the commit, once the page has left the store.
    m_services.deleteUnusedTags();
    // True when the last page of the notebook was deleted.
    return order.isEmpty();
}

bool FinderPageOperations::movePage(Page* page, ShelfItem* target)
{
    if (!page || !target || target == m_notebook)
        return false;
    QList<Page*> order = pagesInOrder();
    if (!order.removeOne(page))
        return false;
    // The count is taken before the move, so the page lands at the target's end; for example, a
    // target with 3 pages gives index 3.
    const int targetCount = pageCountOf(store(), target);
    page->setShelfItem(target);
    page->setPageIndex(targetCount);
    // Only the source notebook is renumbered; the target's existing indexes stay as they are.
    number(order);
    clampCurrentPage(int(order.size()));
    store().commitDataChanges();
    return order.isEmpty();
}
