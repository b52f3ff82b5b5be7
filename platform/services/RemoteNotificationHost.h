#pragma once
// What a push client hands its work to: the running application, which asks a registrar for its
// device token and gives each arriving notification to its delegate.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class RemoteNotificationHost {
public:
    // The launch option holding the remote notification the application was started for.
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "LaunchOptionsRemoteNotificationKey";
    using RemoteNotificationRegistrar = std::function<std::optional<QByteArray>(int types, QString* error)>;

    virtual ~RemoteNotificationHost();
    virtual void setRemoteNotificationRegistrar(RemoteNotificationRegistrar registrar) = 0;
    virtual void receiveRemoteNotification(const QVariantMap& userInfo) = 0;

    // The running application; null when there is none (tests that use a client alone).
    static RemoteNotificationHost* current();

protected:
    RemoteNotificationHost();
};
