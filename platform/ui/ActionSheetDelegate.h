#pragma once
// What an action sheet tells its delegate. Every method has an empty default.
class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;

    // The user tapped a button (never for dismissals by code or by a touch outside).
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) { }
    // The sheet starts to go, for the given index (the cancel index after a touch outside).
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) { }
    // The sheet has gone (after its animation).
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) { }
};
