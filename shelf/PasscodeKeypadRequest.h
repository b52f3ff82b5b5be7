#pragma once
// How a screen asks for a passcode keypad without knowing the keypad's class: it describes the
// keypad it wants and a maker (set up by whoever links the keypad) returns the controller, ready
// to push. The keypad reports to the listener, which it does not own.
#include "shelf/PasscodeKeypadListener.h"
#include "shelf/ShelfItemTile.h"

#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class ViewController;

struct PasscodeKeypadRequest {
    enum Mode { Set = 0, Confirm = 1, Verify = 2 };
    Mode pinMode = Verify;
    QString title; // empty: the keypad's own
    QSizeF contentSizeForViewInPopover;
    std::shared_ptr<ShelfItemTile> shelfItemView;
    PasscodeKeypadListener* delegate = nullptr;
};

using PasscodeKeypadMaker = std::function<std::shared_ptr<ViewController>(const PasscodeKeypadRequest&)>;
