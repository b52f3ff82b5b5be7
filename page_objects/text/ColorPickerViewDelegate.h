#pragma once
// Where the colour picker reports the tapped swatch's colour.
#include <QColor>

class ColorPickerViewDelegate {
public:
    virtual ~ColorPickerViewDelegate() = default;

    virtual void colorPickerColorSelected(const QColor& color) = 0;
};
