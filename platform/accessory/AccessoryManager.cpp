#include "platform/accessory/AccessoryManager.h"

#include "platform/accessory/AccessoryChannel.h"
#include "platform/accessory/LocalAccessoryListener.h"
#include "platform/accessory/SerialAccessoryMonitor.h"
#include "platform/services/UserDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QDebug>
#include <QStandardPaths>
#include <sys/socket.h>
#include <unistd.h>

AccessoryManager& AccessoryManager::sharedAccessoryManager()
{
    static AccessoryManager* manager = [] {
        auto* m = new AccessoryManager;
        QString error;
        if (!m->startLocalSocket(defaultRuntimeDirectory(), &error))
            qWarning("Accessory socket not available: %s", qPrintable(error));
        m->startSerialDevice(UserDefaults::standardUserDefaults());
        return m;
    }();
    return *manager;
}

AccessoryManager::AccessoryManager()
    : m_alive(std::make_shared<char>())
{
}

AccessoryManager::~AccessoryManager()
{
    m_alive.reset();
    m_listener.reset();
    m_serial.reset();
    for (const auto& accessory : m_accessories)
        accessory->m_channel->stop();
}

void AccessoryManager::unregisterForLocalNotifications()
{
    if (m_notificationClients > 0)
        --m_notificationClients;
}

QString AccessoryManager::defaultRuntimeDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool AccessoryManager::startLocalSocket(const QString& runtimeDirectory, QString* error)
{
    if (m_listener) {
        if (error)
            *error = QStringLiteral("already listening");
        return false;
    }
    auto listener = std::make_unique<LocalAccessoryListener>(
        [this](std::shared_ptr<AccessoryChannel> channel, QStringList protocols) {
            attachFromWorker(std::move(channel), protocols, QStringLiteral("Local socket accessory"));
        });
    if (!listener->start(runtimeDirectory, error))
        return false;
    m_listener = std::move(listener);
    return true;
}

QString AccessoryManager::localSocketPath() const
{
    return m_listener ? m_listener->socketPath() : QString();
}

void AccessoryManager::startSerialDevice(UserDefaults& settings)
{
    if (m_serial)
        return;
    m_serial = std::make_unique<SerialAccessoryMonitor>(
        [this](std::shared_ptr<AccessoryChannel> channel, QStringList protocols, QString name) {
            attachFromWorker(std::move(channel), protocols, name);
        },
        settings);
    m_serial->start();
}

void AccessoryManager::attachFromWorker(
    std::shared_ptr<AccessoryChannel> channel, const QStringList& protocols, const QString& name)
{
    // On the source's thread; `this` is only touched on the main thread, and only while alive.
    RunLoop::main().runOnMain(
        [this, alive = std::weak_ptr<char>(m_alive), channel = std::move(channel), protocols,
            name]() mutable {
            if (!alive.expired())
                attachChannel(std::move(channel), protocols, name);
        },
        false);
}

std::shared_ptr<Accessory> AccessoryManager::attachStream(
    int fd, const QStringList& protocols, const QString& name, const QByteArray& alreadyRead)
{
    return attachChannel(std::make_shared<AccessoryChannel>(fd, alreadyRead), protocols, name);
}

int AccessoryManager::attachSocketPair(const QStringList& protocols, const QString& name)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    attachStream(ends[0], protocols, name);
    return ends[1];
}

std::shared_ptr<Accessory> AccessoryManager::attachChannel(
    std::shared_ptr<AccessoryChannel> channel, const QStringList& protocols, const QString& name)
{
    Q_ASSERT(RunLoop::main().isMainThread());
    auto accessory = std::make_shared<Accessory>(++m_nextConnectionID, name, protocols, channel);
    m_accessories.append(accessory);
    const quint32 id = accessory->connectionID();
    channel->start([this, alive = std::weak_ptr<char>(m_alive), id] {
        RunLoop::main().runOnMain(
            [this, alive, id] {
                if (!alive.expired())
                    accessoryGone(id);
            },
            false);
    });
    postNotification(AccessoryDidConnectNotification, accessory);
    return accessory;
}

void AccessoryManager::accessoryGone(quint32 connectionID)
{
    for (qsizetype i = 0; i < m_accessories.size(); ++i) {
        if (m_accessories[i]->connectionID() != connectionID)
            continue;
        auto accessory = m_accessories.takeAt(i);
        accessory->m_connected = false;
        postNotification(AccessoryDidDisconnectNotification, accessory);
        return;
    }
}

void AccessoryManager::postNotification(const char* name, const std::shared_ptr<Accessory>& accessory)
{
    if (m_notificationClients == 0)
        return;
    NotificationCenter::defaultCenter().post(
        QLatin1String(name), this, { { QLatin1String(AccessoryKey), QVariant::fromValue(accessory) } });
}
