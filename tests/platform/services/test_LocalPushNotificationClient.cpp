/*
 * Tests LocalPushNotificationClient, which turns notification payloads into calls on a
 * PushNotificationDelegate. RecordingDelegate logs each call as one line. Payloads arrive in three
 * ways: from handleNotification with an application state, as the launch-options entry given to
 * start, which is delivered only after setDelegate and a run of the main loop, or as
 * newline-separated JSON written to the client's local socket. initTestCase points XDG_RUNTIME_DIR
 * at a temporary folder, and the socket is expected to be created inside it.
 */
#include "platform/services/LocalPushNotificationClient.h"
#include "platform/services/RemoteNotificationHost.h"
#include "platform/services/PushNotificationDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "support/TestMain.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

namespace test_LocalPushNotificationClient {

// The desktop's push-notification client: payloads handed in by the program or written to its
// socket become the delegate's requests; a notification in the launch options is handled once
// the delegate is there.
namespace {

// Each callback adds one line, so tests compare both the order and the content of the requests.
class RecordingDelegate : public PushNotificationDelegate {
public:
    void pushNotificationShowAlert(const QString& text) override { log << "alert " + text; }
    void pushNotificationShowLocalizedAlert(const QVariantMap& alert) override
    {
        log << "localized " + alert.value("loc-key").toString();
    }
    void pushNotificationSetBadge(int number) override { log << QStringLiteral("badge %1").arg(number); }
    void pushNotificationPlaySound(const QString& sound) override { log << "sound " + sound; }
    void pushNotificationCustomPayload(const QVariantMap& payload) override
    {
        // Only the custom keys are named. In the second row the payload {aps, note} logs as
        // "custom note", so "aps" is not among them.
        log << "custom " + payload.keys().join(',');
    }
    void pushNotificationResumedFromNotification(const QVariantMap&) override { log << "resumed"; }
    QStringList log;
};

} // namespace

class TestLocalPushNotificationClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // The folder is made owner-only before it is named as the runtime folder.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void init() { TestDriver::useManualClock(); }

    void payloadsBecomeRequests_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("requests");
        // An active application gets the alert, then the badge, then the sound, and no "resumed".
        QTest::newRow("text, badge, sound") << QVariantMap { { "aps", QVariantMap { { "alert", "Hi" }, { "badge", 2 }, { "sound", "default" } } } }
                                            << int(ApplicationState::Active)
                                            << QStringList { "alert Hi", "badge 2", "sound default" };
        // In the background the localized alert and the custom keys are followed by "resumed".
        QTest::newRow("localised, custom keys, in the background")
            << QVariantMap { { "aps", QVariantMap { { "alert", QVariantMap { { "loc-key", "K" } } } } }, { "note", 1 } }
            << int(ApplicationState::Background) << QStringList { "localized K", "custom note", "resumed" };
        // An empty "aps" produces no request at all.
        QTest::newRow("nothing to show") << QVariantMap { { "aps", QVariantMap {} } } << int(ApplicationState::Active)
                                         << QStringList();
    }

    void payloadsBecomeRequests()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(int, state);
        QFETCH(QStringList, requests);
        LocalPushNotificationClient client;
        RecordingDelegate delegate;
        client.setDelegate(&delegate);
        client.handleNotification(payload, ApplicationState(state));
        QCOMPARE(delegate.log, requests);
    }

    void launchNotificationWaitsForTheDelegate()
    {
        LocalPushNotificationClient client;
        RecordingDelegate delegate;
        client.start({ { RemoteNotificationHost::kLaunchOptionsRemoteNotificationKey,
            QVariantMap { { "aps", QVariantMap { { "alert", "Welcome back" } } } } } });
        client.setDelegate(&delegate);
        // Nothing is delivered by setDelegate itself; the launch notification waits for the run
        // loop.
        QVERIFY(delegate.log.isEmpty());
        QVERIFY(RunLoop::main().runUntilIdle());
        QCOMPARE(delegate.log, (QStringList { "alert Welcome back", "resumed" }));
    }

    void localToolsWriteToTheSocket()
    {
        LocalPushNotificationClient client;
        RecordingDelegate delegate;
        client.start({});
        client.setDelegate(&delegate);
        QVERIFY(client.socketPath().startsWith(m_runtime.path()));
        QLocalSocket tool;
        tool.connectToServer(client.socketPath());
        QVERIFY(tool.waitForConnected(5000));
        // The malformed first line is skipped, and the JSON line after it is still handled.
        tool.write("not json\n{\"aps\": {\"alert\": \"From a tool\"}}\n");
        QVERIFY(tool.waitForBytesWritten(5000));
        // Polls for up to 10 seconds while the socket data is read.
        QTRY_COMPARE_WITH_TIMEOUT(delegate.log, QStringList { "alert From a tool" }, 10000);
    }
};

INKWARDEN_TEST_MAIN(TestLocalPushNotificationClient)

} // namespace test_LocalPushNotificationClient

#include "test_LocalPushNotificationClient.moc"
