#pragma once
// One request to an online service, bounded in every way a hostile or broken peer could abuse:
// only https addresses (plain http only to this machine, where the tests' doubles listen), no
// redirect to another host, no answer larger than a bound, an end after a time without progress
// (on the run loop's clock), and a cancel. The handler runs once, on the main thread, and never
// after cancel(). Nothing of the request (tokens, bodies) is logged.
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
#include <QNetworkReply>

class ServiceCall : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool ok = false; // transferred and a 2xx status
        int status = 0; // HTTP status, 0 when none arrived
        QByteArray body;
        QString error; // in words, for the log; empty when ok
    };
    using Finished = std::function<void(const Result& result)>;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    static constexpr double kDefaultTimeout = 30; // seconds without progress
    static constexpr qint64 kDefaultMaxAnswerBytes = 1 << 20;
    static constexpr int kMaxRedirects = 3;

    explicit ServiceCall(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~ServiceCall() override;

    void setTimeout(double seconds) { m_timeout = seconds; }
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    void setUploadProgress(Progress progress) { m_progress = std::move(progress); }

    // Sends a POST; false (and the handler not run) when the address is refused or a call runs.
    bool post(QNetworkRequest request, const QByteArray& body, Finished finished);
    // The body is read from `body` while it is sent (a file); the call owns it.
    bool post(QNetworkRequest request, std::unique_ptr<QIODevice> body, Finished finished);
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // Why an address is not used ("" when it is): not https, except http to this machine.
    static QString addressProblem(const QUrl& address);

private:
    bool begin(QNetworkRequest& request, Finished finished);
    void watch();
    void armTimeout();
    void fail(const QString& error);
    void finish();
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
};
