/*
 * Runs the shelf's passcode popovers: a verify keypad anchored at a tile's cover, and passcode
 * settings anchored at its passcode button. The controller owns both popovers and is their
 * delegate, so it learns of dismissals and clears its pointers. The keypad holds the tile through
 * a shared pointer, which keeps the tile alive until a verified entry hands it to the
 * continuation. Each dismissal clears the popover's delegate before releasing it, and a new keypad
 * replaces any keypad still shown.
 */
#include "shelf/ShelfPasscodeController.h"

#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TableView.h"
#include "shelf/PINController.h"
#include "shelf/PINKeypadMaker.h"
#include "shelf/PasswordSettingViewController.h"
#include "shelf/ShelfItemView.h"

namespace {
// The wait the notice after the last wrong entry names.
constexpr int kPasscodeLockMinutes = 5;
} // namespace

ShelfPasscodeController::ShelfPasscodeController(DataServices& services, std::function<void(ShelfItemView*)> continuation)
    : m_services(services)
    , m_continuation(std::move(continuation))
{
}

ShelfPasscodeController::~ShelfPasscodeController()
{
    // Delegates are cleared before the dismissal, so the popovers cannot call back into an object
    // being destroyed.
    if (m_pinPopover) {
        m_pinPopover->setDelegate(nullptr);
        m_pinPopover->dismissPopoverAnimated(false);
    }
    if (m_passwordSettingPopover) {
        m_passwordSettingPopover->setDelegate(nullptr);
        m_passwordSettingPopover->dismissPopoverAnimated(false);
    }
}

void ShelfPasscodeController::presentPasscodeKeypad(ShelfItemView* tile)
{
    auto keypad = std::make_shared<PINController>();
    keypad->setTitle(localized("Passcode"));
    keypad->setDelegate(this);
    std::shared_ptr<View> shared = tile->shared_from_this();
    // The aliasing constructor shares the tile view's ownership but points at its ShelfItemHolder
    // base, so the keypad keeps the whole tile alive.
    keypad->setShelfItemView(std::shared_ptr<ShelfItemHolder>(shared, static_cast<ShelfItemHolder*>(tile)));
    keypad->setPinMode(PINController::PinModeVerify);
    // The old popover is released with its delegate cleared before the new one takes the member.
    dismissPinPopover();
    m_pinPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(keypad));
    m_pinPopover->setDelegate(this);
    m_pinPopover->presentPopoverFromRect(tile->shelfItemImage()->frame(), tile,
        PopoverArrowDirectionLeft | PopoverArrowDirectionRight, true);
}

void ShelfPasscodeController::dismissPinPopover()
{
    if (!m_pinPopover)
        return;
    // Clearing the delegate keeps a dismissal callback from reaching this object for a popover it
    // is already releasing.
    m_pinPopover->setDelegate(nullptr);
    m_pinPopover->dismissPopoverAnimated(true);
    m_pinPopover.reset();
}

void ShelfPasscodeController::pinVerified(PINController* controller)
{
    // The holder is read before dismissing, because releasing the popover can release the keypad;
    // the shared pointer also keeps the tile alive through the continuation.
    const std::shared_ptr<ShelfItemHolder> holder = controller ? controller->shelfItemView() : nullptr;
    dismissPinPopover();
    // Only a holder that is a ShelfItemView continues; anything else ends silently.
    auto* tile = dynamic_cast<ShelfItemView*>(holder.get());
    if (tile && m_continuation)
        m_continuation(tile);
}

void ShelfPasscodeController::pinReset(PINController*)
{
    dismissPinPopover();
    // The notice's text is formatted with the lock wait, currently 5 minutes.
    auto alert = std::make_shared<AlertView>(QString(),
        StringFormat::format(localized("PasscodeTrialsExpiredNotice"), QVariantList { kPasscodeLockMinutes }), nullptr,
        localized("OK"), QStringList());
    alert->show();
}

void ShelfPasscodeController::presentPasscodeSettings(ShelfItemView* tile)
{
    dismissPasswordSettingPopover();
    auto settings = std::make_shared<PasswordSettingViewController>(m_services, TableViewStyle::Grouped);
    settings->setDelegate(this);
    settings->setKeypadMaker(&PINKeypadMaker::makeKeypad);
    std::shared_ptr<View> shared = tile->shared_from_this();
    settings->setShelfItemView(std::shared_ptr<ShelfItemTile>(shared, static_cast<ShelfItemTile*>(tile)));
    m_passwordSettingPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(settings));
    m_passwordSettingPopover->setDelegate(this);
    // The passcode button exists only after edit mode has made it; until then the cover's frame is
    // the anchor.
    const QRectF from = tile->passButton() ? tile->passButton()->frame() : tile->shelfItemImage()->frame();
    m_passwordSettingPopover->presentPopoverFromRect(from, tile, PopoverArrowDirectionLeft | PopoverArrowDirectionRight, true);
}

void ShelfPasscodeController::passwordSettingDismissPopover(PasswordSettingViewController*)
{
    dismissPasswordSettingPopover();
}

// The settings inside the popover may be the caller: the popover goes at the end of the turn.
void ShelfPasscodeController::dismissPasswordSettingPopover()
{
    if (m_passwordSettingPopover)
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_passwordSettingPopover));
}

void ShelfPasscodeController::dismissPopovers()
{
    dismissPinPopover();
    dismissPasswordSettingPopover();
}

void ShelfPasscodeController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // A popover dismissed from outside is matched by pointer and released; any other pointer is
    // ignored.
    if (popover == m_pinPopover.get())
        m_pinPopover.reset();
    if (popover == m_passwordSettingPopover.get())
        m_passwordSettingPopover.reset();
}
