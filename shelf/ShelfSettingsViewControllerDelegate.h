#pragma once
// What the shelf options tell the shelf. Each change has been stored and committed before.
class ShelfSettingsViewControllerDelegate {
public:
    virtual ~ShelfSettingsViewControllerDelegate() = default;
    virtual void shelfSettingsViewControllerShelfThemeChanged() = 0;
    // The help row was tapped (nothing was stored).
    virtual void shelfSettingsViewControllerShowUserguide() = 0;
    virtual void shelfSettingsViewControllerShowHideDateChanged() = 0;
};
