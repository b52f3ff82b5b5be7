#include "core/app/ApplicationScreenFactory.h"

#include "core/app/ApplicationShelfScreen.h"
#include "core/app/DeskScreen.h"
#include "core/app/UserGuideScreen.h"

std::shared_ptr<ShelfScreen> ApplicationScreenFactory::makeShelf()
{
    return std::make_shared<ApplicationShelfScreen>();
}

std::shared_ptr<DeskScreen> ApplicationScreenFactory::makeDesk()
{
    return nullptr;
}

std::shared_ptr<UserGuideScreen> ApplicationScreenFactory::makeUserGuide()
{
    return nullptr;
}
