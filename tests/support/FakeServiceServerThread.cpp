/*
 * Runs a FakeServiceServer on m_thread. Construction, destruction and the bytesSent query each run
 * on that thread through blocking queued calls, so the server's sockets belong to that thread and
 * the caller waits for every step.
 */
#include "support/FakeServiceServerThread.h"

FakeServiceServerThread::FakeServiceServerThread(FakeServiceServer::Handler handler)
{
    m_thread.start();
    m_context.moveToThread(&m_thread);
    QMetaObject::invokeMethod(&m_context, [this, handler] {
        m_server = std::make_unique<FakeServiceServer>();
        m_server->setHandler(handler);
        m_url = m_server->url();
    }, Qt::BlockingQueuedConnection);
}

FakeServiceServerThread::~FakeServiceServerThread()
{
    // The server is destroyed on its own thread, before that thread is stopped.
    QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

qint64 FakeServiceServerThread::bytesSent() const
{
    qint64 sent = 0;
    QMetaObject::invokeMethod(const_cast<QObject*>(&m_context), [this, &sent] { sent = m_server->bytesSent(); },
        Qt::BlockingQueuedConnection);
    return sent;
}
