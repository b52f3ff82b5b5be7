#pragma once
// The program's screens: the shelf and the desk. The user-guide reader is not built yet (null),
// so the guide's item opens on the shelf.
#include "app/ScreenFactory.h"

class ApplicationScreenFactory : public ScreenFactory {
public:
    std::shared_ptr<ShelfScreen> makeShelf() override;
    std::shared_ptr<DeskScreen> makeDesk() override;
    std::shared_ptr<UserGuideScreen> makeUserGuide() override;
};
