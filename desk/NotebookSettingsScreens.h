#pragma once
// Screens the notebook settings push that belong to the shelf or the finder: the application hands the desk
// the makers, so that the desk does not link the shelf. A missing maker leaves its row saying
// that it is not available.
#include <QString>
#include <functional>
#include <memory>

class Page;
class ShelfItem;
class ViewController;

struct NotebookSettingsScreens {
    // The list of paper categories; a chosen category's GUID goes to `chosen`.
    using CategoryChosen = std::function<void(ViewController* picker, const QString& categoryGUID)>;
    std::function<std::shared_ptr<ViewController>(CategoryChosen chosen)> paperCategories;
    // The orientation behaviour of the notebook.
    std::function<std::shared_ptr<ViewController>(ShelfItem*)> orientationSettings;
    // The tags of a stored page (the finder's tag editor).
    std::function<std::shared_ptr<ViewController>(Page*)> pageTags;
};
