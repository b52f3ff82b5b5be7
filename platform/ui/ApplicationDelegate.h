#pragma once
// What the application tells its delegate about its life. Every method has an empty default.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class Application;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The window exists (not yet visible) when this runs.
    virtual bool applicationDidFinishLaunchingWithOptions(
        Application* application, const QVariantMap& options)
    {
        return true;
    }
    virtual void applicationWillResignActive(Application* application) { }
    virtual void applicationDidEnterBackground(Application* application) { }
    virtual void applicationDidBecomeActive(Application* application) { }
    virtual void applicationWillTerminate(Application* application) { }

    // An incoming URL. The four-argument form is asked first; std::nullopt means the delegate does
    // not implement it, and then applicationHandleOpenURL answers.
    virtual std::optional<bool> applicationOpenURL(Application* application, const QUrl& url,
        const QString& sourceApplication, const QVariant& annotation)
    {
        return std::nullopt;
    }
    virtual bool applicationHandleOpenURL(Application* application, const QUrl& url) { return false; }

    // Remote notifications: the answer to registerForRemoteNotificationTypes, and a notification
    // that arrived while running.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(
        Application* application, const QByteArray& deviceToken)
    {
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(
        Application* application, const QString& error)
    {
    }
    virtual void applicationDidReceiveRemoteNotification(Application* application, const QVariantMap& userInfo)
    {
    }

    // The application's window (set before launching finishes).
    Window* window() const { return m_window; }

private:
    friend class Application;
    Window* m_window = nullptr;
};
