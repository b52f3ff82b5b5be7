#pragma once
// A small HTTP/1.1 server on loopback for the tests of the online services' clients: each
// request (method, path, headers, body) is recorded and answered by the test's handler, which can
// also answer slowly (never), hugely, in chunks, cut short, with a redirect or by dropping the
// connection. Long answers are written as the client takes them, so the server's memory stays
// small whatever their length.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

class FakeServiceServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray authorization() const { return headers.value("authorization"); }
    };
    struct Response {
        enum class Kind {
            Normal,
            Silent, // never answers (the client's timeout must end it)
            Drop, // closes the connection without an answer
            Unbounded, // no length, `body` repeated until the client hangs up
            Chunked, // chunked transfer: `body` sent `repeat` times as chunks, then the last chunk
            ChunkedCut, // as Chunked, but the connection closes where the last chunk should be
        };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Kind kind = Kind::Normal;
        int repeat = 1; // Chunked, ChunkedCut
        // Normal: the Content-Length said instead of the body's size (a larger one is a cut answer).
        std::optional<qint64> declaredLength;
    };
    using Handler = std::function<Response(const Request& request)>;

    FakeServiceServer();
    ~FakeServiceServer();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers a request whose body has at least `bytes` (0: none) as soon as its head has come, and
    // closes the connection without reading the body, as a service that refuses an upload
    // outright (the request is recorded without its body).
    void setAnswersBeforeBodiesOf(qint64 bytes) { m_answersBeforeBodiesOf = bytes; }
    QUrl url(const QString& path = {}) const; // http://127.0.0.1:<port><path>
    const QList<Request>& requests() const { return m_requests; }
    int port() const { return m_server.serverPort(); }
    qint64 bytesSent() const { return m_bytesSent; } // handed to the system, all answers together
    static Response json(const QByteArray& body, int status = 200);

private:
    // A request larger than this is a runaway client: its connection is dropped.
    static constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);
    static void writeChunks(QTcpSocket* socket, const Response& response);
    static void writeEndlessly(QTcpSocket* socket, const QByteArray& body);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QSet<QTcpSocket*> m_answered; // answered before their body: what comes after is dropped
    qint64 m_answersBeforeBodiesOf = 0;
    qint64 m_bytesSent = 0;
};

// For tables of answers in the tests.
Q_DECLARE_METATYPE(FakeServiceServer::Response)
