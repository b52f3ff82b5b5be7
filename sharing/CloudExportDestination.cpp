/*
 * Drives an export to the cloud file service through one lazily made CloudFileClient: checkAccount
 * asks for the account and answers `ready`, then deliver uploads the PDF or the pages one by one
 * and answers `finished` once. Each step drops the handlers this object connected earlier and
 * connects its own. Every end drops them again, so a report from one step never reaches the
 * handlers of another. The delivery, the callback, the folder and the page position are shared by
 * deliver, the client's reports and end.
 */
#include "sharing/CloudExportDestination.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "export/ExportManager.h"
#include "export/ExportManagerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "sharing/CloudFileClient.h"
#include "sharing/CloudFileSession.h"

#include <QDebug>

// With no session given and no shared one, m_session stays null; restClient then yields null and
// both steps fail at once.
CloudExportDestination::CloudExportDestination(CloudFileSession* session)
    : m_session(session ? session : CloudFileSession::sharedSession())
{
}

CloudExportDestination::~CloudExportDestination() = default;

CloudFileClient* CloudExportDestination::restClient()
{
    // The client is made on first need and kept, so cancel and end reach the same client that
    // carries the current call.
    if (!m_restClient && m_session)
        m_restClient = std::make_unique<CloudFileClient>(*m_session);
    return m_restClient.get();
}

void CloudExportDestination::cancel()
{
    // Dropping the connections and the callback means a cancelled delivery never calls `finished`,
    // not even with false.
    if (m_restClient) {
        m_restClient->cancel();
        m_restClient->disconnect(this);
    }
    m_finished = nullptr;
}

void CloudExportDestination::connect(ExportManager& engine, std::function<void(bool ready)> ready)
{
    // `engine` is held by reference until the account answers, so it must outlive the check.
    checkAccount(std::move(ready), [&engine](const QString& message) { engine.setExportMessage(message); });
}

void CloudExportDestination::checkAccount(std::function<void(bool)> ready, std::function<void(const QString&)> setMessage)
{
    CloudFileClient* client = restClient();
    if (!client || !m_session->isLinked()) {
        setMessage(localized("UnableToAccessDropbox"));
        ready(false);
        return;
    }
    client->disconnect(this);
    // Each handler drops the connections on the first answer, so a later upload's signals are not
    // taken for this check.
    QObject::connect(client, &CloudFileClient::accountInfoLoaded, this, [this, ready] {
        m_restClient->disconnect(this);
        ready(true);
    });
    QObject::connect(client, &CloudFileClient::accountInfoFailed, this, [this, ready, setMessage](const QString& error) {
        m_restClient->disconnect(this);
        qWarning().noquote() << error;
        setMessage(localized("UnableToAccessDropbox"));
        ready(false);
    });
    client->loadAccountInfo();
}

void CloudExportDestination::upload(ExportManager& engine, std::function<void(bool ok)> finished)
{
    deliver(ExportDelivery::from(engine), std::move(finished));
}

QString CloudExportDestination::pageFolder(const QString& dropboxFolder, const QString& exportFilename)
{
    // "" and "Notes" give "/Notes"; "/Exports/" or "/Exports" with "Notes" give "/Exports/Notes".
    if (dropboxFolder.isEmpty())
        return QLatin1Char('/') + exportFilename;
    return dropboxFolder.endsWith(QLatin1Char('/')) ? dropboxFolder + exportFilename
                                                    : dropboxFolder + QLatin1Char('/') + exportFilename;
}

void CloudExportDestination::deliver(ExportDelivery delivery, std::function<void(bool ok)> finished)
{
    m_delivery = std::move(delivery);
    m_finished = std::move(finished);
    m_current = 0;
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // Without defaults the folder stays empty, which the client treats as the top level.
    m_folder = defaults ? defaults->dropboxFolder() : QString();
    CloudFileClient* client = restClient();
    if (!client || m_delivery.files.isEmpty()) {
        m_delivery.setMessage(localized("UploadToDropboxFailed"));
        end(false);
        return;
    }
    client->disconnect(this);
    QObject::connect(client, &CloudFileClient::uploadProgress, this, [this](double fraction) { showProgress(fraction); });
    QObject::connect(client, &CloudFileClient::fileUploaded, this, [this] {
        ++m_current;
        // A PDF is one file, so its first upload ends the delivery; pages end when the position
        // reaches the count, e.g. after the third of three.
        if (m_delivery.pdf || m_current >= m_delivery.count()) {
            end(true);
            return;
        }
        // The next page starts from a later run-loop turn instead of from inside the client's
        // report on the previous one.
        RunLoop::main().performAfterDelay(this, 0, [this] { uploadCurrentPage(); }, "uploadCurrentPageToDropbox");
    });
    QObject::connect(client, &CloudFileClient::uploadFailed, this, [this](const QString& error) {
        qWarning().noquote() << error;
        QString message = localized("UploadToDropboxFailed");
        if (!m_delivery.pdf)
            message += QLatin1Char(' ')
                + StringFormat::format(localized("UploadStoppedAtPageN"), int(m_delivery.pageIndex(m_current)) + 1);
        m_delivery.setMessage(message);
        end(false);
    });
    if (m_delivery.pdf) {
        m_delivery.setMessage(localized("UploadingPDFToDropbox"));
        client->uploadFile(m_delivery.filename + QStringLiteral(".pdf"), m_folder, m_delivery.files.first());
        return;
    }
    uploadCurrentPage();
}

// Each report of the client: the PDF's fraction, or the page under way of N (its place in the
// export, not the fraction of its file).
void CloudExportDestination::showProgress(double fraction)
{
    const int n = m_delivery.count();
    // For pages the file's own fraction is ignored: the third of five pages (m_current 2) shows 3
    // of 5 and status 0.4.
    if (!m_delivery.pdf)
        m_delivery.setMessage(StringFormat::format(localized("UploadingPageNToDropbox"), m_current + 1, n));
    if (m_delivery.delegate)
        m_delivery.delegate->exportManagerStatusUpdate(m_delivery.pdf ? float(fraction) : float(m_current) / float(n));
}

void CloudExportDestination::uploadCurrentPage()
{
    restClient()->uploadFile(m_delivery.pageFileName(m_current), pageFolder(m_folder, m_delivery.filename),
        m_delivery.files.at(m_current));
}

void CloudExportDestination::end(bool ok)
{
    if (m_restClient)
        m_restClient->disconnect(this);
    // The callback is taken out before the call, so it runs at most once and a deliver started
    // from inside it keeps its own callback; the moved-from function is cleared because its state
    // is unspecified.
    std::function<void(bool)> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(ok);
}
