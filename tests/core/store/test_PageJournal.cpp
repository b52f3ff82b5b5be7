#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace test_PageJournal {

namespace {
PageJournal::Entry entry(int page, quint64 sequence, const QByteArray& payload)
{
    PageJournal::Entry e;
    e.pageIndex = page;
    e.sequence = sequence;
    e.payload = payload;
    return e;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

// The stroke journal's file: entries come back whole or are counted as damaged; the file goes
// once every page holds its entries; a stored page image says which entries it holds.
class TestPageJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        RunLoop::main().useManualClock(1000);
    }

    void cleanup()
    {
        DataServices::sharedDataServices().setStoreStack(nullptr);
        Paths::setDataRoot({});
        m_root.reset();
    }

    void entriesComeBackInOrderAndTheFileGoesOnceAllAreStored()
    {
        PageJournal journal(QStringLiteral("inkwarden-store://x/ShelfItem/p1"));
        QVERIFY(!journal.fileExists()); // made by the first entry
        QVERIFY(journal.append(entry(0, 1, "one")));
        QVERIFY(journal.append(entry(3, 2, "two")));
        QVERIFY(journal.append(entry(0, 3, QByteArray(5000, 'z'))));
        QCOMPARE(PageJournal::journalPaths(), QStringList { journal.path() });

        const PageJournal::Contents contents = PageJournal::read(journal.path());
        QVERIFY(contents.headerWhole);
        QCOMPARE(contents.generation, journal.generation());
        QCOMPARE(contents.notebook, QStringLiteral("inkwarden-store://x/ShelfItem/p1"));
        QCOMPARE(contents.damaged, 0);
        QCOMPARE(contents.entries.size(), 3);
        QCOMPARE(contents.entries[1].pageIndex, 3);
        QCOMPARE(contents.entries[1].sequence, 2u);
        QCOMPARE(contents.entries[2].payload, QByteArray(5000, 'z'));

        journal.pageStored(0, 3);
        QVERIFY(journal.fileExists()); // page 3 is not stored yet
        journal.pageStored(3, 1);
        QVERIFY(journal.fileExists()); // nor with its entry
        journal.pageStored(3, 2);
        QVERIFY(!journal.fileExists());
        // Writing on goes into a new file of the same generation.
        QVERIFY(journal.append(entry(1, 4, "four")));
        QCOMPARE(PageJournal::read(journal.path()).entries.size(), 1);
    }

    void laterJournalsSortAfterEarlierOnes()
    {
        PageJournal first(QStringLiteral("a"));
        PageJournal second(QStringLiteral("b"));
        QVERIFY(second.generation() > first.generation());
        QVERIFY(second.append(entry(0, 1, "x")));
        QVERIFY(first.append(entry(0, 1, "x")));
        QCOMPARE(PageJournal::journalPaths(), (QStringList { first.path(), second.path() }));
    }

    // A file cut short or with damaged bytes gives back every whole entry and counts the others.
    void damagedFilesGiveBackWhatIsWhole_data()
    {
        QTest::addColumn<int>("cutFromEnd"); // bytes cut off the end
        QTest::addColumn<int>("flipAt"); // byte flipped, counted from the start of the 2nd entry; -1 none
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("damaged");
        QTest::newRow("whole") << 0 << -1 << 3 << 0;
        QTest::newRow("last entry cut in its body") << 3 << -1 << 2 << 1;
        QTest::newRow("last entry cut in its length") << 120 - 2 << -1 << 2 << 1;
        QTest::newRow("middle entry's body damaged") << 0 << 20 << 2 << 1;
        QTest::newRow("middle entry's checksum damaged") << 0 << 5 << 2 << 1;
        QTest::newRow("middle entry's length damaged, then cut") << 0 << 1 << 1 << 1;
    }
    void damagedFilesGiveBackWhatIsWhole()
    {
        QFETCH(int, cutFromEnd);
        QFETCH(int, flipAt);
        QFETCH(int, whole);
        QFETCH(int, damaged);
        QString path;
        qsizetype secondEntry = 0;
        {
            PageJournal journal(QStringLiteral("notebook"));
            QVERIFY(journal.append(entry(0, 1, QByteArray(50, 'a'))));
            secondEntry = QFile(journal.path()).size();
            QVERIFY(journal.append(entry(0, 2, QByteArray(40, 'b'))));
            QVERIFY(journal.append(entry(1, 3, QByteArray(100, 'c'))));
            path = journal.path();
        }
        QByteArray bytes = fileBytes(path);
        if (flipAt >= 0)
            bytes[secondEntry + flipAt] = char(bytes[secondEntry + flipAt] ^ 0x5a);
        bytes.chop(cutFromEnd);
        writeBytes(path, bytes);

        const PageJournal::Contents contents = PageJournal::read(path);
        QVERIFY(contents.headerWhole);
        QCOMPARE(contents.entries.size(), whole);
        QCOMPARE(contents.damaged, damaged);
        QCOMPARE(contents.entries.first().payload, QByteArray(50, 'a'));
    }

    void aDamagedHeaderIsNotRead()
    {
        PageJournal journal(QStringLiteral("notebook"));
        QVERIFY(journal.append(entry(0, 1, "a")));
        QByteArray bytes = fileBytes(journal.path());
        bytes[10] = char(bytes[10] ^ 1);
        writeBytes(journal.path(), bytes);
        QVERIFY(!PageJournal::read(journal.path()).headerWhole);
        writeBytes(journal.path(), "IWJ");
        QVERIFY(!PageJournal::read(journal.path()).headerWhole);
    }

    void marksSayWhichEntriesAnImageHolds_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<qint64>("generation");
        QTest::addColumn<quint64>("sequence");
        QTest::addColumn<bool>("held");
        QTest::newRow("no mark") << QString() << qint64(5) << quint64(1) << false;
        QTest::newRow("same generation, up to") << "5:7" << qint64(5) << quint64(7) << true;
        QTest::newRow("same generation, later") << "5:7" << qint64(5) << quint64(8) << false;
        QTest::newRow("a later generation holds all") << "6:0" << qint64(5) << quint64(99) << true;
        QTest::newRow("an earlier generation holds none") << "4:99" << qint64(5) << quint64(1) << false;
        QTest::newRow("not a mark") << "5" << qint64(5) << quint64(1) << false;
    }
    void marksSayWhichEntriesAnImageHolds()
    {
        QFETCH(QString, mark);
        QFETCH(qint64, generation);
        QFETCH(quint64, sequence);
        QFETCH(bool, held);
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        if (!mark.isEmpty())
            image.setText(PageJournal::kMarkKey, mark);
        QCOMPARE(PageJournal::holds(PageJournal::markOf(image), generation, sequence), held);
    }

    // The background save stores the mark in the page's image; once stored, the journal lets go.
    void aSavedPageCarriesItsMark()
    {
        StoreStack stack;
        DataServices& services = DataServices::sharedDataServices();
        services.setStoreStack(&stack);
        ManagedObjectContext* context = stack.managedObjectContext();
        auto* notebook = context->insertNewObject<ShelfItem>("ShelfItem");
        auto* page = context->insertNewObject<Page>("Page");
        page->setPageIndex(0);
        page->setDrawingContent(context->insertNewObject<DrawingContent>("DrawingContent"));
        page->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>("DrawingThumbnail"));
        notebook->addPagesObject(page);
        stack.commitDataChanges();

        auto journal = std::make_shared<PageJournal>(notebook->objectID().URIRepresentation().toString());
        services.runInOrder([journal] { journal->append(entry(0, 1, "stroke")); });
        PageSaveRequest request;
        request.objectID = page->objectID();
        request.imageToSave = QImage(736, 864, QImage::Format_ARGB32_Premultiplied);
        request.imageToSave.fill(Qt::transparent);
        request.savePage = request.saveThumbnail = true;
        request.journal = journal;
        request.journalPage = 0;
        request.journalSequence = 1;
        services.backgroundSave(request);
        services.waitForPendingSaves();
        QVERIFY(!journal->fileExists());

        ManagedObjectContext reader(stack.persistentStoreCoordinator());
        const QImage stored = static_cast<Page*>(reader.existingObjectWithID(page->objectID()))
                                  ->drawingContent()
                                  ->drawingContentImage();
        const std::optional<PageJournal::Mark> mark = PageJournal::markOf(stored);
        QVERIFY(mark);
        QCOMPARE(mark->generation, journal->generation());
        QCOMPARE(mark->sequence, 1u);
        RunLoop::main().runUntilIdle();
    }
};

INKWARDEN_TEST_MAIN(TestPageJournal)

} // namespace test_PageJournal

#include "test_PageJournal.moc"
