/*
 * Tests the cloud file session and client against a loopback fake service. Linking goes through a
 * recording browser with an S256 code challenge and a state check, and the code is exchanged for a
 * token kept in a memory slot. Account info is read with a bearer token, uploads are added as new
 * files with progress, and a refused token unlinks the session. Each test builds its own Linked
 * bundle, so the service, slot and session start fresh. init puts the run loop on a manual clock
 * and cleanup restores the system clock, so run-loop timers move only when a test advances them.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/BrowserSignIn.h"
#include "sharing/CloudFileClient.h"
#include "sharing/CloudFileSession.h"
#include "sharing/SecretSlot.h"
#include "support/FakeCloudService.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace test_CloudFileClient {

ServiceSettings cloudSettings(const QUrl& fake)
{
    QVariantMap map;
    map["CloudAppKey"] = "appkey";
    map["CloudAppSecret"] = "appsecret";
    map["CloudSignInAddress"] = "https://accounts.example/oauth2/authorize";
    map["CloudTokenAddress"] = fake.toString() + "/oauth2/token";
    map["CloudAPIAddress"] = fake.toString();
    // The content address carries a trailing slash and the API address does not; both lead to the
    // same fake.
    map["CloudContentAddress"] = fake.toString() + "/";
    return ServiceSettings::fromMap(map);
}

// A session against the fake, whose browser is a recorder, and whose token lives in memory.
struct Linked {
    // The fake is declared first, so its address exists when the session's settings are built
    // below.
    FakeCloudService service;
    // The session's unique_ptr owns the slot; the raw pointer lets tests write and read the token
    // while the session lives.
    MemorySecretSlot* token = new MemorySecretSlot;
    CloudFileSession session { cloudSettings(service.address()), std::unique_ptr<SecretSlot>(token) };
    QList<QUrl> opened;
    Linked()
    {
        // With this opener, link() starts no real browser: each sign-in address is recorded and
        // reported as opened.
        session.browserSignIn().setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // Reads the state of the most recent sign-in address so a test can echo it back. It needs at
    // least one address opened, since last() on an empty list is not allowed.
    QString state() const { return QUrlQuery(opened.last()).queryItemValue("state"); }
};

class TestCloudFileClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes to a file of that name in the test's temporary folder and returns its path;
    // a second call with the same name overwrites it.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

private slots:
    // A manual clock at 0 keeps run-loop timers still while QTest::qWaitFor pumps the network
    // replies.
    void init() { RunLoop::main().useManualClock(0); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    void linkingThroughTheBrowserKeepsTheToken()
    {
        Linked s;
        QSignalSpy changed(&s.session, &CloudFileSession::linkChanged);
        QVERIFY(!s.session.isLinked());
        QVERIFY(s.session.link());
        const QUrlQuery asked(s.opened.value(0));
        QCOMPARE(asked.queryItemValue("client_id"), QString("appkey"));
        QCOMPARE(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded), QString("inkwarden://cloud/signed-in"));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), QString("S256"));
        // The fake gets the challenge the browser was sent, so it can check the verifier that
        // arrives with the token request.
        s.service.expectedChallenge = asked.queryItemValue("code_challenge");

        // The answer echoes the pending state with a code, so the session goes on to exchange it.
        QVERIFY(s.session.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=CODE-1&state=" + s.state())));
        // linkChanged comes only after the token request completes, hence the wait rather than a
        // direct check.
        QVERIFY(QTest::qWaitFor([&] { return !changed.isEmpty(); }));
        QCOMPARE(changed[0][0].toBool(), true);
        QVERIFY(s.session.isLinked());
        QCOMPARE(s.token->read(), QString("TOKEN-1"));
        // The secret travelled only to the token address, in the body.
        QCOMPARE(s.service.server().requests().size(), 1);
        QVERIFY(s.service.server().requests()[0].body.contains("client_secret=appsecret"));
        QVERIFY(!s.opened[0].toString().contains("appsecret"));
    }

    void answersThatAreNotGrantsLinkNothing_data()
    {
        QTest::addColumn<QString>("answer"); // %1: the pending state
        QTest::addColumn<int>("requests");
        // A forged state and a declined answer are stopped before any request, so the fake sees 0.
        // A code with the right state is exchanged, giving 1 request, and the fake's answer leaves
        // the session unlinked.
        QTest::newRow("wrong state") << "inkwarden://cloud/signed-in?code=CODE-1&state=%1-forged" << 0;
        QTest::newRow("declined") << "inkwarden://cloud/signed-in?error=access_denied&state=%1" << 0;
        QTest::newRow("code the service did not grant") << "inkwarden://cloud/signed-in?code=STOLEN&state=%1" << 1;
    }
    void answersThatAreNotGrantsLinkNothing()
    {
        QFETCH(QString, answer);
        QFETCH(int, requests);
        Linked s;
        QSignalSpy failed(&s.session, &CloudFileSession::linkFailed);
        QSignalSpy refused(&s.session.browserSignIn(), &BrowserSignIn::answerRefused);
        QVERIFY(s.session.link());
        QVERIFY(s.session.handleOpenURL(QUrl(answer.arg(s.state()))));
        // Either signal ends the wait: an answer refused before any exchange and a failed exchange
        // may report through different signals.
        QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty() || !refused.isEmpty(); }));
        QVERIFY(!s.session.isLinked());
        QCOMPARE(s.service.server().requests().size(), requests);
    }

    void accountLineAndUnlinking()
    {
        Linked s;
        // Writing the token straight into the slot links the session without going through the
        // browser.
        s.token->write("TOKEN-1");
        CloudFileClient client(s.session);
        QSignalSpy loaded(&client, &CloudFileClient::accountInfoLoaded);
        client.loadAccountInfo();
        QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty(); }));
        QCOMPARE(loaded[0][0].toString(), QString("Ada Lovelace"));
        QCOMPARE(s.service.server().requests()[0].headers.value("authorization"), QByteArray("Bearer TOKEN-1"));

        // Unlinking is local only: the single request counted below is still the account-info one.
        s.session.unlinkAll();
        QVERIFY(!s.session.isLinked());
        QCOMPARE(s.service.server().requests().size(), 1); // the service was not asked
    }

    void aRefusedTokenUnlinks()
    {
        Linked s;
        // The fake does not accept this token, so the account request gets 401.
        s.token->write("REVOKED");
        CloudFileClient client(s.session);
        QSignalSpy failed(&client, &CloudFileClient::accountInfoFailed);
        client.loadAccountInfo();
        QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty(); }));
        QVERIFY(failed[0][0].toString().contains("401"));
        // The failure text names the status but never repeats the token.
        QVERIFY(!failed[0][0].toString().contains("REVOKED"));
        QVERIFY(!s.session.isLinked());
    }

    void uploadsAreNewFilesWithProgress()
    {
        Linked s;
        s.token->write("TOKEN-1");
        CloudFileClient client(s.session);
        QSignalSpy progress(&client, &CloudFileClient::uploadProgress);
        QSignalSpy uploaded(&client, &CloudFileClient::fileUploaded);
        // 200000 bytes is large enough to produce progress reports before the upload completes;
        // the last report is 1.0.
        const QByteArray first(200000, 'a');
        client.uploadFile("Übung.pdf", "/Notes", file("one.pdf", first));
        QVERIFY(QTest::qWaitFor([&] { return uploaded.size() == 1; }));
        QCOMPARE(uploaded[0][0].toString(), QString("/Notes/Übung.pdf"));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last()[0].toDouble(), 1.0);
        QVERIFY(s.service.server().requests().last().headers.value("dropbox-api-arg").contains("\\u00dc"));

        // The same name again: the first file stays, the second lands beside it.
        client.uploadFile("Übung.pdf", "/Notes", file("two.pdf", "second"));
        QVERIFY(QTest::qWaitFor([&] { return uploaded.size() == 2; }));
        QCOMPARE(s.service.files.value("/Notes/Übung.pdf"), first);
        QCOMPARE(s.service.files.value("/Notes/Übung (1).pdf"), QByteArray("second"));
        // Mode "add" is why the service keeps the first file and renames the second to "Übung
        // (1).pdf" instead of overwriting.
        QCOMPARE(s.service.uploadArguments.last().value("mode").toString(), QString("add"));
    }

    void remotePaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // remotePath joins folder and name with a single slash. An empty folder gives a top-level
        // path, "/Notes/" does not double the slash, and blanks are kept as they are.
        QTest::newRow("top level") << "" << "/Week P1.png";
        QTest::newRow("folder") << "/Notes" << "/Notes/Week P1.png";
        QTest::newRow("trailing slash kept once") << "/Notes/" << "/Notes/Week P1.png";
        QTest::newRow("blanks stay") << "/My Notes " << "/My Notes /Week P1.png";
    }
    void remotePaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(CloudFileClient::remotePath(folder, "Week P1.png"), path);
    }

    void aFailedUploadSaysWhy()
    {
        Linked s;
        s.token->write("TOKEN-1");
        // Only the first upload fails; the message must carry 503, and the link survives because
        // this is a server error, not a refused token.
        s.service.failUploadNumber = 1;
        CloudFileClient client(s.session);
        QSignalSpy failed(&client, &CloudFileClient::uploadFailed);
        client.uploadFile("a.pdf", "", file("a.pdf", "x"));
        QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty(); }));
        QVERIFY2(failed[0][0].toString().contains("503"), qPrintable(failed[0][0].toString()));
        QVERIFY(s.session.isLinked());
        QVERIFY(s.service.files.isEmpty());
    }

    // A token refused during an upload ends the link and says to link again, whether the service
    // read the file first or answered at once and closed the connection under it.
    void aTokenRefusedDuringAnUploadAsksToLinkAgain_data()
    {
        QTest::addColumn<bool>("answeredBeforeTheFile");
        QTest::newRow("after the file") << false;
        QTest::newRow("before the file") << true;
    }
    void aTokenRefusedDuringAnUploadAsksToLinkAgain()
    {
        QFETCH(bool, answeredBeforeTheFile);
        Linked s;
        s.token->write("REVOKED");
        // With this setting the fake answers (here with 401) once 64 KiB of the body has arrived,
        // while most of the 4 MiB file is still being sent.
        if (answeredBeforeTheFile)
            s.service.server().setAnswersBeforeBodiesOf(64 * 1024);
        CloudFileClient client(s.session);
        QSignalSpy failed(&client, &CloudFileClient::uploadFailed);
        QSignalSpy refused(&s.session, &CloudFileSession::linkRefused);
        // 4 << 20 is 4194304 bytes, far beyond the 64 KiB at which the early answer comes.
        client.uploadFile("a.pdf", "", file("a.pdf", QByteArray(4 << 20, 'p')));
        // A 20 s bound, since a 4 MiB body may take longer than the default wait.
        QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 20000));
        QVERIFY2(failed[0][0].toString().contains("link the account again"), qPrintable(failed[0][0].toString()));
        QVERIFY(!failed[0][0].toString().contains("REVOKED"));
        QVERIFY(!s.session.isLinked());
        // Exactly one linkRefused, though both the 401 and the connection closing under the upload
        // could each end it.
        QCOMPARE(refused.size(), 1);
        QVERIFY(s.service.files.isEmpty());
    }

    void anUnconfiguredServiceDoesNotOpenTheBrowser()
    {
        // An empty map leaves no app key, so link() must fail before the browser is opened.
        CloudFileSession session(ServiceSettings::fromMap({}), std::make_unique<MemorySecretSlot>());
        bool opened = false;
        session.browserSignIn().setOpener([&](const QUrl&) { return opened = true; });
        QSignalSpy failed(&session, &CloudFileSession::linkFailed);
        QVERIFY(!session.link());
        QVERIFY(!opened);
        QVERIFY(failed.isEmpty()); // the caller says so
        // The problem text names the missing CloudAppKey setting so the caller can report it.
        QVERIFY(session.settings().cloudProblem().contains("CloudAppKey"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestCloudFileClient)

} // namespace test_CloudFileClient

#include "test_CloudFileClient.moc"
