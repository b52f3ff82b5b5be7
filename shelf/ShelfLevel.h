#pragma once
// One level of the shelf in the store: the main shelf (no parent) or the inside of one group.
// Reads the level in the user's order, filtered by a title search, and keeps the order numbers of
// every item of the level 0..n-1, whether a search shows the item or not.
//
// The title search is a bound, case- and accent-insensitive substring match (folding is done in
// C++ on both sides): no character of the text is a wildcard.
#include <QList>
#include <QString>
#include <optional>

class ShelfItem;
class StoreStack;

class ShelfLevel {
public:
    // `store` is not owned; `parent` is the group shown, or null for the main shelf.
    ShelfLevel(StoreStack& store, ShelfItem* parent);

    ShelfItem* parent() const { return m_parent; }

    // Every item of the level, ascending by order number (ties keep the stored order).
    QList<ShelfItem*> allItems() const;
    // How many items the level holds, shown or not.
    int count() const;
    // The items to show for a search text: all of them when it is empty; else on the main shelf
    // each item whose title matches or, for a group, one of whose children's does; inside a group
    // the matching children.
    QList<ShelfItem*> itemsMatching(const QString& searchText) const;

    // Writes 0..n-1 into the items' order numbers in the given order.
    static void renumber(const QList<ShelfItem*>& items);
    // Puts `item` last on the level and renumbers every item of it, keeping the others' order.
    void appendAndRenumber(ShelfItem* item) const;
    // Renumbers every item of the level 0..n-1: the items in `shown` (the tiles on screen, in
    // their order on screen) take the places shown items had, in that order; items a search
    // hides keep their places. Items of `shown` not on the level are ignored.
    void renumberKeepingShownOrder(const QList<ShelfItem*>& shown) const;
    // The highest order number on the level, none for an empty level.
    std::optional<double> highestOrder() const;

private:
    QList<ShelfItem*> titleMatches(const QString& searchText) const;

    StoreStack& m_store;
    ShelfItem* m_parent;
};
