#pragma once
// The shelf's passcode flow: the keypad that asks for a locked notebook's or group's passcode
// before it opens (in a popover at the tile's cover), and the passcode settings of a tile's
// passcode button (in a popover at that button). A verified passcode continues with the keypad's
// tile through the shelf's continuation; ten wrong entries end in the notice. Owned by the shelf
// screen; a QObject so that a keypad or popover that outlives it finds no delegate. Main thread.
#include "platform/ui/PopoverControllerDelegate.h"
#include "shelf/PINControllerDelegate.h"
#include "shelf/PasswordSettingViewControllerDelegate.h"

#include <QObject>
#include <functional>
#include <memory>

class DataServices;
class ShelfItemView;

class ShelfPasscodeController : public QObject,
                                public PINControllerDelegate,
                                public PasswordSettingViewControllerDelegate,
                                public PopoverControllerDelegate {
public:
    // `continuation` runs with the tile whose passcode was entered (a group opens, a notebook
    // opens); it is never called with a tile that has gone.
    // `services`: where the passcode settings commit.
    ShelfPasscodeController(DataServices& services, std::function<void(ShelfItemView*)> continuation);
    ~ShelfPasscodeController() override;
    ShelfPasscodeController(const ShelfPasscodeController&) = delete;
    ShelfPasscodeController& operator=(const ShelfPasscodeController&) = delete;

    // The keypad for a locked tile, replacing one still shown.
    void presentPasscodeKeypad(ShelfItemView* tile);
    // The passcode settings from the tile's passcode button.
    void presentPasscodeSettings(ShelfItemView* tile);
    // A rotation: both popovers go.
    void dismissPopovers();

    PopoverController* pinPopover() const { return m_pinPopover.get(); }
    PopoverController* passwordSettingPopover() const { return m_passwordSettingPopover.get(); }

    void pinSet(PINController*) override { }
    void pinVerified(PINController* controller) override;
    void pinCanceled(PINController*) override { }
    void pinReset(PINController* controller) override;
    void passwordSettingDismissPopover(PasswordSettingViewController* settings) override;
    void popoverControllerDidDismissPopover(PopoverController* popover) override;

private:
    void dismissPinPopover();
    void dismissPasswordSettingPopover();

    DataServices& m_services;
    std::function<void(ShelfItemView*)> m_continuation;
    std::unique_ptr<PopoverController> m_pinPopover;
    std::unique_ptr<PopoverController> m_passwordSettingPopover;
};
