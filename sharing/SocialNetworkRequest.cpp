#include "sharing/SocialNetworkRequest.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

QHttpPart textPart(const QString& name, const QString& text)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    part.setBody(text.toUtf8());
    return part;
}

QHttpPart picturePart(const QString& name, const QImage& image)
{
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

SocialNetworkRequest::~SocialNetworkRequest()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void SocialNetworkRequest::start(QNetworkAccessManager& network, const QUrl& base, const QString& accessToken)
{
    QUrl url = addressFor(base, m_graphPath);
    QNetworkRequest request;
    request.setTransferTimeout(kTimeoutMs);
    // A redirect would carry the token to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!accessToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    if (m_httpMethod == QLatin1String("GET")) {
        QUrlQuery query(url);
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        url.setQuery(query);
        request.setUrl(url);
        m_reply = network.get(request);
    } else {
        request.setUrl(url);
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it) {
            if (it.value().canConvert<QImage>() && it.value().typeId() == QMetaType::QImage)
                multipart->append(picturePart(it.key(), it.value().value<QImage>()));
            else
                multipart->append(textPart(it.key(), it.value().toString()));
        }
        m_reply = network.sendCustomRequest(request, m_httpMethod.toLatin1(), multipart);
        multipart->setParent(m_reply);
    }
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxAnswerBytes && m_reply) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &SocialNetworkRequest::replyFinished);
}

void SocialNetworkRequest::failAtOnce(const SocialNetworkError& error)
{
    finish(nullptr, &error);
}

void SocialNetworkRequest::cancel()
{
    m_delegate = nullptr;
    if (m_reply)
        m_reply->abort();
}

void SocialNetworkRequest::replyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->bytesAvailable() <= kMaxAnswerBytes ? reply->readAll() : QByteArray();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QVariantMap answer = document.isObject() ? document.object().toVariantMap() : QVariantMap();
    if (!m_tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && document.isObject()
        && !answer.contains(QStringLiteral("error"))) {
        finish(&answer, nullptr);
        return;
    }
    QString networkError;
    if (m_tooLarge)
        networkError = QStringLiteral("the answer was too large");
    else if (reply->error() != QNetworkReply::NoError && status == 0)
        networkError = reply->errorString();
    else if (status >= 200 && status < 300 && !document.isObject())
        networkError = QStringLiteral("the answer was not understood");
    const SocialNetworkError error = errorFromAnswer(status, answer, networkError);
    finish(nullptr, &error);
}

SocialNetworkError SocialNetworkRequest::errorFromAnswer(int status, const QVariantMap& answer, const QString& networkError)
{
    const QVariantMap details = answer.value(QStringLiteral("error")).toMap();
    const QString message = details.value(QStringLiteral("message")).toString().left(300);
    SocialNetworkError error;
    if (status == 401 || details.value(QStringLiteral("code")).toInt() == kRefusedTokenCode) {
        error.kind = SocialNetworkError::Kind::Authorization;
        error.message = message.isEmpty() ? QStringLiteral("the sign-in was refused") : message;
    } else if (status == 0 || networkError.contains(QLatin1String("too large"))) {
        error.kind = SocialNetworkError::Kind::Network;
        error.message = networkError.isEmpty() ? QStringLiteral("no answer") : networkError;
    } else {
        error.kind = SocialNetworkError::Kind::Server;
        error.message = !message.isEmpty() ? message
            : !networkError.isEmpty()       ? networkError
                                            : QString("the server answered %1").arg(status);
    }
    return error;
}

void SocialNetworkRequest::finish(const QVariantMap* result, const SocialNetworkError* error)
{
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
