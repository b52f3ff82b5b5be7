#pragma once
// The process-wide session with the social network. It restores the saved sign-in when made,
// signs in when asked (authorize), signs out, keeps the user's display name, and announces every
// result on the default notification centre with itself as the object, so views need not be the
// client's delegates.
//
// Saved sign-in: the token and its expiry in the protected credential store (kAccessTokenKey,
// kExpirationDateKey), the display name in the user defaults (kUsernameKey). Making the session
// starts no sign-in: that waits until the user asks to post or to log in.
#include "sharing/SocialNetworkClient.h"
#include "sharing/SocialNetworkClientDelegate.h"
#include "sharing/SocialNetworkRequestDelegate.h"

#include <QObject>
#include <QStringList>
#include <memory>

class CredentialStore;
class UserDefaults;

class SocialNetworkSession : public QObject, public SocialNetworkClientDelegate, public SocialNetworkRequestDelegate {
    Q_OBJECT
public:
    static constexpr const char* kAccessTokenKey = "FBAccessTokenKey";
    static constexpr const char* kExpirationDateKey = "FBExpirationDateKey";
    static constexpr const char* kUsernameKey = "FBUsernameKey";

    static constexpr const char* kDidLogin = "FBDidLogin";
    static constexpr const char* kDidNotLogin = "FBDidNotLogin";
    static constexpr const char* kLoginCancelled = "FBLoginCancelled";
    static constexpr const char* kLoginFailed = "FBLoginFailed";
    static constexpr const char* kDidLogout = "FBDidLogout";
    static constexpr const char* kFetchUserInfoPassed = "FBFetchUserInfoPassed";
    static constexpr const char* kFetchUserInfoFailed = "FBFetchUserInfoFailed";

    // Asked at every sign-in, in this order.
    static QStringList permissions();

    // The process's session, made on first use from the data root's settings and stores.
    static SocialNetworkSession& shared();

    // A session over the given settings and stores (tests; shared() uses the standard ones).
    SocialNetworkSession(const SocialNetworkSettings& settings, CredentialStore& credentials, UserDefaults& defaults,
        SocialNetworkClient::BrowserOpener opener = {});
    ~SocialNetworkSession() override;

    SocialNetworkClient& client() { return *m_client; }
    bool isSessionValid() const { return m_client->isSessionValid(); }

    // Restores the saved sign-in, then signs in unless the session is valid.
    void authorize();
    void logout();
    // The saved display name, or empty.
    QString facebookUserName() const;
    // The sign-in answer from the application's URL intake.
    bool handleOpenURL(const QUrl& url);

    // SocialNetworkClientDelegate.
    void clientDidLogin() override;
    void clientDidNotLogin(bool cancelled) override;
    void clientDidLogout() override;
    // SocialNetworkRequestDelegate: the user's name.
    void requestDidLoad(SocialNetworkRequest* request, const QVariantMap& result) override;
    void requestDidFail(SocialNetworkRequest* request, const SocialNetworkError& error) override;

private:
    void restoreSavedLogin();
    void forgetSavedLogin();
    void post(const char* name);

    CredentialStore& m_credentials;
    UserDefaults& m_defaults;
    std::unique_ptr<SocialNetworkClient> m_client;
};
