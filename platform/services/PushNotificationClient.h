#pragma once
// The push-notification client: started with the launch options, it takes the device token from
// the registration and turns each notification ({"aps": {"alert": text or {"loc-key", "loc-args"},
// "badge": n, "sound": name}, other keys: custom payload}) into requests to its delegate.
#include "platform/foundation/ApplicationState.h"

#include <QByteArray>
#include <QVariantMap>

class PushNotificationDelegate;

class PushNotificationClient {
public:
    virtual ~PushNotificationClient() = default;

    virtual void start(const QVariantMap& launchOptions) = 0;
    virtual void setLogging(bool on) = 0;
    virtual void setDelegate(PushNotificationDelegate* delegate) = 0; // not owned
    virtual void setDeviceToken(const QByteArray& token) = 0;
    // `state` is the application's state when the notification arrived.
    virtual void handleNotification(const QVariantMap& notification, ApplicationState state) = 0;
    virtual void resetBadge() = 0;
    virtual void shutdown() = 0;
};
