#pragma once
// What the zoom settings popover reports to the zoom panel, each after the value was stored and
// committed.
class ZoomSettingsViewControllerDelegate {
public:
    virtual ~ZoomSettingsViewControllerDelegate() = default;
    virtual void zoomSettingsZoomFactorChanged() = 0;
    virtual void zoomSettingsLineHeightChanged() = 0;
    virtual void zoomSettingsButtonsPositionChangedAction() = 0;
};
