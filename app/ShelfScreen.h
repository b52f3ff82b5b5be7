#pragma once
// What the application delegate asks of the shelf screen: it is made with a plain
// initialisation, its view is added to the window, and when a notebook closes it runs the
// closing book animation in two steps (prepared at once, run on the next turn of the run loop).
#include "platform/ui/ViewController.h"

class ShelfItem;

class ShelfScreen : public ViewController {
public:
    virtual void prepareForBookCloseAnimation(ShelfItem* item) = 0;
    virtual void bookCloseAnimationForShelfItem(ShelfItem* item) = 0;
};
