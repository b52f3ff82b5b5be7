// tools/pen-feed against a stand-in for the application: a socket that takes the pen's bytes and,
// when the calibration "takes" them, writes the keys to the settings file as the calibration
// screen does. pen-feed must say whether the calibration was stored and which orientation the
// window is in.
#include "platform/accessory/AccessoryManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Paths.h"
#include "support/SourceTree.h"
#include "support/StreamFixtures.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace test_PenFeed {

namespace {

// Prefix of every key storeCalibration writes; sizeof, which counts the terminating null, is also
// taken as the length of the handshake line the pen sends first.
constexpr char kProtocol[] = "com.mpen4u.mnote.studioi";

// The targets of an orientation, as the calibration screen places them.
QList<QPoint> targets(int orientation)
{
    // Orientations 3 and 4 are landscape (1024 x 748), 1 and 2 portrait (768 x 1004). The grid is
    // 3 x 3, 50 points in from the edges and through the middle, row by row; orientation 1 starts
    // (50,50), (384,50), (718,50).
    const int w = orientation >= 3 ? 1024 : 768, h = orientation >= 3 ? 748 : 1004;
    QList<QPoint> points;
    for (int y : { 50, h / 2, h - 50 })
        for (int x : { 50, w / 2, w - 50 })
            points << QPoint(x, y);
    return points;
}

// Writes the calibration as QSettings INI at settingsPath: four values per target, 36 in all.
void storeCalibration(const QString& settingsPath, int orientation)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    const QList<QPoint> points = targets(orientation);
    for (int i = 0; i < 9; ++i) {
        // Two placeholders stay open, "<protocol>.<orientation>.%3%4", and the next lines fill
        // them with the field and the point index, e.g. "<protocol>.3.XD0".
        const QString key = QStringLiteral("%1.%2.%3%4").arg(QLatin1String(kProtocol)).arg(orientation);
        // The XD/YD values are the targets themselves and the XP/YP values are the targets shifted
        // by (+3, -2), so each stored pair differs by that offset.
        settings.setValue(key.arg("XD").arg(i), points[i].x());
        settings.setValue(key.arg("YD").arg(i), points[i].y());
        settings.setValue(key.arg("XP").arg(i), points[i].x() + 3);
        settings.setValue(key.arg("YP").arg(i), points[i].y() - 2);
    }
}

// Listens at `path`, reads one peer to its end; stores the calibration of `storeFor` (0: none)
// once the pen's last packet arrived.
class StandInApplication {
public:
    // A thread accepts one peer and reads it until it closes; the destructor shuts the listening
    // socket down before joining, which on Linux ends an accept still waiting when no peer came.
    StandInApplication(const QString& path, const QString& settingsPath, int storeFor)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_fd, 1) == 0;
        m_thread = std::thread([this, settingsPath, storeFor] {
            const int peer = ::accept(m_fd, nullptr, nullptr);
            if (peer < 0)
                return;
            // The handshake line, then 9 points of one down and one up packet each.
            const qsizetype expected = qsizetype(sizeof kProtocol) + 9 * 2 * 6;
            char buffer[256];
            ssize_t n;
            while ((n = ::read(peer, buffer, sizeof buffer)) > 0) {
                m_received.append(buffer, n);
                if (m_received.size() == expected && storeFor)
                    storeCalibration(settingsPath, storeFor);
            }
            ::close(peer);
        });
    }
    ~StandInApplication()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    bool isListening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
    QByteArray m_received;
    std::thread m_thread;
};

// Listens at `path` and takes one peer without ever reading from it, as a program that speaks
// another protocol (or an application that refuses the pen's) does.
class DeafPeer {
public:
    // Never accepts and never reads: pen-feed's connection sits in the listen backlog, so its
    // writes fill the socket buffer and then stall.
    explicit DeafPeer(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_fd, 1) == 0;
    }
    ~DeafPeer() { ::close(m_fd); }
    bool isListening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// Locates tools/pen-feed through SourceTree::path; each test skips when this or python3 comes back
// empty.
QString penFeed()
{
    return SourceTree::path("tools/pen-feed");
}

} // namespace

class TestPenFeed : public QObject {
    Q_OBJECT
private slots:
    // In the third row the published 4 contradicts --orientation 1 and nothing is stored; in the
    // last, nothing is published and no option is given, so pen-feed works from 1 and reports the
    // stored 2 as the window's orientation.
    void reportsWhetherTheCalibrationWasStored_data()
    {
        QTest::addColumn<int>("published"); // the window's orientation beside the socket; 0: none
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("storeFor"); // the orientation the application stores; 0: nothing
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("stored for the window's orientation")
            << 3 << QStringList {} << 3 << 0 << "calibration for orientation 3 (landscape right) is stored";
        QTest::newRow("the screen took nothing")
            << 3 << QStringList {} << 0 << 1 << "stored nothing for orientation 3 (landscape right)";
        QTest::newRow("told another orientation than the window's")
            << 4 << QStringList { "--orientation", "1" } << 0 << 1
            << "the window is in orientation 4 (landscape left), not 1 (portrait)";
        QTest::newRow("stored for another orientation than assumed")
            << 0 << QStringList {} << 2 << 1 << "the window is in orientation 2 (portrait upside down), not 1";
    }
    void reportsWhetherTheCalibrationWasStored()
    {
        QFETCH(int, published);
        QFETCH(QStringList, arguments);
        QFETCH(int, storeFor);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString tool = penFeed();
        const QString python = QStandardPaths::findExecutable("python3");
        if (tool.isEmpty() || python.isEmpty())
            QSKIP("tools/pen-feed or python3 not found");
        QTemporaryDir runtime;
        const QString settings = runtime.filePath("Inkwarden.ini");
        const QString socket = runtime.filePath("accessory-0123456789ab.sock");
        if (published) {
            // The orientation file takes the socket's name with .orientation in place of .sock.
            QFile file(runtime.filePath("accessory-0123456789ab.orientation"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::number(published) + '\n');
        }
        // Declared after runtime, so it is destroyed first: the thread is joined and the socket
        // closed before the folder holding them is removed.
        StandInApplication application(socket, settings, storeFor);
        QVERIFY(application.isListening());

        QProcess feed;
        // One report, with zero interval and pause; waitForFinished(30000) makes a pen-feed that
        // never exits fail the test after 30 seconds instead of blocking it.
        feed.start(python,
            QStringList { tool, "--socket", socket, "--settings", settings, "--reports", "1", "--interval", "0",
                "--pause", "0" }
                + arguments);
        QVERIFY(feed.waitForFinished(30000));
        // stdout and stderr are joined, so the expected sentence may appear on either, and the
        // whole output is printed when a check fails.
        const QString output = QString::fromUtf8(feed.readAllStandardOutput() + feed.readAllStandardError());
        QCOMPARE(feed.exitStatus(), QProcess::NormalExit);
        QVERIFY2(feed.exitCode() == exitCode, qPrintable(output));
        QVERIFY2(output.contains(says), qPrintable(output));
    }

    // Without --socket pen-feed finds the socket of the application on its data root
    // ($INKWARDEN_HOME), also when another data root's instance listens beside it.
    void findsTheSocketOfItsDataRoot()
    {
        const QString tool = penFeed();
        const QString python = QStandardPaths::findExecutable("python3");
        if (tool.isEmpty() || python.isEmpty())
            QSKIP("tools/pen-feed or python3 not found");
        QTemporaryDir runtime, otherRoot, root;
        // Two managers share one runtime folder, each started while Paths points at its own data
        // root; the data root is cleared once both sockets exist.
        AccessoryManager other, application;
        Paths::setDataRoot(otherRoot.path());
        const bool otherListens = other.startLocalSocket(runtime.path());
        Paths::setDataRoot(root.path());
        const bool applicationListens = application.startLocalSocket(runtime.path());
        Paths::setDataRoot({});
        QVERIFY(otherListens && applicationListens);
        QStringList connected;
        // Holds each addObserver result until the test ends.
        std::vector<NotificationCenter::Registration> observers;
        // Each manager's connect notification adds its label to connected; only the manager on
        // root may get one.
        for (auto [manager, name] : { std::pair { &other, "other" }, std::pair { &application, "application" } }) {
            manager->registerForLocalNotifications();
            observers.push_back(NotificationCenter::defaultCenter().addObserver({},
                QLatin1String(AccessoryDidConnectNotification), manager,
                [&connected, name = QString::fromLatin1(name)](const Notification&) { connected << name; }));
        }

        QProcess feed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // XDG_RUNTIME_DIR points pen-feed at the folder holding both sockets, and INKWARDEN_HOME
        // names the data root whose socket it must pick.
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("INKWARDEN_HOME", root.path());
        feed.setProcessEnvironment(environment);
        feed.start(python, QStringList { tool, "--points", "100,100", "--reports", "1", "--interval", "0" });
        QVERIFY(feed.waitForFinished(30000));
        const QString output = QString::fromUtf8(feed.readAllStandardOutput() + feed.readAllStandardError());
        QVERIFY2(feed.exitStatus() == QProcess::NormalExit && feed.exitCode() == 0, qPrintable(output));
        // The connect notification is waited for with StreamFixtures::waitUntil rather than read
        // at once after pen-feed exits.
        QVERIFY(StreamFixtures::waitUntil([&] { return !connected.isEmpty(); }));
        QCOMPARE(connected, QStringList { "application" });
    }

    // The connection is queued but nothing reads the pen's reports: once the socket's buffer is
    // full pen-feed gives up after its timeout and says why, instead of waiting forever.
    void aPeerThatTakesNoPenDataEndsTheFeed()
    {
        const QString tool = penFeed();
        const QString python = QStandardPaths::findExecutable("python3");
        if (tool.isEmpty() || python.isEmpty())
            QSKIP("tools/pen-feed or python3 not found");
        QTemporaryDir runtime;
        const QString socket = runtime.filePath("other.sock");
        // Nothing reads, so pen-feed's 2000 reports overflow the socket buffer, and its 0.3 s
        // timeout, quoted in the expected message, ends the run with exit code 1.
        DeafPeer peer(socket);
        QVERIFY(peer.isListening());

        QProcess feed;
        feed.start(python,
            QStringList { tool, "--socket", socket, "--settings", runtime.filePath("Inkwarden.ini"), "--reports",
                "2000", "--interval", "0", "--pause", "0", "--timeout", "0.3" });
        QVERIFY(feed.waitForFinished(30000));
        const QString output = QString::fromUtf8(feed.readAllStandardOutput() + feed.readAllStandardError());
        QCOMPARE(feed.exitStatus(), QProcess::NormalExit);
        QVERIFY2(feed.exitCode() == 1, qPrintable(output));
        QVERIFY2(output.contains("took no pen data for 0.3 s: it is not the application's accessory socket"),
            qPrintable(output));
    }
};

// Registers this file's main as "test_PenFeed", with a QCoreApplication and no GUI, for
// TestMain::run to select.
INKWARDEN_TEST_GUILESS_MAIN(TestPenFeed)

} // namespace test_PenFeed

#include "test_PenFeed.moc"
