#pragma once
class PasswordSettingViewController;

// The passcode settings ask their opener to close the popover they are in.
class PasswordSettingViewControllerDelegate {
public:
    virtual ~PasswordSettingViewControllerDelegate() = default;
    virtual void passwordSettingDismissPopover(PasswordSettingViewController* settings) = 0;
};
