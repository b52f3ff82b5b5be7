/*
 * Exercises the social-network session against a loopback fake of the network that
 * SocialNetworkFixture provides. Each test builds a fresh fixture and seeds it with a saved login,
 * an accepted token or a scripted answer, then makes the session. It drives the session through
 * authorize, handleOpenURL, logout or a Graph request, and pumps the event loop until the delegate
 * or the notification list shows an outcome. The checks read the notifications posted, the browser
 * addresses opened, the credential store, the plain settings file and the requests the fake
 * received.
 */
#include "SocialNetworkFixture.h"
#include "platform/services/BrowserSignIn.h"
#include "sharing/SocialNetworkRequest.h"
#include "support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <optional>

namespace test_SocialNetworkSession {

// Keeps the one outcome a request ends with, so a test can pump until either optional is set; both
// stay empty while the request is still running.
struct RecordingRequestDelegate : SocialNetworkRequestDelegate {
    std::optional<QVariantMap> loaded;
    std::optional<SocialNetworkError> failed;
    void requestDidLoad(SocialNetworkRequest*, const QVariantMap& result) override { loaded = result; }
    void requestDidFail(SocialNetworkRequest*, const SocialNetworkError& error) override { failed = error; }
};

// A picture whose PNG is large (noise does not compress).
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The seed is fixed so every run draws the same picture. Each pixel is the next value of a
    // 32-bit linear congruential sequence, with the multiply and add wrapping modulo 2^32.
    quint32 x = 12345;
    for (int y = 0; y < side; ++y) {
        // Format_RGB32 stores one quint32 per pixel, so a scan line can be written as an array of
        // `side` words.
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int i = 0; i < side; ++i)
            line[i] = x = x * 1664525u + 1013904223u;
    }
    return image;
}

// The session's saved sign-in, browser sign-in with its state check, logout, and the user's name,
// against a loopback fake of the network.
class TestSocialNetworkSession : public QObject {
    Q_OBJECT

private slots:
    // Only a complete answer is a result; a token refused while the picture of a post was being
    // sent (the network answering at once and closing under it) is still a refused token.
    void postsEndByTheirWholeAnswer_data()
    {
        using Response = FakeServiceServer::Response;
        QTest::addColumn<Response>("answer");
        QTest::addColumn<bool>("tokenRefused");
        QTest::addColumn<bool>("authorization");
        // A well-formed JSON answer sent chunked but cut before its last chunk, so the client
        // never receives a complete answer.
        Response cut = FakeServiceServer::json(R"({"id":"1001","post_id":"42_1001"})");
        cut.kind = Response::Kind::ChunkedCut;
        // Sixty-four KiB of spaces sent 1600 times as chunks, which is 104,857,600 bytes in all.
        // The row expects this to end as a plain failure, not as the result of a post.
        Response huge = FakeServiceServer::json(QByteArray(64 * 1024, ' '));
        huge.kind = Response::Kind::Chunked;
        huge.repeat = 1600;
        // The default Response is never scripted, because the refused-token branch below sets up
        // the network instead.
        QTest::newRow("refused before the picture was read") << Response() << true << true;
        QTest::newRow("answer without its last chunk") << cut << false << false;
        QTest::newRow("chunked answer past the bound") << huge << false << false;
    }
    void postsEndByTheirWholeAnswer()
    {
        using Response = FakeServiceServer::Response;
        QFETCH(Response, answer);
        QFETCH(bool, tokenRefused);
        QFETCH(bool, authorization);
        SocialNetworkFixture f;
        // The token is good for one more day, so the session starts signed in and the post goes
        // out carrying token-1.
        f.saveLogin("token-1", SocialNetworkFixture::kNow.addDays(1));
        if (tokenRefused) {
            // The fake accepts only "other", so token-1 is refused. It answers before reading more
            // than 64 KiB of a body, and the 600 x 600 noise picture is far larger than that.
            f.network.setAcceptedToken("other");
            f.network.server().setAnswersBeforeBodiesOf(64 * 1024);
        } else {
            f.network.script(answer);
        }
        SocialNetworkSession& session = f.makeSession();
        RecordingRequestDelegate delegate;
        session.client().requestWithGraphPath("me/photos", { { "source", QVariant::fromValue(noise(600)) }, { "message", "hi" } },
            "POST", &delegate);
        // The test fails if pumping stops before the delegate hears either outcome.
        QVERIFY(SocialNetworkFixture::pumpUntil([&] { return delegate.loaded || delegate.failed; }));
        QVERIFY(!delegate.loaded);
        // Every row ends in failure. Only the refused-token row counts as an authorization error,
        // and no row may echo the token in its message.
        QCOMPARE(delegate.failed->isAuthorization(), authorization);
        QVERIFY(!delegate.failed->message.contains("token-1"));
    }

    // Only a token with an expiry still in the future is valid. A missing half, or an expiry one
    // second in the past, counts as no sign-in.
    void savedSignIn_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QDateTime>("expiry");
        QTest::addColumn<bool>("valid");
        const QDateTime now = SocialNetworkFixture::kNow;
        QTest::newRow("valid") << "token-1" << now.addDays(10) << true;
        QTest::newRow("expired") << "token-1" << now.addSecs(-1) << false;
        QTest::newRow("token without expiry") << "token-1" << QDateTime() << false;
        QTest::newRow("expiry without token") << QString() << now.addDays(10) << false;
        QTest::newRow("nothing saved") << QString() << QDateTime() << false;
    }

    void savedSignIn()
    {
        QFETCH(QString, token);
        QFETCH(QDateTime, expiry);
        QFETCH(bool, valid);
        SocialNetworkFixture f;
        f.saveLogin(token, expiry);
        SocialNetworkSession& session = f.makeSession();
        // Lets queued work run, so a sign-in the session started on its own would show up in the
        // checks below.
        SocialNetworkFixture::settle();
        // Making the session never starts a sign-in by itself.
        QCOMPARE(session.isSessionValid(), valid);
        QVERIFY(f.browserOpened.isEmpty());
        QVERIFY(f.notifications.isEmpty());

        // authorize opens the browser only when the saved login is not valid, and it opens it
        // once.
        session.authorize();
        QCOMPARE(f.browserOpened.size(), valid ? 0 : 1);
        if (!valid) {
            // Reads the query of the sign-in address the session handed to the browser.
            const QUrlQuery query(f.browserOpened.first());
            QCOMPARE(query.queryItemValue("client_id"), QString("12345"));
            QCOMPARE(query.queryItemValue("scope"), QString("user_about_me,publish_stream"));
            QCOMPARE(query.queryItemValue("redirect_uri"), QString("fb12345://authorize"));
            // The state is compared later with the answer's state; the test requires only that it
            // be at least 32 characters long.
            QVERIFY(query.queryItemValue("state").size() >= 32);
        }
    }

    void signInSavesTheTokenProtectedAndFetchesTheName()
    {
        SocialNetworkFixture f;
        SocialNetworkSession& session = f.makeSession();
        session.authorize();
        // A lifetime of 7200 seconds is stored as kNow plus 7200, so the session measures expiry
        // on the fixture's fixed clock.
        QVERIFY(f.signInAs("token-1", 7200));
        QVERIFY(session.isSessionValid());
        QCOMPARE(f.notifications, QStringList { "FBDidLogin" }); // before the name is known
        QCOMPARE(f.credentials.value("FBAccessTokenKey"), std::optional<QString>("token-1"));
        QCOMPARE(f.credentials.dateTime("FBExpirationDateKey"), std::optional(SocialNetworkFixture::kNow.addSecs(7200)));

        QVERIFY(SocialNetworkFixture::pumpUntil([&] { return f.notifications.size() == 2; }));
        QCOMPARE(f.notifications, (QStringList { "FBDidLogin", "FBFetchUserInfoPassed" }));
        QCOMPARE(session.facebookUserName(), QString("Ada Example"));
        // value(0) returns an empty Request if the name was never fetched, and then the header
        // comparison below fails.
        const FakeSocialNetwork::Request me = f.network.requestsTo("/v1/me").value(0);
        QCOMPARE(me.authorization(), QByteArray("Bearer token-1"));
        QVERIFY(!me.path.contains("token-1")); // never in an address

        // The token is in no plain settings file.
        f.defaults.synchronize();
        QFile plain(f.defaults.filePath());
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QVERIFY(!plain.readAll().contains("token-1"));
        // credentials.value returns the token, yet the credentials file does not contain it as
        // plain text.
        QFile secret(f.credentials.filePath());
        QVERIFY(secret.open(QIODevice::ReadOnly));
        QVERIFY(!secret.readAll().contains("token-1"));
    }

    // Nothing the session or its client says (warnings included) holds the token.
    void theTokenIsNeverLogged()
    {
        // Static because the handler is a lambda with no captures, which converts to the
        // QtMessageHandler function pointer and can reach only static data.
        static QStringList messages;
        messages.clear();
        // The previous handler is kept so it can be put back once the messages are gathered.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
        {
            SocialNetworkFixture f;
            // With only "other" accepted, the name fetch and the post are both refused, which
            // gives the session warnings to log.
            f.network.setAcceptedToken("other");
            SocialNetworkSession& session = f.makeSession();
            session.authorize();
            // A forged-state answer that carries the token comes first and must be refused without
            // logging it; signInAs then completes with the right state.
            session.handleOpenURL(f.answer("access_token=secret-token-9&expires_in=60", "forged"));
            QVERIFY(f.signInAs("secret-token-9"));
            SocialNetworkFixture::pumpUntil([&] { return f.notifications.contains("FBFetchUserInfoFailed"); });
            // No delegate, so the refusal of this post can surface only in the log.
            session.client().requestWithGraphPath("me/photos", { { "message", "hi" } }, "POST", nullptr);
            SocialNetworkFixture::pumpUntil([&] { return session.client().requestsInFlight() == 0; });
        }
        // The fixture is destroyed before the handler is restored, so anything logged during
        // teardown is also checked.
        qInstallMessageHandler(previous);
        // Makes sure the handler caught something, so the loop below checks real messages.
        QVERIFY(!messages.isEmpty()); // the refusals were said
        for (const QString& message : messages)
            QVERIFY2(!message.contains("secret-token-9"), qPrintable(message));
    }

    void signInThatEndsWithoutAToken_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("notifications");
        const QStringList cancelled { "FBLoginCancelled", "FBDidNotLogin" };
        const QStringList failed { "FBLoginFailed", "FBDidNotLogin" };
        // error_reason=user_denied means a cancel whatever the error word is. A server error, a
        // token without expires_in and a token containing a blank (a%20b) all fail.
        QTest::newRow("user said no") << "error=access_denied&error_reason=user_denied" << cancelled;
        QTest::newRow("user denied, other error word") << "error=denied&error_reason=user_denied" << cancelled;
        QTest::newRow("server error") << "error=server_error" << failed;
        QTest::newRow("no lifetime") << "access_token=abc" << failed;
        QTest::newRow("token with a blank") << "access_token=a%20b&expires_in=60" << failed;
    }

    void signInThatEndsWithoutAToken()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, notifications);
        SocialNetworkFixture f;
        SocialNetworkSession& session = f.makeSession();
        session.authorize();
        // The URL is taken as the sign-in's answer, so the call returns true even though no token
        // results.
        QVERIFY(session.handleOpenURL(f.answer(answer)));
        QCOMPARE(f.notifications, notifications);
        QVERIFY(!session.isSessionValid());
        QVERIFY(!f.credentials.contains("FBAccessTokenKey"));
    }

    void answersNotAskedForAreRefused()
    {
        SocialNetworkFixture f;
        SocialNetworkSession& session = f.makeSession();
        session.authorize();
        // Built now with the pending sign-in's state, but replayed only later.
        const QUrl first = f.answer("access_token=token-1&expires_in=60");
        // A wrong state and an empty state are both ignored.
        session.handleOpenURL(f.answer("access_token=evil&expires_in=60", "forged-state"));
        session.handleOpenURL(f.answer("access_token=evil&expires_in=60", ""));
        // An unknown scheme and an https address are not answers to this sign-in, so handleOpenURL
        // returns false for both.
        QVERIFY(!session.handleOpenURL(QUrl("fb999://authorize#access_token=evil&expires_in=60")));
        QVERIFY(!session.handleOpenURL(QUrl("https://elsewhere/authorize#access_token=evil&expires_in=60")));
        QVERIFY(!session.isSessionValid());
        QVERIFY(f.notifications.isEmpty());
        QVERIFY(session.client().isLoginPending()); // a forged answer cannot end the user's sign-in

        // A second sign-in replaces the first: the first answer is stale now.
        session.authorize();
        session.handleOpenURL(first);
        QVERIFY(!session.isSessionValid());
        QVERIFY(f.signInAs("token-1"));
        QVERIFY(session.isSessionValid());
        // The answer is used once.
        session.handleOpenURL(f.answer("access_token=again&expires_in=60"));
        QCOMPARE(session.client().accessToken(), QString("token-1"));
        QCOMPARE(f.notifications.first(), QString("FBDidLogin"));
        QCOMPARE(f.notifications.count("FBDidLogin"), 1);
    }

    void lateAnswerEndsTheSignInAsFailed()
    {
        SocialNetworkFixture f;
        // Puts the shared main run loop on a manual clock, so the test can step time past the
        // sign-in's lifetime.
        RunLoop::main().useManualClock(1000);
        SocialNetworkSession& session = f.makeSession();
        session.authorize();
        // One past kDefaultLifetime, so the answer that follows arrives after the browser sign-in
        // expired.
        RunLoop::main().advance(BrowserSignIn::kDefaultLifetime + 1);
        f.signInAs("token-1");
        QVERIFY(!session.isSessionValid());
        QCOMPARE(f.notifications, (QStringList { "FBLoginFailed", "FBDidNotLogin" }));
        // Puts the shared run loop back on the system clock for the tests that follow.
        RunLoop::main().useSystemClock();
    }

    void logoutRemovesTheThreeValues()
    {
        SocialNetworkFixture f;
        f.saveLogin("token-1", SocialNetworkFixture::kNow.addDays(1));
        f.defaults.setString("Ada Example", "FBUsernameKey");
        SocialNetworkSession& session = f.makeSession();
        QVERIFY(session.isSessionValid());
        session.logout();
        SocialNetworkFixture::settle();
        QCOMPARE(f.notifications, QStringList { "FBDidLogout" });
        QVERIFY(!session.isSessionValid());
        QVERIFY(session.facebookUserName().isEmpty());
        // Opens the credentials file afresh through a separate store, so the check reads what is
        // on disk rather than the fixture's own object.
        for (const char* key : { "FBAccessTokenKey", "FBExpirationDateKey" })
            QVERIFY(!CredentialStore(f.credentials.filePath(), [] { return std::optional<QString>("fixed test key"); })
                         .contains(key));
        // Reads the plain settings file afresh in the same way.
        QVERIFY(!UserDefaults(f.defaults.filePath()).hasKey("FBUsernameKey"));
        session.authorize();
        QCOMPARE(f.browserOpened.size(), 1); // the next authorize signs in again
    }

    void nameThatCannotBeFetched()
    {
        SocialNetworkFixture f;
        // The name fetch gets a 500 error, but the sign-in itself still succeeds.
        f.network.script(500, R"({"error":{"message":"busy","code":2}})");
        SocialNetworkSession& session = f.makeSession();
        session.authorize();
        QVERIFY(f.signInAs("token-1"));
        QVERIFY(SocialNetworkFixture::pumpUntil([&] { return f.notifications.size() == 2; }));
        QCOMPARE(f.notifications, (QStringList { "FBDidLogin", "FBFetchUserInfoFailed" }));
        QVERIFY(session.facebookUserName().isEmpty());
    }

    void withoutSettingsASignInFailsPlainly()
    {
        SocialNetworkFixture f;
        // Default-constructed settings give the session nothing to build a sign-in address from.
        SocialNetworkSettings none;
        SocialNetworkSession& session = f.makeSession(none);
        session.authorize();
        SocialNetworkFixture::settle();
        QVERIFY(f.browserOpened.isEmpty());
        QCOMPARE(f.notifications, (QStringList { "FBLoginFailed", "FBDidNotLogin" }));
    }
};

// Expands to the test runner's entry point for this class.
INKWARDEN_TEST_MAIN(TestSocialNetworkSession)

} // namespace test_SocialNetworkSession

#include "test_SocialNetworkSession.moc"
