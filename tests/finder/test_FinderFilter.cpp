// What the finder's filter lets through (keyword, tags, both, none), with the keyword bound as
// text and folded as the shelf's title search folds; and the filter kept for a day on the test
// clock.
#include "FinderScene.h"
#include "finder/FinderFilter.h"
#include "support/TestMain.h"

namespace test_FinderFilter {

// Maps each page the filter returns to its index, -1 for a page without one, in the order given,
// so the QCOMPARE in matrix checks that order as well as which pages pass.
QList<int> indicesOf(const QList<Page*>& pages)
{
    QList<int> out;
    for (Page* page : pages)
        out << page->pageIndex().value_or(-1);
    return out;
}

class TestFinderFilter : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // Expected pages follow from the texts set in matrix: "budget" matches pages 1 and 3 whatever
    // the case, "CAFE" and "Café" both reach page 2's "café", and "%" and "a_b" match only page
    // 4's literal text, so neither acts as a wildcard.
    void matrix_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("none") << "" << QStringList() << QList<int> { 0, 1, 2, 3, 4, 5 };
        QTest::newRow("keyword") << "budget" << QStringList() << QList<int> { 1, 3 };
        QTest::newRow("keyword folds case and accents") << "CAFE" << QStringList() << QList<int> { 2 };
        QTest::newRow("accented keyword") << "Café" << QStringList() << QList<int> { 2 };
        QTest::newRow("keyword in no box") << "zebra" << QStringList() << QList<int> {};
        QTest::newRow("percent is a character") << "%" << QStringList() << QList<int> { 4 };
        QTest::newRow("underscore is a character") << "a_b" << QStringList() << QList<int> { 4 };
        QTest::newRow("quote is a character") << "' OR 1=1 --" << QStringList() << QList<int> {};
        QTest::newRow("one tag") << "" << QStringList { "work" } << QList<int> { 1, 2 };
        // Tags widen as a union, with work on pages 1 and 2 and home on page 5; a keyword with
        // tags keeps only the overlap, so "budget" {1, 3} with work {1, 2} leaves page 1.
        QTest::newRow("either of two tags") << "" << QStringList { "work", "home" } << QList<int> { 1, 2, 5 };
        QTest::newRow("keyword and tag") << "budget" << QStringList { "work" } << QList<int> { 1 };
        QTest::newRow("keyword and tag, no page has both") << "café" << QStringList { "home" } << QList<int> {};
    }

    void matrix()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, tags);
        QFETCH(QList<int>, shown);
        FinderNotebook n(6);
        n.addText(n.page(1), "Budget for May");
        n.addText(n.page(3), "the budget, again");
        n.addText(n.page(2), "Meeting at the café");
        n.addText(n.page(4), "100% of a_b");
        n.addText(n.page(5), "ordinary words");
        // The same word in another notebook is not this notebook's.
        ShelfItem* other = n.addNotebook("Other", 1);
        n.addText(n.pages(other).value(0), "budget");
        // Maps the names the rows use to the tags made here, so a row's tag list turns into the
        // Tag pointers the filter holds.
        QHash<QString, Tag*> byName;
        byName["work"] = n.addTag("work", { n.page(1), n.page(2) });
        byName["home"] = n.addTag("home", { n.page(5) });
        FinderFilter filter;
        filter.keyword = keyword;
        for (const QString& name : tags)
            filter.tags << byName[name];
        QCOMPARE(indicesOf(filter.pages(n.store(), n.notebook)), shown);
    }

    // A filter is kept a day after the finder closed; reading does not renew it; a tag deleted
    // meanwhile is dropped; an empty filter leaves no entry.
    void theCacheKeepsAFilterForADay()
    {
        FinderNotebook n(3);
        Tag* work = n.addTag("work", { n.page(0) });
        Tag* gone = n.addTag("gone", { n.page(1) });
        FinderSearchCache cache;
        ManualClock& clock = n.fixture->clock();
        const double closed = clock.now();
        cache.save("nb", FinderFilter { "plan", { work, gone } }, closed);
        n.context().deleteObject(gone);
        n.store().commitDataChanges();

        // One second short of a day after the save, the entry still loads, and the tag deleted
        // after saving is dropped from the list.
        clock.setNow(closed + 86399);
        FinderFilter read;
        QVERIFY(cache.load("nb", clock.now(), n.context(), read));
        QCOMPARE(read.keyword, QString("plan"));
        QCOMPARE(read.tags, QList<Tag*> { work });

        // Two seconds later, a day and a second after the save, the load fails because the read
        // above did not renew the entry; it leaves the output empty and removes the entry.
        clock.setNow(closed + 86401);
        FinderFilter late;
        QVERIFY(!cache.load("nb", clock.now(), n.context(), late));
        QVERIFY(late.isEmpty());
        QVERIFY(!cache.contains("nb"));

        // Saving an empty filter over a kept one removes the entry instead of storing it.
        cache.save("nb", FinderFilter { "plan", {} }, clock.now());
        cache.save("nb", FinderFilter {}, clock.now());
        QVERIFY(!cache.contains("nb"));
    }
};

INKWARDEN_TEST_MAIN(TestFinderFilter)

} // namespace test_FinderFilter

#include "test_FinderFilter.moc"
