/*
 * Every test runs in a fresh temporary data root with a bundle directory beneath it, and init
 * swaps the StoreFailure handler for one that collects failures into m_failures, so a test can
 * assert on what was reported instead of the process ending; cleanup restores the handler,
 * terminator and both paths. Stacks are often built in nested scopes so one is destroyed before
 * the next opens the same file. Files are checked directly: SHA-256 hashes show a store left byte
 * for byte as it was, and separate SqliteConnection handles read or change tables behind the
 * stack.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/ImageToDataTransformer.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreFailure.h"
#include "core/store/StorePassphrase.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/services/Paths.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace test_StoreStack {

// The application's store: where it lives, how it opens (new, supplied, older, broken, another
// program's, read-only), the fatal-failure hook, encrypted attributes on disk and without their key
// file, file modes, and the delete rules the code relies on.

class TestStoreStack : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Every failure passed to the handler during the current test, in order.
    QList<StoreFailure> m_failures;

    // A hash of the whole file, compared before and after to show that opening or saving changed
    // no byte.
    static QByteArray fileHash(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Inserts into the stack's main context using the class's own entity name.
    template <typename T> static T* insert(StoreStack& stack)
    {
        return stack.managedObjectContext()->insertNewObject<T>(T::kEntityName);
    }

    // A count-only fetch, so no objects are loaded to count them.
    static qint64 count(StoreStack& stack, const QString& entity)
    {
        FetchRequest request(entity);
        request.setResultType(FetchRequest::CountResultType);
        return stack.fetchData(request).count;
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        // Empty until a test creates it; only suppliedStoreIsCopiedWhenThereIsNone puts a store
        // there.
        Paths::setBundleDirectory(m_root->filePath("bundle"));
        m_failures.clear();
        // Replaces the default handler; defaultHandlerLogsThePathAndEndsWithTheStatus clears it to
        // see the default logging and terminator.
        StoreFailure::setHandler([this](const StoreFailure& failure) { m_failures << failure; });
    }

    void cleanup()
    {
        StoreFailure::setHandler({});
        StoreFailure::setTerminator({});
        Paths::setDataRoot({});
        Paths::setBundleDirectory({});
    }

    void newStoreInDocuments()
    {
        StoreStack stack;
        // The store lives at Documents/Inkwarden.sqlite under the data root; opening creates it.
        QCOMPARE(stack.storePath(), m_root->filePath("Documents/Inkwarden.sqlite"));
        QVERIFY(!stack.needsMigration());
        QVERIFY(stack.managedObjectContext());
        QVERIFY(QFile::exists(stack.storePath()));
        QCOMPARE(stack.fetchData(FetchRequest("ShelfItem")).objects.size(), 0);
        QVERIFY(!stack.needsMigration());
        QVERIFY(m_failures.isEmpty());
    }

    // A first stack writes a store that is then moved into the bundle directory, with its side
    // files removed, so Documents holds no store; the next stack copies the bundled one in and
    // finds its notebook.
    void suppliedStoreIsCopiedWhenThereIsNone()
    {
        {
            StoreStack maker;
            insert<ShelfItem>(maker)->setTitle("supplied");
            maker.commitDataChanges();
        }
        QVERIFY(QDir().mkpath(Paths::bundleDirectory()));
        QVERIFY(QFile::rename(
            m_root->filePath("Documents/Inkwarden.sqlite"), Paths::bundleDirectory() + "/Inkwarden.sqlite"));
        QFile::remove(m_root->filePath("Documents/Inkwarden.sqlite-wal"));
        QFile::remove(m_root->filePath("Documents/Inkwarden.sqlite-shm"));
        StoreStack stack;
        const QList<ShelfItem*> items = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem"));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->title(), QString("supplied"));
    }

    // A version 0 model is built by hand and a store written with it; opening that store through
    // StoreStack must upgrade it, keeping old values and giving new attributes their defaults.
    void olderStoreIsUpgradedOnOpen()
    {
        // A store of an earlier model: fewer attributes, no tags, no themes.
        auto old = std::make_shared<ManagedObjectModel>(0);
        EntityDescription& shelfItem = old->addEntity("ShelfItem");
        shelfItem.addAttribute("title", AttributeDescription::String);
        shelfItem.addAttribute("type", AttributeDescription::Integer32);
        shelfItem.addAttribute("theme", AttributeDescription::Integer32);
        shelfItem.addRelationship("pages", "Page", true).setInverseName("shelfItem");
        EntityDescription& page = old->addEntity("Page");
        page.addAttribute("pageIndex", AttributeDescription::Integer32);
        page.addAttribute("lastUpdated", AttributeDescription::Date);
        page.addRelationship("shelfItem", "ShelfItem", false).setInverseName("pages");
        page.addRelationship("drawingContent", "DrawingContent", false).setInverseName("page");
        EntityDescription& content = old->addEntity("DrawingContent");
        content.addAttribute("drawingContentImage", AttributeDescription::Transformable)
            .setValueTransformerName(ImageToDataTransformer::kName)
            .setLoadsOnDemand(true);
        content.addRelationship("page", "Page", false).setInverseName("drawingContent");
        old->addEntity("ApplicationDefaults")
            .addAttribute("currentPenColor", AttributeDescription::Integer32);
        QVERIFY(old->finish());

        // Made before the old store exists; the test relies on the stack not opening its file
        // until first use, which here is fetchObjects.
        StoreStack stack;
        // Not premultiplied, with alpha 200, and compared in the same format after loading, so the
        // test sees whether the pixel values survive the upgrade.
        QImage ink(8, 6, QImage::Format_ARGB32);
        ink.fill(QColor(1, 2, 3, 200));
        {
            // The old model's coordinator and context live in this scope only, so they are gone
            // before the stack opens the file.
            PersistentStoreCoordinator coordinator(old);
            QVERIFY(QDir().mkpath(stack.applicationDatastoreDirectory()));
            StoreError error;
            QVERIFY(coordinator.addSQLiteStore(stack.storePath(), {}, &error));
            ManagedObjectContext context(&coordinator);
            ManagedObject* notebook = context.insertNewObjectForEntityForName("ShelfItem");
            notebook->setValueForKey(QString("old notebook"), "title");
            notebook->setValueForKey(5, "theme");
            ManagedObject* oldPage = context.insertNewObjectForEntityForName("Page");
            oldPage->setValueForKey(3, "pageIndex");
            oldPage->setValueForKey(1000.0, "lastUpdated");
            oldPage->setObjectForKey(notebook, "shelfItem");
            ManagedObject* oldContent = context.insertNewObjectForEntityForName("DrawingContent");
            oldContent->setValueForKey(ink, "drawingContentImage");
            oldPage->setObjectForKey(oldContent, "drawingContent");
            context.insertNewObjectForEntityForName("ApplicationDefaults")
                ->setValueForKey(4, "currentPenColor");
            QVERIFY(context.save(&error));
        }
        // The file's stored model no longer matches the current one; after the upgrade it does.
        QVERIFY(stack.needsMigration());

        const QList<ShelfItem*> notebooks = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem"));
        QVERIFY(m_failures.isEmpty());
        QVERIFY(!stack.needsMigration());
        QCOMPARE(notebooks.size(), 1);
        QCOMPARE(notebooks[0]->title(), QString("old notebook"));
        QCOMPARE(notebooks[0]->theme(), 5);
        QCOMPARE(notebooks[0]->zoomFactor(), 2.0f); // a new attribute takes its default
        QVERIFY(notebooks[0]->paperTheme().isNull());
        const QList<Page*> pages = notebooks[0]->pages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0]->pageIndex(), 3);
        QCOMPARE(pages[0]->lastUpdated(), 1000.0);
        QCOMPARE(
            pages[0]->drawingContent()->drawingContentImage().convertToFormat(QImage::Format_ARGB32), ink);
        QVERIFY(pages[0]->tags().isEmpty());
        auto* defaults
            = stack.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults")).value(0);
        QCOMPARE(defaults->currentPenColor(), 4);
        // A newer attribute with no stored value reads as its default, true.
        QCOMPARE(defaults->multitaskingGesturesWarning(), true);
        QCOMPARE(defaults->dataMigrationVersion5To6Complete(), std::nullopt); // still to be upgraded
    }

    // A file of repeated text where a store belongs: opening reports one failure with the Exit
    // action, and afterwards fetches come back empty, saves report nothing more and the file is
    // never touched.
    void brokenStoreIsReportedAndLeftAlone()
    {
        StoreStack stack;
        QVERIFY(QDir().mkpath(stack.applicationDatastoreDirectory()));
        QFile file(stack.storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a store at all\n").repeated(100));
        file.close();
        const QByteArray hash = fileHash(stack.storePath());

        QVERIFY(stack.needsMigration()); // unreadable metadata counts as not matching
        QCOMPARE(stack.managedObjectContext(), nullptr);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(m_failures[0].message().startsWith("Unresolved error "));
        QCOMPARE(m_failures[0].storePath(), stack.storePath());
        QCOMPARE(m_failures[0].action(), StoreFailure::Exit);
        // With no open store a fetch gives an empty result rather than a second failure.
        QVERIFY(stack.fetchData(FetchRequest("ShelfItem")).objects.isEmpty());
        stack.commitDataChanges();
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(fileHash(stack.storePath()), hash);
    }

    // Both journal modes, since a WAL database has side files that opening could create or change.
    void databaseOfAnotherProgramIsRefusedUnchanged_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("rollback journal, as most programs use") << "DELETE";
        QTest::newRow("write-ahead log") << "WAL";
    }

    // A valid SQLite file that is not this program's store must be refused with OpenFailed,
    // without writing to it or adding files next to it.
    void databaseOfAnotherProgramIsRefusedUnchanged()
    {
        QFETCH(QString, journal);
        StoreStack stack;
        QVERIFY(QDir().mkpath(stack.applicationDatastoreDirectory()));
        {
            StoreError error;
            auto db = SqliteConnection::open(stack.storePath(), SqliteConnection::ReadWrite, 100, &error);
            QVERIFY(db);
            QVERIFY(db->execute("PRAGMA journal_mode=" + journal, &error));
            QVERIFY(db->execute("CREATE TABLE recipes (name TEXT)", &error));
            QVERIFY(db->execute("INSERT INTO recipes VALUES ('bread')", &error));
        }
        const QByteArray hash = fileHash(stack.storePath());
        const QStringList before = QDir(stack.applicationDatastoreDirectory()).entryList(QDir::Files);

        QCOMPARE(stack.managedObjectContext(), nullptr);
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_failures[0].error().code(), StoreError::OpenFailed);
        QVERIFY(m_failures[0].error().message().contains("not a store of this application"));
        QCOMPARE(fileHash(stack.storePath()), hash); // the journal mode (bytes 18 and 19) included
        QCOMPARE(QDir(stack.applicationDatastoreDirectory()).entryList(QDir::Files), before);
        QVERIFY(!QFile::exists(stack.storePath() + "-wal"));
        QVERIFY(!QFile::exists(stack.storePath() + "-shm"));
    }

    // Rows: the store file itself read-only, or the folder that holds it.
    void readOnlyStoreIsKnownWhenItOpens_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file cannot be written") << false;
        QTest::newRow("its folder cannot be written") << true;
    }

    void readOnlyStoreIsKnownWhenItOpens()
    {
        QFETCH(bool, folder);
        // A throwaway stack used only for its path.
        const QString path = StoreStack().storePath();
        {
            StoreStack maker;
            insert<ShelfItem>(maker)->setTitle("kept");
            maker.commitDataChanges();
        }
        const QByteArray hash = fileHash(path);
        ReadOnlyPath readOnly(folder ? QFileInfo(path).absolutePath() : path);
        // Skipped where the permission change does not take effect for the user running the test.
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a file read-only for this user");

        StoreStack stack;
        // Read-only is detected when the store opens, and is not a failure.
        QVERIFY(stack.isReadOnly());
        QVERIFY(m_failures.isEmpty());
        Paths::setBundleDirectory({}); // the real string table
        QVERIFY(stack.readOnlyMessage().contains(path));
        ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
        QCOMPARE(notebook->title(), QString("kept"));

        // Saving is refused without ending the program; the change stays in memory only.
        notebook->setTitle("changed");
        // Exactly one warning is expected, so the second commit must log nothing; the hash shows
        // neither commit wrote to the file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Changes not saved:"));
        stack.commitDataChanges();
        stack.commitDataChanges(); // said once
        QVERIFY(m_failures.isEmpty());
        QCOMPARE(notebook->title(), QString("changed"));
        QCOMPARE(fileHash(path), hash);
    }

    // A passcode is stored encrypted with a key kept in a separate key file. The store is copied
    // alone to a new root, so the passcode cannot be read there; saving other changes must not
    // touch it or create a new key file, and restoring the file makes 1234 readable again.
    void lockedNotebookStaysLockedWithoutItsKeyFile()
    {
        {
            StoreStack stack;
            ShelfItem* notebook = insert<ShelfItem>(stack);
            notebook->setTitle("diary");
            notebook->setPasscode(1234);
            stack.commitDataChanges();
        }
        // The same store in a data root whose key file is lost.
        QTemporaryDir lost;
        QVERIFY(QDir().mkpath(lost.filePath("Documents")));
        QVERIFY(QFile::copy(m_root->filePath("Documents/Inkwarden.sqlite"),
            lost.filePath("Documents/Inkwarden.sqlite")));
        Paths::setDataRoot(lost.path());
        {
            StoreStack stack;
            ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
            QVERIFY(notebook->passcodeIsUnreadable());
            QCOMPARE(notebook->passcode(), std::optional<int>(ShelfItem::kUnreadablePasscode));
            QVERIFY(!QFile::exists(StorePassphrase::filePath())); // not made anew
            QCOMPARE(StorePassphrase::status(), StorePassphrase::Status::Missing);
            // Other changes are saved and leave the stored passcode as it was.
            notebook->setTitle("diary 2");
            stack.commitDataChanges();
            QVERIFY(m_failures.isEmpty());
        }
        // Once the file is back, the passcode reads again.
        QVERIFY(QFile::copy(m_root->filePath("Library/StorePassphrase"), StorePassphrase::filePath()));
        StoreStack stack;
        ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0);
        QCOMPARE(notebook->title(), QString("diary 2"));
        QVERIFY(!notebook->passcodeIsUnreadable());
        QCOMPARE(notebook->passcode(), std::optional<int>(1234));
    }

    void storeFilesArePrivateWhateverTheUmask()
    {
        // With umask 0, files and folders would get wide permissions by default, so the modes
        // checked below must come from the code.
        const mode_t previous = ::umask(0);
        QTemporaryDir parent;
        // A root folder that does not yet exist, so the stack creates it and its subfolders.
        Paths::setDataRoot(parent.filePath("root"));
        StoreStack stack;
        // Setting a passcode makes the save create the key file, whose mode is checked too.
        insert<ShelfItem>(stack)->setPasscode(1);
        stack.commitDataChanges();
        ::umask(previous);
        // Gives the permission bits, or -1 when stat fails, so a missing file fails its
        // comparison.
        auto mode = [](const QString& path) {
            struct stat info;
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(Paths::dataRoot()), 0700);
        QCOMPARE(mode(Paths::documentsDirectory()), 0700);
        QCOMPARE(mode(Paths::libraryDirectory()), 0700);
        QCOMPARE(mode(stack.storePath()), 0600);
        QCOMPARE(mode(stack.storePath() + "-wal"), 0600);
        QCOMPARE(mode(StorePassphrase::filePath()), 0600);
    }

    // A 100000-character pattern: the fetch is not run, a warning is logged and the result is
    // empty, without a failure report.
    void searchTextTooLongToMatchIsNoResultNotAnExit()
    {
        StoreStack stack;
        insert<ShelfItem>(stack)->setTitle("x");
        stack.commitDataChanges();
        FetchRequest request("ShelfItem");
        request.setPredicate(
            Predicate::key("title").like(QString(100000, QChar('x')), Predicate::CaseDiacriticInsensitive));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Fetch not run:.*too long"));
        QVERIFY(stack.fetchData(request).objects.isEmpty());
        QVERIFY(m_failures.isEmpty());
    }

    // With the handler cleared, the default handler logs the error and the store path and then
    // calls the terminator, replaced here so the test keeps running; an open failure ends with
    // Exit and status -1.
    void defaultHandlerLogsThePathAndEndsWithTheStatus()
    {
        StoreFailure::setHandler({});
        QList<std::pair<StoreFailure::Action, int>> ended;
        StoreFailure::setTerminator(
            [&](StoreFailure::Action action, int status) { ended << std::pair(action, status); });
        QTest::ignoreMessage(QtCriticalMsg,
            "Unresolved error The store file is not a readable database., /x/y: file is not a database");
        QTest::ignoreMessage(QtCriticalMsg, "The store file is /x/y; it has been left as it was.");
        StoreFailure::report(
            StoreFailure(StoreError(StoreError::OpenFailed, "The store file is not a readable database.",
                             "/x/y: file is not a database"),
                "/x/y", StoreFailure::Open));
        QCOMPARE(ended, (QList<std::pair<StoreFailure::Action, int>> { { StoreFailure::Exit, -1 } }));

        // A failed compaction aborts.
        StoreStack stack;
        const QString garbage = m_root->filePath("garbage.sqlite");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'g'));
        file.close();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unresolved error "));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("garbage.sqlite; it has been left as it was"));
        // Compacting a file that is not a database is reported, and this time the terminator gets
        // Abort.
        stack.compactDatabaseAtPath(garbage);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended[1].first, StoreFailure::Abort);
    }

    // A pass phrase file that cannot serve: the passcode cannot be encrypted, and it is not
    // stored in the clear either. The passcode is refused, the rest of the save is stored, the
    // program goes on and the user is told why.
    void aValueTheStoreCannotTakeIsRefusedAndTheRestSaved_data()
    {
        QTest::addColumn<bool>("storedBefore");
        QTest::newRow("a new notebook") << false;
        QTest::newRow("a stored notebook") << true;
    }
    // An empty key file cannot encrypt the passcode. Whether the notebook is new or already
    // stored, the passcode alone is refused with one RefuseValue failure and the Continue action,
    // while the titles and the other notebook are saved.
    void aValueTheStoreCannotTakeIsRefusedAndTheRestSaved()
    {
        QFETCH(bool, storedBefore);
        // Emptied before the stack opens, so the stack starts with the unusable file.
        QFile file(StorePassphrase::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("");
        file.close();
        StoreStack stack;
        ShelfItem* notebook = insert<ShelfItem>(stack);
        notebook->setTitle("Before");
        if (storedBefore)
            stack.commitDataChanges();
        notebook->setPasscode(1234);
        notebook->setTitle("Diary");
        ShelfItem* other = insert<ShelfItem>(stack);
        other->setTitle("Other");
        stack.commitDataChanges();

        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_failures[0].operation(), StoreFailure::RefuseValue);
        QCOMPARE(m_failures[0].action(), StoreFailure::Continue);
        QCOMPARE(m_failures[0].refused(), QStringList { "ShelfItem.passcode" });
        QVERIFY(m_failures[0].userMessage().endsWith(StorePassphrase::problemMessage()));
        // The refused save leaves nothing pending in the context.
        QVERIFY(!stack.managedObjectContext()->hasChanges());
        // A separate context on the same coordinator reads what reached the file.
        ManagedObjectContext reader(stack.persistentStoreCoordinator());
        QStringList titles;
        const std::optional<FetchResult> stored = reader.executeFetchRequest(FetchRequest("ShelfItem"));
        QVERIFY(stored);
        for (ManagedObject* object : stored->objects) {
            auto* item = static_cast<ShelfItem*>(object);
            titles << item->title();
            QVERIFY(!item->passcode().has_value());
        }
        titles.sort();
        QCOMPARE(titles, (QStringList { "Diary", "Other" }));
        QCOMPARE(notebook->passcode(), std::nullopt); // the refused value is gone from memory too
    }

    // A writer that fails (SQLite refuses the write): the program goes on, nothing is lost, and
    // the changes are stored by the next save once the writer works again.
    void aFailedSaveKeepsItsChangesForTheNextSave()
    {
        // A trigger added through a second connection makes every ShelfItem update fail. The
        // failed commit is reported as a Save failure with the Continue action and keeps the
        // rename and the new tag pending; once the trigger is dropped, the next commit stores both
        // without a further failure.
        StoreStack stack;
        ShelfItem* notebook = insert<ShelfItem>(stack);
        notebook->setTitle("Kept");
        stack.commitDataChanges();
        StoreError error;
        auto db = SqliteConnection::open(stack.storePath(), SqliteConnection::ReadWrite, 1000, &error);
        QVERIFY(db);
        QVERIFY(db->execute("CREATE TRIGGER full_disk BEFORE UPDATE ON ShelfItem "
                            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
            &error));
        notebook->setTitle("Renamed");
        insert<Tag>(stack)->setTagName("tag");
        stack.commitDataChanges();
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_failures[0].operation(), StoreFailure::Save);
        QCOMPARE(m_failures[0].action(), StoreFailure::Continue);
        QVERIFY(!m_failures[0].userMessage().isEmpty());
        // The failed save leaves its changes pending, ready for the next commit.
        QVERIFY(stack.managedObjectContext()->hasChanges());
        QCOMPARE(notebook->title(), QString("Renamed"));

        QVERIFY(db->execute("DROP TRIGGER full_disk", &error));
        stack.commitDataChanges();
        // Still one failure: the retry succeeded.
        QCOMPARE(m_failures.size(), 1);
        ManagedObjectContext reader(stack.persistentStoreCoordinator());
        QCOMPARE(static_cast<ShelfItem*>(reader.executeFetchRequest(FetchRequest("ShelfItem"))->objects.value(0))
                     ->title(),
            QString("Renamed"));
        QCOMPARE(reader.executeFetchRequest(FetchRequest("Tag"))->count, 1);
    }

    // The passcode and the stored password are written as blobs that do not hold their plain text,
    // and a stack opened afterwards reads both back as set.
    void secretsAreEncryptedOnDisk()
    {
        {
            StoreStack stack;
            ShelfItem* notebook = insert<ShelfItem>(stack);
            notebook->setPasscode(4321);
            insert<ApplicationDefaults>(stack)->setEvernotePassword("hunter2");
            stack.commitDataChanges();
        }
        {
            StoreError error;
            // The writing stack is already destroyed; a throwaway stack supplies the path for a
            // direct read-only connection.
            auto db
                = SqliteConnection::open(StoreStack().storePath(), SqliteConnection::ReadOnly, 100, &error);
            SqliteStatement statement = db->prepare("SELECT passcode FROM ShelfItem", &error);
            QVERIFY(statement.next(&error));
            QCOMPARE(statement.columnBlob(0).size(), 16);
            QVERIFY(!statement.columnBlob(0).contains("4321"));
            SqliteStatement password
                = db->prepare("SELECT evernotePassword FROM ApplicationDefaults", &error);
            QVERIFY(password.next(&error));
            QVERIFY(!password.columnBlob(0).contains("hunter2"));
        }
        StoreStack stack;
        QCOMPARE(stack.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0)->passcode(), 4321);
        QCOMPARE(stack.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults"))
                     .value(0)
                     ->evernotePassword(),
            QString("hunter2"));
    }

    // Builds a group with two notebooks, defaults pointing at a notebook and the group, and two
    // pages each with images, a text entry and a tag. Deleting a page removes its images and
    // entries but keeps its tag; deleting the group only unlinks its members and the defaults;
    // deleting a notebook removes its pages.
    void deleteRulesTheCodeReliesOn()
    {
        StoreStack stack;
        auto* defaults = insert<ApplicationDefaults>(stack);
        auto* group = insert<ShelfItem>(stack);
        group->setType(2);
        auto* notebook = insert<ShelfItem>(stack);
        auto* sibling = insert<ShelfItem>(stack);
        group->addChildShelfItems({ notebook, sibling });
        defaults->setActiveShelfItem(notebook);
        defaults->setActiveParentShelfItem(group);
        auto* kept = insert<Tag>(stack);
        auto* orphan = insert<Tag>(stack);
        QList<Page*> pages;
        for (int i = 0; i < 2; ++i) {
            auto* page = insert<Page>(stack);
            page->setPageIndex(i);
            page->setDrawingContent(insert<DrawingContent>(stack));
            page->setDrawingThumbnail(insert<DrawingThumbnail>(stack));
            page->addTextEntriesObject(insert<TextEntry>(stack));
            // Page 0 holds the only link to orphan, so after page 0 goes orphan has no pages but
            // must still exist.
            page->addTagsObject(i == 0 ? orphan : kept);
            notebook->addPagesObject(page);
            pages << page;
        }
        stack.commitDataChanges();

        // A page goes with its images and text boxes, and leaves its tags.
        stack.managedObjectContext()->deleteObject(pages[0]);
        stack.commitDataChanges();
        QCOMPARE(count(stack, "Page"), 1);
        QCOMPARE(count(stack, "DrawingContent"), 1);
        QCOMPARE(count(stack, "DrawingThumbnail"), 1);
        QCOMPARE(count(stack, "TextEntry"), 1);
        QVERIFY(orphan->pages().isEmpty());
        QCOMPARE(kept->pages().size(), 1);

        // A group goes alone: its members stay at the top level, and the record forgets it.
        stack.managedObjectContext()->deleteObject(group);
        stack.commitDataChanges();
        QCOMPARE(notebook->parentShelfItem(), nullptr);
        QCOMPARE(defaults->activeParentShelfItem(), nullptr);

        // A notebook takes its pages along.
        stack.managedObjectContext()->deleteObject(notebook);
        stack.commitDataChanges();
        QCOMPARE(defaults->activeShelfItem(), nullptr);

        // A second stack reads the file itself: the sibling is the only ShelfItem left, both tags
        // remain, and the cleared defaults links were saved.
        StoreStack reopened;
        for (const char* entity : { "Page", "DrawingContent", "DrawingThumbnail", "TextEntry" })
            QCOMPARE(count(reopened, entity), 0);
        QCOMPARE(count(reopened, "ShelfItem"), 1);
        QCOMPARE(count(reopened, "Tag"), 2);
        auto* storedDefaults
            = reopened.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults")).value(0);
        QCOMPARE(storedDefaults->activeShelfItem(), nullptr);
        QCOMPARE(storedDefaults->activeParentShelfItem(), nullptr);
    }

    // Compacting the store the stack has open must report nothing and leave later saves working,
    // as the reopened stack shows.
    void compactionKeepsTheOpenStoreWorking()
    {
        StoreStack stack;
        auto* notebook = insert<ShelfItem>(stack);
        notebook->setTitle("before");
        stack.commitDataChanges();
        stack.compactDatabaseAtPath(stack.storePath());
        QVERIFY(m_failures.isEmpty());
        notebook->setTitle("after");
        stack.commitDataChanges();
        StoreStack reopened;
        QCOMPARE(
            reopened.fetchObjects<ShelfItem>(FetchRequest("ShelfItem")).value(0)->title(), QString("after"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestStoreStack)

} // namespace test_StoreStack

#include "test_StoreStack.moc"
