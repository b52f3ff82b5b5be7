/*
 * Answers uploads and posts behind a loopback server: handle() checks the method and the token,
 * then hands the request to upload() or post(). Both keep their results in the public `media` and
 * `posts` fields, and both consult the failure switches first, turned into answers by failure().
 * requestsTo() counts requests the server holds by path.
 */
#include "support/FakeMicroblog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using Response = FakeServiceServer::Response;

Response refusal(int status, const char* message)
{
    // The message is placed between quotes as it stands, so it must hold no quote or backslash.
    return FakeServiceServer::json(QByteArray(R"({"error":")") + message + R"("})", status);
}
} // namespace

FakeMicroblog::FakeMicroblog()
{
    m_server.setHandler([this](const FakeServiceServer::Request& request) { return handle(request); });
}

int FakeMicroblog::requestsTo(const QByteArray& path) const
{
    int count = 0;
    for (const FakeServiceServer::Request& request : m_server.requests())
        count += request.path == "/api/1" + path ? 1 : 0;
    return count;
}

Response FakeMicroblog::failure(Failure kind)
{
    Response response;
    // Any kind other than ServerError and Silent becomes a dropped connection, TakenThenDropped
    // included when it is set for uploads.
    if (kind == Failure::ServerError)
        return refusal(500, "internal error");
    response.kind = kind == Failure::Silent ? Response::Kind::Silent : Response::Kind::Drop;
    return response;
}

Response FakeMicroblog::handle(const FakeServiceServer::Request& request)
{
    // The method is checked before the token, so a GET with a bad token gets 405.
    if (request.method != "POST")
        return refusal(405, "method not allowed");
    if (request.authorization() != "Bearer " + token)
        return refusal(401, "invalid token");
    if (request.path == "/api/1/media")
        return upload(request);
    if (request.path == "/api/1/statuses")
        return post(request);
    return refusal(404, "unknown path");
}

Response FakeMicroblog::upload(const FakeServiceServer::Request& request)
{
    // The switch comes before the content checks, so even a malformed upload fails the same way.
    if (uploadFailure != Failure::None)
        return failure(uploadFailure);
    if (request.headers.value("content-type") != "image/png")
        return refusal(415, "a picture must be image/png");
    const QImage picture = QImage::fromData(request.body, "PNG");
    if (picture.isNull())
        return refusal(422, "not a PNG picture");
    // Ids follow the count: the third picture stored is "m3".
    const QString id = QStringLiteral("m%1").arg(media.size() + 1);
    media.insert(id, picture);
    return FakeServiceServer::json(R"({"media_id":")" + id.toUtf8() + R"("})", 201);
}

Response FakeMicroblog::post(const FakeServiceServer::Request& request)
{
    const bool answerLost = postFailure == Failure::TakenThenDropped;
    if (postFailure != Failure::None && !answerLost)
        return failure(postFailure);
    const QByteArray key = request.headers.value("idempotency-key");
    if (key.isEmpty())
        return refusal(422, "an Idempotency-Key is needed");
    if (request.headers.value("content-type") != "application/json")
        return refusal(415, "a post must be application/json");
    // A key already used answers the earlier post with 200 rather than 201 and stores nothing;
    // under TakenThenDropped the retry is dropped too.
    for (const Post& made : std::as_const(posts)) {
        if (made.idempotencyKey == key)
            return answerLost ? failure(Failure::Drop) : FakeServiceServer::json(R"({"id":")" + made.id.toUtf8() + R"("})", 200);
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    Post made;
    made.text = body.value("text").toString();
    for (const QJsonValue id : body.value("media_ids").toArray())
        made.mediaIds << id.toString();
    // Counted in code points, so a character outside the basic plane counts once; exactly 280
    // passes.
    if (made.text.toUcs4().size() > 280)
        return refusal(422, "the text is longer than 280 characters");
    // Every id is checked before anything is stored, so a refused post leaves `posts` unchanged.
    for (const QString& id : std::as_const(made.mediaIds)) {
        if (!media.contains(id))
            return refusal(422, "unknown media id");
    }
    made.id = QStringLiteral("p%1").arg(posts.size() + 1);
    made.idempotencyKey = key;
    posts << made;
    // Called before the answer is built, so it also runs when the answer is then dropped.
    if (onPost)
        onPost(made);
    if (answerLost)
        return failure(Failure::Drop);
    return FakeServiceServer::json(R"({"id":")" + made.id.toUtf8() + R"("})", 201);
}
