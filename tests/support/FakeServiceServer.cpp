/*
 * Accepts loopback connections, buffers each socket's bytes until a whole HTTP request has come,
 * records it and hands it to the handler, then writes the handler's Response in the way its Kind
 * asks. Per-socket state lives in m_buffers and m_answered, and both entries are removed when that
 * socket disconnects. m_bytesSent adds up the bytesWritten signals of every socket. Chunked and
 * unbounded answers are paced by bytesWritten, so only one piece waits in a socket's queue at a
 * time.
 */
#include "support/FakeServiceServer.h"

#include <QTcpSocket>

FakeServiceServer::FakeServiceServer()
{
    // Port 0 lets the system pick a free port, which url() and port() read back through
    // serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // One newConnection signal can stand for several waiting connections, so the loop drains
        // them all.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // &m_server is the context of these connections, so the lambdas that capture this stop
            // being called once the server object is destroyed.
            QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, &m_server, [this](qint64 bytes) { m_bytesSent += bytes; });
            QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this, socket] {
                m_buffers.remove(socket);
                m_answered.remove(socket);
                // deleteLater is used because the socket itself is emitting this signal.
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
    // After an early answer, the rest of the upload is read and thrown away so that it does not
    // pile up.
    if (m_answered.contains(socket)) {
        socket->readAll();
        return;
    }
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // The limit counts the head and the body together, as accumulated so far.
    if (buffer.size() > kMaxRequestBytes) {
        m_buffers.remove(socket);
        socket->abort();
        return;
    }
    // Nothing is parsed until the blank line that ends the head has come, and a later readyRead
    // re-parses the head until the body is complete.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // For example, "POST /a?b=1 HTTP/1.1" gives method POST and path /a?b=1.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unparsable content-length gives 0, so a request without a body is complete as
    // soon as its head is.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // With setAnswersBeforeBodiesOf(1000), a 5000-byte upload is answered as soon as its head
    // arrives, and the recorded request has an empty body.
    if (m_answersBeforeBodiesOf > 0 && length >= m_answersBeforeBodiesOf) {
        m_buffers.remove(socket);
        m_answered.insert(socket);
        m_requests << request;
        answer(socket, m_handler ? m_handler(request) : Response());
        socket->disconnectFromHost();
        return;
    }
    // The +4 skips the CRLFCRLF. With headerEnd 100 and length 20, the buffer must hold 124 bytes.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    m_requests << request;
    // Without a handler, the answer is a default Response: 200 with an empty body.
    answer(socket, m_handler ? m_handler(request) : Response());
}

void FakeServiceServer::answer(QTcpSocket* socket, const Response& response)
{
    using Kind = Response::Kind;
    // The socket stays open and nothing is written.
    if (response.kind == Kind::Silent)
        return;
    if (response.kind == Kind::Drop) {
        socket->disconnectFromHost();
        return;
    }
    const bool chunked = response.kind == Kind::Chunked || response.kind == Kind::ChunkedCut;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\nConnection: close\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    // Only Normal gets a Content-Length, and declaredLength can claim more than is sent. Unbounded
    // has neither a length nor chunking, so the client reads until the connection closes.
    if (response.kind == Kind::Normal)
        head += "Content-Length: " + QByteArray::number(response.declaredLength.value_or(response.body.size())) + "\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    socket->write(head + "\r\n");
    if (chunked) {
        writeChunks(socket, response);
    } else if (response.kind == Kind::Unbounded) {
        writeEndlessly(socket, response.body);
    } else {
        socket->write(response.body);
        socket->disconnectFromHost();
    }
}

// One chunk each time the last one has been written, so that a huge answer never sits in memory.
void FakeServiceServer::writeChunks(QTcpSocket* socket, const Response& response)
{
    // The size is in hex: a 26-byte body gives "1a\r\n".
    const QByteArray chunk = QByteArray::number(response.body.size(), 16) + "\r\n" + response.body + "\r\n";
    const bool last = response.kind == Response::Kind::Chunked;
    // The counter is shared, so the copy held by the connection and the first direct call count
    // down the same value.
    auto left = std::make_shared<int>(response.repeat);
    auto next = [socket, chunk, last, left] {
        // Writing waits for the queue to empty, so one chunk at a time is buffered. A negative
        // count means the end is already written, so later signals do nothing.
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0 || *left < 0)
            return;
        // Post-decrement: with repeat 3, chunks go out while the count is 3, 2 and 1. At 0 the end
        // is written and the count becomes -1.
        if ((*left)-- > 0) {
            socket->write(chunk);
            return;
        }
        // ChunkedCut skips the terminating chunk, so the client sees the close in mid-body.
        if (last)
            socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, next);
    // The head may still be queued, in which case the first chunk waits for a bytesWritten signal.
    next();
}

// More and more, each time the last part has been written, until the peer leaves.
void FakeServiceServer::writeEndlessly(QTcpSocket* socket, const QByteArray& body)
{
    socket->write(body);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, body] {
        // Writing stops once the peer has left and the state is no longer ConnectedState.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0)
            socket->write(body);
    });
}
