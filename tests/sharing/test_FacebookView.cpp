/*
 * Drives the posting sheet end to end over the social network fixture. Stage puts the sheet in a
 * key window with a manual clock, a red page picture and a sound counter. Tests tap its buttons,
 * answer sign-ins as the browser would, and pump network replies until the sheet closes or an
 * alert shows. They check the layout in both orientations and that a press while logged out signs
 * in and then posts without a second press. They also check that a refused post signs in and
 * retries once, that failures raise one alert and are not repeated, and how the login menu and
 * name label follow logins and logouts.
 */
#include "SocialNetworkFixture.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "core/ui_common/LabeledButton.h"
#include "sharing/FacebookView.h"
#include "support/MouseDriver.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QTest>

namespace test_FacebookView {

// The sheet over a window, its session over the loopback fake; sounds are counted.
struct Stage {
    // The fixture comes first, so its stores, fake network and session exist before the window and
    // sheet and outlive them.
    SocialNetworkFixture f;
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<FacebookView> sheet;
    int sounds = 0;

    // A session is made here only if the test has not made one, so a test that saved a sign-in
    // calls makeSession first and the session reads it.
    void open(QSizeF size = QSizeF(768, 1024))
    {
        TestDriver::useManualClock();
        if (!f.session)
            f.makeSession();
        window.setFrame(QRectF(QPointF(), size));
        window.makeKeyAndVisible(); // alerts show in the key window
        sheet = std::make_shared<FacebookView>(QRectF(QPointF(), size), f.session.get());
        sheet->setSoundPlayer([this] { ++sounds; });
        QImage page(40, 50, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::red);
        sheet->setImageToSend(page);
        window.addSubview(sheet);
        driver.flush();
        // Advancing 0.05 s past the opening animation leaves the sheet in place and taking
        // touches.
        driver.advance(FacebookView::kOpenDuration + 0.05);
    }
    // Opened over a saved sign-in whose user's name is known.
    void openSignedIn()
    {
        // The expiry is a day after the fixture's fixed now, so the saved sign-in counts as valid.
        f.saveLogin("token-1", SocialNetworkFixture::kNow.addDays(1));
        // With the name already saved, the label can show it without a fetch.
        f.defaults.setString("Ada Example", "FBUsernameKey");
        f.makeSession();
        open();
    }
    void send() { QVERIFY(driver.tapView(sheet->sendButton())); }
    // The sheet counts as closed once it has been removed from its superview.
    bool closed() const { return sheet->superview() == nullptr; }
    // Network replies and the calls they schedule, until `done`.
    bool pumpUntil(const std::function<bool()>& done)
    {
        // Each check also advances the driver's clock by 0.01 s, so animations and timers started
        // by replies move while waiting.
        return SocialNetworkFixture::pumpUntil([&] {
            driver.advance(0.01);
            return done();
        });
    }
    // Turns of the loop and the clock, with any network traffic they start.
    void settle()
    {
        // 20 turns of 0.05 s give 1 s of clock time, with any request they would start able to go
        // out and be counted.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            driver.advance(0.05);
        }
    }
    // Counts photo posts seen by the fake, matched by path prefix.
    int posts() const { return f.network.requestsTo("/v1/me/photos").size(); }
    static QList<AlertView*> alerts() { return AlertView::visibleAlerts(); }
};

class TestFacebookView : public QObject {
    Q_OBJECT

private slots:
    void init() { Keyboard::setOnScreenKeyboardEnabled(false); }

    void opensAboveTheCentreWithTheLoginStatus()
    {
        Stage s;
        s.openSignedIn();
        FacebookView& sheet = *s.sheet;
        const QSizeF size = sheet.baseView()->bounds().size();
        // The sheet is centred and then raised 100 points. For a base view of w by h in 768 by
        // 1024, its top left is (384 − w/2, 412 − h/2).
        QCOMPARE(sheet.baseView()->frame().topLeft(),
            QPointF(768 / 2 - size.width() / 2, 1024 / 2 - size.height() / 2 - 100));
        QVERIFY(sheet.baseView()->isUserInteractionEnabled());
        QCOMPARE(sheet.loginStatusLabel()->text(), localized("LoggedInAs"));
        QCOMPARE(sheet.userNameLabel()->text(), QString("Ada Example"));
        // Status, name and settings button follow one another.
        QCOMPARE(sheet.userNameLabel()->frame().left(), sheet.loginStatusLabel()->frame().right());
        // The settings button sits 4 points right of the name, which in turn starts where the
        // status label ends.
        QCOMPARE(sheet.settingsButton()->frame().left(), sheet.userNameLabel()->frame().right() + 4);
        QCOMPARE(sheet.facebookTitle()->text(), QString("Facebook"));
        QVERIFY(s.f.browserOpened.isEmpty()); // opening the sheet signs nobody in
    }

    void landscapeKeyboardPlace()
    {
        Stage s;
        s.open(QSizeF(1024, 768));
        const double bh = s.sheet->baseView()->bounds().height();
        // In landscape with the keyboard up, the sheet is centred in the 768 − 352 = 416 points
        // above it, so top = 208 − bh/2. After the keyboard hides and 0.3 s passes, the top is 384
        // − bh/2 − 100.
        QCOMPARE(s.sheet->baseView()->frame().top(), (768 - 352) / 2 - bh / 2);
        s.sheet->keyboardWillHide();
        s.driver.advance(0.3);
        QCOMPARE(s.sheet->baseView()->frame().top(), 768 / 2 - bh / 2 - 100);
    }

    void sendWhileLoggedOutSignsInThenPostsWithoutASecondPress()
    {
        Stage s;
        s.open();
        s.sheet->textView()->setText("My page");
        MouseDriver mouse(&s.window, &s.driver);
        // A mouse click at the send button's centre, converted to window coordinates, rather than
        // a direct tap on the view.
        mouse.click(s.sheet->sendButton()->convertPointToView(s.sheet->sendButton()->bounds().center(), nullptr));
        QCOMPARE(s.f.browserOpened.size(), 1);
        QVERIFY(!s.sheet->messageLabel()->isHidden());
        QCOMPARE(s.sheet->messageLabel()->text(), localized("LoggingIn"));
        QVERIFY(s.sheet->spinner()->isAnimating());

        // signInAs answers the one opened page with its state; the post then goes out with no
        // second press.
        QVERIFY(s.f.signInAs("token-1"));
        QVERIFY(s.pumpUntil([&] { return s.closed(); }));
        QCOMPARE(s.sounds, 1);
        QCOMPARE(s.posts(), 1);
        const FakeSocialNetwork::Request post = s.f.network.requestsTo("/v1/me/photos").first();
        QCOMPARE(post.authorization(), QByteArray("Bearer token-1"));
        QVERIFY(post.body.contains("name=\"message\""));
        QVERIFY(post.body.contains("My page"));
        QVERIFY(post.body.contains("Content-Type: image/png"));
        // The multipart body carries the picture as PNG, starting with the PNG file signature.
        QVERIFY(post.body.contains("\x89PNG"));
    }

    void refusedPostSignsInOnceMoreAndPostsAgain()
    {
        Stage s;
        // "stale-token" is not the fake's accepted token, so the first post gets 401 with code
        // 190.
        s.f.saveLogin("stale-token", SocialNetworkFixture::kNow.addDays(1)); // the network refuses it
        s.f.makeSession();
        s.open();
        s.send();
        QCOMPARE(s.sheet->messageLabel()->text(), localized("Sending"));
        QVERIFY(s.pumpUntil([&] { return s.f.browserOpened.size() == 1; }));
        QCOMPARE(s.sheet->messageLabel()->text(), localized("LoggingIn"));
        // The logout that follows the refusal finishes after this clock step, removing the saved
        // token.
        s.driver.advance(0.05); // the logout ends: the saved sign-in is gone
        QVERIFY(!s.f.credentials.contains("FBAccessTokenKey"));
        QVERIFY(!s.sheet->messageLabel()->isHidden());

        QVERIFY(s.f.signInAs("token-1"));
        QVERIFY(s.pumpUntil([&] { return s.closed(); }));
        // Two posts, the refused one and the retry, but only one sound, for the one that
        // succeeded.
        QCOMPARE(s.posts(), 2);
        QCOMPARE(s.sounds, 1);
        QVERIFY(s.alerts().isEmpty());
    }

    void failuresAreReportedNotRepeated_data()
    {
        QTest::addColumn<QString>("savedToken");
        QTest::addColumn<int>("serverStatus"); // 0: the usual answers
        QTest::addColumn<int>("signIns");
        QTest::addColumn<int>("posts");
        // Server error: a scripted 500 answers the only post, with no sign-in. Stale token: the
        // post is refused, one sign-in follows, and the new token is refused too, giving 2 posts
        // before the alert.
        QTest::newRow("server error") << "token-1" << 500 << 0 << 1;
        QTest::newRow("refused again after the new sign-in") << "stale" << 0 << 1 << 2;
    }

    void failuresAreReportedNotRepeated()
    {
        QFETCH(QString, savedToken);
        QFETCH(int, serverStatus);
        QFETCH(int, signIns);
        QFETCH(int, posts);
        Stage s;
        s.f.saveLogin(savedToken, SocialNetworkFixture::kNow.addDays(1));
        if (serverStatus)
            s.f.network.script(serverStatus, "{}");
        s.f.makeSession();
        s.open();
        s.send();
        // Waits for the alert, or, in the row that expects a sign-in, for the sign-in page to
        // open.
        QVERIFY(s.pumpUntil([&] { return !s.alerts().isEmpty() || (signIns && s.f.browserOpened.size() == signIns); }));
        if (signIns) {
            QVERIFY(s.f.signInAs("refused-as-well"));
            QVERIFY(s.pumpUntil([&] { return !s.alerts().isEmpty(); }));
        }
        s.settle(); // nothing else goes out
        QCOMPARE(s.alerts().size(), 1);
        QCOMPARE(s.alerts().first()->message(), localized("FacebookPostFailed"));
        QCOMPARE(s.f.browserOpened.size(), signIns);
        QCOMPARE(s.posts(), posts);
        QCOMPARE(s.sounds, 0);
        QVERIFY(!s.closed());
        QVERIFY(s.sheet->messageLabel()->isHidden());
        QVERIFY(s.sheet->baseView()->isUserInteractionEnabled());
        // The alert is dismissed here, since AlertView::visibleAlerts is read without reference to
        // this test.
        s.alerts().first()->dismissWithClickedButtonIndex(0, false);
    }

    void signInEndedWithoutATokenLeavesTheSheetReady_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "error=access_denied&error_reason=user_denied";
        QTest::newRow("failed") << "error=server_error";
    }

    void signInEndedWithoutATokenLeavesTheSheetReady()
    {
        QFETCH(QString, answer);
        Stage s;
        s.open();
        s.send();
        // An answer with an error and the pending state, but no token.
        QVERIFY(s.f.session->handleOpenURL(s.f.answer(answer)));
        s.driver.flush();
        QVERIFY(s.sheet->baseView()->isUserInteractionEnabled());
        QVERIFY(s.sheet->messageLabel()->isHidden());
        QCOMPARE(s.sheet->loginStatusLabel()->text(), localized("NotLoggedIn"));
        // The earlier press is forgotten, which is why the later sign-in below posts nothing.
        QVERIFY(!s.sheet->sendButtonTaped());
        // A later sign-in from the login menu posts nothing by itself.
        s.f.session->authorize();
        QVERIFY(s.f.signInAs("token-1"));
        // Pumps until the user's name has been fetched, so the name label can be checked.
        s.pumpUntil([&] { return s.f.notifications.contains("FBFetchUserInfoPassed"); });
        QCOMPARE(s.posts(), 0);
        QCOMPARE(s.sheet->userNameLabel()->text(), QString("Ada Example"));
    }

    void cancelClosesWithoutPosting()
    {
        Stage s;
        s.f.saveLogin("token-1", SocialNetworkFixture::kNow.addDays(1));
        s.f.makeSession();
        s.open();
        QVERIFY(s.driver.tapView(s.sheet->cancelButton()));
        s.driver.advance(FacebookView::kCloseDuration + 0.05);
        QVERIFY(s.closed());
        QCOMPARE(s.posts(), 0);
    }

    // For looking at: the sheet logged in, sending, and logged out with the login menu, at scale 2.
    void gallery()
    {
        Stage s;
        s.openSignedIn();
        s.sheet->textView()->setText("Notes from today's meeting");
        s.driver.flush();
        // Scene renders at scale 2, saved as pictures for inspection.
        TestPictures::save(s.driver.renderScene(2), "posting-sheet.png");
        s.sheet->showMessage(localized("Sending"));
        s.driver.flush();
        TestPictures::save(s.driver.renderScene(2), "posting-sheet-sending.png");
        s.sheet->hideMessage();
        // Logs out so that the settings button opens the menu with Login as its first button.
        s.f.session->logout();
        s.driver.advance(0.1);
        QVERIFY(s.driver.tapView(s.sheet->settingsButton()));
        s.driver.advance(0.5);
        TestPictures::save(s.driver.renderScene(2), "posting-sheet-login-menu.png");
        QCOMPARE(s.sheet->loginMenu()->buttonTitleAtIndex(0), localized("Login"));
    }

    void loginMenuLogsOutAValidSession()
    {
        Stage s;
        s.f.saveLogin("token-1", SocialNetworkFixture::kNow.addDays(1));
        s.f.makeSession();
        s.open();
        QVERIFY(s.driver.tapView(s.sheet->settingsButton()));
        QVERIFY(s.sheet->loginMenu());
        QCOMPARE(s.sheet->loginMenu()->buttonTitleAtIndex(0), localized("Logout"));
        // Button 0 is Logout here: it posts only a logout notification and opens no browser.
        QVERIFY(s.driver.tapActionSheetButton(s.sheet->loginMenu(), 0));
        s.driver.advance(0.5);
        QCOMPARE(s.f.notifications, QStringList { "FBDidLogout" });
        QCOMPARE(s.sheet->loginStatusLabel()->text(), localized("NotLoggedIn"));
        QVERIFY(s.f.browserOpened.isEmpty());
    }

    // After a logout and a new login from the menu, the status says "not logged in" until the
    // user's name arrives, then "logged in as" with it: never "logged in as" nobody.
    void aNewLoginShowsTheNameOnlyOnceItArrives()
    {
        Stage s;
        s.openSignedIn();
        // The first pass taps Logout and the second taps Login, the first button of the menu each
        // time. Only the second opens the browser.
        for (int i = 0; i < 2; ++i) { // Logout, then Login
            QVERIFY(s.driver.tapView(s.sheet->settingsButton()));
            QVERIFY(s.driver.tapActionSheetButton(s.sheet->loginMenu(), 0));
            s.driver.advance(0.5);
        }
        QCOMPARE(s.f.browserOpened.size(), 1);
        // The fake now serves another name, so the label must show the fetched name rather than
        // the saved one.
        s.f.network.setUserName("Grace Example");
        QVERIFY(s.f.signInAs("token-1"));
        // The login notification has already been posted, yet the status stays "not logged in"
        // with an empty name until the fetch completes.
        QVERIFY(s.f.notifications.contains("FBDidLogin"));
        QCOMPARE(s.sheet->loginStatusLabel()->text(), localized("NotLoggedIn"));
        QCOMPARE(s.sheet->userNameLabel()->text(), QString());
        QVERIFY(s.pumpUntil([&] { return s.f.notifications.contains("FBFetchUserInfoPassed"); }));
        QCOMPARE(s.sheet->loginStatusLabel()->text(), localized("LoggedInAs"));
        QCOMPARE(s.sheet->userNameLabel()->text(), QString("Grace Example"));
    }
};

INKWARDEN_TEST_MAIN(TestFacebookView)

} // namespace test_FacebookView

#include "test_FacebookView.moc"
