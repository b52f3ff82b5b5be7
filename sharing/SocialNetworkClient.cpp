/*
 * Holds the social network's access token and expiry, runs the browser sign-in, and makes API
 * requests as child objects. authorize() builds the sign-in address and hands it to BrowserSignIn;
 * the answer comes back through handleOpenURL(), which passes it to BrowserSignIn, and that calls
 * answered(). answered() checks the token and tells the delegate through loginEnded(). A sign-in
 * that cannot start is reported on the next turn of the run loop, so the delegate never hears
 * during authorize(). m_awaitingAnswer marks a sign-in that has not yet reported, so each one
 * reports at most once.
 */
#include "sharing/SocialNetworkClient.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/BrowserSignIn.h"
#include "sharing/SocialNetworkRequest.h"

#include <QDebug>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QUrlQuery>

SocialNetworkClient::SocialNetworkClient(const SocialNetworkSettings& settings, SocialNetworkClientDelegate* delegate,
    BrowserOpener opener, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_delegate(delegate)
    , m_opener(opener ? std::move(opener) : BrowserOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
    , m_signIn(std::make_unique<BrowserSignIn>())
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // The same opener, including one a test passes in, opens the sign-in page.
    m_signIn->setOpener(m_opener);
    // A late answer finds the sign-in expired: it has failed.
    connect(m_signIn.get(), &BrowserSignIn::answerRefused, this, [this] {
        // The failure is reported only while a started sign-in is still unreported and
        // BrowserSignIn no longer waits for it; authorize() and logout() clear the flag, so a late
        // answer to a cancelled sign-in stays silent.
        if (!m_signIn->isPending() && m_awaitingAnswer) {
            m_awaitingAnswer = false;
            loginEnded(false, false);
        }
    });
}

SocialNetworkClient::~SocialNetworkClient()
{
    // Requests first: their replies belong to the network access manager.
    for (SocialNetworkRequest* request : findChildren<SocialNetworkRequest*>(Qt::FindDirectChildrenOnly))
        delete request;
}

QDateTime SocialNetworkClient::now() const
{
    // m_now is set only through setNow(), so tests can fix the clock.
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

bool SocialNetworkClient::isSessionValid() const
{
    // The comparison is strict: an expiry equal to now() already counts as expired.
    return !m_accessToken.isEmpty() && m_expirationDate.isValid() && m_expirationDate > now();
}

bool SocialNetworkClient::isLoginPending() const
{
    return m_signIn->isPending();
}

QUrl SocialNetworkClient::redirectAddress() const
{
    return QUrl(m_settings.urlScheme() + QStringLiteral("://authorize"));
}

void SocialNetworkClient::authorize(const QStringList& permissions)
{
    m_permissions = permissions;
    // Cancelling the earlier sign-in and clearing the flag first keeps a late answer to it from
    // reporting a second result.
    m_signIn->cancel();
    m_awaitingAnswer = false;
    if (!m_settings.isComplete()) {
        qWarning().noquote() << "The social network is not set up:" << SocialNetworkSettings::filePath()
                             << "needs" << SocialNetworkSettings::kAppIDKey << SocialNetworkSettings::kLoginURLKey
                             << SocialNetworkSettings::kGraphURLKey;
        // Reported on the next turn, as a real answer would be, so the caller's authorize()
        // returns before the delegate hears.
        RunLoop::main().performAfterDelay(this, 0, [this] { loginEnded(false, false); });
        return;
    }
    QUrl url = m_settings.loginURL;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), m_settings.appID);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectAddress().toString());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    // For example, {"user_about_me", "publish_stream"} becomes "user_about_me,publish_stream".
    query.addQueryItem(QStringLiteral("scope"), permissions.join(u','));
    url.setQuery(query);
    if (!m_signIn->start(url, redirectAddress(), [this](const QUrlQuery& answer) { answered(answer); })) {
        qWarning() << "The sign-in page of the social network could not be opened in a browser";
        RunLoop::main().performAfterDelay(this, 0, [this] { loginEnded(false, false); });
        return;
    }
    // Set only once the page has opened, so a failed start is never reported twice.
    m_awaitingAnswer = true;
}

bool SocialNetworkClient::handleOpenURL(const QUrl& url)
{
    // Without an application identifier the scheme would be just "fb", so nothing is taken. The
    // comparison ignores case because URL schemes are case-insensitive.
    if (m_settings.appID.isEmpty() || url.scheme().compare(m_settings.urlScheme(), Qt::CaseInsensitive) != 0)
        return false;
    return m_signIn->handleOpenURL(url);
}

void SocialNetworkClient::answered(const QUrlQuery& answer)
{
    // Cleared before anything else, so a refused late answer cannot report this sign-in again.
    m_awaitingAnswer = false;
    const QString error = answer.queryItemValue(QStringLiteral("error"));
    if (!error.isEmpty()) {
        const bool cancelled = error == QLatin1String("access_denied")
            || answer.queryItemValue(QStringLiteral("error_reason")) == QLatin1String("user_denied");
        loginEnded(false, cancelled);
        return;
    }
    // Fully decoded, so percent escapes are undone before the token is checked.
    const QString token = answer.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    bool numeric = false;
    const qint64 lifetime = answer.queryItemValue(QStringLiteral("expires_in")).toLongLong(&numeric);
    // For example, "expires_in=3600" gives an expiry one hour after now(); "0", "-5" or "soon" is
    // refused.
    if (!isUsableToken(token) || !numeric || lifetime <= 0) {
        qWarning() << "The social network's sign-in answer held no usable token";
        loginEnded(false, false);
        return;
    }
    m_accessToken = token;
    m_expirationDate = now().addSecs(lifetime);
    loginEnded(true, false);
}

bool SocialNetworkClient::isUsableToken(const QString& token)
{
    // Accepted: 1 to 4096 characters, each printable ASCII without space. Any space, control or
    // non-ASCII character refuses the token, which keeps the Bearer header one line.
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return false;
    for (QChar c : token) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

void SocialNetworkClient::loginEnded(bool success, bool cancelled)
{
    SocialNetworkClientDelegate* delegate = m_delegate;
    // With no delegate held, the result goes unheard.
    if (!delegate)
        return;
    if (success)
        delegate->clientDidLogin();
    else
        delegate->clientDidNotLogin(cancelled);
}

void SocialNetworkClient::logout(SocialNetworkClientDelegate* delegate)
{
    m_accessToken.clear();
    m_expirationDate = QDateTime();
    m_signIn->cancel();
    m_awaitingAnswer = false;
    // The delegate given here, which need not be m_delegate, is captured by value and told on the
    // next turn; if it then yields null, nobody hears.
    DelegatePointer<SocialNetworkClientDelegate> told(delegate);
    RunLoop::main().performAfterDelay(this, 0, [told] {
        if (SocialNetworkClientDelegate* target = told)
            target->clientDidLogout();
    });
}

SocialNetworkRequest* SocialNetworkClient::requestWithGraphPath(const QString& path, SocialNetworkRequestDelegate* delegate)
{
    return requestWithGraphPath(path, {}, QStringLiteral("GET"), delegate);
}

SocialNetworkRequest* SocialNetworkClient::requestWithGraphPath(const QString& path, const QVariantMap& parameters,
    const QString& httpMethod, SocialNetworkRequestDelegate* delegate)
{
    // The request is a child of this client, so requestsInFlight() and the destructor find it; it
    // deletes itself once finished.
    auto* request = new SocialNetworkRequest(path, parameters, httpMethod, delegate, this);
    connect(request, &SocialNetworkRequest::finished, request, &QObject::deleteLater);
    if (!m_settings.isComplete()) {
        // The request is the context, so the failure is not delivered if the request is gone
        // first; the caller gets the pointer before the delegate hears.
        RunLoop::main().performAfterDelay(request, 0, [request] {
            request->failAtOnce({ SocialNetworkError::Kind::NotConfigured, QStringLiteral("the social network is not set up") });
        });
        return request;
    }
    // An empty token still sends the request, only without an Authorization header.
    request->start(*m_network, m_settings.graphURL, m_accessToken);
    return request;
}

int SocialNetworkClient::requestsInFlight() const
{
    int count = 0;
    for (SocialNetworkRequest* request : findChildren<SocialNetworkRequest*>(Qt::FindDirectChildrenOnly))
        count += request->isFinished() ? 0 : 1;
    return count;
}
