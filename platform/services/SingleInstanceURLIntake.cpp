/*
 * Makes one running instance per data root receive the URLs of later starts. claim first tries to
 * hand the URLs over with forward; if an instance answered, this start is Forwarded. Otherwise it
 * keeps the handlers, removes any stale socket and listens, and each connection's bytes go through
 * readFrom, which calls the URL handler per line and the show handler on the empty line.
 */
#include "platform/services/SingleInstanceURLIntake.h"

#include "platform/services/RuntimeDirectory.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

SingleInstanceURLIntake::SingleInstanceURLIntake() = default;

SingleInstanceURLIntake::~SingleInstanceURLIntake()
{
    if (m_server)
        m_server->close();
}

QString SingleInstanceURLIntake::socketPath() const
{
    return RuntimeDirectory::socketPath(QString::fromLatin1(kSocketName));
}

URLIntake::Role SingleInstanceURLIntake::claim(const QList<QUrl>& urls, URLHandler onURL, ShowHandler onShow)
{
    const QString path = socketPath();
    // Without a runtime folder no socket can be placed, so the start runs without single-instance
    // handling.
    if (path.isEmpty())
        return Role::Alone;
    if (forward(path, urls))
        return Role::Forwarded;
    m_onURL = std::move(onURL);
    m_onShow = std::move(onShow);
    m_server = std::make_unique<QLocalServer>();
    // UserAccessOption restricts connections to the user that runs the server.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: what lies there is left over from an instance that ended.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        qWarning().noquote() << "inkwarden: URLs from later starts will not arrive:" << m_server->errorString();
        m_server.reset();
        return Role::Alone;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                // Reads once more on disconnect so lines that arrived with the close are handled
                // before the socket is deleted later.
                readFrom(socket);
                socket->deleteLater();
            });
        }
    });
    return Role::Running;
}

bool SingleInstanceURLIntake::forward(const QString& path, const QList<QUrl>& urls)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    // The URLs, then the request to show the window: the user started the application and
    // expects to see it, whatever it was given.
    QByteArray message;
    for (const QUrl& url : urls)
        message += url.toEncoded() + '\n';
    message += '\n';
    socket.write(message);
    socket.flush();
    // Waits until the buffer drains or a wait times out, so the message is written out before the
    // socket is closed.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kConnectTimeoutMs)) { }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

void SingleInstanceURLIntake::readFrom(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        // canReadLine only says a newline is buffered somewhere; if it lies beyond the limit, the
        // read returns a cut line without one and the connection is aborted.
        const QByteArray line = socket->readLine(kMaxLineBytes + 1);
        if (!line.endsWith('\n')) {
            socket->abort(); // longer than any URL we take
            return;
        }
        const QByteArray text = line.trimmed();
        if (text.isEmpty()) {
            if (m_onShow)
                m_onShow();
            continue;
        }
        const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative() && m_onURL)
            m_onURL(url);
    }
    // A partial line already longer than any accepted line can never complete within the limit, so
    // the peer is dropped instead of being buffered without bound.
    if (socket->bytesAvailable() > kMaxLineBytes)
        socket->abort();
}
