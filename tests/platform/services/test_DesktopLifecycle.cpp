/*
 * Tests the desktop life cycle. Window-state changes, and session slots called by name, reach an
 * Application's delegate through DesktopLifecycle, and a RecordingDelegate logs them. Closing the
 * window quits the loop, and the quit becomes applicationWillTerminate. Other tests check how
 * TerminationSignals turns a raised signal into terminationRequested and a quit on the main loop,
 * how session ids map to login1 object paths, and how RuntimeDirectory::isPrivateFolder judges
 * permissions and links.
 */
#include "platform/services/DesktopLifecycle.h"
#include "platform/services/RuntimeDirectory.h"
#include "platform/services/TerminationSignals.h"
#include "platform/ui/Application.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace test_DesktopLifecycle {

// The desktop's life-cycle events as the application hears them: minimising and restoring the
// window, focus moving to another window (nothing), a session lock, the window closing, and
// SIGTERM / SIGINT arriving through the pipe. Also the runtime folder's privacy check.
namespace {

// Appends one word per callback, so tests can compare both the order and the count.
class RecordingDelegate : public ApplicationDelegate {
public:
    void applicationWillResignActive(Application*) override { log << "resign"; }
    void applicationDidEnterBackground(Application*) override { log << "background"; }
    void applicationDidBecomeActive(Application*) override { log << "active"; }
    void applicationWillTerminate(Application*) override { log << "terminate"; }
    QStringList log;
};

} // namespace

class TestDesktopLifecycle : public QObject {
    Q_OBJECT
private slots:
    // Each test runs on the manual clock.
    void init() { TestDriver::useManualClock(); }

    void windowEvents()
    {
        RecordingDelegate delegate;
        Application app(&delegate);
        DesktopLifecycle lifecycle;
        app.launch();
        // attach comes after launch, and the log is cleared afterwards so that launch's own
        // callbacks are not counted.
        lifecycle.attach(&app);
        QGraphicsView* view = app.window()->graphicsView();
        delegate.log.clear();

        // Another window taking the focus is no reason to resign.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(view, &deactivate);
        QVERIFY(delegate.log.isEmpty());

        view->setWindowState(Qt::WindowMinimized);
        // Minimising gives two callbacks, resign and then background.
        QCOMPARE(delegate.log, (QStringList { "resign", "background" }));
        view->setWindowState(Qt::WindowNoState);
        QCOMPARE(delegate.log.last(), QString("active"));

        // The session slots are invoked by name through the meta-object system. Lock and sleep
        // both map to resign; their ends map to active.
        QMetaObject::invokeMethod(&lifecycle, "onSessionLock");
        QCOMPARE(delegate.log.last(), QString("resign"));
        QMetaObject::invokeMethod(&lifecycle, "onSessionUnlock");
        QCOMPARE(delegate.log.last(), QString("active"));
        QMetaObject::invokeMethod(&lifecycle, "onPrepareForSleep", Q_ARG(bool, true));
        QCOMPARE(delegate.log.last(), QString("resign"));
        QMetaObject::invokeMethod(&lifecycle, "onPrepareForSleep", Q_ARG(bool, false));
        QCOMPARE(delegate.log.last(), QString("active"));

        // Closing the window quits, and quitting terminates.
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        // The close is queued until exec is running, so exec returns only through the quit that
        // closing causes.
        QTimer::singleShot(0, view, [view] { view->close(); });
        QCoreApplication::exec();
        QCOMPARE(quitting.size(), 1);
        QCOMPARE(delegate.log.last(), QString("terminate"));
    }

    void sessionPaths_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        // A leading digit is escaped as "_" plus its hex code: "2" is 0x32, giving "_32". Likewise
        // "-" becomes "_2d", while letters and later digits pass through.
        QTest::newRow("digit") << "2" << "/org/freedesktop/login1/session/_32";
        QTest::newRow("letters and digits") << "c12" << "/org/freedesktop/login1/session/c12";
        QTest::newRow("dash") << "a-b" << "/org/freedesktop/login1/session/a_2db";
    }

    void sessionPaths()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(DesktopLifecycle::sessionObjectPath(id), path);
    }

    void terminationSignalsQuitOnTheMainLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void terminationSignalsQuitOnTheMainLoop()
    {
        QFETCH(int, number);
        TerminationSignals signals_;
        QVERIFY(signals_.isInstalled());
        QSignalSpy requested(&signals_, &TerminationSignals::terminationRequested);
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        ::raise(number); // the handler only writes to the pipe: the process goes on
        // Nothing is emitted until the main loop runs and reads the pipe.
        QVERIFY(requested.isEmpty());
        QTimer::singleShot(10000, qApp, &QCoreApplication::quit); // bound, should the pipe stay silent
        QCoreApplication::exec();
        QCOMPARE(requested.size(), 1);
        // The emitted argument is the raised signal's number.
        QCOMPARE(requested[0][0].toInt(), number);
        QCOMPARE(quitting.size(), 1);
    }

    void runtimeFolderMustBePrivate()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("run");
        QVERIFY(QDir().mkdir(folder));
        // Only owner-only rwx counts as private. Adding read and execute for others fails the
        // check, as do a symlink to a private folder and a missing path.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(RuntimeDirectory::isPrivateFolder(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(!RuntimeDirectory::isPrivateFolder(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(folder, dir.filePath("link")));
        QVERIFY(!RuntimeDirectory::isPrivateFolder(dir.filePath("link")));
        QVERIFY(!RuntimeDirectory::isPrivateFolder(dir.filePath("missing")));
    }
};

// Runs with the GUI-capable main, since Application opens a window.
INKWARDEN_TEST_MAIN(TestDesktopLifecycle)

} // namespace test_DesktopLifecycle

#include "test_DesktopLifecycle.moc"
