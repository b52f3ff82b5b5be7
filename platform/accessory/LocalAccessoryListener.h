#pragma once
// Accessories bridged by another program of the same user, over a local socket:
//   <runtime folder>/inkwarden/accessory.sock, the folder mode 0700 and owned by the user, the
//   socket mode 0600; a peer of another user id is refused as well.
// Handshake: the peer first sends one line, the protocol names it speaks separated by spaces and
// ended by a line feed (CR LF accepted), at most 1024 bytes in all; each name 1 to 128 characters
// of A-Z a-z 0-9 . _ -, at most 16 names. Every byte after the line feed is the accessory's raw
// stream. A malformed line closes the connection. Nothing is ever sent back.
#include "platform/accessory/WorkerThread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AccessoryChannel;

class LocalAccessoryListener {
public:
    // Called on the listener's thread for every peer that completed the handshake.
    using Found = std::function<void(std::shared_ptr<AccessoryChannel> channel, QStringList protocols)>;

    static constexpr int kMaxHandshakeBytes = 1024;
    static constexpr int kMaxProtocolLength = 128;
    static constexpr int kMaxProtocols = 16;
    static constexpr int kMaxPendingPeers = 8;

    explicit LocalAccessoryListener(Found found);
    ~LocalAccessoryListener(); // stops listening and removes the socket file
    LocalAccessoryListener(const LocalAccessoryListener&) = delete;
    LocalAccessoryListener& operator=(const LocalAccessoryListener&) = delete;

    bool start(const QString& runtimeDirectory, QString* error = nullptr);
    QString socketPath() const { return m_socketPath; }

    // The handshake line without its line feed.
    static bool parseHandshake(const QByteArray& line, QStringList* protocols, QString* error);

private:
    void run();

    Found m_found;
    QString m_socketPath;
    int m_listenFd = -1;
    WorkerThread m_worker;
};
