#pragma once
// A loopback fake of the social network's HTTP API for the tests: GET /me answers the user's
// name, POST /me/photos takes a picture and a message. A request whose bearer token is not the
// accepted one gets 401 with error code 190. The next answers can be scripted (status and body),
// and every request is recorded. Requests are small and bounded; the server only listens on
// 127.0.0.1 and stops with the object.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <deque>

class FakeSocialNetwork : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray authorization() const { return headers.value("authorization"); }
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    FakeSocialNetwork()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl baseURL() const { return QUrl(QString("http://127.0.0.1:%1/v1").arg(m_server.serverPort())); }
    QUrl loginURL() const { return QUrl(QString("http://127.0.0.1:%1/dialog/oauth").arg(m_server.serverPort())); }
    void setAcceptedToken(const QByteArray& token) { m_token = token; }
    void setUserName(const QByteArray& name) { m_name = name; }
    // Answers given to the next requests, before the usual ones.
    void script(int status, const QByteArray& body) { m_script.push_back({ status, body }); }
    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray& path) const
    {
        QList<Request> found;
        for (const Request& request : m_requests) {
            if (request.path.startsWith(path))
                found << request;
        }
        return found;
    }

private:
    static constexpr int kMaxRequestBytes = 16 * 1024 * 1024;

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (buffer.size() > kMaxRequestBytes) {
            socket->abort();
            return;
        }
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        m_buffers.remove(socket);
        m_requests << request;
        respond(socket, answerFor(request));
    }

    Answer answerFor(const Request& request)
    {
        if (!m_script.empty()) {
            Answer answer = m_script.front();
            m_script.pop_front();
            return answer;
        }
        if (request.authorization() != "Bearer " + m_token)
            return { 401, R"({"error":{"message":"Invalid token","type":"OAuthException","code":190}})" };
        if (request.method == "GET" && request.path.startsWith("/v1/me"))
            return { 200, R"({"id":"42","name":")" + m_name + R"("})" };
        if (request.method == "POST" && request.path.startsWith("/v1/me/photos"))
            return { 200, R"({"id":"1001","post_id":"42_1001"})" };
        return { 404, R"({"error":{"message":"Unknown path","code":803}})" };
    }

    static void respond(QTcpSocket* socket, const Answer& answer)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        reply += "Content-Type: application/json\r\nConnection: close\r\n";
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_token = "token-1";
    QByteArray m_name = "Ada Example";
    std::deque<Answer> m_script;
    QList<Request> m_requests;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
