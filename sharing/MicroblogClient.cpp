/*
 * Sends a tweet as one HTTP POST per picture, in order, and then a status POST that lists the
 * returned media ids. send checks that the client is idle, reuses or replaces the pending Tweet,
 * and starts uploadNext; each answer's callback chains to the next step until end hands the
 * outcome to the stored callback. A Tweet survives a failure, so sending the same text and
 * pictures again skips the pictures already uploaded and keeps the idempotency key. Failures found
 * before any request is made are reported through failLater on a later turn.
 */
#include "sharing/MicroblogClient.h"

#include "platform/foundation/RunLoop.h"
#include "sharing/SecretSlot.h"
#include "sharing/ServiceCall.h"
#include "sharing/ServiceSettings.h"

#include <QBuffer>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUuid>

// Holds the pending tweet across attempts; mediaIds grows by one per uploaded picture and doubles
// as the index of the next upload.
struct MicroblogClient::Tweet {
    QString text;
    QList<QImage> images;
    QList<qint64> imageKeys;
    QStringList mediaIds; // of the pictures uploaded so far, in order
    QByteArray idempotencyKey;

    Tweet(const QString& t, const QList<QImage>& pictures)
        : text(t)
        , images(pictures)
        , idempotencyKey(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
    {
        for (const QImage& image : pictures)
            imageKeys << image.cacheKey();
    }
    // Compares the pictures by QImage cacheKey, which changes whenever an image's pixels are
    // modified, so editing a picture in place makes a new Tweet.
    bool sameAs(const QString& t, const QList<QImage>& pictures) const
    {
        if (t != text || pictures.size() != imageKeys.size())
            return false;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            if (pictures[i].cacheKey() != imageKeys[i])
                return false;
        }
        return true;
    }
};

MicroblogClient::MicroblogClient(const QUrl& address, std::unique_ptr<SecretSlot> token, QObject* parent)
    : QObject(parent)
    , m_address(address)
    , m_token(std::move(token))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_call(std::make_unique<ServiceCall>(m_network.get()))
{
    m_call->setTimeout(kTimeout);
    m_call->setMaxAnswerBytes(kMaxAnswerBytes);
}

MicroblogClient::~MicroblogClient()
{
    cancel();
}

QString MicroblogClient::accountProblem(const ServiceSettings& settings, const SecretSlot& token)
{
    if (const QString problem = settings.microblogProblem(); !problem.isEmpty())
        return problem;
    if (token.read().isEmpty())
        return tr("no access token for the microblog service is kept");
    return {};
}

bool MicroblogClient::send(const QString& text, const QList<QImage>& images, Finished finished)
{
    // Only one send at a time; a refused call returns false and never calls finished.
    if (m_finished || m_call->isRunning())
        return false;
    m_finished = std::move(finished);
    // A tweet sent again unchanged keeps its key and the pictures already uploaded.
    if (!m_tweet || !m_tweet->sameAs(text, images))
        m_tweet = std::make_unique<Tweet>(text, images);
    const QString token = m_token ? m_token->read() : QString();
    if (token.isEmpty()) {
        // Returns true because finished will still be called, with refused set, on a later turn.
        failLater(tr("no access token for the microblog service is kept"), true);
        return true;
    }
    m_authorization = "Bearer " + token.toUtf8();
    uploadNext();
    return true;
}

void MicroblogClient::cancel()
{
    m_call->cancel();
    m_finished = nullptr;
    m_authorization.clear();
}

QNetworkRequest MicroblogClient::request(const QString& path, const QByteArray& contentType) const
{
    QNetworkRequest request(ServiceSettings::withPath(m_address, path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Authorization", m_authorization);
    request.setRawHeader("Accept", "application/json");
    return request;
}

void MicroblogClient::uploadNext()
{
    // Resuming after a failed attempt: two pictures with one id already kept makes next 1, so only
    // the second picture is uploaded.
    const qsizetype next = m_tweet->mediaIds.size();
    if (next >= m_tweet->images.size()) {
        post();
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!m_tweet->images[next].save(&buffer, "PNG")) {
        failLater(tr("the picture could not be made into a PNG file"));
        return;
    }
    const bool started = m_call->post(request(QStringLiteral("/media"), "image/png"), png, [this](const ServiceCall::Result& result) {
        if (!result.ok) {
            // Only status 401 counts as a refusal of the token.
            end(false, result.status == 401, problemOf(result.status, result.error));
            return;
        }
        const QString id = idFrom(result.body, "media_id");
        if (id.isEmpty()) {
            end(false, false, tr("the service's answer to the picture named no media id"));
            return;
        }
        m_tweet->mediaIds << id;
        // Each answer starts the next upload, and the final step goes on to post.
        uploadNext();
    });
    if (!started)
        failLater(ServiceCall::addressProblem(m_address));
}

void MicroblogClient::post()
{
    QJsonObject body;
    body.insert(QStringLiteral("text"), m_tweet->text);
    body.insert(QStringLiteral("media_ids"), QJsonArray::fromStringList(m_tweet->mediaIds));
    QNetworkRequest request = this->request(QStringLiteral("/statuses"), "application/json");
    request.setRawHeader("Idempotency-Key", m_tweet->idempotencyKey);
    const bool started = m_call->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact), [this](const ServiceCall::Result& result) {
        if (!result.ok) {
            end(false, result.status == 401, problemOf(result.status, result.error));
            return;
        }
        end(true, false, {});
    });
    if (!started)
        failLater(ServiceCall::addressProblem(m_address));
}

void MicroblogClient::end(bool sent, bool refused, const QString& problem)
{
    // Kept after a failure, so a retry with unchanged text and pictures can reuse it.
    if (sent)
        m_tweet.reset(); // the next tweet is a new one, even with the same text
    m_authorization.clear();
    // m_finished is cleared before the callback runs, so the callback can call send again without
    // being refused as busy.
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished({ sent, refused, problem });
}

// The composer hears of a failure on a later turn, as it would of an answer.
void MicroblogClient::failLater(const QString& problem, bool refused)
{
    RunLoop::main().performAfterDelay(this, 0, [this, problem, refused] {
        // A cancel before this turn clears m_finished, and the failure is then dropped silently.
        if (m_finished)
            end(false, refused, problem);
    });
}

QString MicroblogClient::idFrom(const QByteArray& answer, const char* key)
{
    const QJsonValue value = QJsonDocument::fromJson(answer).object().value(QLatin1String(key));
    // A numeric id is written as an integer, so 12345 becomes "12345".
    const QString id = value.isDouble() ? QString::number(qint64(value.toDouble())) : value.toString();
    if (id.size() > kMaxIdLength)
        return {};
    // Only printable ASCII without spaces is accepted, so "ab c" is rejected; callers treat an
    // empty result as a failed answer.
    for (QChar c : id) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return {};
    }
    return id;
}

QString MicroblogClient::problemOf(int status, const QString& error)
{
    if (status == 401)
        return tr("the service refused the access token (status 401)");
    return error;
}
