/*
 * Runs the two online export destinations, the cloud file one and the note one, against local fake
 * services, and checks what reaches each service and what the export's host sees. Host stands in
 * for the export manager: it records progress values, status messages and non-progress tasks, and
 * hands out page tags. Each test builds an ExportDelivery through delivery(), then run() gives the
 * destination a completion callback and pumps RunLoop until that callback fires. Settings live in
 * a ThemeStoreFixture recreated for every test. Files are written to one temporary directory that
 * lives as long as the test object.
 */
#include "core/store/ApplicationDefaults.h"
#include "export/ExportManagerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "sharing/CloudExportDestination.h"
#include "sharing/CloudFileSession.h"
#include "sharing/NoteExportDestination.h"
#include "sharing/NoteMarkup.h"
#include "sharing/SecretSlot.h"
#include "support/ServiceSettingsFixture.h"
#include "support/FakeCloudService.h"
#include "support/FakeNoteService.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace test_OnlineExportDestinations {


// The export's host as the destinations see it: progress, tasks and tags, recorded.
struct Host : ExportManagerDelegate {
    // Every reported progress value in report order, repeats included.
    QList<float> progress;
    QStringList messages;
    QStringList statusMessages; // the message shown with each progress report
    int tasksStarted = 0, tasksEnded = 0;
    // Tags per zero-based page index, returned by exportManagerGetTagsForPage; a page without an
    // entry gets an empty list.
    QMap<unsigned, QStringList> tags;
    void exportManagerStatusUpdate(float p) override
    {
        progress << p;
        // Pairs each report with the latest message. value() at index -1 gives an empty string
        // when nothing has been said yet.
        statusMessages << messages.value(messages.size() - 1);
    }
    // The progress values in order, each value once however often it was reported in a row.
    QList<float> progressSteps() const
    {
        // Collapses consecutive repeats only: 0, 0, 0.5, 0.5, 1 becomes 0, 0.5, 1, while 0, 1, 0
        // stays as it is.
        QList<float> steps;
        for (float p : progress)
            if (steps.isEmpty() || steps.last() != p)
                steps << p;
        return steps;
    }
    void exportManagerStartNonProgressTask() override { ++tasksStarted; }
    void exportManagerEndNonProgressTask() override { ++tasksEnded; }
    void printPages() override { }
    void exportManagerDone() override { }
    void exportStoppedInError() override { }
    ExportPageData getPageForExport(unsigned, bool) override { return {}; }
    QString getPageTemplateGUIDForPage(unsigned) override { return {}; }
    std::shared_ptr<View> getUIImageForTextLayer(unsigned) override { return nullptr; }
    QStringList exportManagerGetTagsForPage(unsigned page) override { return tags.value(page); }
    // Message sink for checkAccount and authenticate, writing into the same list as delivery's
    // setMessage.
    std::function<void(const QString&)> recorder()
    {
        return [this](const QString& message) { messages << message; };
    }
};

class TestOnlineExportDestinations : public QObject {
    Q_OBJECT
    std::unique_ptr<ThemeStoreFixture> m_store;
    QTemporaryDir m_dir;
    ApplicationDefaults* settings() { return m_store->settings(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        // Overwrites any earlier file of that name. The QFile closes when it goes out of scope, so
        // the bytes are on disk once the caller uses the path.
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    QString sparse(const QString& name, qint64 size)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        // Growing with resize sets the size without writing data, so even huge sizes cost no disk
        // writes.
        file.resize(size);
        return file.fileName();
    }
    // pages stays empty for a PDF delivery; for page exports it holds each file's zero-based page,
    // in the order of files.
    ExportDelivery delivery(Host& host, bool pdf, const QStringList& files, std::vector<unsigned> pages = {})
    {
        ExportDelivery d;
        d.pdf = pdf;
        d.filename = "Week";
        d.files = files;
        d.pages = std::move(pages);
        d.delegate = &host;
        // Captures the host by reference, so the Host must outlive every use of the delivery.
        d.setMessage = [&host](const QString& message) { host.messages << message; };
        return d;
    }
    // Starts the step with a callback that records its outcome, then runs RunLoop until idle at
    // each poll, for up to 60 seconds. An empty result means the step never reported back.
    static std::optional<bool> run(const std::function<void(std::function<void(bool)>)>& step)
    {
        std::optional<bool> outcome;
        step([&outcome](bool ok) { outcome = ok; });
        QTest::qWaitFor([&] {
            RunLoop::main().runUntilIdle();
            return outcome.has_value();
        }, 60000);
        return outcome;
    }
    QStringList threePages()
    {
        // File names end in P1, P3 and P5, to go with pages 0, 2 and 4 in the tests below.
        return { write("Week P1.png", "png one"), write("Week P3.png", "png three"), write("Week P5.png", "png five") };
    }

private slots:
    void init() { m_store = std::make_unique<ThemeStoreFixture>(); }
    void cleanup() { m_store.reset(); }

    // ---- the cloud file service

    void cloudPDFGoesIntoTheFolderWithProgress()
    {
        FakeCloudService cloud;
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::make_unique<MemorySecretSlot>());
        // A session with an empty secret slot has no account, so the check must report false.
        // value_or(true) makes a check that never answers fail too.
        QVERIFY(!run([&](auto done) { CloudExportDestination(&session).checkAccount(done, [](const QString&) { }); })
                     .value_or(true));
        session.authorizationFailed(); // nothing linked: still nothing
        // Ownership of the slot passes to the session through the unique_ptr; the raw pointer only
        // serves to store the token first.
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        CloudFileSession linked(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        CloudExportDestination destination(&linked);
        Host host;
        QCOMPARE(run([&](auto done) { destination.checkAccount(done, host.recorder()); }), std::optional(true));

        settings()->setDropboxFolder("/Notes");
        const QByteArray pdf(150000, 'p');
        const QString file = write("Week.pdf", pdf);
        // The same PDF is delivered twice, and both uploads must succeed.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, true, { file }), done); }), std::optional(true));
        QCOMPARE(host.messages.first(), localized("UploadingPDFToDropbox"));
        QVERIFY(!host.progress.isEmpty());
        // The last report is the full 1.0 once the PDF is up.
        QCOMPARE(host.progress.last(), 1.0f);
        // Twice the same export: both copies, nothing replaced.
        QCOMPARE(cloud.files.keys(), (QStringList { "/Notes/Week (1).pdf", "/Notes/Week.pdf" }));
        QCOMPARE(cloud.files.value("/Notes/Week.pdf"), pdf);
    }

    void cloudPagesGoIntoAFolderNamedAfterTheExport_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("into");
        // An empty folder setting puts the export's folder at the top level.
        QTest::newRow("top level") << "" << "/Week/";
        QTest::newRow("configured folder") << "/Notes" << "/Notes/Week/";
    }
    void cloudPagesGoIntoAFolderNamedAfterTheExport()
    {
        QFETCH(QString, folder);
        QFETCH(QString, into);
        FakeCloudService cloud;
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        settings()->setDropboxFolder(folder);
        CloudExportDestination destination(&session);
        Host host;
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, false, threePages(), { 0, 2, 4 }), done); }),
            std::optional(true));
        QCOMPARE(cloud.uploadOrder, (QStringList { into + "Week P1.png", into + "Week P3.png", into + "Week P5.png" }));
        QCOMPARE(cloud.files.value(into + "Week P5.png"), QByteArray("png five"));
        // One step per page reached, giving 0, 1/3 and 2/3 for three pages, with no 1.0 at the
        // end.
        QCOMPARE(host.progressSteps(), (QList<float> { 0.0f, 1.0f / 3, 2.0f / 3 }));
        // The last status names page 3 of 3.
        QCOMPARE(host.messages.last(), StringFormat::format(localized("UploadingPageNToDropbox"), 3, 3));
    }

    // The status follows the client's reports: each shows the page under way of N; a page whose
    // file cannot be read fails before any report, and nothing says it was being uploaded.
    void cloudPageStatusFollowsTheClientsReports()
    {
        FakeCloudService cloud;
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        CloudExportDestination destination(&session);
        Host host;
        // The middle file is never written, so reading it fails. The outer pages are 300000 bytes
        // each, and the loop below checks every report, however many there are.
        const QStringList files { write("Week P1.png", QByteArray(300000, '1')), m_dir.filePath("gone P3.png"),
            write("Week P5.png", QByteArray(300000, '5')) };
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, false, files, { 0, 2, 4 }), done); }),
            std::optional(false));
        // Delivery stops at the unreadable page, so page 5 is never sent.
        QCOMPARE(cloud.uploadOrder, QStringList { "/Week/Week P1.png" });
        QVERIFY(!host.progress.isEmpty());
        // Every report belongs to page 1 of 3 at progress 0; none names the page that failed.
        for (int i = 0; i < host.progress.size(); ++i) {
            QCOMPARE(host.progress[i], 0.0f);
            QCOMPARE(host.statusMessages[i], StringFormat::format(localized("UploadingPageNToDropbox"), 1, 3));
        }
        // The stop message gives the failed page's number: index 2 plus one, so 3.
        QCOMPARE(host.messages.last(),
            localized("UploadToDropboxFailed") + ' ' + StringFormat::format(localized("UploadStoppedAtPageN"), 3));
    }

    void aCloudFailureStopsAtThatPage()
    {
        FakeCloudService cloud;
        // The fake fails its second upload, the one for page index 2.
        cloud.failUploadNumber = 2;
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        CloudExportDestination destination(&session);
        Host host;
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, false, threePages(), { 0, 2, 4 }), done); }),
            std::optional(false));
        QCOMPARE(cloud.uploadOrder, QStringList { "/Week/Week P1.png" }); // the first stays
        QCOMPARE(cloud.server().requests().size(), 2); // the third was never sent
        QCOMPARE(host.messages.last(),
            localized("UploadToDropboxFailed") + ' ' + StringFormat::format(localized("UploadStoppedAtPageN"), 3));
    }

    // ---- the note service

    void pageNotesWithTagsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("tagExport");
        QTest::newRow("tags on") << true;
        QTest::newRow("tags off") << false;
    }
    void pageNotesWithTagsOnlyWhenAsked()
    {
        QFETCH(bool, tagExport);
        FakeNoteService notes;
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        // An empty notebook setting sends the notes to the default notebook.
        settings()->setEvernoteNotebook("");
        settings()->setEvernoteTagExport(tagExport);
        NoteExportDestination destination(ServiceSettingsFixture::loopback({}, notes.address()));
        Host host;
        // Only page index 2, the note titled "Week 3", has a tag.
        host.tags[2] = QStringList { "ideas" };
        // Sign-in runs once before the delivery, as a separate step.
        QCOMPARE(run([&](auto done) { destination.authenticate(done, host.recorder()); }), std::optional(true));
        const QStringList files = threePages();
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, false, files, { 0, 2, 4 }), done); }),
            std::optional(true));
        QCOMPARE(notes.notes.size(), 3);
        QStringList titles;
        for (const auto& note : notes.notes) {
            titles << note.title;
            QCOMPARE(note.notebookGuid, QString("nb-1")); // the default notebook
            QCOMPARE(note.resourceCount, 1);
            QCOMPARE(note.mime, QString("image/png"));
            // The creation time is in milliseconds but holds whole seconds, and lies within a
            // minute of now.
            QCOMPARE(note.created % 1000, 0);
            QVERIFY(qAbs(note.created / 1000 - QDateTime::currentSecsSinceEpoch()) < 60);
            QCOMPARE(note.bodyHash, QCryptographicHash::hash(note.body, QCryptographicHash::Md5));
            // Each note's content is the markup built from its own body hash, the configured DTD
            // address and the localized footer.
            QCOMPARE(note.content, NoteMarkup::noteBody("image/png", note.bodyHash, "http://xml.example/enml2.dtd",
                                       localized("PublishedByInkwarden")));
            // Tags are sent only when tag export is on; otherwise the field is left out entirely,
            // not sent empty.
            QCOMPARE(note.tagNames.has_value(), tagExport);
        }
        // Titles are the export name plus the one-based page number, so indexes 0, 2 and 4 give 1,
        // 3 and 5.
        QCOMPARE(titles, (QStringList { "Week 1", "Week 3", "Week 5" }));
        QCOMPARE(notes.notes[1].body, QByteArray("png three"));
        if (tagExport)
            QCOMPARE(*notes.notes[1].tagNames, QStringList { "ideas" });
        // Compared exactly, repeats included: one report per page.
        QCOMPARE(host.progress, (QList<float> { 0.0f, 1.0f / 3, 2.0f / 3 }));
    }

    void theTargetNotebook_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<bool>("created");
        QTest::newRow("default") << "" << "nb-1" << false;
        QTest::newRow("named") << "Work" << "nb-2" << false;
        // Notebook names are matched with case, so "work" does not find "Work"; a new notebook is
        // created, and its guid is nb-3.
        QTest::newRow("case counts: created") << "work" << "nb-3" << true;
    }
    void theTargetNotebook()
    {
        QFETCH(QString, setting);
        QFETCH(QString, guid);
        QFETCH(bool, created);
        FakeNoteService notes;
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        settings()->setEvernoteNotebook(setting);
        NoteExportDestination destination(ServiceSettingsFixture::loopback({}, notes.address()));
        Host host;
        QCOMPARE(run([&](auto done) { destination.authenticate(done, host.recorder()); }), std::optional(true));
        // A PDF becomes one note titled with the export name alone.
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, true, { write("Week.pdf", "%PDF") }), done); }),
            std::optional(true));
        QCOMPARE(notes.notes.value(0).notebookGuid, guid);
        QCOMPARE(notes.notes.value(0).title, QString("Week"));
        QCOMPARE(notes.notes.value(0).mime, QString("application/pdf"));
        // No tags are sent for this PDF note.
        QVERIFY(!notes.notes.value(0).tagNames);
        QCOMPARE(notes.calls.contains("createNotebook"), created);
        // The delivery runs as one non-progress task, started and ended once.
        QCOMPARE(host.tasksStarted, 1);
        QCOMPARE(host.tasksEnded, 1);
    }

    // The PDF size limit, measured in 64 bits (sparse files: nothing is written to the disk).
    void thePDFSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sent");
        QTest::newRow("25,000,000 bytes") << qint64(25000000) << true;
        QTest::newRow("25,000,001 bytes") << qint64(25000001) << false;
        // 4 GiB plus 5 is 4294967301 bytes. Cut to 32 bits it would read as 5 and pass, so this
        // row fails if the size is kept in 32 bits.
        QTest::newRow("4 GiB and a few bytes") << (qint64(4) << 30) + 5 << false;
    }
    void thePDFSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sent);
        FakeNoteService notes;
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        NoteExportDestination destination(ServiceSettingsFixture::loopback({}, notes.address()));
        Host host;
        QCOMPARE(run([&](auto done) { destination.authenticate(done, host.recorder()); }), std::optional(true));
        const QString pdf = sparse("Big.pdf", size);
        // A PDF over 25,000,000 bytes ends the delivery with false before any note is created.
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, true, { pdf }), done); }), std::optional(sent));
        QCOMPARE(notes.calls.contains("createNote"), sent);
        if (sent)
            QCOMPARE(notes.notes.value(0).size, size);
        else
            QCOMPARE(host.messages.last(), localized("EvernotePDFSizeError"));
        // Started tasks are ended on refusal as well.
        QCOMPARE(host.tasksEnded, host.tasksStarted);
    }

    void aNoteFailureStopsAtThatPage()
    {
        FakeNoteService notes;
        // The second note creation fails, so only the first note stays.
        notes.failNoteNumber = 2;
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        NoteExportDestination destination(ServiceSettingsFixture::loopback({}, notes.address()));
        Host host;
        QCOMPARE(run([&](auto done) { destination.authenticate(done, host.recorder()); }), std::optional(true));
        QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, false, threePages(), { 0, 2, 4 }), done); }),
            std::optional(false));
        QCOMPARE(notes.notes.size(), 1);
        QCOMPARE(notes.calls.count("createNote"), 2); // the third page was never sent
        // The stop message counts from the page list: index 2 is page 3.
        QCOMPARE(host.messages.last(),
            localized("EvernoteUploadFailed") + ' ' + StringFormat::format(localized("UploadStoppedAtPageN"), 3));
    }

    // How the sign-in before the files can end, and where the run then stops. A sign-in or token
    // the service refuses asks the user to sign in again; no token (a refused version) does not.
    void signInOutcomes_data()
    {
        QTest::addColumn<bool>("versionAccepted");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("tokensRefused");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("message");
        // Wrong password: the sign-in step itself fails and asks the user to sign in again.
        QTest::newRow("wrong password") << true << "nope" << false << false << "EvernoteSignInAgain";
        // Version refused: the sign-in step reports ready without a token, then the delivery fails
        // at the notebook listing, with no request to sign in again.
        QTest::newRow("version refused") << false << "s3cret pass" << false << true << "EvernoteRetieveNotebookFailed";
        // Token refused: sign-in succeeds, but the listing is refused and asks the user to sign in
        // again.
        QTest::newRow("token refused after the sign-in") << true << "s3cret pass" << true << true << "EvernoteSignInAgain";
    }
    void signInOutcomes()
    {
        QFETCH(bool, versionAccepted);
        QFETCH(QString, password);
        QFETCH(bool, tokensRefused);
        QFETCH(bool, ready);
        QFETCH(QString, message);
        FakeNoteService notes;
        notes.acceptsVersion = versionAccepted;
        notes.refusesTokens = tokensRefused;
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword(password);
        NoteExportDestination destination(ServiceSettingsFixture::loopback({}, notes.address()));
        Host host;
        QCOMPARE(run([&](auto done) { destination.authenticate(done, host.recorder()); }), std::optional(ready));
        if (ready) {
            // The files were written meanwhile; the upload then stops at the listing.
            QCOMPARE(run([&](auto done) { destination.deliver(delivery(host, true, { write("Week.pdf", "x") }), done); }),
                std::optional(false));
        }
        // The message column holds string-table keys, so the expected text goes through localized
        // like the destination's own messages.
        QCOMPARE(host.messages.last(), localized(message));
        // No row uploads any note.
        QVERIFY(notes.notes.isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestOnlineExportDestinations)

} // namespace test_OnlineExportDestinations

#include "test_OnlineExportDestinations.moc"
