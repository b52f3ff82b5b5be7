#pragma once
class GroupSettingsViewController;
class ShelfItemTile;

// What the group settings ask of the shelf: ungroup the group of the tile, show the popover again
// from the tile (after the rename alert), and close it.
class GroupSettingsViewControllerDelegate {
public:
    virtual ~GroupSettingsViewControllerDelegate() = default;
    virtual void groupSettingsUngroupRequestedForGroup(GroupSettingsViewController* settings, ShelfItemTile* group) = 0;
    virtual void groupSettingsRepositionPopover(GroupSettingsViewController* settings) = 0;
    virtual void groupSettingsDismissPopover(GroupSettingsViewController* settings) = 0;
};
