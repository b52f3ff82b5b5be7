#pragma once
// What a popover controller tells its delegate. Only the user's dismissal (a touch outside the
// popover) is asked and reported; dismissal from code never is.
class PopoverController;

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;

    // A touch outside the popover would dismiss it; false keeps it up (the touch is still taken).
    virtual bool popoverControllerShouldDismissPopover(PopoverController* popoverController) { return true; }
    // The user dismissed the popover; sent after it has faded and its content heard
    // viewDidDisappear.
    virtual void popoverControllerDidDismissPopover(PopoverController* popoverController) { }
};
