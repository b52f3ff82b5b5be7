#pragma once
// Told once when the mail hand-off is over.
#include <QString>

class MailComposer;

enum class MailComposeResult {
    MailComposeResultHandedOver, // the desktop's mail client has the message (the user sends it there)
    MailComposeResultFailed,     // no client could be started, or an attachment could not be kept
};

class MailComposerDelegate {
public:
    virtual ~MailComposerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposer* composer, MailComposeResult result,
                                                          const QString& error)
        = 0;
};
