#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/services/Paths.h"
#include "support/ImageFixtures.h"
#include "support/KilledChild.h"
#include "support/StoreIntegrity.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace test_PageSaveInterruption {

// A process killed (SIGKILL) while it saves pages leaves a store that opens, passes SQLite's
// integrity check and holds every save that had finished before the kill.

namespace {
constexpr const char* kWriterVariable = "INKWARDEN_TEST_PAGE_WRITER";

// Noise, so the PNG is large and the write takes a while; the same for the same page.
QImage pageImage(int index)
{
    return ImageFixtures::noise(320, 360, quint32(index + 1));
}

// The child: appends pages to the notebook and saves each one's image in the background, one
// after another, printing a line after each save has finished, until it is killed.
int runWriter(const QString& root)
{
    Paths::setDataRoot(root);
    StoreStack stack;
    DataServices& services = DataServices::sharedDataServices();
    services.setStoreStack(&stack);
    ManagedObjectContext* context = stack.managedObjectContext();
    ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
    if (!notebook) {
        notebook = context->insertNewObject<ShelfItem>("ShelfItem");
        stack.commitDataChanges();
    }
    for (int index = int(notebook->pages().size()); index < 1000; ++index) {
        auto* page = context->insertNewObject<Page>("Page");
        page->setPageIndex(index);
        page->setDrawingContent(context->insertNewObject<DrawingContent>("DrawingContent"));
        page->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>("DrawingThumbnail"));
        notebook->addPagesObject(page);
        stack.commitDataChanges();
        PageSaveRequest request;
        request.objectID = page->objectID();
        request.imageToSave = pageImage(index);
        request.savePage = true;
        request.saveThumbnail = true;
        services.backgroundSave(request);
        services.waitForPendingSaves();
        if (services.unsavedPageSave(page->objectID()))
            return 2;
        std::printf("saved %d\n", index);
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

class TestPageSaveInterruption : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // Starts a writer and kills it once it has reported `saves` finished saves; returns the
    // indices of the pages it reported.
    QList<int> killWriterAfter(int saves)
    {
        QList<int> reported;
        for (const QByteArray& index : KilledChild::killAfterLines(kWriterVariable, m_root.path(), "saved ", saves))
            reported << index.toInt();
        return reported;
    }

private slots:
    void killDuringSavesKeepsEveryFinishedSave()
    {
        const QList<int> reported = killWriterAfter(3) + killWriterAfter(2); // the second continues the store
        QCOMPARE(reported.size(), 5);

        Paths::setDataRoot(m_root.path());
        StoreStack stack;
        QCOMPARE(StoreIntegrity::check(stack.storePath()), QString("ok"));
        ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
        QVERIFY(notebook);
        QHash<int, Page*> pages;
        for (Page* page : notebook->pages())
            pages.insert(*page->pageIndex(), page);
        for (int index : reported) {
            Page* page = pages.value(index);
            QVERIFY2(page, qPrintable(QString("page %1 is missing").arg(index)));
            QCOMPARE(page->drawingContent()->drawingContentImage().convertToFormat(
                         QImage::Format_ARGB32_Premultiplied),
                pageImage(index));
            QCOMPARE(page->drawingThumbnail()->drawingThumbnailImage().size(), QSize(80, 90));
        }
        // A page whose save was cut short has its image whole or not at all.
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            const QImage stored = (*it)->drawingContent()->drawingContentImage();
            if (!reported.contains(it.key()) && !stored.isNull())
                QCOMPARE(stored.convertToFormat(QImage::Format_ARGB32_Premultiplied), pageImage(it.key()));
        }
        Paths::setDataRoot({});
    }
};

int testMain(int argc, char** argv)
{
    return KilledChild::main<TestPageSaveInterruption>(argc, argv, kWriterVariable, runWriter);
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_PageSaveInterruption

#include "test_PageSaveInterruption.moc"
