/*
 * Makes each screen anew on every call, with no delegate passed, so each screen answers to the
 * running application's shared delegate.
 */
#include "app/ApplicationScreenFactory.h"

#include "app/ApplicationDesk.h"
#include "app/ApplicationShelfScreen.h"
#include "app/ApplicationUserGuide.h"
#include "app/DeskScreen.h"
#include "app/UserGuideScreen.h"
#include "shelf/PINKeypadMaker.h"

#include <mutex>

std::shared_ptr<ShelfScreen> ApplicationScreenFactory::makeShelf()
{
    // Locked notebooks' passcode settings open after the keypad.
    static std::once_flag keypadInstalled;
    // call_once installs the PIN keypad as the default once per process, before the first shelf is
    // built; later shelves skip it.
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
