// The recent-sticker rule on the store: the list keeps its length and its numbering 0 to n - 1,
// a code stands in it once, and the code chosen last is committed; what a fresh or damaged
// setting gives as the sticker chosen last.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/RecentStickers.h"
#include "core/store/StoreStack.h"
#include "page_objects/stickers/RecentStickerList.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/SortDescriptor.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_RecentStickerList {

namespace {

// The seeded list that a fresh fixture holds; the tests rely on it having 26 codes, so s[25] is
// its oldest entry.
QList<int> seeded()
{
    return DataServices::seededRecentStickers();
}

// Every row's usageOrder, in fetch order by usageOrder.
QList<int> storedOrders(StoreStack& store)
{
    // Reads the rows straight from the store, sorted by usageOrder ascending. A row with no
    // usageOrder reads as -1, so it can never match the 0 to n - 1 numbering.
    FetchRequest request(RecentStickers::kEntityName);
    request.setSortDescriptors({ SortDescriptor(RecentStickers::Keys::usageOrder) });
    QList<int> orders;
    for (RecentStickers* row : store.fetchObjects<RecentStickers>(request))
        orders << row->usageOrder().value_or(-1);
    return orders;
}

} // namespace

class TestRecentStickerList : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the list expected after one choice. A code already in the list moves to the
    // front and the rest keep their order. A new code is put in front and s[25] drops off, so the
    // length stays 26.
    void choosingAStickerReordersTheList_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("expected");

        const QList<int> s = seeded();
        QTest::newRow("the front sticker again") << false << s[0] << s;
        QList<int> tenth { s[10] };
        tenth << s.mid(0, 10) << s.mid(11);
        QTest::newRow("the sticker at position 10") << false << s[10] << tenth;
        QList<int> last { s[25] };
        last << s.mid(0, 25);
        QTest::newRow("the oldest sticker") << false << s[25] << last;
        QList<int> fresh { 0xE415 };
        fresh << s.mid(0, 25);
        QTest::newRow("a sticker not in the list") << false << 0xE415 << fresh;
        // With no rows the list just grows to the one chosen code.
        QTest::newRow("no rows at all") << true << 0xE415 << QList<int> { 0xE415 };
    }
    void choosingAStickerReordersTheList()
    {
        QFETCH(bool, emptyList);
        QFETCH(int, code);
        QFETCH(QList<int>, expected);
        ThemeStoreFixture fixture;
        // Deletes every row and commits, so the choice below starts from a store with no recent
        // stickers.
        if (emptyList) {
            ManagedObjectContext* context = fixture.store().managedObjectContext();
            for (RecentStickers* row : fixture.store().fetchObjects<RecentStickers>(FetchRequest(RecentStickers::kEntityName)))
                context->deleteObject(row);
            fixture.store().commitDataChanges();
        }
        QCOMPARE(RecentStickerList::recentCodes().size(), emptyList ? 0 : 26);

        RecentStickerList::addStickerToMostRecent(code);

        QCOMPARE(RecentStickerList::recentCodes(), expected);
        QList<int> numbering;
        for (int i = 0; i < expected.size(); ++i)
            numbering << i;
        QCOMPARE(storedOrders(fixture.store()), numbering);
        // The setting must hold the chosen code, and the context must have no pending changes, so
        // the choice has already been committed.
        QCOMPARE(fixture.settings()->mostRecentSticker(), std::optional<int>(code));
        QVERIFY(!fixture.store().managedObjectContext()->hasChanges());
        // As stored: the same after a restart.
        fixture.reopen();
        QCOMPARE(RecentStickerList::recentCodes(), expected);
        QCOMPARE(RecentStickerList::mostRecentSticker(), code);
    }

    void aRunOfChoicesKeepsEachCodeOnce()
    {
        ThemeStoreFixture fixture;
        // The last choice goes in front. For E415, E056, E415, E022, E056 the front is E056, then
        // E022, then E415, with E415 and E056 each kept once.
        for (int code : { 0xE415, 0xE056, 0xE415, 0xE022, 0xE056 })
            RecentStickerList::addStickerToMostRecent(code);
        const QList<int> codes = RecentStickerList::recentCodes();
        QCOMPARE(codes.size(), 26);
        QCOMPARE(codes.mid(0, 3), (QList<int> { 0xE056, 0xE022, 0xE415 }));
        // 26 distinct codes in a list of 26 proves that no code appears twice.
        QCOMPARE(QSet<int>(codes.begin(), codes.end()).size(), 26);
    }

    void theStickerChosenLastFallsBackToTheFrontOfTheFirstList_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("expected");
        // -2 marks the row that leaves the fresh setting untouched. The other rows store their
        // value, and an empty optional is also unequal to -2, so it gets stored as unset.
        QTest::newRow("fresh store") << std::optional<int>(-2) << 0xE022;
        QTest::newRow("unset") << std::optional<int>() << 0xE022;
        QTest::newRow("not a sticker") << std::optional<int>(0x1234) << 0xE022;
        QTest::newRow("a sticker") << std::optional<int>(0xE415) << 0xE415;
    }
    void theStickerChosenLastFallsBackToTheFrontOfTheFirstList()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(int, expected);
        ThemeStoreFixture fixture;
        if (stored != -2) {
            fixture.settings()->setMostRecentSticker(stored);
            fixture.store().commitDataChanges();
        } else {
            // In a fresh store the setting already holds the first seeded code.
            QCOMPARE(fixture.settings()->mostRecentSticker(), std::optional<int>(seeded().front()));
        }
        QCOMPARE(RecentStickerList::mostRecentSticker(), expected);
    }
};

INKWARDEN_TEST_MAIN(TestRecentStickerList)

} // namespace test_RecentStickerList

#include "test_RecentStickerList.moc"
