/*
 * Drives NoteServiceClient against a FakeNoteService on a local address and checks both what the
 * client sends and how it reads the answers. Every call is asynchronous: a test starts it with a
 * handler from Answer, then Answer::wait runs the event loop until that handler has been called.
 * signIn feeds its result, a token and a shard, into the later calls that need one. The last test
 * calls NoteMarkup::noteBody directly, the markup a note's content is built from.
 */
#include "platform/foundation/RunLoop.h"
#include "sharing/NoteMarkup.h"
#include "sharing/NoteServiceClient.h"
#include "support/FakeNoteService.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QTest>

namespace test_NoteServiceClient {

// Fills exactly the settings the client reads. The client name, key and secret reappear verbatim
// in the version and sign-in expectations below, so changing them here means changing those too.
ServiceSettings settingsFor(const QUrl& address)
{
    ServiceSettings s;
    s.noteServiceAddress = address;
    s.noteServiceClientName = "Inkwarden Test";
    s.noteServiceConsumerKey = "abcdefghijklmn";
    s.noteServiceConsumerSecret = "0123456789abcdef";
    s.noteServiceMarkupDTD = "http://xml.example/enml2.dtd";
    return s;
}

// Waits for one call's answer (the client never blocks: the loop runs meanwhile).
template <class T>
struct Answer {
    // The outer optional is empty until the handler has run, and the inner one is empty when the
    // call failed, with the reason in error. Keeping both levels lets wait tell a failed call from
    // one not yet answered.
    std::optional<std::optional<T>> result;
    QString error;
    auto handler()
    {
        // Captures this, so the Answer must outlive the call it is handed to; each test keeps it
        // on the stack until wait returns.
        return [this](const std::optional<T>& r, const QString& e) {
            result = r;
            error = e;
        };
    }
    // QTest::qWaitFor keeps processing events until the predicate holds or its default timeout
    // expires, and returns false on timeout.
    bool wait() { return QTest::qWaitFor([this] { return result.has_value(); }); }
    bool ok() const { return result && result->has_value(); }
    // Precondition: ok() is true; otherwise this dereferences an empty optional.
    const T& value() const { return **result; }
};

class TestNoteServiceClient : public QObject {
    Q_OBJECT

    NoteServiceAuthResult signIn(NoteServiceClient& client)
    {
        Answer<NoteServiceAuthResult> auth;
        client.authenticate("ada", "s3cret pass", auth.handler());
        // A failed or unanswered sign-in yields a default-constructed result, so the caller's
        // comparisons fail instead of reading an empty answer.
        if (!auth.wait() || !auth.ok())
            return {};
        return auth.value();
    }

private slots:
    // Each test starts with RunLoop's clock set by hand at 0, and cleanup restores the system
    // clock so the setting does not carry into later tests.
    void init() { RunLoop::main().useManualClock(0); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    void versionCheckAndSignIn()
    {
        FakeNoteService service;
        NoteServiceClient client(settingsFor(service.address()));
        Answer<bool> version;
        client.checkVersion(version.handler());
        QVERIFY(version.wait());
        QVERIFY2(version.ok() && version.value(), qPrintable(version.error));
        // The fake records the version string it was asked about: the configured client name
        // followed by a version number.
        QCOMPARE(service.versionsAsked, QStringList { "Inkwarden Test 1.16" });

        const NoteServiceAuthResult auth = signIn(client);
        QCOMPARE(auth.authenticationToken, QString("T-ada"));
        QCOMPARE(auth.shardId, QString("s1"));
        // Sign-in sends user, password, consumer key and consumer secret, in that order.
        QCOMPARE(service.signIns.value(0),
            (QStringList { "ada", "s3cret pass", "abcdefghijklmn", "0123456789abcdef" }));

        // A refused version is still a successful call, whose value is false, not an error.
        service.acceptsVersion = false;
        Answer<bool> refused;
        client.checkVersion(refused.handler());
        QVERIFY(refused.wait());
        QVERIFY(refused.ok() && !refused.value());
    }

    void aWrongPasswordIsTheServicesErrorWithoutThePassword()
    {
        FakeNoteService service;
        NoteServiceClient client(settingsFor(service.address()));
        Answer<NoteServiceAuthResult> auth;
        client.authenticate("ada", "wrong horse", auth.handler());
        QVERIFY(auth.wait());
        QVERIFY(!auth.ok());
        // The error carries the service's own exception code but must not echo the password back.
        QVERIFY2(auth.error.contains("user exception, code 9"), qPrintable(auth.error));
        QVERIFY(!auth.error.contains("wrong horse"));
    }

    void notebooksAndNotes()
    {
        FakeNoteService service;
        NoteServiceClient client(settingsFor(service.address()));
        const NoteServiceAuthResult auth = signIn(client);

        // The fake starts with two notebooks, and only the first is the default.
        Answer<QList<NoteServiceNotebook>> list;
        client.listNotebooks(auth, list.handler());
        QVERIFY(list.wait());
        QVERIFY2(list.ok(), qPrintable(list.error));
        QCOMPARE(list.value().size(), 2);
        QCOMPARE(list.value()[0].name, QString("Inbox"));
        QVERIFY(list.value()[0].isDefault);
        QVERIFY(!list.value()[1].isDefault);

        Answer<NoteServiceNotebook> made;
        // A name with a non-ASCII letter and an ampersand must come back unchanged, both in the
        // answer and in the fake's stored copy.
        client.createNotebook(auth, "Müller & Co", made.handler());
        QVERIFY(made.wait());
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.value().name, QString("Müller & Co"));
        QCOMPARE(service.notebooks.last().name, QString("Müller & Co"));

        NoteServiceNote note;
        note.notebookGuid = made.value().guid;
        note.title = "Week 3";
        note.content = "<body/>";
        note.created = 1700000000000;
        // The explicit length 9 keeps the embedded NUL and the bytes after it. Without it the
        // array would stop after 4 bytes, and the size and hash below would differ.
        note.resourceBody = QByteArray("\x89PNG\0data", 9);
        note.resourceMime = "image/png";
        note.tagNames = QStringList { "ideas", "work" };
        Answer<bool> created;
        client.createNote(auth, note, created.handler());
        QVERIFY(created.wait());
        QVERIFY2(created.ok(), qPrintable(created.error));
        const FakeNoteService::Note got = service.notes.value(0);
        QCOMPARE(got.title, QString("Week 3"));
        QCOMPARE(got.notebookGuid, made.value().guid);
        QCOMPARE(got.created, qint64(1700000000000));
        QCOMPARE(got.resourceCount, 1);
        QCOMPARE(got.body, note.resourceBody);
        QCOMPARE(got.size, qint64(9));
        // The fake's stored length and MD5 hash must match the body's bytes.
        QCOMPARE(got.bodyHash, QCryptographicHash::hash(note.resourceBody, QCryptographicHash::Md5));
        QCOMPARE(got.mime, QString("image/png"));
        // The expected field keys are written in string order, so "11" sorts before "2".
        QCOMPARE(got.tagNames, std::optional<QStringList>(QStringList { "ideas", "work" }));
        // Only the fields the note is made of are sent.
        QCOMPARE(got.fields.keys(), (QStringList { "11", "13", "15", "2", "3", "6" }));
    }

    // Answers that are not what the protocol allows end the call with an error, never a crash; a
    // hostile answer of tiny values is refused once it holds more values than any real answer,
    // before it costs much; the fullest real answer is read.
    void listingAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("notebooks"); // -1: refused
        QTest::addColumn<QString>("said"); // in the error
        // When said is empty, any error text passes, since every string contains the empty string;
        // only the refusal itself is checked.
        QTest::newRow("not the protocol") << QByteArray("<html>Gateway</html>") << -1 << "";
        QTest::newRow("cut short") << QByteArray::fromHex("80010002000000") << -1 << "";
        // A reply whose string claims 2 GB.
        QTest::newRow("string longer than the answer")
            << QByteArray::fromHex("800100020000000d6c6973744e6f7465626f6f6b73000000000b00007fffffff41") << -1 << "";
        // A list that claims more elements than any answer could hold.
        QTest::newRow("list larger than the bound")
            << QByteArray::fromHex("800100020000000d6c6973744e6f7465626f6f6b73000000000f00000c7fffffff") << -1 << "";
        QTest::newRow("reply to another call") << QByteArray::fromHex("8001000200000003666f6f0000000000") << -1 << "";
        // A large answer made only of tiny values must be given up once it passes the value bound,
        // and the error states that bound.
        QTest::newRow("4 MB of tiny values") << FakeNoteService::tinyValueList(4000000) << -1
                                             << "more than 100000 values";
        // The fullest legitimate case must still be read in full: 250 notebooks, all fields set.
        QTest::newRow("250 notebooks, every field set") << FakeNoteService::fullNotebookList(250) << 250 << "";
    }
    void listingAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, notebooks);
        QFETCH(QString, said);
        FakeNoteService service;
        NoteServiceClient client(settingsFor(service.address()));
        service.rawAnswer = answer;
        Answer<QList<NoteServiceNotebook>> list;
        // No sign-in here: rawAnswer replaces whatever the fake would answer, so a fixed token and
        // shard are enough.
        client.listNotebooks({ "T-ada", "s1" }, list.handler());
        QVERIFY(list.wait());
        if (notebooks < 0) {
            QVERIFY(!list.ok());
            QVERIFY(!list.error.isEmpty());
            QVERIFY2(list.error.contains(said), qPrintable(list.error));
            return;
        }
        QVERIFY2(list.ok(), qPrintable(list.error));
        QCOMPARE(list.value().size(), notebooks);
        // The expected name implies the fake numbers notebooks from 0, so the last of 250 is
        // "Notebook 249".
        QCOMPARE(list.value().last().name, QString("Notebook %1").arg(notebooks - 1));
        QVERIFY(list.value().first().isDefault);
    }

    void aShardThatIsNoPathIsRefusedBeforeAnythingIsSent()
    {
        FakeNoteService service;
        NoteServiceClient client(settingsFor(service.address()));
        Answer<QList<NoteServiceNotebook>> list;
        // A shard made of path steps and a query must fail the call with no request reaching the
        // fake.
        client.listNotebooks({ "T-ada", "../../evil?x=" }, list.handler());
        QVERIFY(list.wait());
        QVERIFY(!list.ok());
        QVERIFY(service.calls.isEmpty());
    }

    void anUnconfiguredServiceSaysWhatIsMissing()
    {
        // With empty settings the call fails, and the error names the consumer-key setting that is
        // missing.
        NoteServiceClient client(ServiceSettings {});
        Answer<bool> version;
        client.checkVersion(version.handler());
        QVERIFY(version.wait());
        QVERIFY(!version.ok());
        QVERIFY2(version.error.contains("NoteServiceConsumerKey"), qPrintable(version.error));
    }

    void theNoteBodyIsExactAndEscaped()
    {
        // A fixed 16-byte hash with a leading zero byte; the expected markup shows it written as
        // lowercase hex with that zero kept.
        const QByteArray md5 = QByteArray::fromHex("00ff10a0b1c2d3e4f5a6b7c8d9e0f1a2");
        // Compared as a whole string: the XML declaration, the doctype with the given DTD, three
        // tabs, then the media element and the footer text after a line break.
        QCOMPARE(NoteMarkup::noteBody("application/pdf", md5, "http://xml.example/enml2.dtd", "Published by Inkwarden"),
            QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE en-note SYSTEM "
                    "\"http://xml.example/enml2.dtd\">\t\t\t<en-note><en-media type=\"application/pdf\" "
                    "hash=\"00ff10a0b1c2d3e4f5a6b7c8d9e0f1a2\"/><br/>Published by Inkwarden</en-note>"));
        // Markup in the footer text must come out as entities for <, >, &, double and single
        // quotes, so it can neither close en-note nor open an element.
        const QString hostile = NoteMarkup::noteBody("image/png", md5, "d", "<b>Ink & \"Co\"</en-note><x a='1'>");
        QVERIFY(hostile.endsWith(
            "<br/>&lt;b&gt;Ink &amp; &quot;Co&quot;&lt;/en-note&gt;&lt;x a=&apos;1&apos;&gt;</en-note>"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestNoteServiceClient)

} // namespace test_NoteServiceClient

#include "test_NoteServiceClient.moc"
