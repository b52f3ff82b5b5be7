/*
 * Builds a single page fetch for the grid that is always limited to the notebook, narrowed by the
 * keyword through an earlier text-entry fetch and by the tags, and sorted by page index.
 */
#include "finder/FinderFilter.h"

#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "platform/objectstore/KeyPathExpression.h"

QList<Page*> FinderFilter::pages(StoreStack& store, ShelfItem* notebook) const
{
    Predicate condition = Predicate::key(Page::Keys::shelfItem) == PredicateValue(notebook);
    // The keyword is matched against text entries first, so that the page predicate can then
    // accept pages holding any of the hits.
    if (!keyword.isEmpty()) {
        FetchRequest entries(TextEntry::kEntityName);
        entries.setPredicate(Predicate::key(QStringLiteral("page.shelfItem")) == PredicateValue(notebook)
            && Predicate::key(TextEntry::Keys::text).contains(keyword, Predicate::CaseDiacriticInsensitive));
        const QList<TextEntry*> hits = store.fetchObjects<TextEntry>(entries);
        // When no text entry holds the keyword, no page can match, so the page fetch is skipped.
        if (hits.isEmpty())
            return {};
        condition = condition && Predicate::key(Page::Keys::textEntries).anyIn(hits);
    }
    // The tags are combined with the keyword by AND; among the tags, any one is enough.
    if (!tags.isEmpty())
        condition = condition && Predicate::key(Page::Keys::tags).anyIn(tags);
    FetchRequest request(Page::kEntityName);
    request.setPredicate(condition);
    request.setSortDescriptors({ SortDescriptor(Page::Keys::pageIndex, true) });
    return store.fetchObjects<Page>(request);
}
