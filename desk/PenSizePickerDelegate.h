#pragma once
// Told when a touch changes the size picker's value (never for setValue from code).
class PenSizePicker;

class PenSizePickerDelegate {
public:
    virtual ~PenSizePickerDelegate() = default;
    virtual void pensizePickerValueChanged(PenSizePicker* picker, int value) = 0;
};
