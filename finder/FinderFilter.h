#pragma once
// What the finder's grid shows of a notebook: every page, or those whose text boxes hold the
// keyword (a bound, case- and accent-folded substring match, the shelf's title search's folding:
// no character of it is a wildcard) and that carry at least one of the tags.
#include <QList>
#include <QString>

class Page;
class ShelfItem;
class StoreStack;
class Tag;

class FinderFilter {
public:
    QString keyword;
    QList<Tag*> tags;

    bool isEmpty() const { return keyword.isEmpty() && tags.isEmpty(); }
    // The matching pages, ascending by page index.
    QList<Page*> pages(StoreStack& store, ShelfItem* notebook) const;
};
