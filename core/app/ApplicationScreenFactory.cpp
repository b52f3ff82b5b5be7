/*
 * Each call creates a new screen behind a shared pointer; all three methods return concrete
 * application screens.
 */
#include "core/app/ApplicationScreenFactory.h"

#include "core/app/ApplicationDesk.h"
#include "core/app/ApplicationShelfScreen.h"
#include "core/app/ApplicationUserGuide.h"
#include "core/app/DeskScreen.h"
#include "core/app/UserGuideScreen.h"
#include "shelf/PINKeypadMaker.h"

#include <mutex>

std::shared_ptr<ShelfScreen> ApplicationScreenFactory::makeShelf()
{
    // Locked notebooks' passcode settings open after the keypad.
    static std::once_flag keypadInstalled;
    // call_once installs the keypad maker the first time any shelf is made, even if makeShelf is
    // called from several threads, and never again.
    std::call_once(keypadInstalled, [] { PINKeypadMaker::installAsDefault(); });
    return std::make_shared<ApplicationShelfScreen>();
}

std::shared_ptr<DeskScreen> ApplicationScreenFactory::makeDesk()
{
    return std::make_shared<ApplicationDesk>();
}

std::shared_ptr<UserGuideScreen> ApplicationScreenFactory::makeUserGuide()
{
    return std::make_shared<ApplicationUserGuide>();
}
