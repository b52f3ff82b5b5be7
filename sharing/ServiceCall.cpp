/*
 * Runs one HTTP request at a time through a shared QNetworkAccessManager and turns its end into
 * one Result. Each sending method goes through begin(), which refuses a second call or a refused
 * address and then resets the answer and failure, and then start(), which records the reply and
 * wires its signals in watch(). Any bound that trips calls fail(), which keeps the first reason
 * and aborts the reply. The reply's finished signal then reaches finish(), which classifies it in
 * resultOf() and passes it to end(); for a request body lost to a closed connection, it first
 * sends the sign-in check. cancel() drops the handler so it never runs.
 */
#include "sharing/ServiceCall.h"

#include "platform/foundation/RunLoop.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <utility>

ServiceCall::ServiceCall(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network)
{
}

ServiceCall::~ServiceCall()
{
    // A running call is aborted and its handler dropped, so the handler cannot run after this
    // object is gone.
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
    // The same message covers plain http to a host that is not local and every other scheme, such
    // as ftp.
    return tr("the address \"%1\" is not an https address").arg(address.toString(QUrl::RemoveUserInfo));
}

bool ServiceCall::begin(QNetworkRequest& request, Finished finished)
{
    // m_reply is a QPointer, so a reply deleted elsewhere also counts as no call running.
    if (m_reply) {
        qWarning().noquote() << "inkwarden: a service call was started while another runs";
        return false;
    }
    if (const QString problem = addressProblem(request.url()); !problem.isEmpty()) {
        qWarning().noquote() << "inkwarden: service call refused:" << problem;
        return false;
    }
    // Both checks come before any state changes, so a refused call leaves a running call's
    // handler, answer and failure untouched.
    m_finished = std::move(finished);
    m_answer.clear();
    m_failure.clear();
    verifyRedirects(request);
    return true;
}

// Redirects are followed only to the same scheme, host and port (checked in watch()).
void ServiceCall::verifyRedirects(QNetworkRequest& request)
{
    // Under this policy Qt follows a redirect only after redirectAllowed() is emitted, which
    // watch() does only for the same scheme, host and port; a chain longer than kMaxRedirects
    // fails.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
}

void ServiceCall::setSignInCheck(QNetworkRequest check, const QByteArray& body)
{
    m_signInCheck = SignInCheck { std::move(check), body };
}

bool ServiceCall::get(QNetworkRequest request, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    start(m_network->get(request), false);
    return true;
}

bool ServiceCall::post(QNetworkRequest request, const QByteArray& body, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    start(m_network->post(request, body), true);
    return true;
}

bool ServiceCall::post(QNetworkRequest request, std::unique_ptr<QIODevice> body, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    QNetworkReply* reply = m_network->post(request, body.get());
    body.release()->setParent(reply); // read by the reply until it ends, deleted with it
    start(reply, true);
    return true;
}

bool ServiceCall::send(QNetworkRequest request, const QByteArray& verb, std::unique_ptr<QHttpMultiPart> body, Finished finished)
{
    if (!begin(request, std::move(finished)))
        return false;
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body.get());
    // As with the file upload, the multipart body becomes the reply's child, so it stays alive
    // while the reply sends it.
    body.release()->setParent(reply);
    start(reply, true);
    return true;
}

void ServiceCall::start(QNetworkReply* reply, bool withBody)
{
    m_reply = reply;
    m_withBody = withBody;
    // checkSignIn sets m_lost only after calling start(), so this reset does not erase the result
    // the check is waiting to report.
    m_lost.reset();
    watch();
}

void ServiceCall::watch()
{
    QNetworkReply* reply = m_reply;
    boundReadBuffer(reply);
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
        reply->setReadBufferSize(kReadBufferBytes); // a request started late (its body read first)
        // A missing Content-Length reads as 0, so only a declared length over the bound ends the
        // call here; an undeclared length is bounded by take().
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > m_maxAnswerBytes)
            fail(tr("the answer of %1 bytes is larger than the %2 bytes accepted").arg(length).arg(m_maxAnswerBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Each data or progress signal restarts the timer, so a slow transfer that keeps moving is
        // never cut off.
        armTimeout();
        take(reply);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        armTimeout();
        if (m_progress)
            m_progress(sent, total);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { armTimeout(); });
    connect(reply, &QNetworkReply::finished, this, &ServiceCall::finish);
    // This first arming covers the wait for the connection, before any signal has arrived.
    armTimeout();
}

// Qt's network thread stops reading from the socket while this much of the answer waits to be
// taken. It learns the bound only once the request has started: at once for a request without a
// body, on the next turn of the event loop for one with a body (queued after Qt's own start).
void ServiceCall::boundReadBuffer(QNetworkReply* reply)
{
    reply->setReadBufferSize(kReadBufferBytes);
    QMetaObject::invokeMethod(reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
}

// Never more than one byte past the bound is held: that byte ends the call.
void ServiceCall::take(QNetworkReply* reply)
{
    // After a failure the reply is being aborted, and any data still arriving is ignored.
    if (!m_failure.isEmpty())
        return;
    // The read asks for at most one byte past the room left: with a bound of 1048576 and 1048000
    // bytes held it asks for 577, so the answer passes the bound only if the service sent more.
    m_answer += reply->read(m_maxAnswerBytes + 1 - m_answer.size());
    if (m_answer.size() > m_maxAnswerBytes)
        fail(tr("the answer is larger than the %1 bytes accepted").arg(m_maxAnswerBytes));
}

void ServiceCall::armTimeout()
{
    // The pending timer is cancelled first, so only one timeout is ever waiting.
    RunLoop::main().cancel(m_timeoutCall);
    m_timeoutCall = RunLoop::main().performAfterDelay(this, m_timeout, [this] {
        // The id is zeroed before fail(), so end() does not later cancel a timer that has already
        // fired.
        m_timeoutCall = 0;
        fail(tr("the service did not answer within %1 seconds").arg(m_timeout));
    });
}

void ServiceCall::fail(const QString& error)
{
    // Only the first reason is kept: a timeout or size overrun that fires while the abort is under
    // way does not replace it.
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
    Result result = resultOf(reply);
    // m_lost set means this reply was the sign-in check: the original result is reported, marked
    // as a refused sign-in only if the check got 401, and any other outcome of the check is
    // dropped.
    if (m_lost) {
        Result lost = *std::exchange(m_lost, std::nullopt);
        if (result.signInRefused) {
            lost.signInRefused = true;
            lost.error = tr("the service ended the connection while the request was sent and refuses the "
                            "credentials (status 401); sign in again");
        }
        result = lost;
    } else if (answerLostWhileSending(reply, result)) {
        checkSignIn(result);
        return;
    }
    end(result);
}

ServiceCall::Result ServiceCall::resultOf(QNetworkReply* reply)
{
    take(reply);
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // A reason from fail() wins over whatever the aborted reply shows; a 3xx here means a redirect
    // was not followed; a 401 is recognised either by its status or by Qt's authentication error.
    if (!m_failure.isEmpty()) {
        result.error = m_failure;
    } else if (result.status >= 300 && result.status < 400) {
        result.error = tr("the service answered with a redirect (status %1), which was not followed").arg(result.status);
    } else if (result.status == 401 || error == QNetworkReply::AuthenticationRequiredError) {
        result.signInRefused = true;
        result.error = tr("the service refused the credentials (status 401); sign in again");
    } else if (result.status == 0) {
        result.error = noAnswer(reply);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = tr("the service answered with status %1").arg(result.status);
    } else if (error != QNetworkReply::NoError) {
        result.error = tr("the answer was cut off before its end (%1)").arg(reply->errorString());
    } else {
        result.ok = true;
    }
    // The body comes back with failures too, so a handler can see the service's error page.
    result.body = m_answer;
    return result;
}

QString ServiceCall::noAnswer(QNetworkReply* reply) const
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return tr("the service could not be reached: %1").arg(reply->errorString());
    case QNetworkReply::UnknownNetworkError: // Qt's words for it say nothing
        return tr("the connection ended before the service answered");
    default:
        return tr("the connection ended before the service answered (%1)").arg(reply->errorString());
    }
}

bool ServiceCall::answerLostWhileSending(const QNetworkReply* reply, const Result& result) const
{
    // A timeout or size overrun sets m_failure and so never triggers the check; only a connection
    // closed without any status, on a request with a body, does.
    return m_withBody && m_signInCheck && result.status == 0 && m_failure.isEmpty()
        && (reply->error() == QNetworkReply::RemoteHostClosedError || reply->error() == QNetworkReply::UnknownNetworkError);
}

// The call goes on as the check; its own result waits in m_lost until the check has answered.
void ServiceCall::checkSignIn(const Result& lost)
{
    QNetworkRequest check = m_signInCheck->request;
    // If the check's address is refused, the original result is reported as it is.
    if (!addressProblem(check.url()).isEmpty()) {
        end(lost);
        return;
    }
    verifyRedirects(check);
    // The old reply is disconnected before a new one starts, so its late signals cannot reach
    // finish() for the check; start(..., false) keeps a lost check from starting another check.
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_answer.clear();
    QNetworkReply* reply = m_signInCheck->body.isEmpty() ? m_network->get(check) : m_network->post(check, m_signInCheck->body);
    start(reply, false);
    m_lost = lost;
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
    // The handler is moved out before it runs, so a handler that starts another call on this
    // object keeps its new handler.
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
    // The handler and any waiting result are dropped and the reply disconnected before abort(), so
    // the finished signal that abort() emits never reaches finish().
    m_finished = nullptr;
    m_lost.reset();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
