#pragma once
// The push-notification client of a desktop, which has no push service: notifications are handed
// in by the program (deliver(), used by tests) or by local tools through a socket in the private
// runtime folder (one JSON object per line). Each is passed to the application as a remote
// notification, so it comes back through the delegate's callbacks like one from a service.
// Registration answers with a device token made for this run. The badge reset does nothing
// visible. Its settings are the bundle's "PushNotifications.plist": "LocalSocketEnabled" (bool),
// "LocalSocketName" (string, a plain name).
#include "platform/foundation/DelegatePointer.h"
#include "platform/services/PushNotificationClient.h"
#include "platform/services/PushNotificationDelegate.h"

#include <QObject>
#include <memory>

class QLocalServer;
class QLocalSocket;

class LocalPushNotificationClient : public QObject, public PushNotificationClient {
    Q_OBJECT
public:
    static constexpr const char* kSettingsFile = "PushNotifications.plist";
    static constexpr int kMaxPayloadBytes = 4096;

    LocalPushNotificationClient();
    ~LocalPushNotificationClient() override;

    void start(const QVariantMap& launchOptions) override;
    void setLogging(bool on) override { m_logging = on; }
    void setDelegate(PushNotificationDelegate* delegate) override { m_delegate = delegate; }
    void setDeviceToken(const QByteArray& token) override { m_deviceToken = token; }
    void handleNotification(const QVariantMap& notification, ApplicationState state) override;
    void resetBadge() override { }
    void shutdown() override;

    // A notification arriving now.
    void deliver(const QVariantMap& notification);
    QByteArray deviceToken() const { return m_deviceToken; }
    // The socket local tools write to; empty when it is off or could not be opened.
    QString socketPath() const;

private:
    void listen(const QString& name);
    void readFrom(QLocalSocket* socket);
    void log(const QString& line) const;

    DelegatePointer<PushNotificationDelegate> m_delegate;
    bool m_logging = true;
    bool m_started = false;
    QByteArray m_deviceToken;
    std::unique_ptr<QLocalServer> m_server;
};
