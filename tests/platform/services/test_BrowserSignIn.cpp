/*
 * Tests BrowserSignIn, which opens an authorization address in a browser with a fresh state
 * parameter and later checks incoming URLs against that pending request. SignIn wires in a
 * recording opener and collects every answer that is delivered. Each test starts a sign-in and
 * feeds URLs to handleOpenURL. The test then checks three things: the Boolean result, which says
 * whether the URL was claimed; the delivered answers; and the answerRefused signal. init and
 * cleanup switch the main RunLoop to a manual clock and back, so lifetimes are measured with
 * advance rather than wall time.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/BrowserSignIn.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace test_BrowserSignIn {

// Answers must come back to this address; the URL tests use another host, scheme or path to show
// that other URLs are not claimed.
const QUrl kRedirect("inkwarden://cloud/signed-in");

// A sign-in whose browser is a recorder of the addresses it was asked to open.
struct SignIn {
    BrowserSignIn signIn;
    QList<QUrl> opened;
    QList<QUrlQuery> answers;
    bool browserStarts = true;

    SignIn()
    {
        // The opener records each address it is asked to open and returns browserStarts, so a test
        // can make the browser fail by clearing that flag before start.
        signIn.setOpener([this](const QUrl& address) {
            opened << address;
            return browserStarts;
        });
    }
    // Starts with a fixed authorization address that already has client_id and response_type. Each
    // delivered answer is appended to answers. The result is whatever BrowserSignIn::start
    // returns.
    bool start(double lifetime = BrowserSignIn::kDefaultLifetime)
    {
        return signIn.start(QUrl("https://accounts.example/authorize?client_id=k&response_type=code"), kRedirect,
            [this](const QUrlQuery& answer) { answers << answer; }, lifetime);
    }
    // Reads the state of the most recently opened address, which belongs to the newest request. It
    // is valid only after at least one start.
    QString state() const { return QUrlQuery(opened.last()).queryItemValue("state"); }
};

class TestBrowserSignIn : public QObject {
    Q_OBJECT

private slots:
    // The manual clock starts at 1000; only RunLoop::advance moves it.
    void init() { RunLoop::main().useManualClock(1000); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    void opensTheAddressWithAFreshState()
    {
        SignIn s;
        QVERIFY(s.start());
        QCOMPARE(s.opened.size(), 1);
        const QUrlQuery query(s.opened[0]);
        QCOMPARE(query.queryItemValue("client_id"), QString("k"));
        QVERIFY(s.state().size() >= 40); // 32 random bytes
        QVERIFY(s.start());
        // A second start must open an address with a different state from the first.
        QVERIFY(s.state() != QUrlQuery(s.opened[0]).queryItemValue("state"));
        QVERIFY(s.signIn.isPending());
    }

    // Where the answer arrives (query or fragment) and whether its state is the pending one.
    void answers_data()
    {
        QTest::addColumn<QString>("answer"); // %1 is replaced by the pending state
        QTest::addColumn<bool>("accepted");
        QTest::newRow("code in the query") << "inkwarden://cloud/signed-in?code=C1&state=%1" << true;
        QTest::newRow("token in the fragment") << "inkwarden://cloud/signed-in#access_token=C1&state=%1" << true;
        // Appending one character makes a state that is close to the pending one but not equal to
        // it.
        QTest::newRow("wrong state") << "inkwarden://cloud/signed-in?code=C1&state=%1x" << false;
        QTest::newRow("no state") << "inkwarden://cloud/signed-in?code=C1" << false;
        QTest::newRow("empty state") << "inkwarden://cloud/signed-in?code=C1&state=" << false;
        QTest::newRow("state of another request") << "inkwarden://cloud/signed-in?code=C1&state=AAAA" << false;
    }
    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        SignIn s;
        QVERIFY(s.start());
        QSignalSpy refused(&s.signIn, &BrowserSignIn::answerRefused);
        // handleOpenURL claims any URL at the redirect address, so it returns true for accepted
        // and refused answers alike. Acceptance shows only in answers and answerRefused.
        QVERIFY(s.signIn.handleOpenURL(QUrl(answer.arg(s.state()))));
        QCOMPARE(s.answers.size(), accepted ? 1 : 0);
        QCOMPARE(refused.size(), accepted ? 0 : 1);
        if (accepted) {
            const QUrlQuery got = s.answers[0];
            QVERIFY(got.hasQueryItem("code") || got.hasQueryItem("access_token"));
            // The delivered answer has the state removed but keeps the code or token.
            QVERIFY(!got.hasQueryItem("state"));
            QVERIFY(!s.signIn.isPending());
            // The same answer again (a replay) finds nothing pending.
            QVERIFY(s.signIn.handleOpenURL(QUrl(answer.arg(s.state()))));
            QCOMPARE(s.answers.size(), 1);
            QCOMPARE(refused.size(), 1);
        } else {
            // A forged answer does not end the user's own sign-in: the right one still completes.
            QVERIFY(s.signIn.isPending());
            // After a refusal the pending state is unchanged, so the genuine answer with code C2
            // is still delivered.
            QVERIFY(s.signIn.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=C2&state=" + s.state())));
            QCOMPARE(s.answers.size(), 1);
            QCOMPARE(s.answers[0].queryItemValue("code"), QString("C2"));
        }
    }

    void urlsOfOthersAreLeftAlone()
    {
        SignIn s;
        QVERIFY(s.start());
        // These differ from kRedirect in host, in scheme and in path, so none of them is claimed.
        for (const char* other : { "inkwarden://notes/signed-in?state=x", "fb123://authorize#access_token=t",
                 "inkwarden://cloud/other?code=1" })
            QVERIFY(!s.signIn.handleOpenURL(QUrl(other)));
        QVERIFY(s.signIn.isPending());
        QVERIFY(s.answers.isEmpty());
    }

    void anAnswerAfterTheLifetimeIsRefused()
    {
        SignIn s;
        QVERIFY(s.start(60));
        const QString state = s.state();
        // 61 seconds is one past the 60-second lifetime given to start.
        RunLoop::main().advance(61);
        QSignalSpy refused(&s.signIn, &BrowserSignIn::answerRefused);
        QVERIFY(s.signIn.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=C&state=" + state)));
        QVERIFY(s.answers.isEmpty());
        QCOMPARE(refused.size(), 1);
        // The refusal reason is the signal's first argument.
        QVERIFY(refused[0][0].toString().contains("too long"));
        QVERIFY(!s.signIn.isPending());
    }

    void aReplacedOrCancelledRequestTakesNoAnswer()
    {
        SignIn s;
        QVERIFY(s.start());
        const QString first = s.state();
        QVERIFY(s.start());
        // The first state went stale when the second start replaced it. The URL is claimed, but
        // nothing is delivered.
        QVERIFY(s.signIn.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=old&state=" + first)));
        QVERIFY(s.answers.isEmpty());
        // After cancel, even the current state gets no answer.
        s.signIn.cancel();
        QVERIFY(s.signIn.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=new&state=" + s.state())));
        QVERIFY(s.answers.isEmpty());
    }

    void anAnswerWhileNoneIsPendingIsRefused()
    {
        SignIn s;
        // With the redirect address set but no start, the URL is still recognised and refused.
        s.signIn.setRedirectAddress(kRedirect);
        QSignalSpy refused(&s.signIn, &BrowserSignIn::answerRefused);
        QVERIFY(s.signIn.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=C&state=guessed")));
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused[0][0].toString().contains("no sign-in was started"));
        QVERIFY(s.answers.isEmpty());
    }

    void aBrowserThatDoesNotStartLeavesNothingPending()
    {
        SignIn s;
        s.browserStarts = false;
        // When the opener returns false, start returns false and no request stays pending.
        QVERIFY(!s.start());
        QVERIFY(!s.signIn.isPending());
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestBrowserSignIn)

} // namespace test_BrowserSignIn

#include "test_BrowserSignIn.moc"
