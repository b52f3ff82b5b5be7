#pragma once
// What a passcode keypad reports to whoever opened it, each with the keypad itself.
class ViewController;

class PasscodeKeypadListener {
public:
    virtual ~PasscodeKeypadListener() = default;
    // A new passcode was confirmed and stored.
    virtual void pinSet(ViewController* keypad) = 0;
    // The stored passcode was entered.
    virtual void pinVerified(ViewController* keypad) = 0;
    // The set or confirm keypad was cancelled.
    virtual void pinCanceled(ViewController* keypad) = 0;
    // The tenth wrong entry: the item is locked out for a while.
    virtual void pinReset(ViewController* keypad) = 0;
};
