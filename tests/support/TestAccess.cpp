/*
 * The single place through which tests reach the test-only hooks of platform and theme classes.
 * Each method forwards to one hook or reads one value.
 */
#include "TestAccess.h"

#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "platform/foundation/MemoryPolicy.h"
#include "platform/gl/GLContext.h"
#include "platform/services/PrintInteractionController.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

void TestAccess::setInstantAnimations(bool instant)
{
    ViewAnimation::setInstantForTesting(instant);
}

void TestAccess::resetOnScreenKeyboardSetting()
{
    Keyboard::resetOnScreenKeyboardSetting();
}

void TestAccess::reloadStringTable()
{
    StringTable::reload();
}

void TestAccess::reset(CoverThemes& themes)
{
    themes.resetForTesting();
}

void TestAccess::reset(PaperThemes& themes)
{
    themes.resetForTesting();
}

void TestAccess::reset(ShelfThemes& themes)
{
    themes.resetForTesting();
}

void TestAccess::setPrintPanel(std::function<bool(QPrinter&)> panel)
{
    // Sets the print panel hook by assigning to the reference that panelForTesting returns.
    PrintInteractionController::panelForTesting() = std::move(panel);
}

QImage TestAccess::backingPicture(const View& view)
{
    // Reads the view's m_backing member directly and returns it as a QImage, which is implicitly
    // shared.
    return view.m_backing;
}

int TestAccess::quietMemoryGiveBacks()
{
    return MemoryPolicy::quietGiveBacks();
}

int TestAccess::glContextsMade()
{
    return GLContext::contextsMade();
}
