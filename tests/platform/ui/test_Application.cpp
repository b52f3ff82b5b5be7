/*
 * Tests the application lifecycle against a delegate that logs every callback it receives: launch
 * with options, the order of activity changes, and which URL handler is used. Each test builds an
 * Application on the stack around a delegate, drives it through direct calls, then compares the
 * delegate's log with the expected sequence. RecordingDelegate implements only the short URL
 * handler, while FullURLDelegate adds the four-argument form so the URL test can check which one
 * wins. A manual clock is installed before every test, so no result depends on real time.
 */
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_Application {

namespace {

class CountingView : public View {
public:
    using View::View;
    // Counts layout passes, so a test can tell whether a run-loop flush reached this view.
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

class RecordingDelegate : public ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(Application* app, const QVariantMap& options) override
    {
        // The entry records the "k" option and whether window() already exists when launch calls
        // in, so "launch v window:1" shows the window is created before this callback.
        log << QStringLiteral("launch %1 window:%2")
                   .arg(options.value("k").toString())
                   .arg(window() != nullptr);
        // Kept in screen so the launch test can read its layout count after launch returns.
        screen = std::make_shared<CountingView>(QRectF(0, 20, 768, 1004));
        window()->addSubview(screen);
        window()->makeKeyAndVisible();
        return true;
    }
    void applicationWillResignActive(Application*) override { log << "resign"; }
    void applicationDidEnterBackground(Application*) override { log << "background"; }
    void applicationDidBecomeActive(Application*) override { log << "active"; }
    void applicationWillTerminate(Application*) override { log << "terminate"; }
    bool applicationHandleOpenURL(Application*, const QUrl& url) override
    {
        log << "handle " + url.toString();
        // Returning true lets the short-form case report success through handleIncomingURL.
        return true;
    }
    QStringList log;
    std::shared_ptr<CountingView> screen;
};

class FullURLDelegate : public RecordingDelegate {
public:
    std::optional<bool> applicationOpenURL(
        Application*, const QUrl& url, const QString& source, const QVariant& annotation) override
    {
        log << QStringLiteral("open %1 from %2 %3").arg(url.toString(), source, annotation.toString());
        // Returns false so the test can tell that handleIncomingURL passes on this form's result
        // rather than the short form's true.
        return false;
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    void launchCreatesTheWindowThenBecomesActive()
    {
        RecordingDelegate delegate;
        Application app(&delegate);
        // Constructing an Application makes it the shared instance; the URL test later checks that
        // instance() is null again once both apps are gone.
        QCOMPARE(&Application::sharedApplication(), &app);
        QCOMPARE(app.applicationState(), Application::State::Inactive);
        app.launch({ { "k", "v" } });
        // Launching ends by becoming active: the launch entry is followed by "active".
        QCOMPARE(delegate.log, (QStringList { "launch v window:1", "active" }));
        QCOMPARE(app.applicationState(), Application::State::Active);
        QVERIFY(app.window()->isKeyWindow());
        // The window hands responder-chain events up to the application.
        QCOMPARE(app.window()->nextResponder(), &app);
        // The launch was a run-loop turn: its flush laid the new screen out.
        QCOMPARE(delegate.screen->layouts, 1);
    }

    void activityChangesInThePlatformsOrder()
    {
        RecordingDelegate delegate;
        Application app(&delegate);
        app.launch();
        delegate.log.clear();
        // Trace: the first resign logs "resign" and the second is ignored; becomeActive logs
        // "active"; entering the background from active logs "resign" then "background", and the
        // repeat is ignored; becomeActive logs "active". That gives five entries.
        app.resignActive();
        app.resignActive();
        app.becomeActive();
        app.enterBackground(); // from active: resigns first
        app.enterBackground();
        app.becomeActive();
        QCOMPARE(delegate.log, (QStringList { "resign", "active", "resign", "background", "active" }));
        // After terminate, a second terminate and a later becomeActive add nothing, so only
        // "terminate" follows the first five entries.
        app.terminate();
        app.terminate();
        app.becomeActive();
        QCOMPARE(delegate.log.mid(5), QStringList { "terminate" });
    }

    void urlsPreferTheFullFormWhenImplemented()
    {
        {
            RecordingDelegate delegate;
            Application app(&delegate);
            app.launch();
            // With only the short handler, its true result is returned and the "browser" source
            // never reaches the delegate.
            QVERIFY(app.handleIncomingURL(QUrl("db-abc://connect?ok=1"), "browser"));
            QCOMPARE(delegate.log.last(), QStringLiteral("handle db-abc://connect?ok=1"));
        }
        {
            FullURLDelegate delegate;
            Application app(&delegate);
            app.launch();
            // The full form receives the URL, source and annotation, and its false is what
            // handleIncomingURL returns.
            QVERIFY(!app.handleIncomingURL(QUrl("fb123://authorize"), "browser", "note"));
            QCOMPARE(delegate.log.last(), QStringLiteral("open fb123://authorize from browser note"));
        }
        // Both apps were destroyed at the ends of their blocks, so the shared instance is cleared
        // when an Application is destroyed.
        QCOMPARE(Application::instance(), nullptr);
    }
};

// Expands to this test's entry point.
INKWARDEN_TEST_MAIN(TestApplication)

} // namespace test_Application

#include "test_Application.moc"
