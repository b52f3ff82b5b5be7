#pragma once
// The microblog service's client: the account the tweet composer sends through. A tweet goes in
// two steps, both POSTs with the user's access token as a bearer token:
//   <address>/media      the picture as PNG (Content-Type image/png); answers {"media_id": "<id>"}
//   <address>/statuses   {"text": "...", "media_ids": ["<id>", ...]} as JSON, with the header
//                        Idempotency-Key; answers {"id": "<id>"}
// The key stays the same, and pictures already uploaded are not sent again, while a failed tweet is
// sent again unchanged: the service posts one key once, so a retry after an answer that was lost
// never posts twice. The token comes from protected storage and is never logged.
#include "platform/services/TweetAccount.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class SecretSlot;
class ServiceCall;
class ServiceSettings;

class MicroblogClient : public QObject, public TweetAccount {
    Q_OBJECT
public:
    // The user's access token in the application's credential store.
    static constexpr const char* kAccessTokenKey = "MicroblogAccessToken";
    static constexpr double kTimeout = 60; // seconds without progress
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    static constexpr int kMaxIdLength = 128;

    MicroblogClient(const QUrl& address, std::unique_ptr<SecretSlot> token, QObject* parent = nullptr);
    ~MicroblogClient() override;

    // "" when an account is set up: the service's address in the settings and a token kept.
    static QString accountProblem(const ServiceSettings& settings, const SecretSlot& token);

    bool send(const QString& text, const QList<QImage>& images, Finished finished) override;
    void cancel() override;

private:
    struct Tweet;
    QNetworkRequest request(const QString& path, const QByteArray& contentType) const;
    void uploadNext();
    void post();
    void end(bool sent, bool refused, const QString& problem);
    void failLater(const QString& problem, bool refused = false);
    static QString idFrom(const QByteArray& answer, const char* key);
    static QString problemOf(int status, const QString& error);

    QUrl m_address;
    std::unique_ptr<SecretSlot> m_token;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ServiceCall> m_call;
    std::unique_ptr<Tweet> m_tweet; // the one being sent, or the last one that failed
    Finished m_finished;
    QByteArray m_authorization; // of the send under way
};
