#pragma once
// Deleting a notebook from the shelf: its pages with their ink images, thumbnails and text boxes,
// every tag that no page carries afterwards (what DataServices::deleteUnusedTags would remove),
// and its group when the notebook was the group's last child, all in one transaction of the main
// context under the page-storage lock (so no background save writes a page of it meanwhile). The
// level it stood on is renumbered 0..n-1 in the user's order in the same transaction. When the
// store refuses the transaction nothing is lost: every change is dropped and the notebook stays
// whole.
#include <QString>

class ShelfItem;
class StoreStack;

class NotebookDeletion {
public:
    struct Result {
        bool deleted = false;
        bool groupDeleted = false; // the notebook was the last child of its group
        QString error; // why the store refused, when it did
    };

    // Only notebooks (type 0) are deleted; anything else is left alone.
    static Result deleteNotebook(StoreStack& store, ShelfItem* notebook);
};
