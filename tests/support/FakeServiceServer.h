#pragma once
// A small HTTP/1.1 server on loopback for the tests of the online services' clients: each
// request (method, path, headers, body) is recorded and answered by the test's handler, which can
// also answer slowly (never), hugely, with a redirect or by dropping the connection.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>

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
        };
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Kind kind = Kind::Normal;
    };
    using Handler = std::function<Response(const Request& request)>;

    FakeServiceServer();
    ~FakeServiceServer();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    QUrl url(const QString& path = {}) const; // http://127.0.0.1:<port><path>
    const QList<Request>& requests() const { return m_requests; }
    int port() const { return m_server.serverPort(); }
    static Response json(const QByteArray& body, int status = 200);

private:
    // A request larger than this is a runaway client: its connection is dropped.
    static constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
