#pragma once
// Where the font lists report the chosen font. Receivers use only the font's PostScript and
// family names; its size carries no meaning.
#include "platform/ui/Font.h"

class ViewController;

class FontPickerViewControllerDelegate {
public:
    virtual ~FontPickerViewControllerDelegate() = default;

    // sender: the family list, or the style list's navigation parent.
    virtual void fontPickerViewControllerDidSelectFont(ViewController* sender, const Font& font) = 0;
    // The picker asks to be closed.
    virtual void fontPickerViewControllerDismiss(ViewController* sender) = 0;
};
