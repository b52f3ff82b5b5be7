#pragma once
// The buttons of action sheets and alerts: custom buttons with drawn, stretchable backgrounds
// in the look of each kind, titled for the normal state.
#include <QString>
#include <memory>

class Button;

namespace OverlayButtons {

enum class Kind {
    Sheet, // light, dark text
    SheetDestructive, // red, white text
    SheetCancel, // dark, white text
    Alert, // glassy on the alert's blue
    AlertCancel, // a little darker
};

std::shared_ptr<Button> make(const QString& title, Kind kind);

} // namespace OverlayButtons
