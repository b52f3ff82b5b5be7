#pragma once
// What the push-notification client asks of the application when a notification arrives.
#include <QString>
#include <QVariantMap>

class PushNotificationDelegate {
public:
    virtual ~PushNotificationDelegate() = default;

    // A plain alert text.
    virtual void pushNotificationShowAlert(const QString& text) = 0;
    // An alert dictionary ("loc-key", "loc-args") to be localised.
    virtual void pushNotificationShowLocalizedAlert(const QVariantMap& alert) = 0;
    virtual void pushNotificationSetBadge(int number) = 0;
    virtual void pushNotificationPlaySound(const QString& sound) { }
    // The notification's keys other than "aps".
    virtual void pushNotificationCustomPayload(const QVariantMap& payload) { }
    // The application was started or brought back by the notification.
    virtual void pushNotificationResumedFromNotification(const QVariantMap& notification) { }
};
