/*
 * Owns one MailComposer and acts as its delegate. The constructor encodes the picture as a PNG and
 * attaches it, present shows the composer, and the delegate callback turns the composer's result
 * into one call of finished.
 */
#include "desk/DeskPageMail.h"

#include "export/ExportFileName.h"
#include "platform/services/MailComposer.h"
#include "platform/services/StringFormat.h"

#include <QBuffer>
#include <QDebug>

DeskPageMail::DeskPageMail(const QImage& picture, const QString& fileName, Finished finished)
    : m_composer(std::make_unique<MailComposer>())
    , m_finished(std::move(finished))
{
    m_composer->setMailComposeDelegate(this);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode clears the bytes, so the empty attachment with no name below is used.
    if (!picture.save(&buffer, "PNG"))
        png.clear();
    // A picture that could not be encoded makes the hand-off fail rather than send nothing.
    if (!png.isEmpty())
        m_composer->addAttachmentData(png, QStringLiteral("image/png"), fileName);
    else
        m_composer->addAttachmentData(QByteArray(), QStringLiteral("image/png"), QString());
}

DeskPageMail::~DeskPageMail() = default;

QString DeskPageMail::attachmentName(const QString& notebookTitle, int pageIndex)
{
    // pageIndex is 0-based, so page 0 is named "P1".
    return StringFormat::format(QStringLiteral("%@ P%d.png"), ExportFileName::fromTitle(notebookTitle), pageIndex + 1);
}

void DeskPageMail::present()
{
    m_composer->present();
}

void DeskPageMail::mailComposeControllerDidFinishWithResult(MailComposer*, MailComposeResult result, const QString& error)
{
    const bool handedOver = result == MailComposeResult::MailComposeResultHandedOver;
    if (!handedOver)
        qWarning().noquote() << "The page could not be handed to the mail client:" << error;
    // Moving the callback out empties m_finished, so a second result calls nothing; an empty
    // function is skipped.
    if (Finished finished = std::move(m_finished))
        finished(handedOver);
}
