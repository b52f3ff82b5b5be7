#pragma once
// A message handed to the desktop's mail client through xdg-email: subject, body, recipients and
// file attachments. Attachments are written into a folder of their own in the outbox of the data
// root, since the client reads them after the hand-off; the outbox is emptied at the next start.
// The command is an argument list (never a shell line).
#include "platform/foundation/DelegatePointer.h"
#include "platform/services/MailComposerDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <optional>

class MailComposer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kOutboxFolder = "Outbox";
    // A client that is still in the foreground after this long has taken the message.
    static constexpr double kHandOverSeconds = 3.0;

    explicit MailComposer(QObject* parent = nullptr);
    ~MailComposer() override;

    // True when the desktop has a handler for mailto: links and xdg-email to reach it.
    static bool canSendMail();
    // The outbox (created when missing) and its clean-up, run once when the application starts.
    static QString outboxDirectory();
    static void cleanOutbox();

    void setMailComposeDelegate(MailComposerDelegate* delegate) { m_delegate = delegate; }
    void setSubject(const QString& subject) { m_subject = subject; }
    void setToRecipients(const QStringList& recipients) { m_recipients = recipients; }
    void setMessageBody(const QString& body) { m_body = body; }
    QString subject() const { return m_subject; }

    // Keeps `data` as the attachment `fileName` (a plain file name). The client picks the type from
    // the name's extension; `mimeType` is kept for the caller's record. False when the name is not
    // a plain file name, repeats one already attached, or the file cannot be written.
    bool addAttachmentData(const QByteArray& data, const QString& mimeType, const QString& fileName);
    // The same with the bytes of the file at `path`, copied without reading it whole.
    bool addAttachmentFile(const QString& path, const QString& mimeType, const QString& fileName);
    QStringList attachmentPaths() const { return m_attachments; }
    QStringList attachmentMimeTypes() const { return m_mimeTypes; }

    // xdg-email's arguments for this message.
    QStringList arguments() const;
    // Starts the mail client; the delegate hears the outcome on a later turn. A failed attachment
    // makes the hand-off fail rather than send a message without it.
    void present();
    bool isPresented() const { return m_presented; }

private:
    std::optional<QString> attachmentTarget(const QString& fileName);
    bool keepAttachment(const QString& target, const QString& mimeType, bool written);
    void finish(MailComposeResult result, const QString& error);

    DelegatePointer<MailComposerDelegate> m_delegate;
    QString m_subject;
    QString m_body;
    QStringList m_recipients;
    QString m_messageFolder;
    QStringList m_attachments;
    QStringList m_mimeTypes;
    QString m_attachmentError;
    bool m_presented = false;
};
