#pragma once
// The process's one session with the cloud file service: linked while an access token is kept
// (in protected storage). Linking opens the service's sign-in page in the browser; its answer
// returns through our URL scheme (handleOpenURL), is taken only with the pending request's state,
// and its code is exchanged for the token. Unlinking forgets the token without asking the service.
#include "sharing/ServiceSettings.h"

#include <QObject>
#include <memory>

class BrowserSignIn;
class QNetworkAccessManager;
class SecretSlot;
class ServiceCall;

class CloudFileSession : public QObject {
    Q_OBJECT
public:
    CloudFileSession(ServiceSettings settings, std::unique_ptr<SecretSlot> token, QObject* parent = nullptr);
    ~CloudFileSession() override;

    // The application's session (made by the application at start); null before that.
    static CloudFileSession* sharedSession();
    static void setSharedSession(CloudFileSession* session);

    const ServiceSettings& settings() const { return m_settings; }
    bool isLinked() const;
    // Opens the sign-in page; false when the service is not configured or no browser starts.
    bool link();
    void unlinkAll();
    // The sign-in's answer; true when the URL was addressed to this session.
    bool handleOpenURL(const QUrl& url);

    BrowserSignIn& browserSignIn() { return *m_signIn; }
    QNetworkAccessManager& network() { return *m_network; }
    // For the session's clients only: "Bearer <token>".
    QByteArray authorization() const;
    // A client was refused for its token: the link is gone, the user must link again.
    void authorizationFailed();

signals:
    void linkChanged(bool linked);
    void linkFailed(const QString& reason);
    // The service refused the kept link (after linkChanged(false)).
    void linkRefused();

private:
    void exchange(const QString& code);

    ServiceSettings m_settings;
    std::unique_ptr<SecretSlot> m_token;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<BrowserSignIn> m_signIn;
    std::unique_ptr<ServiceCall> m_exchange;
    QString m_verifier;
};
