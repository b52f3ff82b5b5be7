/*
 * Keeps one session per process that owns the social network client, acts as its delegate, and
 * saves the sign-in. authorize() restores a saved token or asks the client to sign in.
 * clientDidLogin() saves the token and expiry, then requests "me", and requestDidLoad() keeps the
 * display name. Each outcome is posted as a notification with the session as its object.
 */
#include "sharing/SocialNetworkSession.h"

#include "core/store/CredentialStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/UserDefaults.h"

#include <QDebug>
#include <mutex>

QStringList SocialNetworkSession::permissions()
{
    // These are joined with commas into the sign-in's scope.
    return { QStringLiteral("user_about_me"), QStringLiteral("publish_stream") };
}

SocialNetworkSession& SocialNetworkSession::shared()
{
    // Made once under the mutex and never deleted, so it lasts until the process ends.
    static std::mutex mutex;
    static SocialNetworkSession* session = nullptr;
    std::lock_guard lock(mutex);
    if (!session)
        session = new SocialNetworkSession(
            SocialNetworkSettings::load(), CredentialStore::shared(), UserDefaults::standardUserDefaults());
    return *session;
}

SocialNetworkSession::SocialNetworkSession(const SocialNetworkSettings& settings, CredentialStore& credentials,
    UserDefaults& defaults, SocialNetworkClient::BrowserOpener opener)
    : m_credentials(credentials)
    , m_defaults(defaults)
    , m_client(std::make_unique<SocialNetworkClient>(settings, this, std::move(opener)))
{
    restoreSavedLogin();
}

SocialNetworkSession::~SocialNetworkSession() = default;

// Only a token saved with its expiry counts; half a sign-in is no sign-in.
void SocialNetworkSession::restoreSavedLogin()
{
    const std::optional<QString> token = m_credentials.value(QString::fromLatin1(kAccessTokenKey));
    const std::optional<QDateTime> expiry = m_credentials.dateTime(QString::fromLatin1(kExpirationDateKey));
    // For example, a saved token without an expiry restores nothing and leaves the session
    // invalid.
    if (!token || token->isEmpty() || !expiry)
        return;
    m_client->setAccessToken(*token);
    m_client->setExpirationDate(*expiry);
}

void SocialNetworkSession::authorize()
{
    // Reading the store again lets a token saved after the session was made count.
    restoreSavedLogin();
    // A valid session opens no browser and posts nothing.
    if (!m_client->isSessionValid())
        m_client->authorize(permissions());
}

// The saved sign-in goes at once, so that a sign-in started before the client's answer does not
// restore it.
void SocialNetworkSession::logout()
{
    forgetSavedLogin();
    // The client clears its token and posts kDidLogout on the next turn.
    m_client->logout(this);
}

void SocialNetworkSession::forgetSavedLogin()
{
    m_credentials.remove(QStringList { QString::fromLatin1(kAccessTokenKey), QString::fromLatin1(kExpirationDateKey) });
    // The display name goes with the token, so no name outlives a sign-in.
    m_defaults.removeObjectForKey(QString::fromLatin1(kUsernameKey));
    m_defaults.synchronize();
}

QString SocialNetworkSession::facebookUserName() const
{
    return m_defaults.stringForKey(QString::fromLatin1(kUsernameKey));
}

bool SocialNetworkSession::handleOpenURL(const QUrl& url)
{
    return m_client->handleOpenURL(url);
}

void SocialNetworkSession::post(const char* name)
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), this);
}

void SocialNetworkSession::clientDidLogin()
{
    // Because of &&, the expiry is not written when saving the token failed.
    const bool saved = m_credentials.setValue(QString::fromLatin1(kAccessTokenKey), m_client->accessToken())
        && m_credentials.setDateTime(QString::fromLatin1(kExpirationDateKey), m_client->expirationDate());
    if (!saved)
        qWarning() << "The social network's sign-in holds for this run only: it could not be saved";
    // kDidLogin is posted even when saving failed; the sign-in then holds only for this run.
    post(kDidLogin);
    // Its result comes back to requestDidLoad() or requestDidFail().
    m_client->requestWithGraphPath(QStringLiteral("me"), this);
}

void SocialNetworkSession::clientDidNotLogin(bool cancelled)
{
    // The specific notification comes first, then the general one.
    post(cancelled ? kLoginCancelled : kLoginFailed);
    post(kDidNotLogin);
}

void SocialNetworkSession::clientDidLogout()
{
    post(kDidLogout);
}

void SocialNetworkSession::requestDidLoad(SocialNetworkRequest*, const QVariantMap& result)
{
    const QString name = result.value(QStringLiteral("name")).toString().trimmed();
    // Logging out clears the client's token, so the session is invalid here.
    if (!m_client->isSessionValid())
        return; // logged out meanwhile: the name is not kept
    if (name.isEmpty()) {
        post(kFetchUserInfoFailed);
        return;
    }
    // The name is trimmed and kept to 200 characters.
    m_defaults.setString(name.left(200), QString::fromLatin1(kUsernameKey));
    m_defaults.synchronize();
    post(kFetchUserInfoPassed);
}

void SocialNetworkSession::requestDidFail(SocialNetworkRequest*, const SocialNetworkError& error)
{
    qWarning().noquote() << "The user's name could not be fetched from the social network:" << error.message;
    post(kFetchUserInfoFailed);
}
