#pragma once
// The screens the program has so far: the shelf; the desk and the user-guide reader are not
// built yet (null), so their items open on the shelf.
#include "core/app/ScreenFactory.h"

class ApplicationScreenFactory : public ScreenFactory {
public:
    std::shared_ptr<ShelfScreen> makeShelf() override;
    std::shared_ptr<DeskScreen> makeDesk() override;
    std::shared_ptr<UserGuideScreen> makeUserGuide() override;
};
