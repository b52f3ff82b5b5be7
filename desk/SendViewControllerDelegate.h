#pragma once
// Which way the user chose to send the current page; the delegate closes the popover and sends.
class SendViewControllerDelegate {
public:
    virtual ~SendViewControllerDelegate() = default;
    virtual void sendPageViaTwitter() = 0;
    virtual void sendPageViaFacebook() = 0;
    virtual void sendPageViaEmail() = 0;
};
