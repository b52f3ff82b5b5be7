#pragma once
// The microblog service on loopback, for the tests and for trying tweets by hand. Below its
// address: POST /media takes a PNG picture (Content-Type image/png, checked to decode) and
// answers {"media_id": ...}; POST /statuses takes {"text", "media_ids"} as JSON with an
// Idempotency-Key header and posts it once per key (the same key again answers the first post
// and posts nothing). Every request needs the accepted bearer token (else 401); a text over 280
// characters, an unknown media id or a missing key is refused (422). Uploads or posts can be made
// to fail until the test says otherwise: a server error, a dropped connection, no answer at all,
// or the post taken and the connection dropped before the answer (Qt's HTTP client sends a
// request again by itself when its connection drops, so a failure lasts until it is cleared).
#include "support/FakeServiceServer.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <functional>

class FakeMicroblog {
public:
    struct Post {
        QString id;
        QString text;
        QStringList mediaIds;
        QByteArray idempotencyKey;
    };
    enum class Failure { None, ServerError, Drop, Silent, TakenThenDropped };

    FakeMicroblog();

    QUrl address() const { return m_server.url(QStringLiteral("/api/1")); }
    FakeServiceServer& server() { return m_server; }
    int requestsTo(const QByteArray& path) const;

    QByteArray token = "microblog-token-1";
    QList<Post> posts;
    QMap<QString, QImage> media; // uploaded pictures by id
    Failure uploadFailure = Failure::None;
    Failure postFailure = Failure::None;
    std::function<void(const Post& post)> onPost; // a new post was made

private:
    FakeServiceServer::Response handle(const FakeServiceServer::Request& request);
    FakeServiceServer::Response upload(const FakeServiceServer::Request& request);
    FakeServiceServer::Response post(const FakeServiceServer::Request& request);
    static FakeServiceServer::Response failure(Failure kind);

    FakeServiceServer m_server;
};
