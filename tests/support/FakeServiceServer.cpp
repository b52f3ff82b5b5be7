#include "support/FakeServiceServer.h"

#include <QTcpSocket>

FakeServiceServer::FakeServiceServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeServiceServer::~FakeServiceServer()
{
    m_server.close();
}

QUrl FakeServiceServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

FakeServiceServer::Response FakeServiceServer::json(const QByteArray& body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    return response;
}

void FakeServiceServer::read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        m_buffers.remove(socket);
        socket->abort();
        return;
    }
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    m_requests << request;
    answer(socket, m_handler ? m_handler(request) : Response());
}

void FakeServiceServer::answer(QTcpSocket* socket, const Response& response)
{
    using Kind = Response::Kind;
    if (response.kind == Kind::Silent)
        return;
    if (response.kind == Kind::Drop) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\nConnection: close\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    if (response.kind == Kind::Normal)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    socket->write(head + "\r\n");
    if (response.kind == Kind::Normal) {
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    }
    // Unbounded: more and more, each time the last part has been written, until the peer leaves.
    socket->write(response.body);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, body = response.body] {
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0)
            socket->write(body);
    });
}
