#pragma once
class ShelfItem;

class NotebookPickerViewControllerDelegate {
public:
    virtual ~NotebookPickerViewControllerDelegate() = default;
    // The user confirmed moving the page to `notebook`.
    virtual void notebookPickerViewControllerShelfItemSelected(ShelfItem* notebook) = 0;
};
