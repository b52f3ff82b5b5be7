#include "platform/services/LocalPushNotificationClient.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/Bundle.h"
#include "platform/services/PropertyList.h"
#include "platform/services/PushNotificationDelegate.h"
#include "platform/services/RemoteNotificationHost.h"
#include "platform/services/RuntimeDirectory.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

LocalPushNotificationClient::LocalPushNotificationClient() = default;

LocalPushNotificationClient::~LocalPushNotificationClient()
{
    shutdown();
}

void LocalPushNotificationClient::start(const QVariantMap& launchOptions)
{
    if (m_started)
        return;
    m_started = true;
    if (RemoteNotificationHost* application = RemoteNotificationHost::current()) {
        application->setRemoteNotificationRegistrar([](int, QString*) -> std::optional<QByteArray> {
            return QUuid::createUuid().toRfc4122();
        });
    }
    const QString settingsPath = Bundle::pathForResource(QString::fromLatin1(kSettingsFile), {});
    const QVariantMap settings = settingsPath.isEmpty() ? QVariantMap() : PropertyList::readFile(settingsPath).toMap();
    if (settings.value(QStringLiteral("LocalSocketEnabled")).toBool())
        listen(settings.value(QStringLiteral("LocalSocketName")).toString());
    // The notification the application was started for: handled once the delegate is set.
    const QString launchKey
        = QString::fromLatin1(RemoteNotificationHost::kLaunchOptionsRemoteNotificationKey);
    const QVariantMap launching = launchOptions.value(launchKey).toMap();
    if (!launching.isEmpty()) {
        RunLoop::main().performAfterDelay(
            this, 0, [this, launching] { handleNotification(launching, ApplicationState::Inactive); });
    }
}

void LocalPushNotificationClient::listen(const QString& name)
{
    if (name.isEmpty() || name.contains('/') || name.startsWith('.'))
        return;
    const QString path = RuntimeDirectory::socketPath(name);
    if (path.isEmpty())
        return;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        log(QStringLiteral("push socket %1: %2").arg(path, m_server->errorString()));
        m_server.reset();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalPushNotificationClient::socketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void LocalPushNotificationClient::readFrom(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxPayloadBytes + 1).trimmed();
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject()) {
            log(QStringLiteral("push socket: a line that is no JSON object was ignored"));
            continue;
        }
        deliver(document.object().toVariantMap());
    }
    if (socket->bytesAvailable() > kMaxPayloadBytes) {
        log(QStringLiteral("push socket: a payload above %1 bytes was refused").arg(kMaxPayloadBytes));
        socket->abort();
    }
}

void LocalPushNotificationClient::deliver(const QVariantMap& notification)
{
    if (RemoteNotificationHost* application = RemoteNotificationHost::current())
        application->receiveRemoteNotification(notification);
    else
        handleNotification(notification, ApplicationState::Active);
}

void LocalPushNotificationClient::handleNotification(const QVariantMap& notification, ApplicationState state)
{
    if (!m_delegate)
        return;
    const QVariantMap aps = notification.value(QStringLiteral("aps")).toMap();
    const QVariant alert = aps.value(QStringLiteral("alert"));
    if (alert.typeId() == QMetaType::QString)
        m_delegate->pushNotificationShowAlert(alert.toString());
    else if (alert.canConvert<QVariantMap>() && !alert.toMap().isEmpty())
        m_delegate->pushNotificationShowLocalizedAlert(alert.toMap());
    if (aps.contains(QStringLiteral("badge")))
        m_delegate->pushNotificationSetBadge(aps.value(QStringLiteral("badge")).toInt());
    if (aps.contains(QStringLiteral("sound"))) {
        log(QStringLiteral("push: sound %1").arg(aps.value(QStringLiteral("sound")).toString()));
        m_delegate->pushNotificationPlaySound(aps.value(QStringLiteral("sound")).toString());
    }
    QVariantMap custom = notification;
    custom.remove(QStringLiteral("aps"));
    if (!custom.isEmpty())
        m_delegate->pushNotificationCustomPayload(custom);
    if (state != ApplicationState::Active)
        m_delegate->pushNotificationResumedFromNotification(notification);
}

void LocalPushNotificationClient::shutdown()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    m_delegate = nullptr;
}

void LocalPushNotificationClient::log(const QString& line) const
{
    if (m_logging)
        qInfo().noquote() << line;
}
