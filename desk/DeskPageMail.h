#pragma once
// The desk's mail of one page: the page's picture as a PNG attachment, without subject,
// recipients or body, handed to the desktop's mail client. `finished` runs once, with whether
// the client took the message.
#include "platform/services/MailComposerDelegate.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class MailComposer;

class DeskPageMail : public QObject, public MailComposerDelegate {
    Q_OBJECT
public:
    using Finished = std::function<void(bool handedOver)>;

    DeskPageMail(const QImage& picture, const QString& fileName, Finished finished);
    ~DeskPageMail() override;

    // The attachment's name: "<title> P<page number>.png", the title made a safe file name.
    static QString attachmentName(const QString& notebookTitle, int pageIndex);
    void present();
    MailComposer* composer() const { return m_composer.get(); }

    void mailComposeControllerDidFinishWithResult(MailComposer* composer, MailComposeResult result,
        const QString& error) override;

private:
    std::unique_ptr<MailComposer> m_composer;
    Finished m_finished;
};
