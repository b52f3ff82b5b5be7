#include "shelf/PINKeypadMaker.h"

#include "platform/foundation/DelegatePointer.h"
#include "shelf/PINController.h"
#include "shelf/PasswordSettingViewController.h"
#include "shelf/ShelfItemHolder.h"

#include <QObject>

namespace {

// Passes the keypad's reports on. A child of the keypad that was asked for, so it lives as long
// as that keypad (the confirm keypad it pushes sits above it and goes first).
class KeypadForwarder : public QObject, public PINControllerDelegate {
public:
    KeypadForwarder(PasscodeKeypadListener* listener, QObject* keypad) : QObject(keypad), m_listener(listener) { }
    void pinSet(PINController* keypad) override
    {
        if (m_listener)
            m_listener->pinSet(keypad);
    }
    void pinVerified(PINController* keypad) override
    {
        if (m_listener)
            m_listener->pinVerified(keypad);
    }
    void pinCanceled(PINController* keypad) override
    {
        if (m_listener)
            m_listener->pinCanceled(keypad);
    }
    void pinReset(PINController* keypad) override
    {
        if (m_listener)
            m_listener->pinReset(keypad);
    }

private:
    DelegatePointer<PasscodeKeypadListener> m_listener;
};

} // namespace

std::shared_ptr<ViewController> PINKeypadMaker::makeKeypad(const PasscodeKeypadRequest& request)
{
    auto holder = std::dynamic_pointer_cast<ShelfItemHolder>(request.shelfItemView);
    if (!holder) {
        qWarning("Passcode keypad: the tile does not name its item");
        return nullptr;
    }
    auto keypad = std::make_shared<PINController>();
    if (!request.title.isEmpty())
        keypad->setTitle(request.title);
    // The opener's size, but never smaller than the keypad's own, which would cut its keys off.
    keypad->setContentSizeForViewInPopover(request.contentSizeForViewInPopover.expandedTo(keypad->contentSizeForViewInPopover()));
    keypad->setDelegate(new KeypadForwarder(request.delegate, keypad.get()));
    keypad->setShelfItemView(holder);
    keypad->setPinMode(int(request.pinMode));
    return keypad;
}

void PINKeypadMaker::installAsDefault()
{
    PasswordSettingViewController::setDefaultKeypadMaker(&PINKeypadMaker::makeKeypad);
}
