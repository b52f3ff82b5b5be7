#pragma once
// The social network's client: the access token and its expiry, the browser sign-in, and requests
// to its HTTP API.
//
// Sign-in: authorize() opens the network's sign-in page in the desktop's browser (BrowserSignIn)
// with the application identifier, the permissions and the answer address "fb<id>://authorize".
// The answer comes back as a URL through the application's URL intake (handleOpenURL): only an
// answer that carries the state of the pending request is taken; it holds either the token and
// its lifetime in seconds ("access_token", "expires_in") or an error ("error", with
// "error_reason" "user_denied" or "error" "access_denied" when the user said no). A sign-in whose
// answer does not come within BrowserSignIn's lifetime has failed once a late answer arrives.
//
// Logging out forgets the token here; the delegate hears of it on the next turn of the run loop.
// Nothing here logs or shows the token.
#include "platform/foundation/DelegatePointer.h"
#include "sharing/SocialNetworkClientDelegate.h"
#include "sharing/SocialNetworkSettings.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class BrowserSignIn;
class QNetworkAccessManager;
class QUrlQuery;
class SocialNetworkRequest;
class SocialNetworkRequestDelegate;

class SocialNetworkClient : public QObject {
    Q_OBJECT
public:
    // Opens an address in the user's browser; false when it could not.
    using BrowserOpener = std::function<bool(const QUrl&)>;
    using Now = std::function<QDateTime()>;
    static constexpr int kMaxTokenLength = 4096;

    SocialNetworkClient(const SocialNetworkSettings& settings, SocialNetworkClientDelegate* delegate,
        BrowserOpener opener = {}, QObject* parent = nullptr);
    ~SocialNetworkClient() override;

    const SocialNetworkSettings& settings() const { return m_settings; }
    QString accessToken() const { return m_accessToken; }
    void setAccessToken(const QString& token) { m_accessToken = token; }
    QDateTime expirationDate() const { return m_expirationDate; }
    void setExpirationDate(const QDateTime& date) { m_expirationDate = date; }
    // A token is held and has not expired.
    bool isSessionValid() const;
    QStringList permissions() const { return m_permissions; }

    // Tests: the time the expiry is measured against.
    void setNow(Now now) { m_now = std::move(now); }
    QDateTime now() const;

    void authorize(const QStringList& permissions);
    bool isLoginPending() const;
    // True when the URL is addressed to this client's sign-in (taken or refused).
    bool handleOpenURL(const QUrl& url);
    void logout(SocialNetworkClientDelegate* delegate);

    // The request lives until it has finished; the client keeps it.
    SocialNetworkRequest* requestWithGraphPath(const QString& path, SocialNetworkRequestDelegate* delegate);
    SocialNetworkRequest* requestWithGraphPath(const QString& path, const QVariantMap& parameters,
        const QString& httpMethod, SocialNetworkRequestDelegate* delegate);
    int requestsInFlight() const;

private:
    void loginEnded(bool success, bool cancelled);
    void answered(const QUrlQuery& answer);
    QUrl redirectAddress() const;
    static bool isUsableToken(const QString& token);

    SocialNetworkSettings m_settings;
    DelegatePointer<SocialNetworkClientDelegate> m_delegate;
    BrowserOpener m_opener;
    Now m_now;
    QString m_accessToken;
    QDateTime m_expirationDate;
    QStringList m_permissions;
    std::unique_ptr<BrowserSignIn> m_signIn;
    bool m_awaitingAnswer = false;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
