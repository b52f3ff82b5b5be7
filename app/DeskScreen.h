#pragma once
// What the application delegate asks of the desk: the notebook it opens, the save of the open
// page at resign and termination (on the main thread before the call returns), the return to a
// plain tool mode first, and the multitasking-gestures warning.
#include "platform/ui/ViewController.h"

class ShelfItem;

class DeskScreen : public ViewController {
public:
    virtual void setShelfItemManagedObject(ShelfItem* item) = 0;
    virtual ShelfItem* shelfItemManagedObject() const = 0;
    virtual void normalizeDeskMode() = 0;
    virtual void saveNotebookState(bool inBackground) = 0;
    virtual void showMultitaskingGesturesWarning() = 0;
    // The open page holds ink that is not saved yet.
    virtual bool hasUnsavedPage() { return false; }
};
