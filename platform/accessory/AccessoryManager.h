#pragma once
// The accessories connected to this machine: pens and other devices that deliver a byte stream
// and announce the protocols they speak. Sources: a local socket for programs that bridge a device
// (LocalAccessoryListener), a serial device named in the settings (SerialAccessoryMonitor), and
// in tests a socket pair. Lists, connections and notifications live on the main thread; the
// notifications carry the accessory under AccessoryKey, with the manager as sender, and are posted
// only while someone registered for them.
#include "platform/accessory/Accessory.h"

#include <QList>
#include <QString>
#include <memory>

class AccessoryChannel;
class LocalAccessoryListener;
class SerialAccessoryMonitor;
class UserDefaults;

inline constexpr char AccessoryDidConnectNotification[] = "AccessoryDidConnectNotification";
inline constexpr char AccessoryDidDisconnectNotification[] = "AccessoryDidDisconnectNotification";
inline constexpr char AccessoryKey[] = "AccessoryKey";

class AccessoryManager {
public:
    // The process-wide manager, listening on the standard local socket and watching the serial
    // device of the application's settings from its first use.
    static AccessoryManager& sharedAccessoryManager();

    // Without sources; tests and the shared manager add them.
    AccessoryManager();
    ~AccessoryManager();
    AccessoryManager(const AccessoryManager&) = delete;
    AccessoryManager& operator=(const AccessoryManager&) = delete;

    QList<std::shared_ptr<Accessory>> connectedAccessories() const { return m_accessories; }

    void registerForLocalNotifications() { ++m_notificationClients; }
    void unregisterForLocalNotifications();

    // Listens in <runtimeDirectory>/inkwarden/ (see LocalAccessoryListener for the handshake).
    bool startLocalSocket(const QString& runtimeDirectory, QString* error = nullptr);
    QString localSocketPath() const;
    static QString defaultRuntimeDirectory();
    // Watches the serial device that `settings` name (they must outlive the manager).
    void startSerialDevice(UserDefaults& settings);

    // Adopts fd, a connected byte stream, as an accessory; `alreadyRead` is what was read from it
    // before. Main thread.
    std::shared_ptr<Accessory> attachStream(
        int fd, const QStringList& protocols, const QString& name, const QByteArray& alreadyRead = {});
    // Tests: an accessory on one end of a socket pair. Returns the other end, which the caller
    // writes the stream into and closes to disconnect; -1 on failure.
    int attachSocketPair(
        const QStringList& protocols, const QString& name = QStringLiteral("Test accessory"));

private:
    std::shared_ptr<Accessory> attachChannel(
        std::shared_ptr<AccessoryChannel> channel, const QStringList& protocols, const QString& name);
    void attachFromWorker(
        std::shared_ptr<AccessoryChannel> channel, const QStringList& protocols, const QString& name);
    void accessoryGone(quint32 connectionID);
    void postNotification(const char* name, const std::shared_ptr<Accessory>& accessory);

    QList<std::shared_ptr<Accessory>> m_accessories;
    quint32 m_nextConnectionID = 0;
    int m_notificationClients = 0;
    std::shared_ptr<char> m_alive; // workers hold it weakly: calls they post after we died are dropped
    std::unique_ptr<LocalAccessoryListener> m_listener;
    std::unique_ptr<SerialAccessoryMonitor> m_serial;
};
