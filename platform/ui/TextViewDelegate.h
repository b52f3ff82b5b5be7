#pragma once
// What a TextView tells its delegate. Every method is optional; the defaults allow everything.
// Programmatic changes of the text send nothing.
#include "platform/ui/TextRange.h"

#include <QString>

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(TextView* textView) { return true; }
    // After the text view became first responder.
    virtual void textViewDidBeginEditing(TextView* textView) { }
    // Asked before every user edit (typing, Return, backspace, forward delete); false leaves the
    // text and the selection as they are.
    virtual bool textViewShouldChangeTextInRange(
        TextView* textView, TextRange range, const QString& replacementText)
    {
        return true;
    }
    // After each accepted user edit.
    virtual void textViewDidChange(TextView* textView) { }
    // Inside resignFirstResponder(), after the text view stopped being first responder.
    virtual void textViewDidEndEditing(TextView* textView) { }
};
