#pragma once
// Screens the notebook settings push that belong to the shelf: the application hands the desk
// the makers, so that the desk does not link the shelf. A missing maker leaves its row saying
// that it is not available.
#include <functional>
#include <memory>

class CategoryPickerDelegate;
class ShelfItem;
class ViewController;

struct NotebookSettingsScreens {
    // The list of paper categories, reporting to the delegate.
    std::function<std::shared_ptr<ViewController>(CategoryPickerDelegate*)> paperCategories;
    // The orientation behaviour of the notebook.
    std::function<std::shared_ptr<ViewController>(ShelfItem*)> orientationSettings;
};
