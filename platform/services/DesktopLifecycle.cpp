#include "platform/services/DesktopLifecycle.h"

#include "platform/services/LifecycleTarget.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QWidget>

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
}

DesktopLifecycle::DesktopLifecycle() = default;

DesktopLifecycle::~DesktopLifecycle()
{
    if (m_view)
        m_view->removeEventFilter(this);
}

QString DesktopLifecycle::sessionObjectPath(const QString& id)
{
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    const QByteArray bytes = id.toUtf8();
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && c >= '0' && c <= '9');
        path += plain ? QString(QChar(c)) : QStringLiteral("_%1").arg(uchar(c), 2, 16, QChar('0'));
    }
    return path;
}

void DesktopLifecycle::attach(LifecycleTarget* target)
{
    m_target = target;
    m_view = target->lifecycleView();
    if (m_view)
        m_view->installEventFilter(this);
    watchSession();
}

void DesktopLifecycle::watchSession()
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return;
    system.connect(kLogin, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        return;
    const QString path = sessionObjectPath(session);
    const QString interface = QStringLiteral("org.freedesktop.login1.Session");
    system.connect(kLogin, path, interface, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    system.connect(kLogin, path, interface, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
}

bool DesktopLifecycle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_target)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (m_view->isMinimized())
            m_target->enterBackground();
        else
            m_target->becomeActive();
        break;
    case QEvent::Hide:
        m_target->enterBackground();
        break;
    case QEvent::Show:
        if (!m_view->isMinimized())
            m_target->becomeActive();
        break;
    case QEvent::Close:
        // Closing the window ends the application, saving first.
        QCoreApplication::quit();
        break;
    default:
        break;
    }
    return false;
}

void DesktopLifecycle::onSessionLock()
{
    if (m_target)
        m_target->resignActive();
}

void DesktopLifecycle::onSessionUnlock()
{
    if (m_target && !(m_view && m_view->isMinimized()))
        m_target->becomeActive();
}

void DesktopLifecycle::onPrepareForSleep(bool sleeping)
{
    if (!m_target)
        return;
    if (sleeping)
        m_target->resignActive();
    else if (!(m_view && m_view->isMinimized()))
        m_target->becomeActive();
}
