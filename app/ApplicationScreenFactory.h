#pragma once
// The program's screens: the shelf, the desk and the user-guide reader.
#include "app/ScreenFactory.h"

class ApplicationScreenFactory : public ScreenFactory {
public:
    std::shared_ptr<ShelfScreen> makeShelf() override;
    std::shared_ptr<DeskScreen> makeDesk() override;
    std::shared_ptr<UserGuideScreen> makeUserGuide() override;
};
