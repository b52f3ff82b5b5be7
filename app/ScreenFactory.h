#pragma once
// Makes the application's screens. A screen that does not exist yet comes back null: the
// delegate then shows the shelf instead.
#include <memory>

class DeskScreen;
class ShelfScreen;
class UserGuideScreen;

class ScreenFactory {
public:
    virtual ~ScreenFactory() = default;
    virtual std::shared_ptr<ShelfScreen> makeShelf() = 0;
    virtual std::shared_ptr<DeskScreen> makeDesk() = 0;
    virtual std::shared_ptr<UserGuideScreen> makeUserGuide() = 0;
};
