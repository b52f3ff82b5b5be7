#pragma once
// One request to the social network's HTTP API: a path below the API's address, the method, and
// parameters (text, or a picture sent as a PNG file part), sent as a ServiceCall. The token goes
// in the Authorization header, never in the address. The answer must be a complete JSON object of
// at most kMaxAnswerBytes; a request gives up after kTimeoutMs without progress. HTTP 401 (also
// when it cost the answer to a post), or an error object with code 190, means the token was
// refused (an authorization failure).
#include "platform/foundation/DelegatePointer.h"
#include "sharing/ServiceCall.h"
#include "sharing/SocialNetworkRequestDelegate.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class QNetworkAccessManager;

class SocialNetworkRequest : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 60 * 1000;
    static constexpr int kRefusedTokenCode = 190;

    SocialNetworkRequest(const QString& graphPath, const QVariantMap& parameters, const QString& httpMethod,
        SocialNetworkRequestDelegate* delegate, QObject* parent = nullptr);
    ~SocialNetworkRequest() override;

    QString graphPath() const { return m_graphPath; }
    QString httpMethod() const { return m_httpMethod; }
    SocialNetworkRequestDelegate* delegate() const { return m_delegate; }
    void setDelegate(SocialNetworkRequestDelegate* delegate) { m_delegate = delegate; }
    bool isFinished() const { return m_finished; }

    // Sends to `base` + path; `done` runs after the delegate heard the result.
    void start(QNetworkAccessManager& network, const QUrl& base, const QString& accessToken);
    // Ends without a network call (nothing configured, no token).
    void failAtOnce(const SocialNetworkError& error);
    void cancel();

signals:
    void finished(SocialNetworkRequest* request);

private:
    void answer(const ServiceCall::Result& result);
    void finish(const QVariantMap* result, const SocialNetworkError* error);
    static SocialNetworkError errorFromAnswer(const ServiceCall::Result& result, const QVariantMap& answer);

    QString m_graphPath;
    QVariantMap m_parameters;
    QString m_httpMethod;
    DelegatePointer<SocialNetworkRequestDelegate> m_delegate;
    std::unique_ptr<ServiceCall> m_call;
    bool m_finished = false;
};
