#pragma once
// One request to an online service, bounded in every way a hostile or broken peer could abuse:
// only https addresses (plain http only to this machine, where the tests' doubles listen), no
// redirect to another host, an answer bounded while it is read (Qt holds at most kReadBufferBytes
// of it, which is taken as it arrives, and the call ends as soon as more than the bound has come),
// an end after a time without progress (on the run loop's clock), and a cancel. Only a complete
// answer succeeds: a 2xx status and the whole body (its declared length, or the last chunk) with
// no transfer error. The handler runs once, on the main thread, and never after cancel(). Nothing
// of the request (tokens, bodies) is logged.
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
#include <QNetworkReply>

class ServiceCall : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool ok = false; // a complete answer with a 2xx status
        int status = 0; // HTTP status, 0 when none arrived
        QByteArray body;
        QString error; // in words, for the log; empty when ok
        // The service refused the credentials the request carried (401): the user must sign in again.
        bool signInRefused = false;
    };
    using Finished = std::function<void(const Result& result)>;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    static constexpr double kDefaultTimeout = 30; // seconds without progress
    static constexpr qint64 kDefaultMaxAnswerBytes = 1 << 20;
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 3;

    explicit ServiceCall(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~ServiceCall() override;

    void setTimeout(double seconds) { m_timeout = seconds; }
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    void setUploadProgress(Progress progress) { m_progress = std::move(progress); }
    // A small request that the service answers with 401 when the credentials are refused. Some
    // services refuse a request by answering at once and closing the connection while its body is
    // still being sent, and Qt then loses the answer; when a request with a body ends so, this
    // one is sent to tell a refused sign-in from a lost connection. GET without `body`, else POST.
    void setSignInCheck(QNetworkRequest check, const QByteArray& body = {});

    // Each sends its request; false (and the handler not run) when the address is refused or a call runs.
    bool get(QNetworkRequest request, Finished finished);
    bool post(QNetworkRequest request, const QByteArray& body, Finished finished);
    // The body is read from `body` while it is sent (a file); the call owns it.
    bool post(QNetworkRequest request, std::unique_ptr<QIODevice> body, Finished finished);
    // Any method with a multipart body; the call owns it.
    bool send(QNetworkRequest request, const QByteArray& verb, std::unique_ptr<QHttpMultiPart> body, Finished finished);
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // Why an address is not used ("" when it is): not https, except http to this machine.
    static QString addressProblem(const QUrl& address);

private:
    struct SignInCheck {
        QNetworkRequest request;
        QByteArray body;
    };

    bool begin(QNetworkRequest& request, Finished finished);
    static void verifyRedirects(QNetworkRequest& request);
    void start(QNetworkReply* reply, bool withBody);
    void watch();
    static void boundReadBuffer(QNetworkReply* reply);
    void take(QNetworkReply* reply);
    void armTimeout();
    void fail(const QString& error);
    void finish();
    Result resultOf(QNetworkReply* reply);
    QString noAnswer(QNetworkReply* reply) const;
    bool answerLostWhileSending(const QNetworkReply* reply, const Result& result) const;
    void checkSignIn(const Result& lost);
    void end(const Result& result);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    Finished m_finished;
    Progress m_progress;
    QByteArray m_answer;
    QString m_failure;
    double m_timeout = kDefaultTimeout;
    qint64 m_maxAnswerBytes = kDefaultMaxAnswerBytes;
    quint64 m_timeoutCall = 0;
    bool m_withBody = false;
    std::optional<SignInCheck> m_signInCheck;
    std::optional<Result> m_lost; // the call's own result while the sign-in check runs
};
