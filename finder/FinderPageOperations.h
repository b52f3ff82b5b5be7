#pragma once
// The page operations of the finder on one notebook's rows: reorder, add, duplicate, delete and
// move to another notebook. Each one changes the pages, renumbers the notebook 0..n-1 in the
// order the user sees, keeps its current page index on a page, and commits once: a kill leaves
// the notebook as it was before or after, never with a gap or a repeated index.
#include <QList>

class DataServices;
class Page;
class ShelfItem;
class StoreStack;

class FinderPageOperations {
public:
    // Not owned. `services` is the storage the notebook lives in (its store stack is used).
    FinderPageOperations(DataServices& services, ShelfItem* notebook);

    ShelfItem* notebook() const { return m_notebook; }
    // Every page of the notebook, ascending by page index (one fetch).
    QList<Page*> pagesInOrder() const;
    // The page at `pageIndex`, or null when no single page has it.
    Page* pageAtIndex(int pageIndex) const;
    int pageCount() const;
    static int pageCountOf(StoreStack& store, ShelfItem* notebook);

    // The grid order becomes the page order; `current` (may be null) stays the current page.
    void saveOrder(const QList<Page*>& order, Page* current);
    // A new empty page on the notebook's paper right after `page`; null when `page` is not one
    // of the notebook's.
    Page* addPageAfter(Page* page);
    // A copy (ink, thumbnail, text boxes, tags) right after `page`.
    Page* duplicatePage(Page* page);
    // Deletes the page with its ink, thumbnail and text rows, then the tags left without pages.
    // True when the notebook has no page left (its current index is then 0).
    bool deletePage(Page* page);
    // Makes the page the last of `target`; nothing when `target` is the notebook itself.
    // True when the notebook has no page left.
    bool movePage(Page* page, ShelfItem* target);

private:
    StoreStack& store() const;
    // Numbers `order` 0..n-1 (only rows whose index changes are touched).
    static void number(const QList<Page*>& order);
    // After a page left: the current index moves onto the last page when it lay beyond it.
    void clampCurrentPage(int count);
    // Before `insertAt`: the current index follows its page.
    void shiftCurrentPageForInsert(int insertAt);
    Page* insertAfter(Page* page, Page* inserted);

    DataServices& m_services;
    ShelfItem* m_notebook;
};
