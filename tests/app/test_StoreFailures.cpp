// Store failures in the real window: the program goes on, the window says what happened, and
// nothing but the failed change is lost.
#include "app/ApplicationDesk.h"
#include "app/DeskScreen.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StorePassphrase.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMain.h"
#include "tests/app/AppRun.h"

#include <QDir>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace test_StoreFailures {

namespace {
struct Run : AppRun {
    QStringList alertMessages() const
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
};

// SQLite refuses writes to `table` (what a full disk does) until the returned connection drops it.
std::unique_ptr<SqliteConnection> failWritesTo(const QString& storePath, const QString& table)
{
    StoreError error;
    auto db = SqliteConnection::open(storePath, SqliteConnection::ReadWrite, 1000, &error);
    if (!db || !db->execute(QString("CREATE TRIGGER full_disk BEFORE UPDATE ON %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                .arg(table),
                   &error))
        qWarning("cannot inject the failure: %s", qPrintable(error.description()));
    return db;
}
} // namespace

class TestStoreFailures : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        Screen::setMainScale(1);
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        RunLoop::main().runUntilIdle();
        Paths::setDataRoot({});
        m_root.reset();
    }

    // The page left by a turn cannot be written: the window says so, the ink stays on the page,
    // and the next save (here the idle save, once the disk has room again) stores it.
    void aPageThatCannotBeSavedIsSaidAndKept()
    {
        Run run;
        run.launch();
        run.delegate.switchToDesk(run.notebooks().value(0));
        run.driver->runUntilIdle();
        run.write({ 100, 150 }, { 400, 170 });
        auto db = failWritesTo(run.delegate.storeStack().storePath(), "DrawingContent");
        run.turnForward(); // page 0 is made, its image cannot be written
        DataServices::sharedDataServices().waitForPendingSaves();
        run.driver->runUntilIdle();
        QCOMPARE(run.alertMessages(), QStringList { localized(DeskPageStore::kSaveFailedKey) });
        QVERIFY(run.desk()->pageStore()->pageSaveFailed(0));

        StoreError error;
        QVERIFY(db->execute("DROP TRIGGER full_disk", &error));
        run.driver->advance(DeskPageStore::kIdleSaveDelay + 0.1);
        run.driver->runUntilIdle();
        DataServices::sharedDataServices().waitForPendingSaves();
        run.driver->runUntilIdle();
        QVERIFY(!run.desk()->pageStore()->pageSaveFailed(0));
        Page* page = run.desk()->pageStore()->getPageManagedObject(0);
        QVERIFY(page);
        QVERIFY(!run.desk()->pageStore()->getImageForPage(0).isNull());
        run.app.terminate();
    }

    // A data folder that cannot be written is said at start; a notebook made there is said to be
    // unsaveable instead of looking made.
    void aReadOnlyStoreIsSaidAndANewNotebookTold()
    {
        QString storePath;
        {
            Run first;
            first.launch();
            storePath = first.delegate.storeStack().storePath();
            first.app.terminate();
        }
        ReadOnlyPath readOnly(QFileInfo(storePath).absolutePath());
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only for this user");
        Run second;
        second.launch();
        QVERIFY(second.delegate.shelfViewController());
        QCOMPARE(second.alertMessages(), QStringList { second.delegate.storeStack().readOnlyMessage() });
        AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);

        auto* notebook = second.delegate.managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        notebook->setTitle("New");
        second.delegate.commitDataChanges();
        second.driver->runUntilIdle();
        QCOMPARE(second.alertMessages(),
            QStringList { StringFormat::format(localized("StoreCannotSaveNew"), storePath) });
        AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);

        // Closing the window now warns and stays open; "Quit Anyway" closes it.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QWidget* window = second.app.window()->graphicsView();
        QVERIFY(window->isVisible());
        QVERIFY(!window->close());
        second.driver->runUntilIdle();
        QCOMPARE(second.alertMessages(), QStringList { localized("StoreQuitUnsaved") });
        QVERIFY(window->isVisible());
        QVERIFY(second.driver->tapAlertButton(AlertView::visibleAlerts().value(0), 1));
        second.driver->runUntilIdle();
        QVERIFY(!window->isVisible());
        second.app.terminate();
    }

    // Without the key file, the window says at start why notebooks with a passcode read as
    // locked; setting a passcode then is refused with the reason, the program goes on and the
    // other change of that save (a new title) is stored.
    void aMissingKeyFileIsSaidAndAPasscodeRefused()
    {
        {
            Run first;
            first.launch();
            first.notebooks().value(0)->setPasscode(1234);
            first.delegate.commitDataChanges();
            first.app.terminate();
        }
        // The same data without its key file (another folder: the pass phrase is kept per path).
        QTemporaryDir moved;
        QDirIterator files(m_root->path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString copy = QDir(moved.path()).filePath(QDir(m_root->path()).relativeFilePath(path));
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(path, copy);
        }
        Paths::setDataRoot(moved.path());
        QVERIFY(QFile::remove(StorePassphrase::filePath()));

        Run second;
        second.launch();
        QVERIFY(second.delegate.shelfViewController());
        QCOMPARE(second.alertMessages(), QStringList { StorePassphrase::problemMessage() });
        QVERIFY(second.alertMessages().value(0).contains(StorePassphrase::filePath()));
        AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);

        ShelfItem* notebook = second.notebooks().value(0);
        notebook->setPasscode(4321);
        notebook->setTitle("Renamed");
        second.delegate.commitDataChanges();
        second.driver->runUntilIdle();
        const QStringList alerts = second.alertMessages();
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts[0].contains(StorePassphrase::filePath()), qPrintable(alerts[0]));
        QVERIFY(!second.delegate.managedObjectContext()->hasChanges());
        ManagedObjectContext reader(second.delegate.persistentStoreCoordinator());
        auto* stored = static_cast<ShelfItem*>(reader.existingObjectWithID(notebook->objectID()));
        QCOMPARE(stored->title(), QString("Renamed"));
        second.app.terminate();
        Paths::setDataRoot(m_root->path());
    }
};

INKWARDEN_TEST_MAIN(TestStoreFailures)

} // namespace test_StoreFailures

#include "test_StoreFailures.moc"
