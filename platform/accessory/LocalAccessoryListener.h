#pragma once
// Accessories bridged by another program of the same user, over a local socket:
//   <runtime folder>/inkwarden/accessory-<tag>.sock, the tag following the data root
//   (RuntimeDirectory::nameForDataRoot), the folder mode 0700 and owned by the user, the socket
//   mode 0600; a peer of another user id is refused as well.
// Handshake: the peer first sends one line, the protocol names it speaks separated by spaces and
// ended by a line feed (CR LF accepted), at most 1024 bytes in all; each name 1 to 128 characters
// of A-Z a-z 0-9 . _ -, at most 16 names. Every byte after the line feed is the accessory's raw
// stream. A malformed line closes the connection. Nothing is ever sent back.
// At most kMaxPeers peers are held at a time, counting those still owing their handshake and the
// connected ones whose peer has not left: a pen needs one or two. When all places are taken the
// oldest peer still owing its handshake makes way; without one, a new peer is closed at once.
#include "platform/accessory/WorkerThread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class AccessoryChannel;

class LocalAccessoryListener {
public:
    // Called on the listener's thread for every peer that completed the handshake.
    using Found = std::function<void(std::shared_ptr<AccessoryChannel> channel, QStringList protocols)>;

    static constexpr int kMaxHandshakeBytes = 1024;
    static constexpr int kMaxProtocolLength = 128;
    static constexpr int kMaxProtocols = 16;
    static constexpr int kMaxPeers = 4;

    explicit LocalAccessoryListener(Found found);
    ~LocalAccessoryListener(); // stops listening and removes the socket file
    LocalAccessoryListener(const LocalAccessoryListener&) = delete;
    LocalAccessoryListener& operator=(const LocalAccessoryListener&) = delete;

    bool start(const QString& runtimeDirectory, QString* error = nullptr);
    QString socketPath() const { return m_socketPath; }

    // The handshake line without its line feed.
    static bool parseHandshake(const QByteArray& line, QStringList* protocols, QString* error);

private:
    struct Peer {
        int fd;
        QByteArray received;
    };
    void run();
    void acceptPeer(std::vector<Peer>& peers);
    bool readHandshake(Peer& peer); // false when the peer is done with (dropped or handed on)
    // Connected peers whose stream has not ended; forgets the others.
    int liveChannelCount();
    void refuse(int fd, const QString& reason);

    Found m_found;
    QString m_socketPath;
    int m_listenFd = -1;
    // Listener thread only.
    std::vector<std::weak_ptr<AccessoryChannel>> m_channels;
    bool m_refusing = false; // a refusal was logged; the next is not until a place frees
    WorkerThread m_worker;
};
