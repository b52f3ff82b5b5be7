/*
 * Builds an xdg-email argument list from a message's subject, body, recipients and attachments,
 * and launches it through DesktopCommand. Attachments are written one by one into a single folder
 * per composer, made in the outbox on the first attachment, and their paths are passed with
 * --attach. A failed attachment is recorded in m_attachmentError instead of stopping the composer.
 * present() acts once: a recorded failure is posted to the delegate on a later main-loop turn
 * without launching anything; otherwise the launch callback reports HandedOver or Failed through
 * finish().
 */
#include "platform/services/MailComposer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/DesktopCommand.h"
#include "platform/services/Paths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
// Copies move at most 1 MiB (1 << 20 = 1048576 bytes) per read, so a large attachment file is
// never held in memory whole.
constexpr qint64 kCopyChunkBytes = 1 << 20;

// A subject is one line: control characters (line breaks above all) become blanks.
QString oneLine(const QString& text)
{
    QString line = text;
    // Iterates by reference so each control character is replaced in place, e.g. "Re:\nhi" becomes
    // "Re: hi"; every other character stays as it is.
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return line;
}

// Streams all of source into target; false on a read error or a short write. The caller still has
// to commit target.
bool copyInto(QFile& source, QSaveFile& target)
{
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunkBytes);
        // An empty chunk alone is not a failure; only together with a device error does it stop
        // the copy.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (target.write(chunk) != chunk.size())
            return false;
    }
    // A read error still standing after the loop also makes the copy fail.
    return source.error() == QFileDevice::NoError;
}
} // namespace

MailComposer::MailComposer(QObject* parent)
    : QObject(parent)
{
}

MailComposer::~MailComposer() = default;

bool MailComposer::canSendMail()
{
    // Both the xdg-email command and a registered mailto handler must exist; an xdg-mime query
    // that yields no value counts as no handler.
    if (DesktopCommand::find(QStringLiteral("xdg-email")).isEmpty())
        return false;
    const std::optional<QByteArray> handler = DesktopCommand::query(
        QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto") });
    return handler && !handler->trimmed().isEmpty();
}

QString MailComposer::outboxDirectory()
{
    const QString outbox = QDir(Paths::dataRoot()).filePath(QString::fromLatin1(kOutboxFolder));
    Paths::makePrivatePath(outbox);
    return outbox;
}

void MailComposer::cleanOutbox()
{
    // The path is built here rather than through outboxDirectory(), so cleaning never creates the
    // folder.
    const QString outbox = QDir(Paths::dataRoot()).filePath(QString::fromLatin1(kOutboxFolder));
    const QFileInfo info(outbox);
    // Only our own folder's contents go; a link put in its place is removed, not followed.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        QFile::remove(outbox);
        return;
    }
    // A missing outbox is nothing to clean; a failed recursive removal only logs a warning.
    if (info.isDir() && !QDir(outbox).removeRecursively())
        qWarning() << "the outbox could not be emptied:" << outbox;
}

std::optional<QString> MailComposer::attachmentTarget(const QString& fileName)
{
    // Rejects any name with a slash or a leading dot, so "a/b.pdf", ".hidden" and ".." never reach
    // the disk; childPath checks what remains.
    if (fileName.contains(QLatin1Char('/')) || fileName.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // The message folder is made on the first attachment, as a uniquely named mail-XXXXXX folder
    // in the outbox; later attachments share it.
    if (m_messageFolder.isEmpty()) {
        QTemporaryDir folder(QDir(outboxDirectory()).filePath(QStringLiteral("mail-XXXXXX")));
        if (!folder.isValid())
            return std::nullopt;
        // Kept after the QTemporaryDir goes out of scope, because the mail client reads the files
        // after the hand-off; cleanOutbox removes them at a later start.
        folder.setAutoRemove(false);
        m_messageFolder = folder.path();
    }
    const std::optional<QString> target = Paths::childPath(m_messageFolder, fileName);
    // An existing file means that name is already attached to this message, so a duplicate fails
    // instead of overwriting it.
    if (!target || QFileInfo::exists(*target))
        return std::nullopt;
    return target;
}

bool MailComposer::keepAttachment(const QString& target, const QString& mimeType, bool written)
{
    // The failure is only recorded here; present() later turns it into a Failed result.
    if (!written) {
        m_attachmentError = QStringLiteral("the attachment %1 could not be written").arg(QFileInfo(target).fileName());
        return false;
    }
    // The two lists grow together, so index i of the paths matches index i of the MIME types.
    m_attachments << target;
    m_mimeTypes << mimeType;
    return true;
}

bool MailComposer::addAttachmentData(const QByteArray& data, const QString& mimeType, const QString& fileName)
{
    const std::optional<QString> target = attachmentTarget(fileName);
    if (!target) {
        m_attachmentError = QStringLiteral("%1 is not a name an attachment can have").arg(fileName);
        return false;
    }
    QSaveFile file(*target);
    // QSaveFile writes to a temporary file and renames it to the target only on commit, so a
    // failed write leaves no partial attachment under that name.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    return keepAttachment(*target, mimeType, written);
}

bool MailComposer::addAttachmentFile(const QString& path, const QString& mimeType, const QString& fileName)
{
    const std::optional<QString> target = attachmentTarget(fileName);
    if (!target) {
        m_attachmentError = QStringLiteral("%1 is not a name an attachment can have").arg(fileName);
        return false;
    }
    QFile source(path);
    QSaveFile file(*target);
    // Each step short-circuits: an unreadable source skips opening the target, and nothing is
    // committed after a failed copy.
    const bool written = source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly) && copyInto(source, file)
        && file.commit();
    return keepAttachment(*target, mimeType, written);
}

QStringList MailComposer::arguments() const
{
    QStringList arguments { QStringLiteral("--utf8") };
    // xdg-email refuses an option without text, so empty ones are left out.
    const QString subject = oneLine(m_subject);
    // A subject of only blanks, e.g. "\n", which oneLine turns into " ", is dropped rather than
    // sent as whitespace.
    if (!subject.trimmed().isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    if (!m_body.isEmpty())
        arguments << QStringLiteral("--body") << m_body;
    for (const QString& recipient : m_recipients) {
        if (!recipient.trimmed().isEmpty())
            arguments << QStringLiteral("--to") << oneLine(recipient).trimmed();
    }
    for (const QString& path : m_attachments)
        arguments << QStringLiteral("--attach") << path;
    return arguments;
}

void MailComposer::present()
{
    // A second call does nothing, so the client is launched at most once per composer.
    if (m_presented)
        return;
    m_presented = true;
    if (!m_attachmentError.isEmpty()) {
        // The error is copied into the lambda and the result posted with zero delay, so the
        // delegate hears it on a later turn, as it would after a launch.
        const QString error = m_attachmentError;
        RunLoop::main().performAfterDelay(this, 0, [this, error] { finish(MailComposeResult::MailComposeResultFailed, error); });
        return;
    }
    // The launch callback runs later; the QPointer makes it do nothing if the composer was
    // destroyed in the meantime.
    QPointer<MailComposer> self(this);
    DesktopCommand::launch(QStringLiteral("xdg-email"), arguments(), kHandOverSeconds, [self](bool ok, const QString& error) {
        if (self)
            self->finish(ok ? MailComposeResult::MailComposeResultHandedOver : MailComposeResult::MailComposeResultFailed, error);
    });
}

void MailComposer::finish(MailComposeResult result, const QString& error)
{
    if (!error.isEmpty())
        qWarning() << "mail:" << error;
    if (MailComposerDelegate* delegate = m_delegate)
        delegate->mailComposeControllerDidFinishWithResult(this, result, error);
}
