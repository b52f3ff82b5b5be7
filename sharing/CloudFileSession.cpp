/*
 * Keeps the link to the cloud file service. link() opens a browser sign-in with a proof key, the
 * code that comes back is exchanged for an access token, and the token lives in a SecretSlot that
 * isLinked and authorization read on every call. Linking ends in linkChanged(true) or linkFailed;
 * unlinkAll and a refused token remove the token and signal linkChanged(false). One session can be
 * set as the shared one that clients and the export use by default.
 */
#include "sharing/CloudFileSession.h"

#include "platform/services/BrowserSignIn.h"
#include "sharing/SecretSlot.h"
#include "sharing/ServiceCall.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
// The session is not owned; its destructor clears this pointer so a destroyed session is never
// handed out.
CloudFileSession* g_sharedCloudSession = nullptr;

// application/x-www-form-urlencoded, every value fully escaped ('+' and '&' included).
QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

QString base64Url(const QByteArray& bytes)
{
    // The URL-safe alphabet without '=' padding is the form the S256 challenge takes.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

CloudFileSession::CloudFileSession(ServiceSettings settings, std::unique_ptr<SecretSlot> token, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_token(std::move(token))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_signIn(std::make_unique<BrowserSignIn>())
{
    // The same redirect address is also sent in the sign-in query and in the token form.
    m_signIn->setRedirectAddress(m_settings.cloudRedirectAddress);
}

CloudFileSession::~CloudFileSession()
{
    if (g_sharedCloudSession == this)
        g_sharedCloudSession = nullptr;
}

CloudFileSession* CloudFileSession::sharedSession()
{
    return g_sharedCloudSession;
}

void CloudFileSession::setSharedSession(CloudFileSession* session)
{
    g_sharedCloudSession = session;
}

bool CloudFileSession::isLinked() const
{
    // Linked means only that a token is stored, not that the service still accepts it.
    return !m_token->read().isEmpty();
}

QByteArray CloudFileSession::authorization() const
{
    return "Bearer " + m_token->read().toUtf8();
}

bool CloudFileSession::link()
{
    // Returns false without opening a browser when the settings lack something.
    if (const QString problem = m_settings.cloudProblem(); !problem.isEmpty()) {
        // The caller says so; the log says what is missing.
        qWarning().noquote() << "inkwarden: the cloud file service is not configured:" << problem;
        return false;
    }
    // A proof key: the code is worth nothing to whoever intercepts it without the verifier.
    m_verifier = BrowserSignIn::newState() + BrowserSignIn::newState();
    QUrl address = m_settings.cloudSignInAddress;
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("client_id"), m_settings.cloudAppKey);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("redirect_uri"), m_settings.cloudRedirectAddress.toString());
    query.addQueryItem(QStringLiteral("code_challenge"),
        base64Url(QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    address.setQuery(query);
    // The answer may arrive through handleOpenURL, which passes redirects to this same sign-in;
    // the returned bool says whether the sign-in started.
    return m_signIn->start(address, m_settings.cloudRedirectAddress, [this](const QUrlQuery& answer) {
        const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // No code means the service declined; its error text is cut to 100 characters for both the
        // log and the message.
        if (code.isEmpty()) {
            const QString why = answer.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
            qWarning().noquote() << "inkwarden: the cloud file service was not linked:" << why.left(100);
            emit linkFailed(tr("The service did not grant access (%1).").arg(why.left(100)));
            return;
        }
        exchange(code);
    });
}

bool CloudFileSession::handleOpenURL(const QUrl& url)
{
    return m_signIn->handleOpenURL(url);
}

void CloudFileSession::exchange(const QString& code)
{
    const QByteArray form = formBody({ { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
        { QStringLiteral("code"), code }, { QStringLiteral("client_id"), m_settings.cloudAppKey },
        { QStringLiteral("client_secret"), m_settings.cloudAppSecret },
        { QStringLiteral("redirect_uri"), m_settings.cloudRedirectAddress.toString() },
        { QStringLiteral("code_verifier"), m_verifier } });
    QNetworkRequest request(m_settings.cloudTokenAddress);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    // A new exchange replaces the previous call object.
    m_exchange = std::make_unique<ServiceCall>(m_network.get());
    const bool started = m_exchange->post(request, form,
        [this](const ServiceCall::Result& result) {
            QString token;
            if (result.ok) {
                const QJsonObject answer = QJsonDocument::fromJson(result.body).object();
                token = answer.value(QStringLiteral("access_token")).toString();
            }
            // A failed call and a successful answer without access_token both end here as
            // linkFailed.
            if (token.isEmpty()) {
                const QString why = result.ok ? tr("the service's answer held no token") : result.error;
                qWarning().noquote() << "inkwarden: the cloud file service was not linked:" << why;
                emit linkFailed(why);
                return;
            }
            // linkChanged(true) is emitted only once the token is stored.
            if (!m_token->write(token)) {
                emit linkFailed(tr("the link could not be kept in protected storage"));
                return;
            }
            emit linkChanged(true);
        });
    if (!started)
        emit linkFailed(tr("the service's token address was refused"));
}

void CloudFileSession::unlinkAll()
{
    // Any sign-in or exchange still under way is stopped, so none of them can store a token after
    // the removal.
    m_signIn->cancel();
    if (m_exchange)
        m_exchange->cancel();
    m_token->remove();
    // Emitted even when nothing was linked.
    emit linkChanged(false);
}

void CloudFileSession::authorizationFailed()
{
    // Without a token there is nothing to undo; this also keeps repeated refusals from signalling
    // more than once.
    if (!isLinked())
        return;
    qWarning().noquote() << "inkwarden: the cloud file service refused the link; link again";
    unlinkAll();
    // linkRefused follows the linkChanged(false) that unlinkAll emitted.
    emit linkRefused();
}
