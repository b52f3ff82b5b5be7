#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/services/Paths.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// A process killed (SIGKILL) while it saves pages leaves a store that opens, passes SQLite's
// integrity check and holds every save that had finished before the kill.

namespace {
constexpr const char* kWriterVariable = "INKWARDEN_TEST_PAGE_WRITER";

// Noise, so the PNG is large and the write takes a while; the same for the same page.
QImage pageImage(int index)
{
    QImage image(320, 360, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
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
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kWriterVariable, m_root.path());
        writer.setProcessEnvironment(environment);
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QCoreApplication::applicationFilePath(), {});
        QList<int> reported;
        if (!writer.waitForStarted())
            return reported;
        while (reported.size() < saves) {
            if (!writer.canReadLine() && !writer.waitForReadyRead(60000))
                break;
            while (reported.size() < saves && writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                if (line.startsWith("saved "))
                    reported << line.mid(6).toInt();
            }
        }
        writer.kill(); // SIGKILL, in the middle of the next save
        writer.waitForFinished();
        return reported;
    }

private slots:
    void killDuringSavesKeepsEveryFinishedSave()
    {
        const QList<int> reported = killWriterAfter(3) + killWriterAfter(2); // the second continues the store
        QCOMPARE(reported.size(), 5);

        Paths::setDataRoot(m_root.path());
        StoreStack stack;
        {
            StoreError error;
            auto db = SqliteConnection::open(stack.storePath(), SqliteConnection::ReadWrite, 5000, &error);
            QVERIFY(db);
            SqliteStatement check = db->prepare("PRAGMA integrity_check", &error);
            QVERIFY(check.next(&error));
            QCOMPARE(check.columnText(0), QString("ok"));
        }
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString writerRoot = qEnvironmentVariable(kWriterVariable);
    if (!writerRoot.isEmpty())
        return runWriter(writerRoot);
    TestPageSaveInterruption test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_PageSaveInterruption.moc"
