/*
 * Sends one call to the social network's API through a ServiceCall and turns its result into
 * either the answer's JSON object or a SocialNetworkError. start() puts GET parameters in the
 * query; other methods send them as a multipart form and add a sign-in check against the user's
 * own "me" entry. answer() and errorFromAnswer() classify the result. Every way out (answer,
 * failAtOnce, cancel) goes through finish(), which m_finished guards, so the delegate hears at
 * most once and finished is emitted once; the client deletes the request on that signal.
 */
#include "sharing/SocialNetworkRequest.h"

#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

QHttpPart textPart(const QString& name, const QString& text)
{
    QHttpPart part;
    // The parameter name goes between the quotes unchanged.
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    part.setBody(text.toUtf8());
    return part;
}

QHttpPart picturePart(const QString& name, const QImage& image)
{
    // The picture is encoded as PNG in memory; the file name is the parameter name plus ".png",
    // for example "source" becomes "source.png".
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QString("form-data; name=\"%1\"; filename=\"%1.png\"").arg(name));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    part.setBody(png);
    return part;
}

QUrl addressFor(const QUrl& base, const QString& graphPath)
{
    QUrl url = base;
    QString path = base.path();
    // For example, base path "/v2" with "me" gives "/v2/me", and base path "/" gives "/me"; the
    // base's query is kept.
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + graphPath);
    return url;
}

} // namespace

SocialNetworkRequest::SocialNetworkRequest(const QString& graphPath, const QVariantMap& parameters,
    const QString& httpMethod, SocialNetworkRequestDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_graphPath(graphPath)
    , m_parameters(parameters)
    , m_httpMethod(httpMethod.isEmpty() ? QStringLiteral("GET") : httpMethod.toUpper())
    , m_delegate(delegate)
{
}

SocialNetworkRequest::~SocialNetworkRequest() = default;

void SocialNetworkRequest::start(QNetworkAccessManager& network, const QUrl& base, const QString& accessToken)
{
    m_call = std::make_unique<ServiceCall>(&network);
    // The call takes seconds: 60000 ms becomes 60.0.
    m_call->setTimeout(kTimeoutMs / 1000.0);
    m_call->setMaxAnswerBytes(kMaxAnswerBytes);
    QNetworkRequest request;
    if (!accessToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    const auto answered = [this](const ServiceCall::Result& result) { answer(result); };
    QUrl url = addressFor(base, m_graphPath);
    bool started = false;
    // Only GET carries parameters in the address; each value goes in as text.
    if (m_httpMethod == QLatin1String("GET")) {
        QUrlQuery query(url);
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        url.setQuery(query);
        request.setUrl(url);
        started = m_call->get(request, answered);
    } else {
        // A refused token may cost the answer to a post (see ServiceCall): the user's own entry tells.
        QNetworkRequest check(request);
        // The check is copied from the request, so it carries the same Authorization header.
        check.setUrl(addressFor(base, QStringLiteral("me")));
        m_call->setSignInCheck(check);
        request.setUrl(url);
        auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it) {
            // A QImage value becomes a PNG file part; any other value is sent as UTF-8 text.
            if (it.value().typeId() == QMetaType::QImage)
                multipart->append(picturePart(it.key(), it.value().value<QImage>()));
            else
                multipart->append(textPart(it.key(), it.value().toString()));
        }
        started = m_call->send(request, m_httpMethod.toLatin1(), std::move(multipart), answered);
    }
    // Reported on the next turn, so the caller holds the request before its delegate hears.
    if (!started) {
        RunLoop::main().performAfterDelay(this, 0, [this] {
            failAtOnce({ SocialNetworkError::Kind::NotConfigured, QStringLiteral("the social network's address was refused") });
        });
    }
}

void SocialNetworkRequest::failAtOnce(const SocialNetworkError& error)
{
    finish(nullptr, &error);
}

// Ends at once, unheard: the delegate is gone, but the request still reports that it finished.
void SocialNetworkRequest::cancel()
{
    // The delegate is dropped first, so finish() tells nobody but still emits finished and the
    // client deletes the request.
    m_delegate = nullptr;
    if (m_call)
        m_call->cancel();
    const SocialNetworkError cancelled { SocialNetworkError::Kind::Network, QStringLiteral("cancelled") };
    finish(nullptr, &cancelled);
}

void SocialNetworkRequest::answer(const ServiceCall::Result& result)
{
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    const QVariantMap answer = document.isObject() ? document.object().toVariantMap() : QVariantMap();
    // Success needs an ok result, a JSON object and no "error" key: an HTTP 200 answer of
    // {"error": {...}} is still a failure.
    if (result.ok && document.isObject() && !answer.contains(QStringLiteral("error"))) {
        finish(&answer, nullptr);
        return;
    }
    const SocialNetworkError error = errorFromAnswer(result, answer);
    finish(nullptr, &error);
}

SocialNetworkError SocialNetworkRequest::errorFromAnswer(const ServiceCall::Result& result, const QVariantMap& answer)
{
    const QVariantMap details = answer.value(QStringLiteral("error")).toMap();
    // The service's message is kept to 300 characters.
    const QString message = details.value(QStringLiteral("message")).toString().left(300);
    SocialNetworkError error;
    // The order matters: a refused sign-in or code 190 wins over everything else, so a 400 answer
    // with code 190 is an authorization failure. Status 0 means no HTTP answer came, which is a
    // network failure.
    if (result.signInRefused || details.value(QStringLiteral("code")).toInt() == kRefusedTokenCode) {
        error.kind = SocialNetworkError::Kind::Authorization;
        error.message = message.isEmpty() ? QStringLiteral("the sign-in was refused") : message;
    } else if (result.status == 0) {
        error.kind = SocialNetworkError::Kind::Network;
        error.message = result.error;
    } else {
        error.kind = SocialNetworkError::Kind::Server;
        // An ok call whose body was not a usable object says the answer was not understood; a
        // failed one keeps ServiceCall's error text.
        error.message = !message.isEmpty() ? message
            : result.ok                     ? QStringLiteral("the answer was not understood")
                                            : result.error;
    }
    return error;
}

void SocialNetworkRequest::finish(const QVariantMap* result, const SocialNetworkError* error)
{
    // Later calls, such as cancel() after the answer, do nothing.
    if (m_finished)
        return;
    m_finished = true;
    if (SocialNetworkRequestDelegate* delegate = m_delegate) {
        if (result)
            delegate->requestDidLoad(this, *result);
        else
            delegate->requestDidFail(this, *error);
    }
    emit finished(this);
}
