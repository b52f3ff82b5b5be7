#pragma once
// A group's settings on the shelf: the popover at the group tile's edit button, moved when the
// settings ask, closed when they ask; their ungroup request goes to the shelf through the
// function it hands in. While the popover shows the shelf does not rotate. Owned by the shelf
// screen; a QObject so that settings or a popover that outlive it find no delegate. Main thread.
#include "platform/ui/PopoverControllerDelegate.h"
#include "shelf/GroupSettingsViewControllerDelegate.h"

#include <QObject>
#include <functional>
#include <memory>

class DataServices;
class ShelfItemView;

class ShelfGroupSettingsController : public QObject,
                                     public GroupSettingsViewControllerDelegate,
                                     public PopoverControllerDelegate {
public:
    // `ungroup` runs with the group's tile after the popover has been closed.
    // `services`: where the group's settings commit.
    ShelfGroupSettingsController(DataServices& services, std::function<void(ShelfItemView*)> ungroup);
    ~ShelfGroupSettingsController() override;
    ShelfGroupSettingsController(const ShelfGroupSettingsController&) = delete;
    ShelfGroupSettingsController& operator=(const ShelfGroupSettingsController&) = delete;

    // The settings of the group tile, replacing any still shown.
    void presentGroupSettings(ShelfItemView* tile);
    void dismissGroupSettingsPopover();
    PopoverController* groupSettingsPopover() const { return m_groupSettingsPopover.get(); }
    bool isShowing() const;

    void groupSettingsUngroupRequestedForGroup(GroupSettingsViewController* settings, ShelfItemTile* group) override;
    void groupSettingsRepositionPopover(GroupSettingsViewController* settings) override;
    void groupSettingsDismissPopover(GroupSettingsViewController* settings) override;
    void popoverControllerDidDismissPopover(PopoverController* popover) override;

private:
    void presentAt(ShelfItemView* tile);

    DataServices& m_services;
    std::function<void(ShelfItemView*)> m_ungroup;
    std::unique_ptr<PopoverController> m_groupSettingsPopover;
};
