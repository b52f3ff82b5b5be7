#include "sharing/ServiceCall.h"

#include "platform/foundation/RunLoop.h"

#include <QHostAddress>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

ServiceCall::ServiceCall(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network)
{
}

ServiceCall::~ServiceCall()
{
    cancel();
}

QString ServiceCall::addressProblem(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return tr("the address \"%1\" is not a valid web address").arg(address.toString(QUrl::RemoveUserInfo));
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    const QHostAddress host(address.host());
    const bool local = address.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || (!host.isNull() && host.isLoopback());
    if (scheme == QLatin1String("http") && local)
        return {};
    return tr("the address \"%1\" is not an https address").arg(address.toString(QUrl::RemoveUserInfo));
}

bool ServiceCall::begin(QNetworkRequest& request, Finished finished)
{
    if (m_reply) {
        qWarning().noquote() << "inkwarden: a service call was started while another runs";
        return false;
    }
    if (const QString problem = addressProblem(request.url()); !problem.isEmpty()) {
        qWarning().noquote() << "inkwarden: service call refused:" << problem;
        return false;
    }
    m_finished = std::move(finished);
    m_answer.clear();
    m_failure.clear();
    // Redirects are followed only to the same scheme, host and port (checked in watch()).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    return true;
}

bool ServiceCall::post(QNetworkRequest request, const QByteArray& body, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    m_reply = m_network->post(request, body);
    watch();
    return true;
}

bool ServiceCall::post(QNetworkRequest request, std::unique_ptr<QIODevice> body, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    m_reply = m_network->post(request, body.get());
    body.release()->setParent(m_reply); // read by the reply until it ends, deleted with it
    watch();
    return true;
}

void ServiceCall::watch()
{
    QNetworkReply* reply = m_reply;
    const QUrl origin = reply->url();
    connect(reply, &QNetworkReply::redirected, this, [this, reply, origin](const QUrl& target) {
        const QUrl to = origin.resolved(target);
        if (to.scheme() == origin.scheme() && to.host().compare(origin.host(), Qt::CaseInsensitive) == 0
            && to.port() == origin.port()) {
            emit reply->redirectAllowed();
            return;
        }
        fail(tr("the service sent the request on to another host (%1), which was refused").arg(to.host()));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > m_maxAnswerBytes)
            fail(tr("the answer of %1 bytes is larger than the %2 bytes accepted").arg(length).arg(m_maxAnswerBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        armTimeout();
        m_answer += reply->readAll();
        if (m_answer.size() > m_maxAnswerBytes)
            fail(tr("the answer is larger than the %1 bytes accepted").arg(m_maxAnswerBytes));
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        armTimeout();
        if (m_progress)
            m_progress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { armTimeout(); });
    connect(reply, &QNetworkReply::finished, this, &ServiceCall::finish);
    armTimeout();
}

void ServiceCall::armTimeout()
{
    RunLoop::main().cancel(m_timeoutCall);
    m_timeoutCall = RunLoop::main().performAfterDelay(this, m_timeout, [this] {
        m_timeoutCall = 0;
        fail(tr("the service did not answer within %1 seconds").arg(m_timeout));
    });
}

void ServiceCall::fail(const QString& error)
{
    if (!m_reply || !m_failure.isEmpty())
        return;
    m_failure = error;
    m_reply->abort(); // finished() follows at once and ends the call with the failure
}

void ServiceCall::finish()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_failure.isEmpty() && reply->error() == QNetworkReply::NoError)
        m_answer += reply->readAll();
    if (m_failure.isEmpty() && m_answer.size() > m_maxAnswerBytes)
        m_failure = tr("the answer is larger than the %1 bytes accepted").arg(m_maxAnswerBytes);
    if (!m_failure.isEmpty()) {
        result.error = m_failure;
    } else if (result.status >= 300 && result.status < 400) {
        result.error = tr("the service answered with a redirect (status %1), which was not followed").arg(result.status);
    } else if (reply->error() != QNetworkReply::NoError && result.status == 0) {
        result.error = tr("the service could not be reached: %1").arg(reply->errorString());
    } else if (result.status < 200 || result.status >= 300) {
        result.error = tr("the service answered with status %1").arg(result.status);
    } else {
        result.ok = true;
    }
    result.body = m_answer;
    end(result);
}

void ServiceCall::end(const Result& result)
{
    RunLoop::main().cancel(m_timeoutCall);
    m_timeoutCall = 0;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
    m_reply = nullptr;
    m_answer.clear();
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(result);
}

void ServiceCall::cancel()
{
    if (!m_reply)
        return;
    RunLoop::main().cancel(m_timeoutCall);
    m_timeoutCall = 0;
    m_finished = nullptr;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
