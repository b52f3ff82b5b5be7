// The finder's page operations on the store: every sequence keeps the notebook numbered 0..n-1
// in the order the user sees, the current page index follows the rules of each operation, and a
// deleted page takes its rows with it.
#include "FinderScene.h"
#include "support/TestMain.h"

namespace test_FinderPageOperations {

// Pages are told apart by their creation date: page i of the start is letter 'a' + i; a page
// added in the test is '+'; a copy carries its source's letter.
QString describe(const QList<Page*>& pages)
{
    QString out;
    for (Page* page : pages) {
        const double date = page->creationDate().value_or(-1);
        out += date >= 0 && date < 26 ? QChar('a' + int(date)) : QChar('+');
    }
    return out;
}

class TestFinderPageOperations : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void sequences_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("currentAfter");
        // d<i>: delete position i; a<i>: add after i; u<i>: duplicate i; m<i>: move i to another
        // notebook; r<i>><j>: drag position i to position j.
        QTest::newRow("drag the current page from 0 to 5") << 7 << 0 << QStringList { "r0>5" } << "bcdefag" << 5;
        QTest::newRow("drag a page over the current one") << 5 << 2 << QStringList { "r4>0" } << "eabcd" << 3;
        QTest::newRow("delete the only page") << 1 << 0 << QStringList { "d0" } << "" << 0;
        QTest::newRow("delete the current last page of five") << 5 << 4 << QStringList { "d4" } << "abcd" << 3;
        QTest::newRow("delete a page before the current one") << 5 << 3 << QStringList { "d1" } << "acde" << 3;
        QTest::newRow("add after a page before the current one") << 5 << 4 << QStringList { "a2" } << "abc+de" << 5;
        QTest::newRow("add after the current page") << 5 << 2 << QStringList { "a2" } << "abc+de" << 2;
        QTest::newRow("duplicate the last page") << 3 << 0 << QStringList { "u2" } << "abcc" << 0;
        QTest::newRow("move the current last page away") << 4 << 3 << QStringList { "m3" } << "abc" << 2;
        QTest::newRow("a mixed sequence")
            << 6 << 3 << QStringList { "a0", "d2", "u1", "r4>0", "m3" } << "da+cef" << 5;
    }

    void sequences()
    {
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(QStringList, operations);
        QFETCH(QString, order);
        QFETCH(int, currentAfter);
        FinderNotebook n(pages);
        for (int i = 0; i < pages; ++i)
            n.page(i)->setCreationDate(i);
        n.notebook->setCurrentPageIndex(current);
        n.store().commitDataChanges();
        ShelfItem* elsewhere = n.addNotebook("Elsewhere", 2);
        FinderPageOperations ops(DataServices::sharedDataServices(), n.notebook);
        for (const QString& op : operations) {
            const QList<Page*> before = ops.pagesInOrder();
            const int at = op.mid(1).section('>', 0, 0).toInt();
            switch (op[0].toLatin1()) {
            case 'd': ops.deletePage(before[at]); break;
            case 'a': QVERIFY(ops.addPageAfter(before[at])); break;
            case 'u': QVERIFY(ops.duplicatePage(before[at])); break;
            case 'm': ops.movePage(before[at], elsewhere); break;
            case 'r': {
                QList<Page*> dragged = before;
                Page* currentPage = before.value(n.notebook->currentPageIndex().value_or(0));
                dragged.move(at, op.section('>', 1).toInt());
                ops.saveOrder(dragged, currentPage);
                break;
            }
            }
            // After every step, in the store as reopened: 0..n-1 without gap or repeat.
            QList<int> expected;
            for (int i = 0; i < ops.pageCount(); ++i)
                expected << i;
            QCOMPARE(n.indices(), expected);
        }
        n.fixture->reopen();
        DataServices::sharedDataServices().setStoreStack(&n.store());
        n.notebook = n.sampleNotebook();
        QCOMPARE(describe(n.pages()), order);
        QCOMPARE(n.notebook->currentPageIndex().value_or(-1), currentAfter);
        QCOMPARE(n.indices(n.sampleNotebook()).size(), order.size());
    }

    // A new page is empty, on the notebook's paper, with both picture rows.
    void anAddedPageIsEmptyOnTheNotebooksPaper()
    {
        FinderNotebook n(2, true);
        n.page(1)->setPaperTheme("965b2fdb-b265-4251-9bf0-db6ff3b36153");
        FinderPageOperations ops(DataServices::sharedDataServices(), n.notebook);
        Page* added = ops.addPageAfter(n.page(1));
        QVERIFY(added);
        QCOMPARE(added->paperTheme(), n.notebook->paperTheme());
        QVERIFY(added->drawingContent() && added->drawingThumbnail());
        QVERIFY(added->drawingContent()->drawingContentImage().isNull());
        QCOMPARE(added->pageIndex(), 2);
    }

    // Deleting a page takes its ink, thumbnail and text rows in the same commit, and the tag no
    // other page carries.
    void deletingAPageTakesItsRowsAndLoneTags()
    {
        FinderNotebook n(3, true);
        n.addText(n.page(1), "minutes");
        n.addTag("only here", { n.page(1) });
        n.addTag("shared", { n.page(1), n.page(2) });
        const qint64 contents = n.fixture->count("DrawingContent");
        const qint64 thumbnails = n.fixture->count("DrawingThumbnail");
        FinderPageOperations ops(DataServices::sharedDataServices(), n.notebook);
        ops.deletePage(n.page(1));
        n.fixture->reopen();
        QCOMPARE(n.fixture->count("Page"), 2);
        QCOMPARE(n.fixture->count("DrawingContent"), contents - 1);
        QCOMPARE(n.fixture->count("DrawingThumbnail"), thumbnails - 1);
        QCOMPARE(n.fixture->count("TextEntry"), 0);
        QCOMPARE(n.fixture->count("Tag"), 1);
    }

    // A copy is in the store with its ink and placed in the one commit that numbers it.
    void aDuplicateCarriesInkTextAndTags()
    {
        FinderNotebook n(2, true);
        n.addText(n.page(1), "agenda");
        n.addTag("work", { n.page(1) });
        const QImage ink = n.page(1)->drawingContent()->drawingContentImage();
        FinderPageOperations ops(DataServices::sharedDataServices(), n.notebook);
        QVERIFY(ops.duplicatePage(n.page(1)));
        n.fixture->reopen();
        DataServices::sharedDataServices().setStoreStack(&n.store());
        n.notebook = n.sampleNotebook();
        Page* copy = n.page(2);
        QCOMPARE(n.indices(), (QList<int> { 0, 1, 2 }));
        QCOMPARE(copy->drawingContent()->drawingContentImage(), ink);
        QCOMPARE(copy->textEntries().value(0)->text(), QString("agenda"));
        QCOMPARE(copy->tags().value(0)->tagName(), QString("work"));
    }

    // Moving to a notebook of 7 pages makes the page its index 7, with its text and tags.
    void aMovedPageBecomesTheLastOfTheOtherNotebook()
    {
        FinderNotebook n(4);
        ShelfItem* other = n.addNotebook("Other", 7);
        n.addText(n.page(1), "moved");
        n.addTag("kept", { n.page(1) });
        FinderPageOperations ops(DataServices::sharedDataServices(), n.notebook);
        QVERIFY(!ops.movePage(n.page(1), other));
        QCOMPARE(n.indices(other), (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(n.indices(), (QList<int> { 0, 1, 2 }));
        Page* moved = n.pages(other).last();
        QCOMPARE(moved->textEntries().value(0)->text(), QString("moved"));
        QCOMPARE(moved->tags().size(), 1);
        // Onto the notebook itself: nothing happens.
        QVERIFY(!ops.movePage(n.page(0), n.notebook));
        QCOMPARE(n.indices(), (QList<int> { 0, 1, 2 }));
    }
};

INKWARDEN_TEST_MAIN(TestFinderPageOperations)

} // namespace test_FinderPageOperations
#include "test_FinderPageOperations.moc"
