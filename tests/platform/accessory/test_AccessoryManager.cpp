/*
 * Tests the accessory manager end to end: how handshake lines are parsed, accessories attached
 * through socket pairs, the local Unix socket listener, and a serial device stood up on a
 * pseudo-terminal. Connect and disconnect notifications are checked through `NotificationLog`, and
 * stream bytes through `Collector`, a delegate that runs on the stream's worker thread while the
 * test waits on the main thread. Raw socket helpers act as peers. Counts read from `/proc/self`
 * show that descriptors and threads are released. Before each test, `init` switches the main run
 * loop to a manual clock.
 */
#include "platform/accessory/AccessoryManager.h"
#include "platform/accessory/AccessorySession.h"
#include "platform/accessory/LocalAccessoryListener.h"
#include "platform/accessory/SerialAccessoryMonitor.h"
#include "platform/accessory/StreamDelegate.h"
#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "support/StreamFixtures.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_AccessoryManager {

namespace {

using StreamFixtures::waitUntil;
using StreamFixtures::writeAll;

// Reads everything it is told about, on the worker, and wakes the main thread.
class Collector : public StreamDelegate {
public:
    // Drains the stream on each `HasBytesAvailable` event and counts every other event as an end.
    // The tests expect exactly one such event after the peer closes. Every member is read under
    // the same mutex, because the test polls from the main thread while this runs on the worker.
    void streamHandleEvent(InputStream& stream, StreamEvent event) override
    {
        std::lock_guard lock(m_mutex);
        // The OR makes the flag sticky. A single call on the main thread is enough for
        // `calledOnMainThread` to report true from then on.
        m_onMainThread = m_onMainThread || RunLoop::main().isMainThread();
        if (event == StreamEvent::HasBytesAvailable) {
            char buffer[7]; // small on purpose: several reads per event
            while (stream.hasBytesAvailable()) {
                // A read that returns zero or less adds nothing. The loop keeps going only while
                // the stream reports bytes, so an event carrying 20 bytes takes three reads of 7,
                // 7 and 6.
                const qint64 n = stream.read(buffer, sizeof buffer);
                if (n > 0)
                    m_data.append(buffer, n);
            }
        } else {
            ++m_ends;
        }
        // The posted block does nothing; only its arrival on the main run loop matters.
        RunLoop::main().runOnMain([] {}, false);
    }
    // Returns a copy taken under the lock, so the caller never sees a buffer the worker is still
    // appending to.
    QByteArray data() const
    {
        std::lock_guard lock(m_mutex);
        return m_data;
    }
    int ends() const
    {
        std::lock_guard lock(m_mutex);
        return m_ends;
    }
    bool calledOnMainThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_onMainThread;
    }

private:
    // `mutable` lets the const accessors lock it.
    mutable std::mutex m_mutex;
    QByteArray m_data;
    int m_ends = 0;
    bool m_onMainThread = false;
};

// Logs each connect or disconnect notification whose object is this manager as "connect a,b" or
// "disconnect a,b", listing the accessory's protocols joined by commas. The lambda captures
// `this`, and the registrations are members, so both share the log's lifetime.
struct NotificationLog {
    explicit NotificationLog(AccessoryManager& manager)
    {
        for (const char* name : { AccessoryDidConnectNotification, AccessoryDidDisconnectNotification }) {
            registrations.push_back(NotificationCenter::defaultCenter().addObserver(
                {}, QLatin1String(name), &manager, [this](const Notification& note) {
                    // The accessory travels in `userInfo` under `AccessoryKey` as a `shared_ptr`
                    // inside a variant. When it is absent, the pointer is null and "?" is logged
                    // in place of the protocols.
                    auto accessory = note.userInfo.value(QLatin1String(AccessoryKey))
                                         .value<std::shared_ptr<Accessory>>();
                    entries << QStringLiteral("%1 %2")
                                   .arg(note.name == QLatin1String(AccessoryDidConnectNotification)
                                           ? "connect"
                                           : "disconnect")
                                   .arg(accessory ? accessory->protocolStrings().join(',')
                                                  : QStringLiteral("?"));
                }));
        }
    }
    std::vector<NotificationCenter::Registration> registrations;
    QStringList entries;
};

// Opens a Unix stream socket and connects it to `path`. It returns the descriptor, or -1 after
// closing the socket if the connection fails.
int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Counts a folder's entries without "." and "..". On Linux, `/proc/self/fd` and `/proc/self/task`
// list this process's open descriptors and threads.
int countEntries(const char* folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

int openDescriptors()
{
    return countEntries("/proc/self/fd");
}

int threadCount()
{
    return countEntries("/proc/self/task");
}

// A peer that sends its handshake and keeps the connection; -1 when the connection failed.
int connectPeer(const QString& path, const QByteArray& handshake)
{
    // The send's result is ignored. `MSG_NOSIGNAL` keeps a connection the listener has already
    // closed from raising `SIGPIPE` and ending the test process.
    const int fd = connectTo(path);
    if (fd >= 0)
        [[maybe_unused]] auto n = ::send(fd, handshake.constData(), size_t(handshake.size()), MSG_NOSIGNAL);
    return fd;
}

// Whether the listener closed its end (the peer reads the end of the stream).
bool closedByListener(int fd)
{
    char byte;
    // `MSG_PEEK` leaves any pending byte unread. With `MSG_DONTWAIT`, a socket with nothing
    // pending returns -1 at once, so only the orderly end of stream (0) counts as closed.
    return ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

// Waits on the sockets themselves (not a timer) until `count` of them were closed by the
// listener; false after five seconds without that.
bool waitForClosed(const std::vector<int>& fds, int count)
{
    // The five-second limit of the comment above.
    QDeadlineTimer deadline(5000);
    for (;;) {
        std::vector<pollfd> polled;
        for (int fd : fds)
            polled.push_back({ fd, POLLRDHUP, 0 });
        ::poll(polled.data(), nfds_t(polled.size()), 50);
        // "At least `count`", not exactly: for example, 250 closed of 300 satisfies a `count` of
        // 250.
        if (std::count_if(fds.begin(), fds.end(), closedByListener) >= count)
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

} // namespace

class TestAccessoryManager : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each test starts with a manual clock on the main run
    // loop.
    void init()
    {
        RunLoop::main().useManualClock(1000);
    }

    // Accepted rows show the format: names separated by spaces, with outer spaces and a trailing
    // CR dropped, and duplicates kept once in first-seen order. Refused rows are an empty or blank
    // line, a slash, a tab, a byte at or above 0x80, a 129-byte name, and 17 names.
    void handshakeLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("protocols"); // empty: refused
        QTest::newRow("one") << QByteArray("com.example.pen") << QStringList { "com.example.pen" };
        QTest::newRow("several, extra spaces, CR")
            << QByteArray("  a.b  c-d_e\r") << QStringList { "a.b", "c-d_e" };
        QTest::newRow("duplicates once") << QByteArray("a a b") << QStringList { "a", "b" };
        QTest::newRow("empty") << QByteArray("") << QStringList {};
        QTest::newRow("only spaces") << QByteArray("   ") << QStringList {};
        QTest::newRow("slash") << QByteArray("com/pen") << QStringList {};
        QTest::newRow("tab") << QByteArray("a\tb") << QStringList {};
        QTest::newRow("high byte") << QByteArray("pen\x80") << QStringList {};
        QTest::newRow("name of 128") << QByteArray(128, 'x') << QStringList { QString(128, 'x') };
        QTest::newRow("name of 129") << QByteArray(129, 'x') << QStringList {};
        QByteArray many;
        for (int i = 0; i < 17; ++i)
            many += "p" + QByteArray::number(i) + " ";
        QTest::newRow("17 names") << many << QStringList {};
    }

    void handshakeLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, protocols);
        QStringList parsed;
        QString error;
        const bool ok = LocalAccessoryListener::parseHandshake(line, &parsed, &error);
        // A refusal must leave a non-empty error; an acceptance must give exactly the expected
        // list.
        QCOMPARE(ok, !protocols.isEmpty());
        if (ok)
            QCOMPARE(parsed, protocols);
        else
            QVERIFY(!error.isEmpty());
    }

    // `attachSocketPair` connects an accessory at once and returns the peer's end. Closing that
    // end is what disconnects the accessory, and a disconnected accessory no longer yields
    // sessions.
    void socketPairConnectsAndDisconnects()
    {
        AccessoryManager manager;
        manager.registerForLocalNotifications();
        NotificationLog log(manager);
        const int peer = manager.attachSocketPair({ "x.one", "x.two" });
        QVERIFY(peer >= 0);
        QCOMPARE(log.entries, QStringList { "connect x.one,x.two" });
        QCOMPARE(manager.connectedAccessories().size(), 1);
        auto accessory = manager.connectedAccessories().first();
        QVERIFY(accessory->isConnected());

        ::close(peer);
        // The disconnect is noticed asynchronously, so the test polls for the second log entry.
        QVERIFY(waitUntil([&] { return log.entries.size() == 2; }));
        QCOMPARE(log.entries.last(), "disconnect x.one,x.two");
        QVERIFY(manager.connectedAccessories().isEmpty());
        QVERIFY(!accessory->isConnected());
        QVERIFY(!AccessorySession::create(accessory, "x.one"));
    }

    // Only the accessory attached while registered posts a notification. All three stay connected
    // whatever the registration state.
    void notificationsOnlyWhileRegistered()
    {
        AccessoryManager manager;
        NotificationLog log(manager);
        const int first = manager.attachSocketPair({ "x" });
        manager.registerForLocalNotifications();
        const int second = manager.attachSocketPair({ "y" });
        manager.unregisterForLocalNotifications();
        const int third = manager.attachSocketPair({ "z" });
        QCOMPARE(log.entries, QStringList { "connect y" });
        QCOMPARE(manager.connectedAccessories().size(), 3);
        for (int fd : { first, second, third })
            ::close(fd);
    }

    // A session needs one of the accessory's announced protocols, and only one session per
    // accessory can be open at a time. Dropping the session lets a new one be created.
    void sessionNeedsASpokenProtocolAndAFreeAccessory()
    {
        AccessoryManager manager;
        const int peer = manager.attachSocketPair({ "x.pen" });
        auto accessory = manager.connectedAccessories().first();
        QVERIFY(!AccessorySession::create(accessory, "x.other"));
        auto session = AccessorySession::create(accessory, "x.pen");
        QVERIFY(session);
        QCOMPARE(session->protocolString(), "x.pen");
        QVERIFY(!AccessorySession::create(accessory, "x.pen"));
        session.reset();
        QVERIFY(AccessorySession::create(accessory, "x.pen"));
        ::close(peer);
    }

    // Bytes sent before any session exists are kept for its stream. The delegate receives them off
    // the main thread, followed by exactly one end event once the peer closes.
    void streamDeliversBytesOnTheWorkerThenItsEnd()
    {
        AccessoryManager manager;
        manager.registerForLocalNotifications();
        NotificationLog log(manager);
        const int peer = manager.attachSocketPair({ "x.pen" });
        // Sent before any session exists: kept for the session's stream.
        QVERIFY(writeAll(peer, "early "));
        auto session = AccessorySession::create(manager.connectedAccessories().first(), "x.pen");
        Collector collector;
        session->inputStream().setDelegate(&collector);
        session->inputStream().open();
        QVERIFY(waitUntil([&] { return collector.data() == "early "; }));
        QVERIFY(writeAll(peer, "and a longer later part"));
        ::close(peer);
        // The test expects all bytes and the end to have reached the collector by the time the
        // disconnect notification is logged.
        QVERIFY(waitUntil([&] { return log.entries.size() == 2; }));
        QCOMPARE(collector.data(), QByteArray("early and a longer later part"));
        QCOMPARE(collector.ends(), 1);
        QVERIFY(!collector.calledOnMainThread());
        QCOMPARE(session->inputStream().hasBytesAvailable(), false);
    }

    void closedStreamReportsNothingMore()
    {
        AccessoryManager manager;
        const int peer = manager.attachSocketPair({ "x.pen" });
        auto session = AccessorySession::create(manager.connectedAccessories().first(), "x.pen");
        Collector collector;
        session->inputStream().setDelegate(&collector);
        session->inputStream().open();
        QVERIFY(writeAll(peer, "one"));
        QVERIFY(waitUntil([&] { return collector.data() == "one"; }));
        // The status is `Closed` as soon as `close` returns. Nothing sent afterwards, neither
        // bytes nor the end, reaches the delegate.
        session->inputStream().close();
        QCOMPARE(session->inputStream().streamStatus(), InputStream::Status::Closed);
        QVERIFY(writeAll(peer, "two"));
        ::close(peer);
        // The disconnect arrives; the closed stream heard neither the bytes nor the end.
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
        QCOMPARE(collector.data(), QByteArray("one"));
        QCOMPARE(collector.ends(), 0);
    }

    // `startLocalSocket` creates an `inkwarden` folder with mode 0700 under the given runtime path
    // and places the socket inside it.
    void localSocketHandshakeThenStream()
    {
        QTemporaryDir runtime;
        AccessoryManager manager;
        manager.registerForLocalNotifications();
        NotificationLog log(manager);
        QString error;
        QVERIFY2(manager.startLocalSocket(runtime.path(), &error), qPrintable(error));
        const QString path = manager.localSocketPath();
        QCOMPARE(QFileInfo(path).dir().path(), runtime.filePath("inkwarden"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(runtime.filePath("inkwarden")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        const int client = connectTo(path);
        QVERIFY(client >= 0);
        // Handshake and the first stream bytes in one write.
        QVERIFY(writeAll(client, "com.a.pen com.b.pen\r\n\x80\x88rest"));
        // The handshake ends at the line feed, and its CR is dropped. The six bytes after it are
        // the start of the accessory's stream, not part of the handshake.
        QVERIFY(waitUntil([&] { return log.entries.size() == 1; }));
        QCOMPARE(log.entries.first(), "connect com.a.pen,com.b.pen");
        // Either announced protocol may open the session; here the second one does.
        auto session = AccessorySession::create(manager.connectedAccessories().first(), "com.b.pen");
        QVERIFY(session);
        Collector collector;
        session->inputStream().setDelegate(&collector);
        session->inputStream().open();
        QVERIFY(waitUntil([&] { return collector.data().size() == 6; }));
        QCOMPARE(collector.data(), QByteArray("\x80\x88rest"));
        ::close(client);
        QVERIFY(waitUntil([&] { return log.entries.size() == 2; }));
    }

    // Refusals: an invalid name, an empty line, and 1024 bytes with no line feed among them.
    void localSocketRefusesABadHandshake_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("bad name") << QByteArray("com/pen\n");
        QTest::newRow("no names") << QByteArray("\n");
        QTest::newRow("no line feed within 1024 bytes") << QByteArray(1024, 'a');
    }

    void localSocketRefusesABadHandshake()
    {
        QFETCH(QByteArray, sent);
        QTemporaryDir runtime;
        AccessoryManager manager;
        QVERIFY(manager.startLocalSocket(runtime.path()));
        const int client = connectTo(manager.localSocketPath());
        QVERIFY(client >= 0);
        // QTest fails the test if no warning matching this pattern is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Accessory socket: .*"));
        QVERIFY(writeAll(client, sent));
        char byte;
        // The blocking read returns 0 only once the listener has closed its end.
        QCOMPARE(::read(client, &byte, 1), ssize_t(0)); // closed by the listener
        ::close(client);
        // Lets pending main-loop work finish before checking that no accessory was added.
        RunLoop::main().runUntilIdle();
        QVERIFY(manager.connectedAccessories().isEmpty());
    }

    // The folder is created with mode 0755 first; the `chmod` makes the mode exact whatever the
    // umask. Starting must tighten the folder to 0700 and create the socket file with 0600. A
    // second manager on the same runtime folder then fails with an error mentioning "in use".
    void localSocketFolderIsMadePrivateAndNotShared()
    {
        QTemporaryDir runtime;
        const QByteArray folder = QFile::encodeName(runtime.filePath("inkwarden"));
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        QCOMPARE(::chmod(folder.constData(), 0755), 0);
        AccessoryManager first;
        QVERIFY(first.startLocalSocket(runtime.path()));
        struct stat st;
        QCOMPARE(::stat(folder.constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(::stat(QFile::encodeName(first.localSocketPath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        AccessoryManager second;
        QString error;
        QVERIFY(!second.startLocalSocket(runtime.path(), &error));
        QVERIFY(error.contains("in use"));
    }

    // Instances of two data roots share the runtime folder; each has its own socket and pens,
    // and a second instance of the same data root still finds the socket in use.
    void eachDataRootListensOnItsOwnSocket()
    {
        // `Paths::setDataRoot` is global. It is set before each start and cleared before any
        // check, so that a failing `QVERIFY`, which returns early, never leaves a data root behind
        // for later tests.
        QTemporaryDir runtime, firstRoot, secondRoot;
        AccessoryManager first, second, again;
        Paths::setDataRoot(firstRoot.path());
        QVERIFY(first.startLocalSocket(runtime.path()));
        Paths::setDataRoot(secondRoot.path());
        QString error;
        const bool secondStarted = second.startLocalSocket(runtime.path(), &error);
        Paths::setDataRoot(firstRoot.path());
        QString againError;
        const bool againStarted = again.startLocalSocket(runtime.path(), &againError);
        Paths::setDataRoot({});
        QVERIFY2(secondStarted, qPrintable(error));
        QVERIFY(!againStarted);
        QVERIFY(againError.contains("in use"));
        QVERIFY(first.localSocketPath() != second.localSocketPath());
        // Both sockets sit in the same folder under different file names.
        QCOMPARE(QFileInfo(second.localSocketPath()).path(), QFileInfo(first.localSocketPath()).path());

        // Each manager accepts a handshake on its own socket and logs the connection only to its
        // own observers.
        for (AccessoryManager* manager : { &first, &second }) {
            manager->registerForLocalNotifications();
            NotificationLog log(*manager);
            const int client = connectTo(manager->localSocketPath());
            QVERIFY(client >= 0);
            QVERIFY(writeAll(client, "com.a.pen\n"));
            QVERIFY(waitUntil([&] { return log.entries.size() == 1; }));
            QCOMPARE(log.entries.first(), "connect com.a.pen");
            ::close(client);
            // Gone before the next test counts threads and descriptors.
            QVERIFY(waitUntil([&] { return manager->connectedAccessories().isEmpty(); }));
        }
    }

    // Destroying the manager removes its socket file. A socket file bound with no listener behind
    // it is then replaced by the next start, which accepts connections at the same path.
    void staleSocketIsReplacedAndRemovedOnStop()
    {
        QTemporaryDir runtime;
        QString path;
        {
            AccessoryManager manager;
            QVERIFY(manager.startLocalSocket(runtime.path()));
            path = manager.localSocketPath();
        }
        QVERIFY(!QFile::exists(path));
        // A socket file left by a crashed instance.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, QFile::encodeName(path).constData());
        QCOMPARE(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
        AccessoryManager manager;
        QString error;
        QVERIFY2(manager.startLocalSocket(runtime.path(), &error), qPrintable(error));
        const int client = connectTo(path);
        QVERIFY(client >= 0);
        ::close(client);
    }

    // A flood of local peers keeps neither a thread nor descriptors beyond the few a pen needs,
    // and a pen connects once the flood has ended.
    void floodOfPeersStaysBounded()
    {
        // Of 300 handshaking peers, only `kMaxPeers` are kept as accessories and the rest are
        // closed by the listener. Descriptors stay within two per kept peer beyond the test's own
        // 300 ends, and threads within one per kept peer. After the flood closes, every count
        // returns to its starting value and a new pen still connects.
        QTemporaryDir runtime;
        AccessoryManager manager;
        QVERIFY(manager.startLocalSocket(runtime.path()));
        const QString path = manager.localSocketPath();
        const int fdsBefore = openDescriptors();
        const int threadsBefore = threadCount();
        constexpr int kFlood = 300;
        constexpr int kCap = LocalAccessoryListener::kMaxPeers;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Accessory socket: refused .*"));

        std::vector<int> flood;
        for (int i = 0; i < kFlood; ++i) {
            const int fd = connectPeer(path, "x.flood\n");
            QVERIFY(fd >= 0);
            flood.push_back(fd);
        }
        // At least 300 minus `kMaxPeers` ends must be closed by the listener.
        QVERIFY(waitForClosed(flood, kFlood - kCap));
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().size() == kCap; }));
        // Our own ends of the flood aside: one socket and one wake-up descriptor per kept peer.
        QVERIFY2(openDescriptors() - kFlood <= fdsBefore + 2 * kCap,
            qPrintable(QStringLiteral("%1 descriptors open").arg(openDescriptors())));
        // The bound allows at most one added thread per kept peer.
        QVERIFY(threadCount() <= threadsBefore + kCap);

        for (int fd : flood)
            ::close(fd);
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
        // The exact starting counts must come back, proving that all the flood's descriptors and
        // threads were released.
        QVERIFY(waitUntil([&] { return openDescriptors() == fdsBefore && threadCount() == threadsBefore; }));

        const int pen = connectPeer(path, "x.pen\n");
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().size() == 1; }));
        QCOMPARE(manager.connectedAccessories().first()->protocolStrings(), QStringList { "x.pen" });
        // The pen's connection is still open on the listener's side.
        QVERIFY(!closedByListener(pen));
        ::close(pen);
    }

    // Peers that connect and never finish their handshake do not lock a pen out: the oldest of
    // them make way.
    void silentPeersMakeWayForAPen()
    {
        QTemporaryDir runtime;
        AccessoryManager manager;
        QVERIFY(manager.startLocalSocket(runtime.path()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Accessory socket: .*"));
        std::vector<int> silent;
        for (int i = 0; i < 3 * LocalAccessoryListener::kMaxPeers; ++i)
            silent.push_back(connectTo(manager.localSocketPath()));
        // With three times `kMaxPeers` peers that never send a handshake, at least two times
        // `kMaxPeers` are closed. After that, a pen with a valid handshake is still accepted and
        // kept.
        QVERIFY(waitForClosed(silent, 2 * LocalAccessoryListener::kMaxPeers));
        const int pen = connectPeer(manager.localSocketPath(), "x.pen\n");
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().size() == 1; }));
        QVERIFY(!closedByListener(pen));
        for (int fd : silent)
            ::close(fd);
        ::close(pen);
    }

    void serialDeviceFromTheSettings()
    {
        // The master side of a pseudo-terminal. `grantpt` and `unlockpt` must succeed before the
        // slave path from `ptsname` can be opened, so that path is stored in the settings as the
        // device, along with a single protocol.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0)
            QSKIP("no pseudo-terminals here to stand in for a serial device");
        QCOMPARE(::grantpt(master), 0);
        QCOMPARE(::unlockpt(master), 0);
        QTemporaryDir home;
        UserDefaults defaults(home.filePath("Inkwarden.ini"));
        defaults.setString(QString::fromLocal8Bit(::ptsname(master)), SerialAccessoryMonitor::kDeviceKey);
        defaults.setString("com.serial.pen", SerialAccessoryMonitor::kProtocolsKey);

        AccessoryManager manager;
        manager.registerForLocalNotifications();
        NotificationLog log(manager);
        manager.startSerialDevice(defaults);
        QVERIFY(waitUntil([&] { return log.entries.size() == 1; }));
        QCOMPARE(log.entries.first(), "connect com.serial.pen");
        // The accessory is named by the device path taken from the settings.
        auto accessory = manager.connectedAccessories().first();
        QCOMPARE(accessory->name(), QString::fromLocal8Bit(::ptsname(master)));
        auto session = AccessorySession::create(accessory, "com.serial.pen");
        Collector collector;
        session->inputStream().setDelegate(&collector);
        session->inputStream().open();
        // Raw line: high bytes, CR and ^C pass untouched.
        const QByteArray bytes("\x80\x89\r\n\x03\xff", 6);
        QVERIFY(writeAll(master, bytes));
        QVERIFY(waitUntil([&] { return collector.data().size() == bytes.size(); }));
        QCOMPARE(collector.data(), bytes);
        ::close(master);
        // Closing the master hangs up the slave, which the manager reports as a disconnect.
        QVERIFY(waitUntil([&] { return log.entries.size() == 2; }));
        QCOMPARE(log.entries.last(), "disconnect com.serial.pen");
    }
};

// The suite's entry point, run without a GUI application.
INKWARDEN_TEST_GUILESS_MAIN(TestAccessoryManager)

} // namespace test_AccessoryManager

#include "test_AccessoryManager.moc"
