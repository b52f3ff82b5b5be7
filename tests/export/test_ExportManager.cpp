// The export engine end to end with a fake host: page order and file names, what each destination
// writes and keeps, sizes, the footer and layout options, names that clash or are refused, and
// writes that fail.
#include "FakeExportHost.h"
#include "core/themes/PaperThemes.h"
#include "export/ExportManager.h"
#include "page_objects/PageContent.h"
#include "page_objects/PageRenderer.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"
#include "platform/ui/PhotoLibrary.h"
#include "tests/driver/TestDriver.h"
#include "support/ReadOnlyPath.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "platform/services/StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/resource.h>

namespace test_ExportManager {

namespace {

// The paper used for every page in these tests, and the fake host's notebook paper.
const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";

// Every file and folder below `root`, relative, sorted.
QStringList tree(const QString& root)
{
    QStringList entries;
    // Hidden entries are included so that leftover work folders whose names begin with a dot still
    // show up. Sorting makes the comparisons independent of directory order.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(root).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so a comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& data)
{
    // Makes the parent folders first. Returns true only when every byte was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A process-wide limit on the size of any file written: writes beyond it fail as on a full disk.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. Only the soft limit is lowered, and the destructor puts back what getrlimit saved.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved {};
};

} // namespace

// Each test gets a fresh temporary data root, a Pictures folder and a fake host. The engine is run
// to its end through the host's loop, and then the files on disk are inspected.
class TestExportManager : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<FakeExportHost> m_host;
    // cleanup() destroys the engine before the host, because the host is the engine's delegate and
    // must outlive it.
    std::unique_ptr<ExportManager> m_engine;

    QString documents() const { return Paths::documentsDirectory(); }
    QString caches() const { return Paths::cachesDirectory(); }
    // Below the temporary root, and handed to PhotoLibrary in init(), so photo-album exports land
    // here.
    QString pictures() const { return m_root->filePath("Pictures"); }

    void addPages(std::initializer_list<unsigned> numbers)
    {
        // The ink is seeded by the page number, so each page differs. Every page gets the ruled
        // paper and no text layer.
        for (unsigned n : numbers)
            m_host->pages[n] = FakeExportPage { FakeExportHost::png(FakeExportHost::writtenInk(int(n))), {}, kRuled, nullptr };
    }

    ExportManager& engine(const QString& name, qint32 mode, qint32 format, std::set<unsigned> pages)
    {
        // Each call replaces, and so destroys, the previous engine; a returned reference is good
        // only until the next call.
        m_engine = std::make_unique<ExportManager>();
        m_engine->setExportFilename(name);
        m_engine->setExportMode(mode);
        m_engine->setExportFormat(format);
        m_engine->setSelectedPageNumbersSet(pages);
        return *m_engine;
    }

private slots:
    void init()
    {
        // Switching to the manual clock drops calls left pending by an earlier test.
        TestDriver::useManualClock();
        m_root = std::make_unique<QTemporaryDir>();
        // Documents and caches live below this root, which is why the kept paths below start with
        // "data/Documents".
        Paths::setDataRoot(m_root->filePath("data"));
        PhotoLibrary::setPicturesFolderForTesting(pictures());
        TestAccess::reset(PaperThemes::sharedPaperThemes());
        // Scale 2 by default; pagesComeAtTheExportSize sets its own.
        Screen::setMainScale(2);
        m_host = std::make_unique<FakeExportHost>();
        m_host->notebookPaper = kRuled;
    }

    void cleanup()
    {
        m_engine.reset();
        m_host.reset();
        // The overrides are cleared before the temporary directory is deleted.
        PhotoLibrary::setPicturesFolderForTesting({});
        Paths::setDataRoot({});
        m_root.reset();
    }

    void pagesGoInOrderUnderTheirOwnNumbers()
    {
        addPages({ 0, 1, 2, 3, 4 });
        // The set sorts {4, 0, 2} into 0, 2, 4. Files are numbered page + 1, so they are P1, P3
        // and P5.
        ExportManager& e = engine("Trip", ExportManager::ExportModeDocuments, ExportManager::ExportFormatPNG, { 4, 0, 2 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { "done" });
        QCOMPARE(m_host->asked, (QList<unsigned> { 0, 2, 4 }));
        QCOMPARE(e.pagesArray(), (std::vector<unsigned> { 0, 2, 4 }));
        const QString folder = QDir(documents()).filePath("Trip");
        QCOMPARE(e.filePath(), folder);
        QCOMPARE(e.exportedFiles(),
            (QStringList { folder + "/Trip P1.png", folder + "/Trip P3.png", folder + "/Trip P5.png" }));
        QCOMPARE(tree(folder), (QStringList { "Trip P1.png", "Trip P3.png", "Trip P5.png" }));
        // One report before each page, none after the last.
        QCOMPARE(m_host->progresses, (QList<float> { 0.0f, 1.0f / 3, 2.0f / 3 }));
        // The "of 3" is the number of selected pages, not the notebook's five.
        QCOMPARE(m_host->messages,
            (QStringList { "Generating page 1 of 3", "Generating page 2 of 3", "Generating page 3 of 3" }));
        // Nothing of the run is left in the folder it wrote in.
        QCOMPARE(tree(documents()).filter(".export").size(), 0);
    }

    void eachDestinationWritesItsFormatAndKeepsWhatIsTheUsers_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<qint32>("chosen");
        QTest::addColumn<QString>("call"); // the engine's last call to the host
        QTest::addColumn<QStringList>("kept"); // below the data root and Pictures after the clean-up
        // The format asked for; the mode may override it, as the last two rows show.
        const qint32 png = ExportManager::ExportFormatPNG, pdf = ExportManager::ExportFormatPDF;
        QTest::newRow("mail, PNG") << qint32(ExportManager::ExportModeEmail) << png << "done" << QStringList();
        QTest::newRow("mail, PDF") << qint32(ExportManager::ExportModeEmail) << pdf << "done" << QStringList();
        QTest::newRow("Documents, PNG") << qint32(ExportManager::ExportModeDocuments) << png << "done"
                                        << QStringList { "data/Documents/Log/Log P1.png", "data/Documents/Log/Log P2.png" };
        QTest::newRow("Documents, PDF") << qint32(ExportManager::ExportModeDocuments) << pdf << "done"
                                        << QStringList { "data/Documents/Log.pdf" };
        QTest::newRow("Pictures take PNG even when PDF is chosen")
            << qint32(ExportManager::ExportModePhotoAlbum) << pdf << "done"
            << QStringList { "Pictures/Inkwarden/Log P1.png", "Pictures/Inkwarden/Log P2.png" };
        QTest::newRow("printing takes a PDF even when PNG is chosen")
            << qint32(ExportManager::ExportModePrint) << png << "print" << QStringList();
    }

    void eachDestinationWritesItsFormatAndKeepsWhatIsTheUsers()
    {
        QFETCH(qint32, mode);
        QFETCH(qint32, chosen);
        QFETCH(QString, call);
        QFETCH(QStringList, kept);
        addPages({ 0, 1 });
        ExportManager& e = engine("Log", mode, chosen, { 0, 1 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { call });
        QVERIFY(e.exportFilesGenerationComplete());
        // Traced for the Pictures row: the mode is not print, and the photo album excludes PDF, so
        // the result is false and two PNG files are expected.
        const bool pdf = mode == ExportManager::ExportModePrint
            || (mode != ExportManager::ExportModePhotoAlbum && chosen == ExportManager::ExportFormatPDF);
        QCOMPARE(e.exportFormat(), pdf ? ExportManager::ExportFormatPDF : ExportManager::ExportFormatPNG);
        QCOMPARE(e.exportedFiles().size(), pdf ? 1 : 2);
        for (const QString& file : e.exportedFiles()) {
            const QByteArray data = contents(file);
            // Checked by the standard signatures: a PDF starts with "%PDF-", and a PNG with byte
            // 0x89 followed by "PNG".
            QVERIFY2(data.startsWith(pdf ? "%PDF-" : "\x89PNG"), qPrintable(file));
        }
        e.clearCacheAsNeeded();
        QStringList files;
        for (const QString& path : tree(m_root->path())) {
            // Files only, with .sqlite files left out. Mail and print rows expect nothing left at
            // all.
            if (QFileInfo(m_root->filePath(path)).isFile() && !path.endsWith(".sqlite"))
                files.append(path);
        }
        QCOMPARE(files, kept);
        // Whatever the mode, nothing may remain in the caches.
        QCOMPARE(tree(caches()), QStringList());
    }

    void pagesComeAtTheExportSize_data()
    {
        QTest::addColumn<bool>("hd");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("size");
        // HD is the page's 736 × 924 points times the screen scale: 1472 × 1848 at scale 2.
        // Without HD, or at scale 1, the size stays at points.
        QTest::newRow("HD on a screen of scale 2") << true << 2 << QSize(1472, 1848);
        QTest::newRow("not HD") << false << 2 << QSize(736, 924);
        QTest::newRow("HD on a screen of scale 1") << true << 1 << QSize(736, 924);
    }

    void pagesComeAtTheExportSize()
    {
        QFETCH(bool, hd);
        QFETCH(int, scale);
        QFETCH(QSize, size);
        Screen::setMainScale(scale);
        addPages({ 0 });
        ExportManager& e = engine("Sized", ExportManager::ExportModeDocuments, ExportManager::ExportFormatPNG, { 0 });
        e.setHdExport(hd);
        QVERIFY(m_host->run(e));
        QCOMPARE(QImage(e.exportedFiles().value(0)).size(), size);
    }

    void footerAndLayoutAreDrawnAsTheDeskDrawsThem_data()
    {
        QTest::addColumn<bool>("layout");
        QTest::addColumn<bool>("footer");
        QTest::newRow("plain") << false << false;
        QTest::newRow("layout") << true << false;
        QTest::newRow("footer") << false << true;
        QTest::newRow("layout and footer") << true << true;
    }

    void footerAndLayoutAreDrawnAsTheDeskDrawsThem()
    {
        QFETCH(bool, layout);
        QFETCH(bool, footer);
        const QImage ink = FakeExportHost::writtenInk(3);
        // Page 6 alone. The host numbers it "7 of 1", from page + 1 and the one page it holds.
        m_host->pages[6] = FakeExportPage { FakeExportHost::png(ink), {}, kRuled, nullptr };
        ExportManager& e = engine("Look", ExportManager::ExportModeDocuments, ExportManager::ExportFormatPNG, { 6 });
        e.setHdExport(true);
        e.setIncludePageLayout(layout);
        e.setIncludePageFooter(footer);
        QVERIFY(m_host->run(e));
        const QImage exported = QImage(e.exportedFiles().value(0)).convertToFormat(QImage::Format_RGB32);

        // The expected picture comes from the same renderer and inputs. The paper shows only when
        // the layout option is on.
        PageContent page;
        page.paperGUID = kRuled;
        page.paper = layout;
        page.ink = ink;
        if (footer) {
            page.pageNumber = "7 of 1";
            page.notebookTitle = "Field notes";
            page.date = "5/6/17";
        }
        QCOMPARE(exported, FakeExportHost::renderedPage(page));
        // The bottom 60 points: white, or the paper, unless the footer is on.
        const QImage strip = exported.copy(0, 1728, 1472, 120);
        // The strip runs from y 1728 to 1848, 120 pixels or 60 points at scale 2. It may be all
        // white only when both options are off.
        const QImage white = [&] { QImage w(strip.size(), QImage::Format_RGB32); w.fill(Qt::white); return w; }();
        QCOMPARE(strip == white, !layout && !footer);
    }

    void everyPageOfALongExportLooksAsTheDeskDrawsIt()
    {
        // More pages than are under way at once, so that later pages are drawn into pictures kept
        // from earlier ones; every third page has no ink at all.
        const int count = QThread::idealThreadCount() + 4;
        // The count is more than the ideal thread count, so some pages are drawn after earlier
        // ones have finished.
        std::set<unsigned> numbers;
        for (int n = 0; n < count; ++n) {
            // Pages 2, 5, 8 and so on get empty PNG bytes, meaning no ink.
            const QByteArray ink = n % 3 == 2 ? QByteArray() : FakeExportHost::png(FakeExportHost::writtenInk(n));
            m_host->pages[unsigned(n)] = FakeExportPage { ink, {}, kRuled, nullptr };
            numbers.insert(unsigned(n));
        }
        ExportManager& e = engine("Long", ExportManager::ExportModeDocuments, ExportManager::ExportFormatPNG, numbers);
        e.setHdExport(true);
        e.setIncludePageFooter(true);
        QVERIFY(m_host->run(e));
        QCOMPARE(e.exportedFiles().size(), count);
        for (int n = 0; n < count; ++n) {
            PageContent page;
            // Layout is not turned on for this export, so the expected pages have no paper, but
            // the footer is on.
            page.paper = false;
            if (n % 3 != 2)
                page.ink = FakeExportHost::writtenInk(n);
            page.pageNumber = QStringLiteral("%1 of %2").arg(n + 1).arg(count);
            page.notebookTitle = "Field notes";
            page.date = "5/6/17";
            const QImage exported = QImage(e.exportedFiles().at(n)).convertToFormat(QImage::Format_RGB32);
            // The message names the page, so a failure shows which one differs.
            QVERIFY2(exported == FakeExportHost::renderedPage(page), qPrintable(QString("page %1").arg(n + 1)));
        }
    }

    void aNameInUseGetsANumberAndWhatWasThereStays_data()
    {
        QTest::addColumn<qint32>("format");
        QTest::addColumn<QString>("existing"); // below Documents, the user's
        QTest::addColumn<QString>("expected"); // what the export got
        QTest::addColumn<QString>("third"); // what the next export of the name gets
        // The first clash gets " (2)" and the next export gets " (3)". A folder and a plain file
        // in the folder's place count alike.
        QTest::newRow("PDF") << qint32(ExportManager::ExportFormatPDF) << "Plan.pdf" << "Plan (2).pdf" << "Plan (3).pdf";
        QTest::newRow("PNG folder") << qint32(ExportManager::ExportFormatPNG) << "Plan/Plan P1.png" << "Plan (2)"
                                    << "Plan (3)";
        QTest::newRow("a file where the folder would go") << qint32(ExportManager::ExportFormatPNG) << "Plan"
                                                           << "Plan (2)" << "Plan (3)";
    }

    void aNameInUseGetsANumberAndWhatWasThereStays()
    {
        QFETCH(qint32, format);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        QFETCH(QString, third);
        addPages({ 0 });
        const QString theirs = QDir(documents()).filePath(existing);
        // The user's file is written before the export and must come through byte for byte.
        QVERIFY(write(theirs, "the user's own"));
        ExportManager& e = engine("Plan", ExportManager::ExportModeDocuments, format, { 0 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { "done" });
        QCOMPARE(e.filePath(), QDir(documents()).filePath(expected));
        QCOMPARE(contents(theirs), QByteArray("the user's own"));
        // A third export of the name takes the next number; clean-up of Documents removes nothing.
        m_host = std::make_unique<FakeExportHost>();
        addPages({ 0 });
        ExportManager& again = engine("Plan", ExportManager::ExportModeDocuments, format, { 0 });
        QVERIFY(m_host->run(again));
        QCOMPARE(again.filePath(), QDir(documents()).filePath(third));
        again.clearCacheAsNeeded();
        // The clean-up after the later export still leaves the earlier one in place.
        QVERIFY(QFileInfo::exists(QDir(documents()).filePath(expected)));
        QCOMPARE(contents(theirs), QByteArray("the user's own"));
    }

    void picturesNeverReplaceOthers()
    {
        addPages({ 0 });
        // A file already holding exactly the name the export would pick.
        const QString theirs = pictures() + "/Inkwarden/Walk P1.png";
        QVERIFY(write(theirs, "a photo"));
        ExportManager& e = engine("Walk", ExportManager::ExportModePhotoAlbum, ExportManager::ExportFormatPNG, { 0 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->messages.last(), QString("Saving page 1 of 1 to Pictures"));
        // The number goes after the page part and before the extension.
        QCOMPARE(e.exportedFiles(), QStringList { pictures() + "/Inkwarden/Walk P1 (2).png" });
        e.clearCacheAsNeeded();
        QCOMPARE(contents(theirs), QByteArray("a photo"));
        // Both files are kept, listed in sorted order.
        QCOMPARE(tree(pictures() + "/Inkwarden"), (QStringList { "Walk P1 (2).png", "Walk P1.png" }));
    }

    void refusedRunsWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<QString>("message");
        const QString refused = localized("ExportFilenameNotAllowed");
        QTest::newRow("no pages") << "Fine" << false << localized("NoPagesSelectedForExport");
        QTest::newRow("empty") << "" << true << localized("ExportFilenameCannotBeBlank");
        QTest::newRow("dot dot") << ".." << true << refused;
        QTest::newRow("the store's folder above") << "../Documents" << true << refused;
        QTest::newRow("hidden") << ".Journals" << true << refused;
        QTest::newRow("line break") << "a\nb" << true << refused;
        // 201 characters is refused as too long.
        QTest::newRow("too long") << QString(201, 'n') << true << refused;
    }

    void refusedRunsWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, pages);
        QFETCH(QString, message);
        addPages({ 0 });
        // The journal file is written before the snapshot, so the export may neither add nor
        // remove anything.
        QVERIFY(write(QDir(documents()).filePath("Journals/keep.journal"), "journal"));
        const QStringList before = tree(m_root->path());
        // Every row runs once per format. The host is shared across the loop, so its calls and
        // `finished` flag are reset each time.
        for (qint32 format : { ExportManager::ExportFormatPNG, ExportManager::ExportFormatPDF }) {
            m_host->calls.clear();
            m_host->finished = false;
            ExportManager& e = engine(name, ExportManager::ExportModeDocuments, format, pages ? std::set<unsigned> { 0 } : std::set<unsigned> {});
            QVERIFY(m_host->run(e));
            QCOMPARE(m_host->calls, QStringList { "stopped" });
            QCOMPARE(e.exportMessage(), message);
            // A refused run stops before asking the host for any page.
            QVERIFY(m_host->asked.isEmpty());
            e.clearCacheAsNeeded();
            QCOMPARE(tree(m_root->path()), before);
        }
    }

    void aFullDiskStopsTheExportAndLeavesNothing_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<qint32>("format");
        QTest::newRow("PNG to Documents") << qint32(ExportManager::ExportModeDocuments) << qint32(ExportManager::ExportFormatPNG);
        QTest::newRow("PDF to Documents") << qint32(ExportManager::ExportModeDocuments) << qint32(ExportManager::ExportFormatPDF);
        QTest::newRow("PDF for mail") << qint32(ExportManager::ExportModeEmail) << qint32(ExportManager::ExportFormatPDF);
    }

    void aFullDiskStopsTheExportAndLeavesNothing()
    {
        QFETCH(qint32, mode);
        QFETCH(qint32, format);
        addPages({ 0, 1, 2 });
        QDir().mkpath(documents());
        // The folders exist before the snapshot, so creating them during the export doesn't show
        // as a difference.
        QDir().mkpath(caches());
        const QStringList before = tree(m_root->path());
        ExportManager& e = engine("Full", mode, format, { 0, 1, 2 });
        {
            // The limit holds only inside this block and is lifted before the checks and the
            // clean-up that follow.
            const FileSizeLimit full(4096);
            QVERIFY(m_host->run(e));
        }
        QCOMPARE(m_host->calls, QStringList { "stopped" });
        QCOMPARE(e.exportMessage(), localized("ExportWriteFailed"));
        // A failed write leaves the run incomplete with no files reported, and after the clean-up
        // the tree matches the snapshot.
        QVERIFY(!e.exportFilesGenerationComplete());
        QVERIFY(e.exportedFiles().isEmpty());
        e.clearCacheAsNeeded();
        QCOMPARE(tree(m_root->path()), before);
    }

    void aFolderThatCannotBeWrittenStopsTheExport()
    {
        addPages({ 0 });
        QDir().mkpath(documents());
        const ReadOnlyPath locked(documents());
        // Skips when the folder's permissions could not be removed.
        if (!locked.isReadOnly())
            QSKIP("the folder cannot be made read-only here");
        ExportManager& e = engine("Locked", ExportManager::ExportModeDocuments, ExportManager::ExportFormatPDF, { 0 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { "stopped" });
        QCOMPARE(e.exportMessage(), localized("ExportWriteFailed"));
    }

    void onlineDestinationsWithoutAServiceStop()
    {
        addPages({ 0 });
        // An online destination with no service configured stops with its own message and leaves
        // the caches empty.
        ExportManager& e = engine("Up", ExportManager::ExportModeDropbox, ExportManager::ExportFormatPDF, { 0 });
        QVERIFY(m_host->run(e));
        QCOMPARE(m_host->calls, QStringList { "stopped" });
        QCOMPARE(e.exportMessage(), localized("ExportServiceNotSetUp"));
        QCOMPARE(tree(caches()), QStringList());
    }
};

INKWARDEN_TEST_MAIN(TestExportManager)

} // namespace test_ExportManager

#include "test_ExportManager.moc"
