// A tweet of the page through the whole program, on a fresh data root whose service settings
// point at the microblog's loopback fake: the token kept the way a user keeps it, a notebook
// written on, the send menu's tweet row, text typed into the composer, Send. The fake checks the
// requests; the post holds the typed text and the page's picture. Without an account the row
// says so; a failed post is said in the window and sending again posts once.
#include "app/MicroblogTokenIntake.h"
#include "core/store/CredentialStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/NotebookSettingsViewController.h"
#include "desk/SendViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TweetComposeViewController.h"
#include "sharing/MicroblogClient.h"
#include "support/FakeMicroblog.h"
#include "support/TestMain.h"
#include "support/VisibleAlerts.h"
#include "tests/app/AppRun.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace test_TweetEndToEnd {

// Each test function gets a new temporary data root and a new FakeMicroblog from init(). Both are
// destroyed in cleanup(), so no settings file, kept token, post or request count carries over from
// one test to the next.
class TestTweetEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // This is the loopback fake. Its address goes into the settings file and its token is what
    // setUpAccount keeps. Its posts, media and per-path request counts are what the tests check.
    std::unique_ptr<FakeMicroblog> m_microblog;

    // The service's address in the settings file; the token (when given) kept through the intake.
    void setUpAccount(const QByteArray& token)
    {
        // The fresh temporary root has no library folder yet. It is made first so that writing the
        // settings file into it can succeed.
        QDir().mkpath(Paths::libraryDirectory());
        QVariantMap settings;
        settings["MicroblogAddress"] = m_microblog->address().toString();
        QString error;
        QVERIFY2(PropertyList::writeFile(QDir(Paths::libraryDirectory()).filePath("Services.plist"), settings, &error),
            qPrintable(error));
        // An empty token leaves the address written but keeps no token. The "no token" data row
        // relies on this to give an account with an address and nothing else.
        if (token.isEmpty())
            return;
        // The token goes through the same intake a user runs, as one newline-terminated line read
        // from an in-memory buffer. The test fails unless the intake returns 0.
        QBuffer input;
        input.setData(token + "\n");
        input.open(QIODevice::ReadOnly);
        QString report;
        QCOMPARE(MicroblogTokenIntake::run(input, &report), 0);
    }

    // After the tap, the manual clock is moved on by 1, so whatever the tap started has run before
    // the next step looks at the screen.
    static void tap(AppRun& run, View* view)
    {
        QVERIFY(run.driver->tapView(view));
        run.driver->advance(1);
    }

    // The program on the desk of the sample notebook with one stroke, the send menu open.
    SendViewController* openSendMenu(AppRun& run)
    {
        // The desk must exist before anything writes on it. So the app is launched, switched to
        // the sample notebook, and the driver is run until idle before the stroke from (100,150)
        // to (500,190) is drawn.
        run.launch();
        run.delegate.switchToDesk(run.sampleNotebook());
        run.driver->runUntilIdle();
        run.write({ 100, 150 }, { 500, 190 });
        DeskViewController* desk = run.desk();
        // This returns nullptr instead of failing here, so the calling test's QVERIFY(menu)
        // reports the problem.
        if (!run.driver->tapView(desk->deskToolbarView()->settingsButton()))
            return nullptr;
        run.driver->advance(1);
        NotebookSettingsViewController* settings = desk->notebookSettings();
        if (!settings)
            return nullptr;
        tap(run, settings->cellAt(NotebookSettingsViewController::PageSection, NotebookSettingsViewController::SendPageRow));
        // dynamic_cast gives nullptr when the visible controller is not the send menu, for example
        // when the row tap pushed nothing.
        return dynamic_cast<SendViewController*>(settings->navigationController()->visibleViewController());
    }

    TweetComposeViewController* chooseTweet(AppRun& run, SendViewController* menu)
    {
        // The composer is expected as the desk's modal controller. When the row shows an alert
        // instead, there is no such controller and this returns nullptr, which the no-account test
        // expects.
        tap(run, menu->cells()[SendViewController::TweetRow].get());
        return dynamic_cast<TweetComposeViewController*>(run.desk()->modalViewController());
    }

    // Network answers and the calls they lead to, until `done` (a bound, not a pause).
    static bool pumpUntil(AppRun& run, const std::function<bool()>& done)
    {
        // qWaitFor calls the lambda repeatedly, and each call moves the manual clock on by 0.01 so
        // timers can fire. It returns true as soon as done() holds, or false after 20000 ms, which
        // fails the caller's QVERIFY.
        return QTest::qWaitFor([&] {
            run.driver->advance(0.01);
            return done();
        }, 20000);
    }

private slots:
    void init()
    {
        // The data root is set before anything reads Paths. The manual clock means time passes
        // only through advance().
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        // A main scale of 2 is why the sent page picture is expected at twice its size in points.
        Screen::setMainScale(2);
        TestDriver::useManualClock();
        Keyboard::setOnScreenKeyboardEnabled(false);
        m_microblog = std::make_unique<FakeMicroblog>();
    }

    void cleanup()
    {
        // Alerts are dismissed and the run loop drained before the fake and the data root go away.
        // Calls still queued then run while both still exist.
        VisibleAlerts::dismissAll();
        RunLoop::main().runUntilIdle();
        m_microblog.reset();
        // The data root is cleared before the temporary folder it names is deleted.
        Paths::setDataRoot({});
        m_root.reset();
    }

    void theTypedTweetAndThePageArePosted()
    {
        setUpAccount(m_microblog->token);
        AppRun run;
        SendViewController* menu = openSendMenu(run);
        QVERIFY(menu);
        TweetComposeViewController* composer = chooseTweet(run, menu);
        QVERIFY(composer);
        // Once the composer is shown, the settings popover is gone.
        QVERIFY(!run.desk()->settingsPopover());
        Keyboard::forWindow(run.app.window())->typeText("from the desk");
        QVERIFY(run.driver->tapView(composer->sendButton()));
        // Sending dismisses the composer when the post is done. So the network answers are pumped
        // until no modal controller remains.
        QVERIFY(pumpUntil(run, [&] { return !run.desk()->modalViewController(); }));

        QCOMPARE(m_microblog->posts.size(), 1);
        const FakeMicroblog::Post post = m_microblog->posts.first();
        // The post is a tag and a space followed by the typed words, so the typed text is added
        // after that start rather than replacing it.
        QCOMPARE(post.text, QString("#Inkwarden from the desk"));
        QCOMPARE(post.mediaIds.size(), 1);
        // Both sides are converted to ARGB32, so the comparison is of pixels and not of storage
        // format.
        QImage expected = run.desk()->getCurrentPageImageForSending().convertToFormat(QImage::Format_ARGB32);
        expected.setDevicePixelRatio(1);
        // 736 by 924 points at main scale 2 gives 1472 by 1848 pixels.
        QCOMPARE(expected.size(), QSize(736 * 2, 924 * 2));
        // The media is found by the post's only media id and must match the desk's page picture.
        QCOMPARE(m_microblog->media.value(post.mediaIds.first()).convertToFormat(QImage::Format_ARGB32), expected);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        run.app.terminate();
    }

    void aFailedPostIsSaidAndSendingAgainPostsOnce()
    {
        setUpAccount(m_microblog->token);
        // TakenThenDropped makes the fake keep the post while the app gets no good answer, so the
        // app sees a failure for a post that was made.
        m_microblog->postFailure = FakeMicroblog::Failure::TakenThenDropped;
        AppRun run;
        SendViewController* menu = openSendMenu(run);
        QVERIFY(menu);
        TweetComposeViewController* composer = chooseTweet(run, menu);
        QVERIFY(composer);
        QVERIFY(run.driver->tapView(composer->sendButton()));
        QVERIFY(pumpUntil(run, [&] { return !VisibleAlerts::lastMessage().isEmpty(); }));
        QCOMPARE(VisibleAlerts::lastMessage(), localized("TweetFailed"));
        // After the failure, the composer stays up so the same text can be sent again.
        QVERIFY(run.desk()->modalViewController() == composer);
        QCOMPARE(m_microblog->posts.size(), 1); // made, though its answer was lost
        AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
        run.driver->advance(1);

        m_microblog->postFailure = FakeMicroblog::Failure::None;
        // Requests to /statuses are counted before the retry, so the next check counts only what
        // the retry sends.
        const int postRequests = m_microblog->requestsTo("/statuses");
        QVERIFY(run.driver->tapView(composer->sendButton()));
        QVERIFY(pumpUntil(run, [&] { return !run.desk()->modalViewController(); }));
        // The retry sends exactly one more /statuses request, yet the fake still holds one post.
        // Only one /media request is made across both sends, so the picture is not uploaded again.
        QCOMPARE(m_microblog->requestsTo("/statuses"), postRequests + 1);
        QCOMPARE(m_microblog->posts.size(), 1);
        QCOMPARE(m_microblog->requestsTo("/media"), 1);
        run.app.terminate();
    }

    void withoutAnAccountTheRowSaysSo_data()
    {
        // address decides whether a settings file is written at all; token is what setUpAccount
        // keeps.
        QTest::addColumn<bool>("address");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("nothing set up") << false << QByteArray();
        QTest::newRow("no token") << true << QByteArray();
    }

    void withoutAnAccountTheRowSaysSo()
    {
        QFETCH(bool, address);
        QFETCH(QByteArray, token);
        // When address is false nothing is written, so the data root has no services settings.
        if (address)
            setUpAccount(token);
        AppRun run;
        SendViewController* menu = openSendMenu(run);
        QVERIFY(menu);
        // No composer appears. The row answers with the localized not-configured alert instead.
        QVERIFY(!chooseTweet(run, menu));
        QCOMPARE(VisibleAlerts::lastMessage(), localized("TwitterNotConfigured"));
        // Not one request reaches the fake in either case.
        QVERIFY(m_microblog->server().requests().isEmpty());
        run.app.terminate();
    }
};

INKWARDEN_TEST_MAIN(TestTweetEndToEnd)

} // namespace test_TweetEndToEnd
#include "test_TweetEndToEnd.moc"
