#pragma once
// What the application delegate asks of the user-guide reader: the item it shows and the save of
// its page index.
#include "platform/ui/ViewController.h"

class ShelfItem;

class UserGuideScreen : public ViewController {
public:
    virtual void setShelfItemManagedObject(ShelfItem* item) = 0;
    virtual ShelfItem* shelfItemManagedObject() const = 0;
    virtual void saveNotebookState() = 0;
};
