/*
 * Sends an export to the note service in two stages the engine drives: connect signs in (version
 * check, then user name and password) and keeps the token in m_auth, and upload lists notebooks,
 * picks or creates one, then makes the notes. The steps run as a chain of client handlers and
 * zero-delay main-loop posts that share m_delivery, m_notebook, m_current and m_finished, and end
 * hands the result to m_finished once. A PDF delivery makes one note from the first file;
 * otherwise one note is made per file, in order.
 */
#include "sharing/NoteExportDestination.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "export/ExportManager.h"
#include "export/ExportManagerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "sharing/NoteMarkup.h"
#include "sharing/NoteServiceClient.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

NoteExportDestination::NoteExportDestination(std::optional<ServiceSettings> settings)
    : m_settings(settings ? *settings : ServiceSettings::read())
    , m_client(std::make_unique<NoteServiceClient>(m_settings))
{
}

NoteExportDestination::~NoteExportDestination() = default;

void NoteExportDestination::cancel()
{
    // The client's pending handler will not run and queued next steps are dropped; clearing
    // m_finished makes any later end report nothing.
    m_client->cancel();
    RunLoop::main().cancelPerforms(this);
    m_finished = nullptr;
}

void NoteExportDestination::connect(ExportManager& engine, std::function<void(bool ready)> ready)
{
    authenticate(std::move(ready), [&engine](const QString& message) { engine.setExportMessage(message); });
}

void NoteExportDestination::authenticate(std::function<void(bool)> ready, std::function<void(const QString&)> setMessage)
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    const QString username = defaults ? defaults->evernoteID() : QString();
    const QString password = defaults ? defaults->evernotePassword() : QString();
    // Clearing the old token first means a failed sign-in, or a refused version, leaves no token,
    // so later calls go out with an empty auth result.
    m_auth.reset();
    auto failed = [this, ready, setMessage](const QString& error) {
        qWarning().noquote() << "<EXCEPTION>\n" + error;
        // signInRefused reflects the client's latest call, so a refused user name and password
        // asks the user to sign in again, while a lost connection gives the general failure text.
        setMessage(localized(m_client->signInRefused() ? "EvernoteSignInAgain" : "EvernoteAuthenticationFailed"));
        ready(false);
    };
    m_client->checkVersion([this, username, password, ready, failed](const std::optional<bool>& accepted, const QString& error) {
        if (!accepted)
            return failed(error);
        if (!*accepted) {
            // No sign-in: the run goes on without a token and the notebook listing stops it.
            ready(true);
            return;
        }
        m_client->authenticate(username, password,
            [this, ready, failed](const std::optional<NoteServiceAuthResult>& auth, const QString& failure) {
                if (!auth)
                    return failed(failure);
                m_auth = auth;
                ready(true);
            });
    });
}

void NoteExportDestination::upload(ExportManager& engine, std::function<void(bool ok)> finished)
{
    deliver(ExportDelivery::from(engine), std::move(finished));
}

void NoteExportDestination::deliver(ExportDelivery delivery, std::function<void(bool ok)> finished)
{
    m_delivery = std::move(delivery);
    m_finished = std::move(finished);
    m_current = 0;
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    m_tagExport = defaults && defaults->evernoteTagExport().value_or(false);
    // Without a token an empty auth result is sent; its empty shard id fails the client's store
    // check, so the run stops here with the notebook error.
    m_client->listNotebooks(m_auth.value_or(NoteServiceAuthResult {}),
        [this](const std::optional<QList<NoteServiceNotebook>>& notebooks, const QString& error) {
            if (!notebooks)
                return fail("EvernoteRetieveNotebookFailed", error);
            chooseNotebook(*notebooks);
        });
}

void NoteExportDestination::chooseNotebook(const QList<NoteServiceNotebook>& notebooks)
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    const QString wanted = defaults ? defaults->evernoteNotebook() : QString();
    for (const NoteServiceNotebook& notebook : notebooks) {
        // With no configured name, the notebook the service flags as default is chosen; otherwise
        // the first whose name matches exactly, case included. If nothing matches, a notebook
        // named wanted is created.
        if (wanted.isEmpty() ? notebook.isDefault : notebook.name == wanted) {
            m_notebook = notebook;
            startNotes();
            return;
        }
    }
    m_client->createNotebook(m_auth.value_or(NoteServiceAuthResult {}), wanted, [this](const std::optional<NoteServiceNotebook>& made, const QString& error) {
        if (!made)
            return fail("EvernoteCreateNotebookFailed", error);
        m_notebook = *made;
        startNotes();
    });
}

void NoteExportDestination::startNotes()
{
    ExportManagerDelegate* delegate = m_delivery.delegate;
    // A PDF run shows no page progress: status goes to 0 and the delegate's non-progress task
    // starts, ended again in uploadPDF or in createNote's failure path.
    if (m_delivery.pdf) {
        m_delivery.setMessage(localized("UploadingPDFToEvernote"));
        if (delegate) {
            delegate->exportManagerStatusUpdate(0);
            delegate->exportManagerStartNonProgressTask();
        }
        // A zero delay runs the upload from the main loop after the current handler returns, and
        // tying the post to this lets cancel remove it.
        RunLoop::main().performAfterDelay(this, 0, [this] { uploadPDF(); }, "uploadPDFToEvernote");
        return;
    }
    m_delivery.setMessage(StringFormat::format(localized("UploadingPageNToEvernote"), 1, m_delivery.count()));
    if (delegate)
        delegate->exportManagerStatusUpdate(0);
    RunLoop::main().performAfterDelay(this, 0, [this] { uploadCurrentPage(); }, "uploadCurrentPageToEvernote");
}

void NoteExportDestination::uploadPDF()
{
    const QString path = m_delivery.files.value(0);
    const qint64 size = QFileInfo(path).size(); // 64-bit: files past 4 GiB are measured right
    // Sizes above kMaxPDFBytes are refused before sending: 25,000,000 bytes passes, 25,000,001
    // does not.
    if (pdfTooLarge(size)) {
        if (m_delivery.delegate)
            m_delivery.delegate->exportManagerEndNonProgressTask();
        m_delivery.setMessage(localized("EvernotePDFSizeError"));
        end(false);
        return;
    }
    createNote(m_delivery.filename, path, QStringLiteral("application/pdf"), std::nullopt, [this] {
        if (m_delivery.delegate)
            m_delivery.delegate->exportManagerEndNonProgressTask();
        end(true);
    });
}

void NoteExportDestination::uploadCurrentPage()
{
    const unsigned page = m_delivery.pageIndex(m_current);
    std::optional<QStringList> tags;
    if (m_tagExport && m_delivery.delegate)
        tags = m_delivery.delegate->exportManagerGetTagsForPage(page);
    // Titles use the 1-based page: filename "Sketch" and page index 2 give "Sketch 3".
    const QString title = QStringLiteral("%1 %2").arg(m_delivery.filename).arg(page + 1);
    createNote(title, m_delivery.files.value(m_current), QStringLiteral("image/png"), tags, [this] {
        ++m_current;
        const int n = m_delivery.count();
        // With 4 files: after the first note m_current is 1, the message reads page 2 of 4 and
        // progress is 0.25; after the fourth, m_current is 4 and the run ends with success.
        if (m_current >= n) {
            end(true);
            return;
        }
        m_delivery.setMessage(StringFormat::format(localized("UploadingPageNToEvernote"), m_current + 1, n));
        if (m_delivery.delegate)
            m_delivery.delegate->exportManagerStatusUpdate(float(m_current) / float(n));
        RunLoop::main().performAfterDelay(this, 0, [this] { uploadCurrentPage(); }, "uploadCurrentPageToEvernote");
    });
}

void NoteExportDestination::createNote(
    const QString& title, const QString& path, const QString& mime, std::optional<QStringList> tags, std::function<void()> done)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail("EvernoteUploadFailed", QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), !m_delivery.pdf);
    NoteServiceNote note;
    note.resourceBody = file.readAll();
    note.notebookGuid = m_notebook.guid;
    note.title = title;
    note.resourceMime = mime;
    note.tagNames = std::move(tags);
    note.created = QDateTime::currentSecsSinceEpoch() * 1000; // whole seconds, in milliseconds
    // The media element carries the MD5 of the same bytes the protocol sends as the resource's
    // hash, which ties the element to the attached resource.
    note.content = NoteMarkup::noteBody(mime, QCryptographicHash::hash(note.resourceBody, QCryptographicHash::Md5),
        m_settings.noteServiceMarkupDTD, localized("PublishedByInkwarden"));
    m_client->createNote(m_auth.value_or(NoteServiceAuthResult {}), note,
        [this, done](const std::optional<bool>& made, const QString& error) {
            if (!made) {
                if (m_delivery.pdf && m_delivery.delegate)
                    m_delivery.delegate->exportManagerEndNonProgressTask();
                return fail("EvernoteUploadFailed", error, !m_delivery.pdf);
            }
            done();
        });
}

void NoteExportDestination::fail(const QString& key, const QString& error, bool atPage)
{
    qWarning().noquote() << "<EXCEPTION>\n" + error;
    // Without a token (the version was refused) there was no sign-in to refuse.
    QString message = localized(m_auth && m_client->signInRefused() ? QStringLiteral("EvernoteSignInAgain") : key);
    if (atPage)
        message += QLatin1Char(' ') + StringFormat::format(localized("UploadStoppedAtPageN"), int(m_delivery.pageIndex(m_current)) + 1);
    m_delivery.setMessage(message);
    end(false);
}

void NoteExportDestination::end(bool ok)
{
    // The callback is moved out and cleared before it runs, so a second end does nothing, and a
    // callback that starts another delivery can store a new m_finished without having it wiped
    // afterwards.
    std::function<void(bool)> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(ok);
}
