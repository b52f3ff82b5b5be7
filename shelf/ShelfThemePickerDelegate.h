#pragma once
// The shelf theme list tells its opener that a theme was stored and committed.
class ShelfThemePickerDelegate {
public:
    virtual ~ShelfThemePickerDelegate() = default;
    virtual void shelfThemePickerDelegateShelfThemeChanged() = 0;
};
