#pragma once
// What an alert tells its delegate. Every method has an empty default.
class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;

    // The user tapped a button.
    virtual void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) { }
    // Before the alert shows, and once its show animation has run.
    virtual void willPresentAlertView(AlertView* alertView) { }
    virtual void didPresentAlertView(AlertView* alertView) { }
    // The alert starts to go, and has gone (after its animation).
    virtual void alertViewWillDismissWithButtonIndex(AlertView* alertView, int buttonIndex) { }
    virtual void alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex) { }
};
