#pragma once
// A FakeServiceServer answering from a thread of its own, as a real peer sends while the client
// reads: a client that stops reading holds the server back only through the connection.
#include "support/FakeServiceServer.h"

#include <QObject>
#include <QThread>
#include <memory>

class FakeServiceServerThread {
public:
    explicit FakeServiceServerThread(FakeServiceServer::Handler handler);
    ~FakeServiceServerThread();

    QUrl url(const QString& path = {}) const { return m_url.resolved(QUrl(path)); }
    qint64 bytesSent() const; // as the server's bytesSent(), asked on its thread

private:
    QThread m_thread;
    QObject m_context; // lives on the thread; the server is made and destroyed there
    std::unique_ptr<FakeServiceServer> m_server;
    QUrl m_url;
};
