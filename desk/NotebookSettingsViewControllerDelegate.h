#pragma once
// What the notebook settings ask of the desk: they write notebook and page values themselves and
// leave redrawing and page changes to the desk.
#include <QString>

class NotebookSettingsViewControllerDelegate {
public:
    virtual ~NotebookSettingsViewControllerDelegate() = default;
    virtual void notebookSettingsViewControllerReadOnlyModeChanged() = 0;
    virtual void notebookSettingsViewControllerPageTemplateChanged(
        const QString& paperGUID, bool defaultGoingForward, bool applyToAllPages)
        = 0;
    virtual void notebookSettingsViewControllerClearPageAction() = 0;
    virtual void notebookSettingsSmartPenCalibration() = 0;
    // The send-page menu's choice, passed on: the desk closes the popover and sends the page.
    virtual void notebookSettingsSendPageViaTwitter() { }
    virtual void notebookSettingsSendPageViaFacebook() { }
    virtual void notebookSettingsSendPageViaEmail() { }
};
