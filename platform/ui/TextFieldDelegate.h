#pragma once
// What a TextField asks and tells its delegate. Every method is optional; the defaults allow
// everything. Programmatic changes of the text send nothing.
#include "platform/ui/TextRange.h"

#include <QString>

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField* textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField* textField) { }
    // Asked when the field would resign first responder; false keeps it editing.
    virtual bool textFieldShouldEndEditing(TextField* textField) { return true; }
    // Inside resignFirstResponder(), after the field stopped being first responder.
    virtual void textFieldDidEndEditing(TextField* textField) { }
    // The Return key; the field does nothing else on Return (it stays first responder).
    virtual bool textFieldShouldReturn(TextField* textField) { return true; }
    // Asked before every user edit (typing, backspace, forward delete); false leaves the text and
    // the selection as they are. A backspace asks for the character before the caret with "".
    virtual bool textFieldShouldChangeCharactersInRange(
        TextField* textField, TextRange range, const QString& replacementString)
    {
        return true;
    }
};
