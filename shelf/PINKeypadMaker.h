#pragma once
// The passcode keypad behind the settings screens' keypad seam: a PINController made for a
// request, whose reports reach the request's listener. installAsDefault() makes it the keypad of
// every passcode settings screen made afterwards.
#include "shelf/PasscodeKeypadRequest.h"

#include <memory>

class ViewController;

class PINKeypadMaker {
public:
    // Null when the request's tile cannot name its item to the keypad (a ShelfItemHolder).
    static std::shared_ptr<ViewController> makeKeypad(const PasscodeKeypadRequest& request);
    static void installAsDefault();
};
