/*
 * Tests PageJournal, a per-notebook file of page change entries, each with a page index, a
 * sequence number and a payload. A file is named by its generation ("77.journal" reads back as
 * generation 77) and lives in defaultFolder under the data root. journalPaths lists the files in
 * generation order, and read parses one into Contents: format, generation, notebook, entries,
 * refusal reasons and damage. pageStored tells the journal the sequence up to which a page's
 * stored image holds entries, and the file is deleted once every entry is held. The damage tests
 * edit bytes at offsets computed from kEntryOverhead and the payload sizes, then check which
 * entries survive and how many lostEntries counts.
 */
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

namespace test_PageJournal {

namespace {
// Only page, sequence and payload are set; every other Entry field keeps its default.
PageJournal::Entry entry(int page, quint64 sequence, const QByteArray& payload)
{
    PageJournal::Entry e;
    e.pageIndex = page;
    e.sequence = sequence;
    e.payload = payload;
    return e;
}

// A missing or unreadable file gives an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failing QVERIFY here records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// CRC-32 (IEEE), as the journal's checksums are.
quint32 crc32(const QByteArray& bytes)
{
    // Bit-at-a-time reflected CRC with inverted start and end values, used to forge first-format
    // files that read accepts.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}
} // namespace

// The change journal's file: entries come back whole, damage costs only the entries it touches
// and is counted truly; nothing but a regular file of a journal's size is read; the file goes
// once every page holds its entries; a stored page image says which entries it holds.
class TestPageJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        // The main run loop runs its timed work only when a test drives it.
        RunLoop::main().useManualClock(1000);
    }

    void cleanup()
    {
        // aSavedPageCarriesItsMark attaches its own stack to the singleton; this detaches it
        // before the next test.
        DataServices::sharedDataServices().setStoreStack(nullptr);
        Paths::setDataRoot({});
        m_root.reset();
    }

    void entriesComeBackInOrderAndTheFileGoesOnceAllAreStored()
    {
        PageJournal journal(QStringLiteral("inkwarden-store://x/ShelfItem/p1"));
        // No file exists until the first entry is appended.
        QVERIFY(!journal.fileExists()); // made by the first entry
        QVERIFY(journal.append(entry(0, 1, "one")));
        QVERIFY(journal.append(entry(3, 2, "two")));
        // A 5000-byte payload shows that large entries come back whole too.
        QVERIFY(journal.append(entry(0, 3, QByteArray(5000, 'z'))));
        QCOMPARE(PageJournal::journalPaths(), QStringList { journal.path() });

        const PageJournal::Contents contents = PageJournal::read(journal.path());
        QVERIFY(contents.refused.isEmpty());
        QCOMPARE(contents.generation, journal.generation());
        QCOMPARE(contents.notebook, QStringLiteral("inkwarden-store://x/ShelfItem/p1"));
        QVERIFY(!contents.hasDamage());
        QCOMPARE(contents.entries.size(), 3);
        QCOMPARE(contents.entries[1].pageIndex, 3);
        QCOMPARE(contents.entries[1].sequence, 2u);
        QCOMPARE(contents.entries[2].payload, QByteArray(5000, 'z'));

        // Page 0 stored up to sequence 3 covers entries 1 and 3; entry 2 on page 3 is still only
        // in the journal.
        journal.pageStored(0, 3);
        QVERIFY(journal.fileExists()); // page 3 is not stored yet
        // Page 3 stored up to sequence 1 does not reach its entry, sequence 2.
        journal.pageStored(3, 1);
        QVERIFY(journal.fileExists()); // nor with its entry
        journal.pageStored(3, 2);
        // Every entry is now held by its page, so the file is deleted.
        QVERIFY(!journal.fileExists());
        // Writing on goes into a new file of the same generation.
        QVERIFY(journal.append(entry(1, 4, "four")));
        // The new file holds only entry 4; the three earlier entries went with the old file.
        QCOMPARE(PageJournal::read(journal.path()).entries.size(), 1);
    }

    void laterJournalsSortAfterEarlierOnes()
    {
        PageJournal first(QStringLiteral("a"));
        PageJournal second(QStringLiteral("b"));
        // Each journal made gets a later generation than the one before.
        QVERIFY(second.generation() > first.generation());
        QVERIFY(second.append(entry(0, 1, "x")));
        QVERIFY(first.append(entry(0, 1, "x")));
        // The second journal's file was written first, yet the listing follows generation, not
        // write order.
        QCOMPARE(PageJournal::journalPaths(), (QStringList { first.path(), second.path() }));
    }

    // Damage costs the entries it touches: the reader finds the next whole entry after it, and
    // what was lost is counted by the sequence numbers missing around it.
    void damageCostsOnlyTheEntriesItTouches_data()
    {
        // Damage is "flip <entry> <offset>" (one bit at that byte of that entry), "zero <first>
        // <last>" (those entries set to zero bytes), "cut <n>" (n bytes off the end), or an
        // append. Every row writes four entries with sequences 1 to 4.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QList<quint64>>("whole"); // sequence numbers read back
        // The count lostEntries gives when no page has stored anything.
        QTest::addColumn<int>("lost");
        QTest::addColumn<bool>("damaged");
        using S = QList<quint64>;
        QTest::newRow("none") << "" << S { 1, 2, 3, 4 } << 0 << false;
        QTest::newRow("a bit of the 2nd entry's length") << "flip 1 4" << S { 1, 3, 4 } << 1 << true;
        QTest::newRow("a bit of the 2nd entry's checksum") << "flip 1 24" << S { 1, 3, 4 } << 1 << true;
        QTest::newRow("a bit of the 2nd entry's payload") << "flip 1 40" << S { 1, 3, 4 } << 1 << true;
        QTest::newRow("a bit of the 2nd entry's marker") << "flip 1 0" << S { 1, 2, 3, 4 } << 0 << false;
        QTest::newRow("the 2nd and 3rd zeroed") << "zero 1 2" << S { 1, 4 } << 2 << true;
        QTest::newRow("the 1st zeroed") << "zero 0 0" << S { 2, 3, 4 } << 1 << true;
        // Both cut rows lose only entry 4, whose payload is 64 bytes, and count it as one lost
        // entry.
        QTest::newRow("cut in the last payload") << "cut 3" << S { 1, 2, 3 } << 1 << true;
        QTest::newRow("cut in the last header") << "cut 90" << S { 1, 2, 3 } << 1 << true;
        // 4 MiB of zeros after the last entry lose nothing but still count as damage; appended
        // text counts as one lost entry.
        QTest::newRow("zeros appended") << "append zeros" << S { 1, 2, 3, 4 } << 0 << true;
        QTest::newRow("other bytes appended") << "append text" << S { 1, 2, 3, 4 } << 1 << true;
    }
    void damageCostsOnlyTheEntriesItTouches()
    {
        QFETCH(QString, damage);
        QFETCH(QList<quint64>, whole);
        QFETCH(int, lost);
        QFETCH(bool, damaged);
        QString path;
        QList<qsizetype> starts; // of each entry
        {
            PageJournal journal(QStringLiteral("notebook"));
            // Pages alternate 1, 0, 1, 0, and entry n has a payload of 60 + n copies of the letter
            // 'a' + n, so entry 1 is 61 'b's.
            for (quint64 n = 1; n <= 4; ++n) {
                // Each entry starts where the file ended before its append; the first read is 0
                // because no file exists yet.
                starts << (journal.fileExists() ? QFile(journal.path()).size() : 0);
                QVERIFY(journal.append(entry(int(n % 2), n, QByteArray(60 + int(n), char('a' + n)))));
            }
            path = journal.path();
        }
        // The first entry starts right after the file header: the total size minus four entries'
        // overhead and the payloads of 61, 62, 63 and 64 bytes.
        starts[0] = fileBytes(path).size() - 4 * PageJournal::kEntryOverhead - 61 - 62 - 63 - 64;
        QByteArray bytes = fileBytes(path);
        const QStringList words = damage.split(' ');
        if (words[0] == "flip") {
            const qsizetype at = starts[words[1].toInt()] + words[2].toInt();
            // XOR with 0x10 flips one bit.
            bytes[at] = char(bytes[at] ^ 0x10);
        } else if (words[0] == "zero") {
            const qsizetype from = starts[words[1].toInt()];
            // Zeros run from the first named entry up to the start of the entry after the last
            // one, or to the file's end when the last one is entry 4.
            const qsizetype to = words[2].toInt() + 1 < starts.size() ? starts[words[2].toInt() + 1] : bytes.size();
            bytes.replace(from, to - from, QByteArray(to - from, '\0'));
        } else if (words[0] == "cut") {
            bytes.chop(words[1].toInt());
        } else if (damage == "append zeros") {
            bytes.append(QByteArray(4 << 20, '\0'));
        } else if (damage == "append text") {
            bytes.append("not an entry at all");
        }
        writeBytes(path, bytes);

        const PageJournal::Contents contents = PageJournal::read(path);
        QVERIFY(contents.refused.isEmpty());
        QList<quint64> read;
        for (const PageJournal::Entry& e : contents.entries)
            read << e.sequence;
        QCOMPARE(read, whole);
        // The last entry read back has its full payload, matching the row's last sequence.
        QCOMPARE(contents.entries.last().payload, QByteArray(60 + int(whole.last()), char('a' + whole.last())));
        QCOMPARE(contents.hasDamage(), damaged);
        // The callback gives each page's stored sequence; 0 means no page holds anything, so every
        // missing sequence counts.
        QCOMPARE(contents.lostEntries([](int) { return quint64(0); }), lost);
    }

    // An entry a stored page already holds is not lost when damage takes it.
    void entriesThePageHoldsAreNotLost()
    {
        PageJournal journal(QStringLiteral("notebook"));
        for (quint64 n = 1; n <= 3; ++n)
            QVERIFY(journal.append(entry(0, n, QByteArray(40, 'x'))));
        QByteArray bytes = fileBytes(journal.path());
        bytes.chop(5); // the 3rd entry cut short
        // Counted back from the end: over the cut third entry (overhead plus 35 bytes) and the
        // whole second entry (overhead plus 40).
        const qsizetype second = bytes.size() - (PageJournal::kEntryOverhead + 40 - 5) - (PageJournal::kEntryOverhead + 40);
        bytes[second + 6] = char(bytes[second + 6] ^ 1); // the 2nd entry's header
        writeBytes(journal.path(), bytes);
        const PageJournal::Contents contents = PageJournal::read(journal.path());
        QCOMPARE(contents.entries.size(), 1);
        // Sequences 2 and 3 are gone. If pages hold up to 2, only 3 is lost; if they hold up to 3,
        // nothing is lost.
        QCOMPARE(contents.lostEntries([](int) { return quint64(0); }), 2);
        QCOMPARE(contents.lostEntries([](int) { return quint64(2); }), 1);
        QCOMPARE(contents.lostEntries([](int) { return quint64(3); }), 0);
    }

    // A journal written before entries had markers still gives back its entries.
    void theFirstFormatIsStillRead()
    {
        // Little-endian writers for the hand-built file.
        auto u32 = [](QByteArray& out, quint32 v) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        };
        auto u64 = [](QByteArray& out, quint64 v) {
            char b[8];
            qToLittleEndian(v, b);
            out.append(b, 8);
        };
        // The first-format header body: generation 77, the notebook name's length and the name.
        QByteArray body;
        u64(body, 77);
        u32(body, 8);
        body.append("notebook");
        // The file starts with the literal "IWJ1", then the header body, then a CRC over that
        // body.
        QByteArray file("IWJ1");
        file.append(body);
        u32(file, crc32(body));
        // Each entry is its length, a CRC over its body, then the body: page index 0, the sequence
        // and 20 bytes of a digit.
        for (quint64 n = 1; n <= 2; ++n) {
            QByteArray entryBody;
            u32(entryBody, 0);
            u64(entryBody, n);
            entryBody.append(QByteArray(20, char('0' + n)));
            u32(file, quint32(entryBody.size()));
            u32(file, crc32(entryBody));
            file.append(entryBody);
        }
        // 1 MiB of trailing zeros, which must yield no extra entries and no lost count.
        file.append(QByteArray(1 << 20, '\0')); // zeros after it: no entries
        const QString path = QDir(PageJournal::defaultFolder()).filePath("77.journal");
        QVERIFY(QDir().mkpath(PageJournal::defaultFolder()));
        writeBytes(path, file);
        const PageJournal::Contents contents = PageJournal::read(path);
        QVERIFY(contents.refused.isEmpty());
        QCOMPARE(contents.format, 1);
        QCOMPARE(contents.generation, qint64(77));
        QCOMPARE(contents.notebook, QStringLiteral("notebook"));
        QCOMPARE(contents.entries.size(), 2);
        QCOMPARE(contents.entries[1].payload, QByteArray(20, '2'));
        // Entries from the first format come back with the Stroke kind.
        QCOMPARE(contents.entries[1].kind, PageJournal::Kind::Stroke);
        QCOMPARE(contents.lostEntries([](int) { return quint64(0); }), 0);
    }

    // Only regular files no larger than a journal are read: nothing else is opened, followed or
    // waited on. Each is listed, so that it can be set aside.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a FIFO") << "link to fifo";
        QTest::newRow("a link to /dev/zero") << "link to zero";
        QTest::newRow("a link to a journal") << "link to journal";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a huge sparse file") << "sparse";
        QTest::newRow("not a journal") << "text";
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        const QString folder = PageJournal::defaultFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("5.journal");
        const QByteArray name = QFile::encodeName(path);
        const QString fifo = m_root->filePath("fifo");
        // A real FIFO in the temporary root, used directly or as a link target in the FIFO rows.
        if (kind.contains("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (kind == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == "link to fifo")
            QVERIFY(QFile::link(fifo, path));
        else if (kind == "link to zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "link to journal") {
            // The real journal is written outside the journal folder, so the link is the only
            // entry listed there.
            PageJournal real(QStringLiteral("notebook"), m_root->path());
            QVERIFY(real.append(entry(0, 1, "x")));
            QVERIFY(QFile::link(real.path(), path));
        } else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "sparse") {
            // A valid journal moved into place, then grown to 3 GiB, far beyond any journal's
            // size.
            PageJournal real(QStringLiteral("notebook"), folder);
            QVERIFY(real.append(entry(0, 1, "x")));
            QVERIFY(QFile::rename(real.path(), path));
            QVERIFY(QFile::resize(path, qint64(3) << 30));
        } else
            writeBytes(path, "hello");
        // Even a file that will be refused is listed, so that it can be set aside.
        QCOMPARE(PageJournal::journalPaths(), QStringList { path });
        const PageJournal::Contents contents = PageJournal::read(path);
        QVERIFY(!contents.refused.isEmpty());
        QVERIFY(contents.entries.isEmpty());

        // Set aside, never replacing what is there: the link itself moves, not what it names.
        writeBytes(path + ".refused", "an earlier one");
        const QString moved = PageJournal::setAside(path, ".refused");
        QCOMPARE(moved, path + ".refused-2");
        QVERIFY(PageJournal::journalPaths().isEmpty());
        QCOMPARE(fileBytes(path + ".refused"), QByteArray("an earlier one"));
        if (kind.startsWith("link"))
            QVERIFY(QFileInfo(moved).isSymLink());
    }

    // The writer never makes an entry or a file the reader would refuse: it says the journal is
    // full instead, and writes nothing.
    void anEntryTooLargeForTheJournalIsNotWritten()
    {
        PageJournal journal(QStringLiteral("notebook"));
        QVERIFY(journal.append(entry(0, 1, "x")));
        const QByteArray before = fileBytes(journal.path());
        QString error;
        bool full = false;
        // One byte over kLongestEntry: append returns false and sets full, and the check below
        // shows the file is untouched.
        QVERIFY(!journal.append(entry(0, 2, QByteArray(qsizetype(PageJournal::kLongestEntry) + 1, 'y')), &error, &full));
        QVERIFY(full);
        QCOMPARE(fileBytes(journal.path()), before);
        // full is set back to false by the next successful append.
        QVERIFY(journal.append(entry(0, 3, "z"), &error, &full));
        QVERIFY(!full);
    }

    void aDamagedHeaderIsNotRead()
    {
        PageJournal journal(QStringLiteral("notebook"));
        QVERIFY(journal.append(entry(0, 1, "a")));
        QByteArray bytes = fileBytes(journal.path());
        // One bit flipped in a byte inside the file header makes read refuse the whole file.
        bytes[10] = char(bytes[10] ^ 1);
        writeBytes(journal.path(), bytes);
        QVERIFY(!PageJournal::read(journal.path()).refused.isEmpty());
        // Three bytes are too short for any header and are refused as well.
        writeBytes(journal.path(), "IWJ");
        QVERIFY(!PageJournal::read(journal.path()).refused.isEmpty());
    }

    void marksSayWhichEntriesAnImageHolds_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<qint64>("generation");
        QTest::addColumn<quint64>("sequence");
        QTest::addColumn<bool>("held");
        QTest::newRow("no mark") << QString() << qint64(5) << quint64(1) << false;
        // A mark is "generation:sequence". An entry is held when the mark's generation is later,
        // or when it is the same and the entry's sequence is at or below the mark's.
        QTest::newRow("same generation, up to") << "5:7" << qint64(5) << quint64(7) << true;
        QTest::newRow("same generation, later") << "5:7" << qint64(5) << quint64(8) << false;
        QTest::newRow("a later generation holds all") << "6:0" << qint64(5) << quint64(99) << true;
        QTest::newRow("an earlier generation holds none") << "4:99" << qint64(5) << quint64(1) << false;
        // A mark without a sequence is not read as a mark, so nothing is held.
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
        // markOf reads the image text stored under kMarkKey; with no mark, or one that cannot be
        // read, holds is false.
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

        // Keyed by the notebook's URI string and shared between the test and the save request.
        auto journal = std::make_shared<PageJournal>(notebook->objectID().URIRepresentation().toString());
        // The append is queued through the services so that it runs ahead of the save queued next.
        services.runInOrder([journal] { journal->append(entry(0, 1, "stroke")); });
        PageSaveRequest request;
        request.objectID = page->objectID();
        request.imageToSave = QImage(736, 864, QImage::Format_ARGB32_Premultiplied);
        request.imageToSave.fill(Qt::transparent);
        request.savePage = request.saveThumbnail = true;
        // Tells the save that its image holds page 0 up to sequence 1, which covers the only
        // entry, so the file is gone once the image is stored.
        request.journal = journal;
        request.journalPage = 0;
        request.journalSequence = 1;
        services.backgroundSave(request);
        services.waitForPendingSaves();
        QVERIFY(!journal->fileExists());

        // A separate context on the same coordinator reads the page from the store, not from the
        // main context's objects.
        ManagedObjectContext reader(stack.persistentStoreCoordinator());
        const QImage stored = static_cast<Page*>(reader.existingObjectWithID(page->objectID()))
                                  ->drawingContent()
                                  ->drawingContentImage();
        const std::optional<PageJournal::Mark> mark = PageJournal::markOf(stored);
        QVERIFY(mark);
        QCOMPARE(mark->generation, journal->generation());
        QCOMPARE(mark->sequence, 1u);
        // Runs the main-loop work left by the save before the local stack is destroyed at the end
        // of this test.
        RunLoop::main().runUntilIdle();
    }
};

INKWARDEN_TEST_MAIN(TestPageJournal)

} // namespace test_PageJournal

#include "test_PageJournal.moc"
