#pragma once
// What the keyboard toolbar asks of its owner (the text layer), which applies it to the box being
// edited. An owner that is a view is where the toolbar anchors its popovers.
#include "platform/ui/Font.h"

#include <QColor>

class TextInputAccessoryViewDeletage {
public:
    virtual ~TextInputAccessoryViewDeletage() = default;

    virtual void textInputAccessoryDoneAction() = 0;
    virtual void textInputAccessoryFontLineSizeAction() = 0;
    virtual void textInputAccessoryFontChangedAction(const Font& font) = 0;
    virtual void textInputAccessoryFontSizeChangedAction(int size) = 0;
    virtual void textInputAccessoryColorChangedAction(const QColor& color) = 0;
    virtual void textInputAccessoryTextAlignmentChangedAction(int alignment) = 0;
    virtual void previousKeyPressed() = 0;
    virtual void nextKeyPressed() = 0;
};
