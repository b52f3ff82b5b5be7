/*
 * Tests MailComposer, which hands a message to the desktop mail client by running xdg-email with
 * an argument list. Attachments are written into an outbox under the data root, and the outcome is
 * reported once to a MailComposerDelegate. FakeDesktopTools provides xdg-email and xdg-mime
 * executables whose calls are recorded and whose exit status and run time tests can set. init
 * gives each test a fresh data root and a manual clock; cleanup undoes both. present returns
 * before the outcome is known, so tests spin the loop until Outcome has been called.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/DesktopCommand.h"
#include "platform/services/MailComposer.h"
#include "platform/services/Paths.h"
#include "support/FakeDesktopTools.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace test_MailComposer {

// Keeps the last result and error and counts the calls, so tests can check that a delegate is told
// exactly once.
struct Outcome : MailComposerDelegate {
    std::optional<MailComposeResult> result;
    QString error;
    int calls = 0;
    void mailComposeControllerDidFinishWithResult(MailComposer*, MailComposeResult r, const QString& e) override
    {
        result = r;
        error = e;
        ++calls;
    }
};

namespace {
// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// The hand-off to the desktop's mail client: what xdg-email is given, what stays in the outbox,
// when mail counts as available, and what the delegate hears in every outcome.
class TestMailComposer : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    // A fresh data root per test means each test starts with an empty outbox.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        RunLoop::main().useManualClock();
    }
    void cleanup()
    {
        RunLoop::main().useSystemClock();
        Paths::setDataRoot({});
        m_root.reset();
    }

    void canSendMailOnlyWithAHandlerAndTheTool_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("mimeStatus");
        QTest::addColumn<bool>("expected");
        const QStringList both { "xdg-email", "xdg-mime" };
        QTest::newRow("handler configured") << both << "mail-client.desktop" << 0 << true;
        QTest::newRow("no handler") << both << "" << 0 << false;
        // A non-zero exit status from the handler query makes mail unavailable even though a
        // handler is named.
        QTest::newRow("query fails") << both << "mail-client.desktop" << 2 << false;
        QTest::newRow("no xdg-email") << QStringList { "xdg-mime" } << "mail-client.desktop" << 0 << false;
        QTest::newRow("no xdg-mime") << QStringList { "xdg-email" } << "mail-client.desktop" << 0 << false;
    }
    void canSendMailOnlyWithAHandlerAndTheTool()
    {
        QFETCH(QStringList, tools);
        QFETCH(QString, handler);
        QFETCH(int, mimeStatus);
        QFETCH(bool, expected);
        FakeDesktopTools fake(tools, true);
        fake.setMailtoHandler(handler);
        fake.setExitStatus("xdg-mime", mimeStatus);
        QCOMPARE(MailComposer::canSendMail(), expected);
        // The handler is only queried when both tools exist, and then always with exactly these
        // three arguments.
        if (tools.size() == 2)
            QCOMPARE(fake.calls("xdg-mime").value(0), (QStringList { "query", "default", "x-scheme-handler/mailto" }));
    }

    // Subject and attachments reach xdg-email as separate arguments, verbatim (no shell reads
    // them), in the order they were added; the files wait in the outbox for the client.
    void theMessageReachesTheClientAsAnArgumentList()
    {
        FakeDesktopTools fake;
        MailComposer composer;
        Outcome outcome;
        composer.setMailComposeDelegate(&outcome);
        const QString subject = "$(touch pwned) `id` -x; 'Trip' \"notes\"";
        composer.setSubject(subject);
        QVERIFY(composer.addAttachmentData("second page", "image/png", "Trip P2.png"));
        QVERIFY(composer.addAttachmentData("fourth page", "image/png", "Trip P4.png"));
        composer.present();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return outcome.calls > 0; }));
        QCOMPARE(*outcome.result, MailComposeResult::MailComposeResultHandedOver);

        const QStringList paths = composer.attachmentPaths();
        QCOMPARE(paths.size(), 2);
        QCOMPARE(fake.calls("xdg-email"),
                 (QList<QStringList> { { "--utf8", "--subject", subject, "--attach", paths[0], "--attach", paths[1] } }));
        QCOMPARE(QFileInfo(paths[0]).fileName(), QString("Trip P2.png"));
        QCOMPARE(QFileInfo(paths[1]).fileName(), QString("Trip P4.png"));
        // Each attachment keeps its given file name inside the outbox.
        QVERIFY(Paths::isInside(paths[0], MailComposer::outboxDirectory()));
        QCOMPARE(readAll(paths[0]), QByteArray("second page"));
        QCOMPARE(readAll(paths[1]), QByteArray("fourth page"));
        QCOMPARE(composer.attachmentMimeTypes(), (QStringList { "image/png", "image/png" }));
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
        QVERIFY(!QFile::exists(QDir(m_root->path()).filePath("pwned")));
    }

    void optionalPartsAreLeftOutAndTheSubjectIsOneLine()
    {
        FakeDesktopTools fake;
        MailComposer composer;
        // Each line break or tab becomes a space: "Week\n12\r\tplan" gives "Week 12  plan", with
        // two spaces from \r\t.
        composer.setSubject("Week\n12\r\tplan");
        composer.setMessageBody("line one\nline two");
        // The empty recipient is dropped and only the real address follows --to.
        composer.setToRecipients({ "", "someone@example.org" });
        QCOMPARE(composer.arguments(), (QStringList { "--utf8", "--subject", "Week 12  plan", "--body",
                                                      "line one\nline two", "--to", "someone@example.org" }));
        MailComposer bare;
        // With nothing set, only --utf8 is passed.
        QCOMPARE(bare.arguments(), QStringList { "--utf8" });
    }

    void aLargeFileIsCopiedWhole()
    {
        const QString source = m_root->filePath("Notes.pdf");
        // 3 MiB plus 17 bytes with the pattern i * 7, so any truncated or reordered copy would
        // differ.
        QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QVERIFY(write(source, bytes));
        MailComposer composer;
        QVERIFY(composer.addAttachmentFile(source, "application/pdf", "Notes.pdf"));
        QCOMPARE(readAll(composer.attachmentPaths().value(0)), bytes);
        // A missing source file is refused.
        QVERIFY(!composer.addAttachmentFile(m_root->filePath("missing.pdf"), "application/pdf", "Other.pdf"));
    }

    // A name that is not a plain file name, or one already used, is refused; the message then
    // fails instead of going out without it, and xdg-email is never run.
    void badAttachmentNamesFailTheHandOff_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "a/b.png";
        QTest::newRow("parent") << "../escape.png";
        QTest::newRow("dot") << ".";
        QTest::newRow("hidden") << ".profile";
        QTest::newRow("empty") << "";
        // The same name as the attachment added first.
        QTest::newRow("repeated") << "Same P1.png";
    }
    void badAttachmentNamesFailTheHandOff()
    {
        QFETCH(QString, name);
        FakeDesktopTools fake;
        MailComposer composer;
        Outcome outcome;
        composer.setMailComposeDelegate(&outcome);
        QVERIFY(composer.addAttachmentData("x", "image/png", "Same P1.png"));
        // The refused name leaves the first attachment and its contents untouched.
        QVERIFY(!composer.addAttachmentData("y", "image/png", name));
        QCOMPARE(composer.attachmentPaths().size(), 1);
        QCOMPARE(readAll(composer.attachmentPaths()[0]), QByteArray("x"));
        composer.present();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return outcome.calls > 0; }));
        // The refusal makes the hand-off fail without xdg-email ever being run.
        QCOMPARE(*outcome.result, MailComposeResult::MailComposeResultFailed);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(fake.calls("xdg-email").isEmpty());
        QVERIFY(!QFile::exists(QDir(m_root->path()).filePath("escape.png")));
    }

    void aClientThatFailsOrIsMissingIsReportedAsFailure_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("status");
        QTest::newRow("exit status 4") << true << 4;
        QTest::newRow("not installed") << false << 0;
    }
    void aClientThatFailsOrIsMissingIsReportedAsFailure()
    {
        QFETCH(bool, installed);
        QFETCH(int, status);
        // One row has xdg-email installed but exiting with status 4; the other has no xdg-email
        // installed.
        FakeDesktopTools fake(installed ? QStringList { "xdg-email" } : QStringList {}, true);
        fake.setExitStatus("xdg-email", status);
        MailComposer composer;
        Outcome outcome;
        composer.setMailComposeDelegate(&outcome);
        composer.present();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return outcome.calls > 0; }));
        QCOMPARE(*outcome.result, MailComposeResult::MailComposeResultFailed);
        // Either way the error names the tool, and the delegate hears once.
        QVERIFY(outcome.error.contains("xdg-email"));
        QCOMPARE(outcome.calls, 1);
    }

    // A client that stays in the foreground has taken the message once the hand-over time passed;
    // its later end is not reported again.
    void aClientThatStaysOpenHasTakenTheMessage()
    {
        FakeDesktopTools fake;
        // Keeps xdg-email running until release is called.
        fake.holdOpen("xdg-email");
        MailComposer composer;
        Outcome outcome;
        composer.setMailComposeDelegate(&outcome);
        composer.present();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return fake.calls("xdg-email").size() == 1; }));
        // Half a second before kHandOverSeconds nothing is reported; exactly at that time
        // HandedOver is reported.
        RunLoop::main().advance(MailComposer::kHandOverSeconds - 0.5);
        QCOMPARE(outcome.calls, 0);
        RunLoop::main().advance(0.5);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(*outcome.result, MailComposeResult::MailComposeResultHandedOver);
        // The client's later exit with status 3 must not produce a second report.
        fake.setExitStatus("xdg-email", 3);
        fake.release("xdg-email");
        // Waits for the held process to end, so the check below sees any late report.
        QVERIFY(FakeDesktopTools::spinUntil([] { return DesktopCommand::runningCount() == 0; }));
        QCOMPARE(outcome.calls, 1);
    }

    // The outbox of the run before goes at the next start; a link in its place is removed without
    // touching what it points to.
    void theOutboxIsEmptiedAtStart()
    {
        {
            // The composer goes out of scope, but its attachment stays in the outbox.
            MailComposer composer;
            QVERIFY(composer.addAttachmentData("old", "image/png", "Old P1.png"));
        }
        QVERIFY(!QDir(MailComposer::outboxDirectory()).isEmpty());
        MailComposer::cleanOutbox();
        // cleanOutbox removes the folder itself, not only its contents.
        QVERIFY(!QFileInfo::exists(QDir(m_root->path()).filePath(MailComposer::kOutboxFolder)));

        QTemporaryDir elsewhere;
        QVERIFY(write(elsewhere.filePath("keep.txt"), "mine"));
        // The outbox folder is replaced by a symlink to another folder holding a file.
        QVERIFY(QFile::link(elsewhere.path(), QDir(m_root->path()).filePath(MailComposer::kOutboxFolder)));
        MailComposer::cleanOutbox();
        // The link is removed, while the file it pointed to keeps its contents.
        QVERIFY(!QFileInfo(QDir(m_root->path()).filePath(MailComposer::kOutboxFolder)).isSymLink());
        QCOMPARE(readAll(elsewhere.filePath("keep.txt")), QByteArray("mine"));
    }
};

// MailComposer needs no window, so the GUI-less main is used.
INKWARDEN_TEST_GUILESS_MAIN(TestMailComposer)

} // namespace test_MailComposer

#include "test_MailComposer.moc"
