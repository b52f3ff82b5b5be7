/*
 * Tests the shared DataServices against a throwaway store in a temporary data root. It covers the
 * first-run seed of the settings record, the sample notebook and the recent stickers, shows that a
 * second run adds nothing, and checks the locale-formatted shelf date and the deletion of tags no
 * page uses. Each test gets a fresh QTemporaryDir, a StoreStack handed to the singleton, and a
 * FakePapers catalogue that records its calls. Cleanup detaches both from the singleton before the
 * stack is destroyed, because the singleton outlives every test. The seed test counts commits in
 * SQLite's write-ahead log to show the seed lands in one transaction.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/RecentStickers.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/services/Paths.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

namespace test_DataServices {

// The settings record and the first-run seed, the shelf's date text and the tag clean-up.
class TestDataServices : public QObject {
    Q_OBJECT

    class FakePapers : public PaperCatalogue {
    public:
        // Calls in the order they arrive, as "select <guid>" or "font <name>"; init clears the
        // list so each test sees only its own calls.
        QStringList calls;
        void setCurrentPaperTheme(const QString& guid) override { calls << "select " + guid; }
        // A fixed value that the seed test expects to find as the sample notebook's
        // zoomLineHeight.
        float defaultLineHeight() override { return 31.5f; }
        float defaultFontSizeForFont(const QString& font) override
        {
            calls << "font " + font;
            return 26.0f;
        }
    };

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<StoreStack> m_stack;
    // Lives as long as the test object and is registered with the singleton again in every init.
    FakePapers m_papers;

    // DataServices is a process-wide singleton, so state set on it in one test carries into the
    // next unless cleanup undoes it.
    DataServices& services() { return DataServices::sharedDataServices(); }

    // Commits recorded in the write-ahead log since it was last emptied.
    static int commitsInLog(const QString& storePath)
    {
        // The log sits beside the store with a "-wal" suffix; a missing file means nothing is
        // logged and counts as zero.
        QFile file(storePath + "-wal");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray data = file.readAll();
        // The first 32 bytes are the log header; a shorter file holds no frames.
        if (data.size() < 32)
            return 0;
        // Reads the big-endian 32-bit word at a byte offset into the log.
        auto word = [&](qsizetype at) { return qFromBigEndian<quint32>(data.constData() + at); };
        // Each frame is a 24-byte frame header followed by one page of this size, read from the
        // log header's offset 8.
        const quint32 pageSize = word(8);
        int commits = 0;
        // Walks whole frames only, so a partly written trailing frame is ignored. With 4096-byte
        // pages, frames start at 32, 4152, 8272 and so on.
        for (qsizetype at = 32; at + 24 + qsizetype(pageSize) <= data.size(); at += 24 + pageSize) {
            if (word(at + 8) != word(16) || word(at + 12) != word(20))
                break; // a frame of an earlier pass of the log
            // A nonzero word at frame offset 4 appears only on the frame that ends a transaction,
            // so each one counts one commit.
            if (word(at + 4) != 0)
                ++commits;
        }
        return commits;
    }

    void startStack()
    {
        // Stands in for a relaunch: a new StoreStack on the same data root, whose defaults object
        // the singleton has not yet loaded.
        m_stack = std::make_unique<StoreStack>();
        services().setStoreStack(m_stack.get());
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        // Set before the StoreStack is built, so the store file is created inside the temporary
        // folder.
        Paths::setDataRoot(m_root->path());
        m_papers.calls.clear();
        services().setPaperCatalogue(&m_papers);
        startStack();
    }

    void cleanup()
    {
        services().setStoreStack(nullptr);
        services().setPaperCatalogue(nullptr);
        m_stack.reset();
        Paths::setDataRoot({});
    }

    void firstLaunchSeedsTheStoreInOneCommit()
    {
        QVERIFY(m_stack->persistentStoreCoordinator());
        {
            StoreError error;
            // A second connection to the same file truncates the log, so frames written while the
            // stack set up the store are not counted. The scope closes it before the seed runs.
            auto db = SqliteConnection::open(m_stack->storePath(), SqliteConnection::ReadWrite, 1000, &error);
            QVERIFY(db->execute("PRAGMA wal_checkpoint(TRUNCATE)", &error));
        }
        services().initializeDatabase();
        // Exactly one commit: defaults, notebook and all 26 stickers are written in a single
        // transaction.
        QCOMPARE(commitsInLog(m_stack->storePath()), 1);

        // A separate stack reads from the file itself, so these checks see only what was
        // committed, not objects still held in the singleton's context.
        StoreStack reopened;
        const auto defaults = reopened.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults"));
        QCOMPARE(defaults.size(), 1);
        QCOMPARE(defaults[0]->currentPenSize(), 6.0f);
        QCOMPARE(defaults[0]->currentPenColor(), 16);
        QCOMPARE(defaults[0]->currentEraserSize(), 45.0);
        QCOMPARE(defaults[0]->dataMigrationVersion3To4Complete(), true);
        QCOMPARE(defaults[0]->dataMigrationVersion5To6Complete(), true);
        QCOMPARE(defaults[0]->currentVersionOpenedFirstTime(), true);
        QCOMPARE(defaults[0]->textFunctionHint(), true);
        QCOMPARE(defaults[0]->multitaskingGesturesWarning(), true);
        QCOMPARE(defaults[0]->activeShelfItem(), nullptr);
        QCOMPARE(defaults[0]->activeParentShelfItem(), nullptr);

        const auto notebooks = reopened.fetchObjects<ShelfItem>(FetchRequest("ShelfItem"));
        QCOMPARE(notebooks.size(), 1);
        ShelfItem* sample = notebooks[0];
        QCOMPARE(sample->title(), QString("Sample Notebook"));
        QCOMPARE(sample->type(), 0);
        QCOMPARE(sample->orderOnShelf(), 0.0);
        QCOMPARE(sample->passcode(), std::nullopt);
        QCOMPARE(sample->coverTheme(), QString("22b50020-4193-49b5-bad4-9613f8985677"));
        QCOMPARE(sample->paperTheme(), QString("ce818a8c-b594-49ed-9166-9ee72b8d1f2a"));
        QCOMPARE(sample->zoomLineHeight(), 31.5);
        QCOMPARE(sample->defaultFontName(), QString("ArialMT"));
        QCOMPARE(sample->defaultFontSize(), 26.0);
        QVERIFY(sample->pages().isEmpty());
        // lastUpdated counts seconds from a later reference than Unix time, so the fixed offset is
        // subtracted to compare the two; 60 seconds leaves room for a slow run.
        QVERIFY(qAbs(*sample->lastUpdated() - (QDateTime::currentSecsSinceEpoch() - 978307200.0)) < 60);
        // The catalogue must be told to select the sample's paper before it is asked for the font
        // size; the order of the list checks this.
        QCOMPARE(
            m_papers.calls, (QStringList { "select ce818a8c-b594-49ed-9166-9ee72b8d1f2a", "font ArialMT" }));

        FetchRequest stickers("RecentStickers");
        stickers.setSortDescriptors({ SortDescriptor("usageOrder") });
        const auto recent = reopened.fetchObjects<RecentStickers>(stickers);
        // Sorted by usageOrder, the stickers run 0 to 25 with no gaps or repeats.
        QCOMPARE(recent.size(), 26);
        for (int i = 0; i < 26; ++i)
            QCOMPARE(recent[i]->usageOrder(), i);
        QCOMPARE(recent.first()->stickerHexCode(), 0xE022);
        QCOMPARE(recent.last()->stickerHexCode(), 0xE333);
    }

    // A starter that hands in no catalogue still gets its store seeded, with a warning; the
    // paper's line height and font size stay unset.
    void seedWithoutACatalogueStoresTheSampleNotebook()
    {
        services().setPaperCatalogue(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No paper catalogue"));
        services().initializeDatabase();
        StoreStack reopened;
        const auto notebooks = reopened.fetchObjects<ShelfItem>(FetchRequest("ShelfItem"));
        QCOMPARE(notebooks.size(), 1);
        QCOMPARE(notebooks[0]->paperTheme(), QString("ce818a8c-b594-49ed-9166-9ee72b8d1f2a"));
        QCOMPARE(notebooks[0]->defaultFontName(), QString("ArialMT"));
        QCOMPARE(notebooks[0]->zoomLineHeight(), std::nullopt);
        QCOMPARE(notebooks[0]->defaultFontSize(), std::nullopt);
        // Proves the detached fake was never reached.
        QVERIFY(m_papers.calls.isEmpty());
    }

    void secondLaunchSeedsNothing()
    {
        services().initializeDatabase();
        // The object ID from the first run, to be compared after the relaunch.
        const ManagedObjectID first = services().appDefaultsManageObject()->objectID();
        startStack();
        QCOMPARE(services().appDefaultsManageObject(), nullptr);
        services().initializeDatabase();
        // The second run finds the stored record instead of inserting one, so the ID is unchanged.
        QCOMPARE(services().appDefaultsManageObject()->objectID(), first);
        auto count = [&](const QString& entity) {
            FetchRequest request(entity);
            request.setResultType(FetchRequest::CountResultType);
            // CountResultType returns only the number of matching rows, not the objects.
            return m_stack->fetchData(request).count;
        };
        QCOMPARE(count("ApplicationDefaults"), 1);
        QCOMPARE(count("ShelfItem"), 1);
        QCOMPARE(count("RecentStickers"), 26);
    }

    void shelfDateIsAShortDateInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("expected");
        // Noon, so that no time zone moves the day.
        QTest::newRow("US") << "en_US" << 43200.0
                            << QLocale("en_US").toString(QDate(2001, 1, 1), QLocale::ShortFormat);
        // Adds 365 days; 2001 is not a leap year, so the date lands on 1 January 2002.
        QTest::newRow("German") << "de_DE" << 43200.0 + 86400.0 * 365
                                << QLocale("de_DE").toString(QDate(2002, 1, 1), QLocale::ShortFormat);
        // A NaN date gives an empty string rather than a made-up date.
        QTest::newRow("not a number") << "en_US" << double(NAN) << QString();
    }

    void shelfDateIsAShortDateInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(double, date);
        QFETCH(QString, expected);
        // The C locale is restored before comparing, because a failing QCOMPARE returns at once
        // and would leave this locale set for later rows.
        QLocale::setDefault(QLocale(locale));
        const QString text = services().formatDateForShelfItem(date);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, expected);
        // A short date only: any time of day would bring a ':' into the text.
        QVERIFY(!text.contains(':'));
    }

    void unusedTagsAreDeleted()
    {
        ManagedObjectContext* context = m_stack->managedObjectContext();
        auto* lonely = context->insertNewObject<Tag>("Tag");
        lonely->setTagName("lonely");
        auto* used = context->insertNewObject<Tag>("Tag");
        used->setTagName("used");
        auto* first = context->insertNewObject<Page>("Page");
        auto* second = context->insertNewObject<Page>("Page");
        // Each tag is linked to a different page, so deleting the first page leaves lonely with no
        // page and used still linked.
        first->addTagsObject(lonely);
        second->addTagsObject(used);
        // Committed first so that both tags and their page links are in the store before the
        // delete.
        m_stack->commitDataChanges();
        context->deleteObject(first);
        m_stack->commitDataChanges();
        // Runs after the delete is committed, so lonely is already without pages; used must
        // survive.
        services().deleteUnusedTags();
        const auto tags = m_stack->fetchObjects<Tag>(FetchRequest("Tag"));
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags[0]->tagName(), QString("used"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestDataServices)

} // namespace test_DataServices

#include "test_DataServices.moc"
