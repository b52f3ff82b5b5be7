// A process reordering, duplicating, adding and deleting pages, killed (SIGKILL) at random
// moments: the store it leaves opens, passes SQLite's integrity check, numbers its pages 0..n-1,
// keeps the current page on a page, holds each page's own ink, and has the page order from before
// the operation the kill interrupted or from after it, never one between.
//
// The child (this program again) names each page by its one text box ("p7"; an added page has no
// box and shows as "_") and draws its ink from that name, prints the order it is about to commit
// ("will") and the order it then reads back ("done"). The parent reads every line the child
// printed before it died.
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "finder/FinderPageOperations.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Paths.h"
#include "support/ImageFixtures.h"
#include "support/KilledChild.h"
#include "support/StoreIntegrity.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace test_FinderPageOperationsKill {

namespace {
constexpr const char* kChildVariable = "INKWARDEN_TEST_FINDER_OPERATIONS";
constexpr int kFirstPages = 6;
constexpr int kMostPages = 12;
constexpr int kRuns = 24;

QImage inkOf(const QString& name)
{
    return ImageFixtures::noise(24, 28, quint32(qHash(name)));
}

QString nameOf(Page* page)
{
    const auto entries = page->textEntries();
    return entries.isEmpty() ? QStringLiteral("_") : (*entries.begin())->text();
}

QStringList namesInOrder(const QList<Page*>& pages)
{
    QStringList names;
    for (Page* page : pages)
        names << nameOf(page);
    return names;
}

void say(const char* what, const QStringList& names)
{
    std::printf("state %s %s\n", what, qPrintable(names.join(',')));
    std::fflush(stdout);
}

Page* addNamedPage(ManagedObjectContext& context, ShelfItem* notebook, int index, const QString& name)
{
    auto* page = context.insertNewObject<Page>(Page::kEntityName);
    auto* content = context.insertNewObject<DrawingContent>(DrawingContent::kEntityName);
    auto* thumbnail = context.insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName);
    content->setDrawingContentImage(inkOf(name));
    thumbnail->setDrawingThumbnailImage(inkOf(name));
    page->setDrawingContent(content);
    page->setDrawingThumbnail(thumbnail);
    page->setPageIndex(index);
    auto* entry = context.insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setText(name);
    entry->setPage(page);
    page->setShelfItem(notebook);
    return page;
}

ShelfItem* openNotebook(StoreStack& stack)
{
    ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName)).value(0);
    if (notebook)
        return notebook;
    ManagedObjectContext& context = *stack.managedObjectContext();
    notebook = context.insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    notebook->setType(0);
    notebook->setCurrentPageIndex(0);
    for (int i = 0; i < kFirstPages; ++i)
        addNamedPage(context, notebook, i, QStringLiteral("p%1").arg(i));
    stack.commitDataChanges();
    return notebook;
}

// The child: random operations, each announced with the order it will leave, until killed.
int runChild(const QString& argument)
{
    const QString root = argument.section('|', 0, 0);
    const int run = argument.section('|', 1).toInt();
    RunLoop::main().useManualClock();
    Paths::setDataRoot(root);
    StoreStack stack;
    DataServices& services = DataServices::sharedDataServices();
    services.setStoreStack(&stack);
    FinderPageOperations operations(services, openNotebook(stack));
    QRandomGenerator random { quint32(run) };
    say("done", namesInOrder(operations.pagesInOrder()));
    for (;;) {
        QList<Page*> pages = operations.pagesInOrder();
        QStringList names = namesInOrder(pages);
        const int n = int(pages.size());
        const int from = int(random.bounded(n));
        const int choice = int(random.bounded(10));
        if (choice < 4) {
            const int to = int(random.bounded(n));
            pages.move(from, to);
            names.move(from, to);
            say("will", names);
            operations.saveOrder(pages, pages.value(int(random.bounded(n))));
        } else if ((choice < 6 && n < kMostPages) || n <= 3) {
            names.insert(from + 1, names[from]);
            say("will", names);
            operations.duplicatePage(pages[from]);
        } else if (choice < 7 && n < kMostPages) {
            names.insert(from + 1, QStringLiteral("_"));
            say("will", names);
            operations.addPageAfter(pages[from]);
        } else {
            names.removeAt(from);
            say("will", names);
            operations.deletePage(pages[from]);
        }
        say("done", namesInOrder(operations.pagesInOrder()));
    }
}

} // namespace

class TestFinderPageOperationsKill : public QObject {
    Q_OBJECT

    // A killed process leaves its writes with the system: a folder in memory (where there is
    // one) tests the same without waiting for the disk at every commit.
    static QString rootTemplate()
    {
        const QString memory = QStringLiteral("/dev/shm");
        return QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
            ? memory + QStringLiteral("/inkwarden-finder-kill-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/inkwarden-finder-kill-XXXXXX");
    }
    QTemporaryDir m_root { rootTemplate() };

    // The orders the store may hold: the last one read back, and the one announced after it when
    // the kill came before it was read back.
    static QList<QStringList> acceptableOrders(const QList<QByteArray>& lines)
    {
        QList<QStringList> orders;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> words = line.split(' ');
            const QStringList names = QString::fromLatin1(words.value(1)).split(',', Qt::SkipEmptyParts);
            if (words[0] == "done")
                orders = { names };
            else if (words[0] == "will")
                orders = { orders.value(0), names };
        }
        return orders;
    }

    // The store as a fresh process finds it: whole, numbered 0..n-1, each page with its own ink
    // and no rows left over; its order.
    QStringList verifiedStore()
    {
        Paths::setDataRoot(m_root.path());
        QStringList names;
        {
            StoreStack stack;
            [&] {
                QCOMPARE(StoreIntegrity::check(stack.storePath()), QString("ok"));
                ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName)).value(0);
                QVERIFY(notebook);
                QList<Page*> pages = stack.fetchObjects<Page>(FetchRequest(Page::kEntityName));
                std::sort(pages.begin(), pages.end(), [](Page* a, Page* b) { return a->pageIndex() < b->pageIndex(); });
                int boxes = 0;
                for (int i = 0; i < pages.size(); ++i) {
                    Page* page = pages[i];
                    QCOMPARE(page->pageIndex().value_or(-1), i);
                    QCOMPARE(page->shelfItem(), notebook);
                    const QString name = nameOf(page);
                    boxes += name != "_";
                    QVERIFY(page->drawingContent() && page->drawingThumbnail());
                    const QImage ink = page->drawingContent()->drawingContentImage();
                    if (name == "_")
                        QVERIFY2(ink.isNull(), "an added page holds ink");
                    else
                        QVERIFY2(ink.convertToFormat(QImage::Format_RGB32) == inkOf(name).convertToFormat(QImage::Format_RGB32),
                            qPrintable(QString("page %1 (%2) holds another page's ink").arg(i).arg(name)));
                    names << name;
                }
                const int current = notebook->currentPageIndex().value_or(-1);
                QVERIFY2(current >= 0 && current < pages.size(), qPrintable(QString("current page %1 of %2").arg(current).arg(pages.size())));
                // No rows without their page.
                QCOMPARE(stack.fetchObjects<DrawingContent>(FetchRequest(DrawingContent::kEntityName)).size(), pages.size());
                QCOMPARE(stack.fetchObjects<DrawingThumbnail>(FetchRequest(DrawingThumbnail::kEntityName)).size(), pages.size());
                QCOMPARE(stack.fetchObjects<TextEntry>(FetchRequest(TextEntry::kEntityName)).size(), qsizetype(boxes));
            }();
        }
        Paths::setDataRoot({});
        return names;
    }

private slots:
    void killedDuringOperationsLeavesTheOrderBeforeOrAfter()
    {
        QRandomGenerator random(20261215);
        int interrupted = 0;
        for (int run = 1; run <= kRuns; ++run) {
            // Killed after its start and a few operations, anywhere in the next ones.
            const QList<QByteArray> lines = KilledChild::killAfterLinesAndDelay(kChildVariable,
                m_root.path() + '|' + QString::number(run), "state ", "state done", 2 + int(random.bounded(6)),
                int(random.bounded(40)));
            QVERIFY2(!lines.isEmpty(), "the child reported nothing");
            const QList<QStringList> acceptable = acceptableOrders(lines);
            interrupted += acceptable.size() == 2;
            const QStringList stored = verifiedStore();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(acceptable.contains(stored),
                qPrintable(QString("stored %1; the last orders were %2")
                        .arg(stored.join(','), lines.mid(lines.size() - 2).join(" | ").constData())));
        }
        qInfo("%d of %d kills came between an announced order and its reading back", interrupted, kRuns);
    }
};

int testMain(int argc, char** argv)
{
    return KilledChild::main<TestFinderPageOperationsKill>(argc, argv, kChildVariable, runChild);
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_FinderPageOperationsKill

#include "test_FinderPageOperationsKill.moc"
