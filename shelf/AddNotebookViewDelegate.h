#pragma once
// What the notebook sheet reports to the screen that shows it. The sheet never removes itself:
// the delegate takes it off the screen in each of these.
class AddNotebookView;
class ShelfItem;

class AddNotebookViewDelegate {
public:
    virtual ~AddNotebookViewDelegate() = default;
    // The user left without saving.
    virtual void addNotebookViewClosed(AddNotebookView* sheet) = 0;
    // A new notebook was inserted and committed; its place on the shelf is the delegate's to set.
    virtual void addNotebookViewShelfItemAdded(AddNotebookView* sheet, ShelfItem* item) = 0;
    // An existing notebook was changed and committed.
    virtual void addNotebookViewShelfItemUpdated(AddNotebookView* sheet, ShelfItem* item) = 0;
};
