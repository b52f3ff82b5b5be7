/*
 * Drives complete exports through the real export engine to loopback fakes of a cloud file service
 * and a note service, and checks what arrives there and what the host is told. Each test fills a
 * FakeExportHost with pages and sets up an ExportManager with a file name, mode, format, selected
 * pages and a service destination. runToTheEnd then links host and engine to each other and spins
 * the main run loop until the host reports the end. init gives each test a fresh settings store at
 * screen scale 1. The tests write the service settings into that store before the engine starts.
 */
#include "core/store/ApplicationDefaults.h"
#include "export/ExportManager.h"
#include "export/FakeExportHost.h" // the export tests' host (tests/export)
#include "platform/foundation/Screen.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "sharing/CloudExportDestination.h"
#include "sharing/CloudFileSession.h"
#include "sharing/NoteExportDestination.h"
#include "sharing/SecretSlot.h"
#include "support/ServiceSettingsFixture.h"
#include "support/FakeCloudService.h"
#include "support/FakeNoteService.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_OnlineExportEndToEnd {

// The export engine itself writes the files and hands them to the online destinations, which
// deliver them to the loopback services.
class TestOnlineExportEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ThemeStoreFixture> m_store;

    // Links host and engine both ways before starting, since the host reaches back into the
    // engine. Returns false if the host has not seen the end within 60 seconds, and drains the
    // main run loop on every poll so queued work keeps going.
    static bool runToTheEnd(FakeExportHost& host, ExportManager& engine)
    {
        host.engine = &engine;
        engine.setDelegate(&host);
        engine.performExport();
        return QTest::qWaitFor([&] {
            RunLoop::main().runUntilIdle();
            return host.finished;
        }, 60000);
    }
    static void pages(FakeExportHost& host, std::initializer_list<unsigned> numbers)
    {
        // Keyed by zero-based page number; each page is a PNG of ink written for its own number,
        // so the pages differ from one another.
        for (unsigned n : numbers)
            host.pages[n] = FakeExportPage { FakeExportHost::png(FakeExportHost::writtenInk(int(n), 3)), {}, {}, nullptr };
    }

private slots:
    void init()
    {
        // A new store per test keeps one test's settings out of the next; cleanup drops it.
        Screen::setMainScale(1);
        m_store = std::make_unique<ThemeStoreFixture>();
    }
    void cleanup() { m_store.reset(); }

    void pngPagesArriveInTheCloudFolder()
    {
        FakeCloudService cloud;
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        // The session takes ownership of the slot, which already holds a token, so the export
        // starts out linked.
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        m_store->settings()->setDropboxFolder("/Notes");
        FakeExportHost host;
        pages(host, { 0, 1 });
        ExportManager engine;
        engine.setExportFilename("Week");
        engine.setExportMode(ExportManager::ExportModeDropbox);
        engine.setExportFormat(ExportManager::ExportFormatPNG);
        engine.setSelectedPageNumbersSet({ 0, 1 });
        engine.setServiceDestination(std::make_shared<CloudExportDestination>(&session));
        QVERIFY(runToTheEnd(host, engine));
        QCOMPARE(host.calls.last(), QString("done"));
        // Zero-based pages 0 and 1 are named P1 and P2, inside a folder named after the export
        // within the configured folder.
        QCOMPARE(cloud.uploadOrder, (QStringList { "/Notes/Week/Week P1.png", "/Notes/Week/Week P2.png" }));
        QVERIFY(cloud.files.value("/Notes/Week/Week P2.png").startsWith("\x89PNG"));
        // The progress message for the second of two pages, which shows the engine reported each
        // upload.
        QVERIFY(host.messages.contains(StringFormat::format(localized("UploadingPageNToDropbox"), 2, 2)));
        engine.clearCacheAsNeeded();
    }

    void aPDFBecomesANote()
    {
        FakeNoteService notes;
        m_store->settings()->setEvernoteID("ada");
        m_store->settings()->setEvernotePassword("s3cret pass");
        m_store->settings()->setEvernoteNotebook("Work");
        FakeExportHost host;
        pages(host, { 0, 1, 2 });
        ExportManager engine;
        engine.setExportFilename("Week");
        engine.setExportMode(ExportManager::ExportModeEvernote);
        engine.setExportFormat(ExportManager::ExportFormatPDF);
        // Only pages 0 and 2 of the three go into the single PDF note.
        engine.setSelectedPageNumbersSet({ 0, 2 });
        engine.setServiceDestination(std::make_shared<NoteExportDestination>(ServiceSettingsFixture::loopback({}, notes.address())));
        QVERIFY(runToTheEnd(host, engine));
        QCOMPARE(host.calls.last(), QString("done"));
        QCOMPARE(notes.notes.size(), 1);
        QCOMPARE(notes.notes[0].title, QString("Week"));
        // The fake service resolves the stored notebook name to its id.
        QCOMPARE(notes.notes[0].notebookGuid, QString("nb-2"));
        QVERIFY(notes.notes[0].body.startsWith("%PDF"));
        QVERIFY(host.calls.contains("start-indefinite") && host.calls.contains("end-indefinite"));
        engine.clearCacheAsNeeded();
    }

    void aFailedSignInStopsBeforeAnyFileIsWritten()
    {
        FakeNoteService notes;
        m_store->settings()->setEvernoteID("ada");
        m_store->settings()->setEvernotePassword("wrong");
        FakeExportHost host;
        pages(host, { 0 });
        ExportManager engine;
        engine.setExportFilename("Week");
        engine.setExportMode(ExportManager::ExportModeEvernote);
        engine.setExportFormat(ExportManager::ExportFormatPNG);
        engine.setSelectedPageNumbersSet({ 0 });
        engine.setServiceDestination(std::make_shared<NoteExportDestination>(ServiceSettingsFixture::loopback({}, notes.address())));
        // The run still finishes: the wrong password makes the engine stop with the sign-in
        // message before it asks the host for any page.
        QVERIFY(runToTheEnd(host, engine));
        QCOMPARE(host.calls.last(), QString("stopped"));
        QCOMPARE(engine.exportMessage(), localized("EvernoteSignInAgain"));
        QVERIFY(host.asked.isEmpty()); // no page was drawn
    }
};

INKWARDEN_TEST_MAIN(TestOnlineExportEndToEnd)

} // namespace test_OnlineExportEndToEnd

#include "test_OnlineExportEndToEnd.moc"
