#pragma once
// The application object: owns the one window, tells the delegate about launching, activation,
// background and termination, and hands it incoming URLs and remote notifications. What makes the
// application resign, go to the background or come back is decided by the desktop's life-cycle
// service (platform/services), which calls the state changes below; quitting sends
// will-terminate. Each callback runs as its own run-loop turn.
#include "platform/foundation/DelegatePointer.h"
#include "platform/foundation/ApplicationState.h"
#include "platform/services/LifecycleTarget.h"
#include "platform/services/RemoteNotificationHost.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class Window;

class Application : public QObject, public Responder, public LifecycleTarget, public RemoteNotificationHost {
    Q_OBJECT
public:
    using State = ApplicationState;

    // One per process, made after QApplication. The delegate is not owned and must outlive it.
    explicit Application(ApplicationDelegate* delegate);
    ~Application() override;

    static Application& sharedApplication();
    // Null before the application exists (tests that only use views).
    static Application* instance();

    ApplicationDelegate* delegate() const { return m_delegate; }
    Window* window() const { return m_window.get(); }
    State applicationState() const { return m_state; }

    // The device orientation (1-4). Set before launching it is the one the application starts in
    // (--orientation); afterwards it is the window's, and setting it rotates the interface when
    // the top controller accepts (see Window).
    int deviceOrientation() const;
    void setDeviceOrientation(int orientation);

    // The system is short of memory: every view controller hears of it (didReceiveMemoryWarning),
    // and so does every observer of kDidReceiveMemoryWarningNotification. One run-loop turn; works
    // without an application object too.
    static void receiveMemoryWarning();
    static constexpr const char* kDidReceiveMemoryWarningNotification
        = "ApplicationDidReceiveMemoryWarningNotification";


    // Creates the window, launches the delegate and becomes active; then runs Qt's event loop.
    int run(const QVariantMap& launchOptions = {});
    // Everything run() does before the loop (tests call this instead).
    void launch(const QVariantMap& launchOptions = {});

    // State changes; the Qt hooks call these, tests may too. Each is a no-op when already there.
    void resignActive() override;
    void enterBackground() override;
    void becomeActive() override;
    // The window's view, whose events the desktop's life-cycle service watches.
    QWidget* lifecycleView() const override;
    void terminate();
    // An incoming URL, given to the delegate. Answers the delegate's answer.
    bool handleIncomingURL(
        const QUrl& url, const QString& sourceApplication = {}, const QVariant& annotation = {});

    // Remote notifications. Registering asks the registrar (the push service in use) for a device
    // token and answers the delegate in a later turn: the token, or the failure. Without a
    // registrar registration fails ("no push service").
    // (kLaunchOptionsRemoteNotificationKey and RemoteNotificationRegistrar: RemoteNotificationHost.)
    void setRemoteNotificationRegistrar(RemoteNotificationRegistrar registrar) override;
    void registerForRemoteNotificationTypes(int types);
    int enabledRemoteNotificationTypes() const { return m_remoteNotificationTypes; }
    // A notification that arrived while the application runs, given to the delegate.
    void receiveRemoteNotification(const QVariantMap& userInfo) override;

    // The icon badge (a desktop shows none; the number is kept) and the idle timer (while
    // disabled the screen saver should not start; recorded for the desktop service).
    int applicationIconBadgeNumber() const { return m_badgeNumber; }
    void setApplicationIconBadgeNumber(int number) { m_badgeNumber = number; }
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled);

signals:
    void idleTimerDisabledChanged(bool disabled);

private:
    DelegatePointer<ApplicationDelegate> m_delegate;
    std::shared_ptr<Window> m_window;
    State m_state = State::Inactive;
    bool m_launched = false;
    bool m_terminated = false;
    int m_deviceOrientation = 1;
    RemoteNotificationRegistrar m_registrar;
    int m_remoteNotificationTypes = 0;
    int m_badgeNumber = 0;
    bool m_idleTimerDisabled = false;
};
