/*
 * Wraps one ServiceCall for two requests to the cloud file service, the account query and a file
 * upload, and turns each answer into a signal. Every request first cancels whatever the call still
 * carries, so a client has at most one request under way. Failures pass through failure(), which
 * also unlinks the session when the service refused the sign-in.
 */
#include "sharing/CloudFileClient.h"

#include "sharing/CloudFileSession.h"
#include "sharing/ServiceCall.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString cloudError(const ServiceCall::Result& result)
{
    // The service's own summary, when it gave one, helps the log; bounded, never the request.
    const QString summary = QJsonDocument::fromJson(result.body).object().value(QStringLiteral("error_summary")).toString();
    return summary.isEmpty() ? result.error : result.error + QStringLiteral(" (") + summary.left(200) + QLatin1Char(')');
}

QNetworkRequest accountRequest(CloudFileSession& session)
{
    QNetworkRequest request(ServiceSettings::withPath(session.settings().cloudAPIAddress, QStringLiteral("/2/users/get_current_account")));
    request.setRawHeader("Authorization", session.authorization());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    return request;
}

// The JSON literal null, sent as the application/json body of the account query here and of the
// sign-in check for uploads.
const QByteArray kAccountBody("null");
} // namespace

CloudFileClient::CloudFileClient(CloudFileSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_call(std::make_unique<ServiceCall>(&session.network()))
{
    // kTimeout counts seconds without progress.
    m_call->setTimeout(kTimeout);
}

CloudFileClient::~CloudFileClient() = default;

void CloudFileClient::cancel()
{
    m_call->cancel();
}

QString CloudFileClient::remotePath(const QString& folder, const QString& filename)
{
    QString path = folder;
    // A leading and a trailing slash are added where missing: "" with "a.pdf" gives "/a.pdf",
    // "Exports" gives "/Exports/a.pdf", and "/Exports/" stays as is.
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + filename;
}

QByteArray CloudFileClient::headerJson(const QByteArray& compactJson)
{
    const QString text = QString::fromUtf8(compactJson);
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return out;
}

// A refused token ends the link: the user must link the account again.
QString CloudFileClient::failure(const ServiceCall::Result& result)
{
    if (!result.signInRefused)
        return cloudError(result);
    // The session unlinks only while it still holds a token, so several refused calls unlink once.
    m_session.authorizationFailed();
    return tr("the cloud file service refused Inkwarden's link; link the account again (%1)").arg(cloudError(result));
}

void CloudFileClient::loadAccountInfo()
{
    m_call->cancel();
    // A request that cannot start reports its failure before this returns, so handlers must be
    // connected before the call.
    const bool started = m_call->post(accountRequest(m_session), kAccountBody, [this](const ServiceCall::Result& result) {
        if (!result.ok) {
            emit accountInfoFailed(failure(result));
            return;
        }
        const QJsonObject name = QJsonDocument::fromJson(result.body).object().value(QStringLiteral("name")).toObject();
        const QString displayName = name.value(QStringLiteral("display_name")).toString();
        // This also catches a body that is not JSON, since such a body parses to an empty object.
        if (displayName.isEmpty()) {
            emit accountInfoFailed(tr("the service's account answer could not be read"));
            return;
        }
        emit accountInfoLoaded(displayName.left(200));
    });
    if (!started)
        emit accountInfoFailed(tr("the service's address was refused"));
}

void CloudFileClient::uploadFile(const QString& filename, const QString& toFolder, const QString& fromPath)
{
    m_call->cancel();
    auto file = std::make_unique<QFile>(fromPath);
    // With an unreadable source the failure is reported at once and no request is made.
    if (!file->open(QIODevice::ReadOnly)) {
        emit uploadFailed(tr("the file %1 cannot be read: %2").arg(fromPath, file->errorString()));
        return;
    }
    const QString path = remotePath(toFolder, filename);
    QJsonObject argument;
    argument.insert(QStringLiteral("path"), path);
    // A new file only: an existing one of the same name is kept and the new one renamed.
    argument.insert(QStringLiteral("mode"), QStringLiteral("add"));
    argument.insert(QStringLiteral("autorename"), true);
    argument.insert(QStringLiteral("mute"), false);
    QNetworkRequest request(ServiceSettings::withPath(m_session.settings().cloudContentAddress, QStringLiteral("/2/files/upload")));
    request.setRawHeader("Authorization", m_session.authorization());
    request.setRawHeader("Dropbox-API-Arg", headerJson(QJsonDocument(argument).toJson(QJsonDocument::Compact)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    m_call->setUploadProgress([this](qint64 sent, qint64 total) {
        // A total of zero or unknown gives no report and avoids dividing by zero.
        if (total > 0)
            emit uploadProgress(double(sent) / double(total));
    });
    m_call->setSignInCheck(accountRequest(m_session), kAccountBody);
    // The opened file's ownership moves into the call, which sends it as the body.
    const bool started = m_call->post(request, std::move(file), [this, path](const ServiceCall::Result& result) {
        if (!result.ok) {
            emit uploadFailed(failure(result));
            return;
        }
        const QJsonObject answer = QJsonDocument::fromJson(result.body).object();
        const QString stored = answer.value(QStringLiteral("path_display")).toString();
        // The stored path differs from the requested one when autorename chose a free name; when
        // the answer has no path, the requested one stands.
        emit fileUploaded(stored.isEmpty() ? path : stored);
    });
    if (!started)
        emit uploadFailed(tr("the service's address was refused"));
}
