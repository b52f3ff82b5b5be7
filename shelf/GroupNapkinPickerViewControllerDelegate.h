#pragma once
class GroupNapkinPickerViewController;

// The colour-code picker reports the chosen code (0 none, 1 red, 2 green, 3 white).
class GroupNapkinPickerViewControllerDelegate {
public:
    virtual ~GroupNapkinPickerViewControllerDelegate() = default;
    virtual void groupNapkinPickerViewControllerSelectedOption(GroupNapkinPickerViewController* picker, int option) = 0;
};
