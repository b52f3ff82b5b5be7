#pragma once
// What the passcode keypad reports to its opener, each with the keypad as argument: a passcode
// was set (confirmed), the stored one was entered, the user cancelled the set or confirm keypad,
// or the tenth wrong entry ended the tries. The keypad never dismisses itself.
class PINController;

class PINControllerDelegate {
public:
    virtual ~PINControllerDelegate() = default;
    virtual void pinSet(PINController* controller) = 0;
    virtual void pinVerified(PINController* controller) = 0;
    virtual void pinCanceled(PINController* controller) = 0;
    virtual void pinReset(PINController* controller) = 0;
};
