#pragma once
// Stands where the shelf will be until the shelf screen is built: a plain screen with the
// application's name, turning with the device. It animates no books.
#include "core/app/ShelfScreen.h"

class PlaceholderShelfScreen : public ShelfScreen {
public:
    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void prepareForBookCloseAnimation(ShelfItem*) override { }
    void bookCloseAnimationForShelfItem(ShelfItem*) override { }
};
