#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QGraphicsView>
#include <QGuiApplication>

namespace {
Application* g_application = nullptr;
}

Application::Application(ApplicationDelegate* delegate)
    : m_delegate(delegate)
{
    Q_ASSERT_X(!g_application, "Application", "only one application per process");
    g_application = this;
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Application::terminate);
}

Application::~Application()
{
    m_window.reset();
    // Views dropped in the last turn go now, while Qt is still up.
    RunLoop::main().flush();
    if (g_application == this)
        g_application = nullptr;
}

Application& Application::sharedApplication()
{
    Q_ASSERT_X(g_application, "Application", "no application yet");
    return *g_application;
}

Application* Application::instance()
{
    return g_application;
}

QWidget* Application::lifecycleView() const
{
    return m_window ? m_window->graphicsView() : nullptr;
}

int Application::deviceOrientation() const
{
    return m_window ? m_window->deviceOrientation() : m_deviceOrientation;
}

void Application::setDeviceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return;
    m_deviceOrientation = orientation;
    if (m_window)
        m_window->setDeviceOrientation(orientation);
}

void Application::receiveMemoryWarning()
{
    RunLoop::main().performTurn([] {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kDidReceiveMemoryWarningNotification));
    });
}

void Application::launch(const QVariantMap& launchOptions)
{
    if (m_launched)
        return;
    m_launched = true;
    m_window = std::make_shared<Window>();
    m_window->setDeviceOrientation(m_deviceOrientation);
    RunLoop::main().performTurn([&] {
        if (m_delegate) {
            m_delegate->m_window = m_window.get();
            m_delegate->applicationDidFinishLaunchingWithOptions(this, launchOptions);
        }
    });
    becomeActive();
}

int Application::run(const QVariantMap& launchOptions)
{
    launch(launchOptions);
    return QApplication::exec();
}

void Application::resignActive()
{
    if (m_state != State::Active)
        return;
    m_state = State::Inactive;
    RunLoop::main().performTurn([&] {
        if (m_delegate)
            m_delegate->applicationWillResignActive(this);
    });
}

void Application::enterBackground()
{
    if (m_state == State::Background)
        return;
    resignActive();
    m_state = State::Background;
    RunLoop::main().performTurn([&] {
        if (m_delegate)
            m_delegate->applicationDidEnterBackground(this);
    });
}

void Application::becomeActive()
{
    if (m_state == State::Active || !m_launched || m_terminated)
        return;
    m_state = State::Active;
    RunLoop::main().performTurn([&] {
        if (m_delegate)
            m_delegate->applicationDidBecomeActive(this);
    });
}

void Application::terminate()
{
    if (m_terminated || !m_launched)
        return;
    m_terminated = true;
    RunLoop::main().performTurn([&] {
        if (m_delegate)
            m_delegate->applicationWillTerminate(this);
    });
}

bool Application::handleIncomingURL(
    const QUrl& url, const QString& sourceApplication, const QVariant& annotation)
{
    bool handled = false;
    RunLoop::main().performTurn([&] {
        if (!m_delegate)
            return;
        if (const auto answer = m_delegate->applicationOpenURL(this, url, sourceApplication, annotation))
            handled = *answer;
        else
            handled = m_delegate->applicationHandleOpenURL(this, url);
    });
    return handled;
}

void Application::setRemoteNotificationRegistrar(RemoteNotificationRegistrar registrar)
{
    m_registrar = std::move(registrar);
}

void Application::registerForRemoteNotificationTypes(int types)
{
    m_remoteNotificationTypes = types;
    RunLoop::main().performAfterDelay(this, 0, [this, types] {
        QString error = QStringLiteral("no push service");
        std::optional<QByteArray> token;
        if (m_registrar)
            token = m_registrar(types, &error);
        if (!m_delegate)
            return;
        if (token)
            m_delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(this, *token);
        else
            m_delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(this, error);
    });
}

void Application::receiveRemoteNotification(const QVariantMap& userInfo)
{
    RunLoop::main().performTurn([&] {
        if (m_delegate)
            m_delegate->applicationDidReceiveRemoteNotification(this, userInfo);
    });
}

void Application::setIdleTimerDisabled(bool disabled)
{
    if (m_idleTimerDisabled == disabled)
        return;
    m_idleTimerDisabled = disabled;
    emit idleTimerDisabledChanged(disabled);
}
