#pragma once
// A responder that takes typing. While one is the window's first responder, the keyboard (the
// simulated one, or real key presses in the window) sends it text: Return arrives as
// insertText("\n"), backspace as deleteBackward(). A class becomes one by deriving from View (or
// another responder) and from KeyInput; focus moving from one key input to another keeps the
// keyboard up.
#include "platform/foundation/Geometry.h"
#include "platform/ui/TextInputTraits.h"

#include <QRectF>
#include <QString>
#include <Qt>
#include <memory>

class View;

class KeyInput {
public:
    virtual ~KeyInput() = default;

    virtual bool hasText() const = 0;
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;

    // Caret keys, Home and End, forward delete (Qt key codes); false when the key means nothing
    // to this input.
    virtual bool handleKeyCommand(int key, Qt::KeyboardModifiers modifiers) { return false; }

    // The bar shown on top of the keyboard while this input is first responder.
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    virtual TextInputTraits textInputTraits() const { return {}; }
    // The caret in window coordinates, for input methods; a null rect when there is none.
    virtual QRectF caretRectInWindow() const { return Geometry::nullRect(); }
};
