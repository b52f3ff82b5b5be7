/*
 * Reads one level of the shelf from the store and rewrites its order numbers. Every read sorts
 * ascending by order number through the same fetch-request helpers. A search first finds matching
 * titles across the whole store, maps each hit to the item that stands for it on this level, and
 * fetches those again limited to the level and sorted. The renumbering methods rebuild the level's
 * full list and write 0..n-1, touching only numbers that change.
 */
#include "shelf/ShelfLevel.h"

#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/KeyPathExpression.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
// A null parent compares against items with no parent, which selects the main shelf.
Predicate levelPredicate(ShelfItem* parent)
{
    return Predicate::key(ShelfItem::Keys::parentShelfItem) == PredicateValue(parent);
}

FetchRequest sortedRequest(const Predicate& predicate)
{
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(predicate);
    request.setSortDescriptors({ SortDescriptor(ShelfItem::Keys::orderOnShelf, true) });
    return request;
}
} // namespace

ShelfLevel::ShelfLevel(StoreStack& store, ShelfItem* parent)
    : m_store(store)
    , m_parent(parent)
{
}

QList<ShelfItem*> ShelfLevel::allItems() const
{
    return m_store.fetchObjects<ShelfItem>(sortedRequest(levelPredicate(m_parent)));
}

int ShelfLevel::count() const
{
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(levelPredicate(m_parent));
    request.setResultType(FetchRequest::CountResultType);
    return int(m_store.fetchData(request).count);
}

QList<ShelfItem*> ShelfLevel::titleMatches(const QString& searchText) const
{
    FetchRequest request(ShelfItem::kEntityName);
    // No level condition here: hits from every level come back, and itemsMatching narrows them.
    request.setPredicate(Predicate::key(ShelfItem::Keys::title).contains(searchText, Predicate::CaseDiacriticInsensitive));
    return m_store.fetchObjects<ShelfItem>(request);
}

QList<ShelfItem*> ShelfLevel::itemsMatching(const QString& searchText) const
{
    if (searchText.isEmpty())
        return allItems();
    QList<ShelfItem*> shown;
    QSet<ShelfItem*> seen;
    for (ShelfItem* hit : titleMatches(searchText)) {
        // On the main shelf a child that matches shows its group.
        ShelfItem* standIn = (!m_parent && hit->parentShelfItem()) ? hit->parentShelfItem() : hit;
        if (!seen.contains(standIn)) {
            seen.insert(standIn);
            shown << standIn;
        }
    }
    // An empty result returns at once rather than asking the store for an empty `in` set.
    if (shown.isEmpty())
        return {};
    return m_store.fetchObjects<ShelfItem>(sortedRequest(levelPredicate(m_parent) && Predicate::self().in(shown)));
}

void ShelfLevel::renumber(const QList<ShelfItem*>& items)
{
    for (int i = 0; i < items.size(); ++i) {
        // Only differing values are written; an item with no number (nullopt) always gets one.
        if (items[i]->orderOnShelf() != std::optional<double>(i))
            items[i]->setOrderOnShelf(double(i));
    }
}

void ShelfLevel::appendAndRenumber(ShelfItem* item) const
{
    QList<ShelfItem*> items = allItems();
    // Removing first means an item already on the level moves to the end instead of appearing
    // twice.
    items.removeAll(item);
    items << item;
    renumber(items);
}

void ShelfLevel::renumberKeepingShownOrder(const QList<ShelfItem*>& shown) const
{
    QList<ShelfItem*> items = allItems();
    const QSet<ShelfItem*> onLevel(items.begin(), items.end());
    QList<ShelfItem*> screenOrder;
    for (ShelfItem* item : shown) {
        if (onLevel.contains(item) && !screenOrder.contains(item))
            screenOrder << item;
    }
    const QSet<ShelfItem*> onScreen(screenOrder.begin(), screenOrder.end());
    int next = 0;
    // Example: the level is A,B,C,D, a search shows B and D, and the screen order is D,B; the
    // slots of B and D take D then B, giving A,D,C,B, numbered 0..3.
    for (ShelfItem*& slot : items) {
        if (onScreen.contains(slot))
            slot = screenOrder[next++];
    }
    renumber(items);
}

std::optional<double> ShelfLevel::highestOrder() const
{
    std::optional<double> highest;
    for (ShelfItem* item : allItems()) {
        const std::optional<double> order = item->orderOnShelf();
        // Missing, infinite and NaN order numbers are skipped, so a level holding only such items
        // also gives none.
        if (order && std::isfinite(*order) && (!highest || *order > *highest))
            highest = order;
    }
    return highest;
}
