// The microblog account the tweet composer sends through, against the loopback fake: the picture
// uploaded and the text posted with it, failures of either step told and sent again without a
// second post or a second upload, an answer that never comes ended by the timeout, and what
// counts as an account that is set up.
#include "platform/foundation/RunLoop.h"
#include "sharing/MicroblogClient.h"
#include "sharing/SecretSlot.h"
#include "sharing/ServiceSettings.h"
#include "support/FakeMicroblog.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTest>
#include <optional>

namespace test_MicroblogClient {

// A 60 by 80 white picture with a blue band in rows 20–29 and columns 5–49. A wrong orientation or
// crop would then fail the comparison after the round trip.
QImage pagePicture()
{
    QImage picture(60, 80, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    for (int y = 20; y < 30; ++y)
        for (int x = 5; x < 50; ++x)
            picture.setPixel(x, y, qRgb(20, 30, 200));
    return picture;
}

// A client of the fake with the fake's token kept in memory.
struct Account {
    FakeMicroblog service;
    // The client's unique_ptr owns the slot, and the raw pointer lets tests change the token. The
    // fake is declared first so its address exists when the client is built.
    MemorySecretSlot* token = new MemorySecretSlot;
    MicroblogClient client { service.address(), std::unique_ptr<SecretSlot>(token) };
    std::optional<TweetAccount::Outcome> outcome;

    // Starts with the token the fake accepts, so requests succeed unless a test writes another.
    Account() { token->write(QString::fromLatin1(service.token)); }
    bool send(const QString& text, const QList<QImage>& images)
    {
        // Cleared before each send so waitForOutcome waits for this send's outcome, not an earlier
        // one.
        outcome.reset();
        return client.send(text, images, [this](const TweetAccount::Outcome& o) { outcome = o; });
    }
    bool waitForOutcome()
    {
        // Each poll also runs the run loop's idle work, since the clock is manual; gives up after
        // 10 s.
        return QTest::qWaitFor([&] {
            RunLoop::main().runUntilIdle();
            return outcome.has_value();
        }, 10000);
    }
};

// The network's events that are due, without waiting for more.
void settle()
{
    // Five passes deliver socket events that are already pending, without blocking or moving the
    // manual clock.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class TestMicroblogClient : public QObject {
    Q_OBJECT
private slots:
    void init() { RunLoop::main().useManualClock(0); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    void postsThePictureThenTheText()
    {
        Account a;
        const QImage picture = pagePicture();
        QVERIFY(a.send("#Inkwarden Trip notes ☀", { picture }));
        // While one send is in flight another is refused and returns false.
        QVERIFY(!a.send("a second tweet at once", {})); // one at a time
        QVERIFY(a.waitForOutcome());
        QVERIFY2(a.outcome->sent, qPrintable(a.outcome->problem));

        const QList<FakeServiceServer::Request> requests = a.service.server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].path, QByteArray("/api/1/media"));
        QCOMPARE(requests[1].path, QByteArray("/api/1/statuses"));
        for (const FakeServiceServer::Request& request : requests) {
            // The token travels only in the authorization header and never in a path.
            QCOMPARE(request.authorization(), "Bearer " + a.service.token);
            QVERIFY(!request.path.contains(a.service.token));
        }
        QCOMPARE(a.service.posts.size(), 1);
        const FakeMicroblog::Post post = a.service.posts.first();
        QCOMPARE(post.text, QString("#Inkwarden Trip notes ☀"));
        QCOMPARE(post.mediaIds, QStringList { "m1" });
        QVERIFY(!post.idempotencyKey.isEmpty());
        QCOMPARE(a.service.media.value("m1").convertToFormat(QImage::Format_ARGB32), picture);

        // The next tweet, even with the same text, is a tweet of its own.
        QVERIFY(a.send("#Inkwarden Trip notes ☀", { picture }));
        QVERIFY(a.waitForOutcome());
        QCOMPARE(a.service.posts.size(), 2);
        // A later send of the same text carries a different idempotency key, so the service treats
        // it as a new tweet.
        QVERIFY(a.service.posts[1].idempotencyKey != post.idempotencyKey);
    }

    void failuresAreToldAndASecondSendPostsOnce_data()
    {
        using F = FakeMicroblog::Failure;
        QTest::addColumn<int>("upload");
        QTest::addColumn<int>("post");
        QTest::addColumn<double>("wait");
        QTest::addColumn<bool>("uploadAgain");
        QTest::addColumn<int>("postsMade");
        // Upload failures leave no post and need a second upload. Post failures reuse the uploaded
        // picture. In "taken, answer lost" the service stored the post before the answer was
        // dropped, so the resend must not add a second. Silent rows wait kTimeout + 1.
        QTest::newRow("upload: server error") << int(F::ServerError) << int(F::None) << 0.0 << true << 0;
        QTest::newRow("upload: connection dropped") << int(F::Drop) << int(F::None) << 0.0 << true << 0;
        QTest::newRow("upload: no answer") << int(F::Silent) << int(F::None) << MicroblogClient::kTimeout + 1 << true << 0;
        QTest::newRow("post: server error") << int(F::None) << int(F::ServerError) << 0.0 << false << 0;
        QTest::newRow("post: taken, answer lost") << int(F::None) << int(F::TakenThenDropped) << 0.0 << false << 1;
        QTest::newRow("post: no answer") << int(F::None) << int(F::Silent) << MicroblogClient::kTimeout + 1 << false << 0;
    }

    void failuresAreToldAndASecondSendPostsOnce()
    {
        QFETCH(int, upload);
        QFETCH(int, post);
        QFETCH(double, wait);
        QFETCH(bool, uploadAgain);
        QFETCH(int, postsMade);
        Account a;
        a.service.uploadFailure = FakeMicroblog::Failure(upload);
        a.service.postFailure = FakeMicroblog::Failure(post);
        const QImage picture = pagePicture();
        QVERIFY(a.send("#Inkwarden page", { picture }));
        if (wait > 0) {
            // Waits until the silent request reaches the fake: the post's is the second request,
            // the upload's the first.
            QVERIFY(QTest::qWaitFor([&] { return a.service.server().requests().size() == (post ? 2 : 1); }));
            settle();
            // Advancing wait − 2, which is kTimeout − 1, stays short of the timeout; the next 2
            // seconds pass it.
            RunLoop::main().advance(wait - 2);
            settle();
            QVERIFY(!a.outcome); // still waiting, short of the timeout
            RunLoop::main().advance(2);
        }
        QVERIFY(a.waitForOutcome());
        QVERIFY(!a.outcome->sent);
        QVERIFY(!a.outcome->refused);
        QVERIFY(!a.outcome->problem.isEmpty());
        QCOMPARE(a.service.posts.size(), postsMade);

        a.service.uploadFailure = a.service.postFailure = FakeMicroblog::Failure::None;
        // Uploads counted before the resend, so only those made by the resend are compared below.
        const int uploads = a.service.requestsTo("/media");
        QVERIFY(a.send("#Inkwarden page", { picture }));
        QVERIFY(a.waitForOutcome());
        QVERIFY2(a.outcome->sent, qPrintable(a.outcome->problem));
        // Still one post after the resend, even in the row where the first post was taken and its
        // answer lost.
        QCOMPARE(a.service.posts.size(), 1);
        QCOMPARE(a.service.requestsTo("/media") - uploads, uploadAgain ? 1 : 0);
        QCOMPARE(a.service.posts.first().text, QString("#Inkwarden page"));
    }

    void aChangedTweetAfterAFailureIsANewOne()
    {
        Account a;
        // The first post is stored but its answer is lost; changed text must then produce a second
        // post, not be folded into the first.
        a.service.postFailure = FakeMicroblog::Failure::TakenThenDropped;
        QVERIFY(a.send("first words", { pagePicture() }));
        QVERIFY(a.waitForOutcome());
        QVERIFY(!a.outcome->sent);
        a.service.postFailure = FakeMicroblog::Failure::None;
        QVERIFY(a.send("other words", { pagePicture() }));
        QVERIFY(a.waitForOutcome());
        QVERIFY(a.outcome->sent);
        QCOMPARE(a.service.posts.size(), 2);
        QCOMPARE(a.service.posts[1].text, QString("other words"));
    }

    void aRefusedTokenIsToldAsSuch_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("another token") << "old-token";
        // An empty token must be reported as refused, like a wrong one.
        QTest::newRow("no token") << "";
    }

    void aRefusedTokenIsToldAsSuch()
    {
        QFETCH(QString, kept);
        Account a;
        a.token->write(kept);
        QVERIFY(a.send("#Inkwarden", { pagePicture() }));
        QVERIFY(a.waitForOutcome());
        QVERIFY(!a.outcome->sent);
        QVERIFY(a.outcome->refused);
        QVERIFY(a.service.posts.isEmpty());
        if (!kept.isEmpty())
            QVERIFY(!a.outcome->problem.contains(kept)); // a token is never told
    }

    void aCancelledSendNeverReports()
    {
        Account a;
        a.service.uploadFailure = FakeMicroblog::Failure::Silent;
        QVERIFY(a.send("#Inkwarden", { pagePicture() }));
        // Cancels only once the upload has reached the fake, then moves the clock two timeouts on;
        // no outcome may follow.
        QVERIFY(QTest::qWaitFor([&] { return a.service.requestsTo("/media") == 1; }));
        a.client.cancel();
        RunLoop::main().advance(MicroblogClient::kTimeout * 2);
        settle();
        QVERIFY(!a.outcome);
        a.service.uploadFailure = FakeMicroblog::Failure::None;
        // After the cancel the client takes a new send at once.
        QVERIFY(a.send("#Inkwarden", { pagePicture() })); // free for the next one
        QVERIFY(a.waitForOutcome());
        QVERIFY(a.outcome->sent);
    }

    void accountSetUp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("problem");
        // Https and loopback http are accepted. A missing address, plain http to another host and
        // an empty token each give a problem naming it.
        QTest::newRow("set up") << "https://microblog.example/api/1" << "t0k3n" << "";
        QTest::newRow("loopback http") << "http://127.0.0.1:9/api" << "t0k3n" << "";
        QTest::newRow("no address") << "" << "t0k3n" << "MicroblogAddress not set";
        QTest::newRow("plain http elsewhere") << "http://microblog.example/api" << "t0k3n" << "not an https address";
        QTest::newRow("no token") << "https://microblog.example/api/1" << "" << "no access token";
    }

    void accountSetUp()
    {
        QFETCH(QString, address);
        QFETCH(QString, token);
        QFETCH(QString, problem);
        QVariantMap map;
        // The key is left out rather than set empty, so "no address" tests a missing setting.
        if (!address.isEmpty())
            map["MicroblogAddress"] = address;
        MemorySecretSlot slot;
        slot.write(token);
        // An empty string means the account is set up; otherwise the text must contain the
        // expected fragment.
        const QString found = MicroblogClient::accountProblem(ServiceSettings::fromMap(map), slot);
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }
};

INKWARDEN_TEST_MAIN(TestMicroblogClient)

} // namespace test_MicroblogClient
#include "test_MicroblogClient.moc"
