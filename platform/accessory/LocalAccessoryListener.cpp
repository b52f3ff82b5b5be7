#include "platform/accessory/LocalAccessoryListener.h"

#include "platform/accessory/AccessoryChannel.h"
#include "platform/services/RuntimeDirectory.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder must be ours and closed to everyone else, so nobody else can reach the socket.
bool makePrivateFolder(const QString& folder, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(error, QStringLiteral("cannot create %1: %2").arg(folder, errnoText()));
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return fail(error, QStringLiteral("cannot examine %1: %2").arg(folder, errnoText()));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return fail(error, QStringLiteral("%1 is not a folder owned by this user").arg(folder));
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return fail(error, QStringLiteral("cannot restrict %1 to this user: %2").arg(folder, errnoText()));
    return true;
}

bool isValidProtocolName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > LocalAccessoryListener::kMaxProtocolLength)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

LocalAccessoryListener::LocalAccessoryListener(Found found)
    : m_found(std::move(found))
{
}

LocalAccessoryListener::~LocalAccessoryListener()
{
    m_worker.stop();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

bool LocalAccessoryListener::parseHandshake(const QByteArray& line, QStringList* protocols, QString* error)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    QStringList names;
    for (const QByteArray& part : text.split(' ')) {
        if (part.isEmpty())
            continue;
        if (!isValidProtocolName(part))
            return fail(error, QStringLiteral("invalid protocol name in handshake"));
        const QString name = QString::fromLatin1(part);
        if (!names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return fail(error, QStringLiteral("handshake names no protocol"));
    if (names.size() > kMaxProtocols)
        return fail(error, QStringLiteral("handshake names more than %1 protocols").arg(kMaxProtocols));
    *protocols = names;
    return true;
}

bool LocalAccessoryListener::start(const QString& runtimeDirectory, QString* error)
{
    if (m_worker.isRunning())
        return fail(error, QStringLiteral("already listening"));
    if (runtimeDirectory.isEmpty())
        return fail(error, QStringLiteral("no runtime folder"));
    const QString folder = QDir(runtimeDirectory).filePath(QStringLiteral("inkwarden"));
    if (!makePrivateFolder(folder, error))
        return false;
    // Named after the data root, as the instance's other sockets are: a second instance on
    // another data root listens beside this one instead of finding it in use.
    const QString path = QDir(folder).filePath(RuntimeDirectory::nameForDataRoot(QStringLiteral("accessory")) + QStringLiteral(".sock"));
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof address.sun_path)
        return fail(error, QStringLiteral("socket path too long: %1").arg(path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(error, QStringLiteral("cannot create a socket: %1").arg(errnoText()));
    struct stat st;
    if (::lstat(encoded.constData(), &st) == 0) {
        // Only a stale socket of ours goes; a live one belongs to another running instance.
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return fail(error, QStringLiteral("%1 exists and is not our socket").arg(path));
        }
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool live
            = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            ::close(probe);
        if (live) {
            ::close(fd);
            return fail(error, QStringLiteral("%1 is in use by another instance").arg(path));
        }
        ::unlink(encoded.constData());
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::chmod(encoded.constData(), 0600) != 0 || ::listen(fd, kMaxPeers) != 0) {
        const QString reason = errnoText();
        ::close(fd);
        return fail(error, QStringLiteral("cannot listen on %1: %2").arg(path, reason));
    }
    if (!m_worker.openWakeDescriptor()) {
        const QString reason = errnoText();
        ::close(fd);
        ::unlink(encoded.constData());
        return fail(error, QStringLiteral("cannot create a wake-up descriptor: %1").arg(reason));
    }
    m_listenFd = fd;
    m_socketPath = path;
    m_worker.start([this] { run(); });
    return true;
}

void LocalAccessoryListener::run()
{
    std::vector<Peer> peers; // owing their handshake, oldest first
    while (!m_worker.isStopping()) {
        std::vector<pollfd> fds { { m_worker.wakeDescriptor(), POLLIN, 0 }, { m_listenFd, POLLIN, 0 } };
        for (const Peer& peer : peers)
            fds.push_back({ peer.fd, POLLIN, 0 });
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            qWarning("Accessory socket: poll failed: %s", qPrintable(errnoText()));
            break;
        }
        if (m_worker.isStopping())
            break;

        // Peers first, by descending index, so erasing keeps the remaining indices valid.
        for (size_t i = peers.size(); i-- > 0;) {
            if (fds[i + 2].revents && !readHandshake(peers[i]))
                peers.erase(peers.begin() + std::ptrdiff_t(i));
        }
        if (fds[1].revents & POLLIN)
            acceptPeer(peers);
    }
    for (const Peer& peer : peers)
        ::close(peer.fd);
}

int LocalAccessoryListener::liveChannelCount()
{
    std::erase_if(m_channels, [](const std::weak_ptr<AccessoryChannel>& weak) {
        const auto channel = weak.lock();
        return !channel || channel->isGone();
    });
    return int(m_channels.size());
}

void LocalAccessoryListener::refuse(int fd, const QString& reason)
{
    ::close(fd);
    if (!m_refusing)
        qWarning("Accessory socket: refused %s (further refusals go unlogged until a place frees)",
            qPrintable(reason));
    m_refusing = true;
}

void LocalAccessoryListener::acceptPeer(std::vector<Peer>& peers)
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || credentials.uid != ::geteuid()) {
        qWarning("Accessory socket: refused a peer of another user");
        ::close(fd);
        return;
    }
    if (liveChannelCount() + int(peers.size()) >= kMaxPeers) {
        if (peers.empty()) {
            refuse(fd, QStringLiteral("a peer: %1 are connected").arg(kMaxPeers));
            return;
        }
        // A pen sends its line at once; the peer that kept silent longest goes.
        refuse(peers.front().fd, QStringLiteral("a peer that sent no handshake, to make room"));
        peers.erase(peers.begin());
    } else {
        m_refusing = false;
    }
    peers.push_back({ fd, {} });
}

bool LocalAccessoryListener::readHandshake(Peer& peer)
{
    char buffer[kMaxHandshakeBytes];
    const ssize_t n = ::read(peer.fd, buffer, size_t(kMaxHandshakeBytes - peer.received.size()));
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    auto drop = [&peer](const QString& reason) {
        qWarning("Accessory socket: %s", qPrintable(reason));
        ::close(peer.fd);
        return false;
    };
    if (n <= 0)
        return drop(QStringLiteral("peer left before its handshake"));
    peer.received.append(buffer, n);
    const qsizetype end = peer.received.indexOf('\n');
    if (end < 0) {
        if (peer.received.size() >= kMaxHandshakeBytes)
            return drop(QStringLiteral("handshake longer than %1 bytes").arg(kMaxHandshakeBytes));
        return true;
    }
    QStringList protocols;
    QString error;
    if (!parseHandshake(peer.received.left(end), &protocols, &error))
        return drop(error);
    auto channel = std::make_shared<AccessoryChannel>(peer.fd, peer.received.mid(end + 1));
    m_channels.push_back(channel);
    m_found(std::move(channel), protocols);
    return false;
}
