/*
 * Checks how opening a store handles model versions and files that are not stores. A store written
 * with model version 1 is opened with version 2 and must be upgraded in place, keeping its UUID,
 * object URIs and values. Stores that cannot be upgraded, and foreign files, must produce an error
 * code while the file's SHA-256 stays the same. A last test deletes most of a large store and
 * checks that opening with manualVacuum shrinks the file. init removes the store and its -wal and
 * -shm files before every test, so each test starts with no file.
 */
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/SqliteConnection.h"
#include "support/ObjectStoreTestModel.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QTest>

namespace test_StoreMigration {

// Stores of an older model version are upgraded in place when they are opened, keeping their
// data; stores that cannot be upgraded, or are no stores at all, are left exactly as they were.
class TestStoreMigration : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("store.sqlite"); }

    // A file that cannot be opened hashes to an empty array.
    static QByteArray fileHash(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // A version 1 store: a folder with two items, one of them with a detail.
    QUrl writeVersionOneStore()
    {
        // Returns the folder's URI, which later coordinators can resolve, or an empty URL if
        // saving fails. The coordinator closes when the function returns.
        auto coordinator = ObjectStoreTestModel::open(path(), 1);
        ManagedObjectContext context(coordinator.get());
        ManagedObject* folder = context.insertNewObjectForEntityForName("Folder");
        folder->setValueForKey(QString("old folder"), "name");
        for (const QString& name : { "first", "second" }) {
            ManagedObject* item = context.insertNewObjectForEntityForName("Item");
            item->setValueForKey(name, "s");
            item->setValueForKey(0.1f, "f");
            item->setValueForKey(QString("hidden " + name), "secret");
            item->setObjectForKey(folder, "folder");
        }
        ManagedObject* detail = context.insertNewObjectForEntityForName("Detail");
        detail->setValueForKey(QString("detail"), "text");
        context.executeFetchRequest(FetchRequest("Item"))->objects.first()->setObjectForKey(detail, "detail");
        if (!context.save())
            return {};
        return folder->objectID().URIRepresentation();
    }

private slots:
    void init()
    {
        // Qt runs init before each test function.
        for (const QString& suffix : { "", "-wal", "-shm" })
            QFile::remove(path() + suffix);
    }

    void olderVersionIsUpgradedOnOpenWithItsData()
    {
        const QUrl folderURI = writeVersionOneStore();
        QVERIFY(!folderURI.isEmpty());
        StoreError error;
        // Metadata is read from the file without adding the store; version 1 fits model 1 but not
        // model 2.
        const auto before = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path(), &error);
        QVERIFY(before);
        QCOMPARE(before->modelVersion(), 1);
        QVERIFY(!ObjectStoreTestModel::model(2)->isConfigurationCompatibleWithStoreMetadata(*before));
        QVERIFY(ObjectStoreTestModel::model(1)->isConfigurationCompatibleWithStoreMetadata(*before));

        auto coordinator = std::make_unique<PersistentStoreCoordinator>(ObjectStoreTestModel::model(2));
        // Default options let the upgrade happen here, and the upgraded store keeps its UUID.
        QVERIFY2(coordinator->addSQLiteStore(path(), {}, &error), qPrintable(error.description()));
        QCOMPARE(coordinator->storeUUID(), before->storeUUID());
        const auto after = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path(), &error);
        QCOMPARE(after->modelVersion(), 2);
        QVERIFY(ObjectStoreTestModel::model(2)->isConfigurationCompatibleWithStoreMetadata(*after));

        ManagedObjectContext context(coordinator.get());
        // The URI written by the version 1 store still resolves after the upgrade.
        ManagedObject* folder
            = context.existingObjectWithID(coordinator->managedObjectIDForURIRepresentation(folderURI));
        QVERIFY(folder);
        QCOMPARE(folder->valueForKey("name").toString(), QString("old folder"));
        FetchRequest request("Item");
        request.setSortDescriptors({ SortDescriptor("s") });
        const QList<ManagedObject*> items = context.executeFetchRequest(request)->objects;
        QCOMPARE(items.size(), 2);
        for (ManagedObject* item : items) {
            QCOMPARE(item->objectForKey("folder"), folder);
            QCOMPARE(item->valueForKey("f"), QVariant::fromValue(0.1f));
            QCOMPARE(item->valueForKey("secret").toString(), "hidden " + item->valueForKey("s").toString());
            QCOMPARE(
                item->valueForKey("rating"), QVariant::fromValue<qint64>(3)); // the new attribute's default
            // note is also new in version 2 and has no value; labels start empty.
            QVERIFY(!item->valueForKey("note").isValid());
            QVERIFY(item->objectsForKey("labels").isEmpty());
        }
        QCOMPARE(items[0]->objectForKey("detail")->valueForKey("text").toString(), QString("detail"));

        // The new entity and relationship work.
        ManagedObject* label = context.insertNewObjectForEntityForName("Label");
        // Items set on the label must appear as labels on the item in a new context after saving,
        // so the new relationship works from both sides.
        label->addObjectForKey(items[1], "items");
        QVERIFY(context.save());
        ManagedObjectContext reader(coordinator.get());
        QCOMPARE(reader.existingObjectWithID(items[1]->objectID())->objectsForKey("labels").size(), 1);
    }

    void storesThatCannotBeUpgradedAreLeftUntouched_data()
    {
        // Each row gives the model version the store is written with, the version it is opened
        // with, whether migration is allowed, and the expected error code.
        QTest::addColumn<int>("writtenWith");
        QTest::addColumn<int>("openedWith");
        QTest::addColumn<bool>("migrate");
        QTest::addColumn<int>("code");
        QTest::newRow("migration not allowed") << 1 << 2 << false << int(StoreError::IncompatibleStore);
        QTest::newRow("written by a newer version") << 2 << 1 << true << int(StoreError::IncompatibleStore);
        QTest::newRow("a mapping that cannot be inferred")
            << 2 << 3 << true << int(StoreError::MigrationFailed);
    }

    void storesThatCannotBeUpgradedAreLeftUntouched()
    {
        QFETCH(int, writtenWith);
        QFETCH(int, openedWith);
        QFETCH(bool, migrate);
        QFETCH(int, code);
        {
            auto coordinator = ObjectStoreTestModel::open(path(), writtenWith);
            ManagedObjectContext context(coordinator.get());
            context.insertNewObjectForEntityForName("Item")->setValueForKey(QString("kept"), "s");
            QVERIFY(context.save());
        }
        // Hashed before the failed open, so the file can be checked byte for byte afterwards.
        const QByteArray hash = fileHash(path());
        // Version 3 turns Item.s into a number, which no lightweight migration can do.
        std::shared_ptr<ManagedObjectModel> model;
        if (openedWith == 3) {
            model = std::make_shared<ManagedObjectModel>(3);
            EntityDescription& item = model->addEntity("Item");
            item.addAttribute("s", AttributeDescription::Integer32);
            QVERIFY(model->finish());
        } else {
            model = ObjectStoreTestModel::model(openedWith);
        }
        PersistentStoreCoordinator coordinator(model);
        PersistentStoreCoordinator::Options options;
        options.migrateAutomatically = migrate;
        StoreError error;
        QVERIFY(!coordinator.addSQLiteStore(path(), options, &error));
        QCOMPARE(int(error.code()), code);
        // A failed add leaves the coordinator with no store.
        QVERIFY(!coordinator.hasStore());
        QCOMPARE(fileHash(path()), hash);

        // Reopening with the writing version shows the row is still readable.
        auto original = ObjectStoreTestModel::open(path(), writtenWith);
        ManagedObjectContext context(original.get());
        QCOMPARE(
            context.executeFetchRequest(FetchRequest("Item"))->objects.value(0)->valueForKey("s").toString(),
            QString("kept"));
    }

    void filesThatAreNoStoreAreLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("otherDatabase");
        QTest::newRow("text") << QByteArray("these are not the bytes of a database\n").repeated(200) << false;
        // Starts with SQLite's 16-byte header string and holds only filler bytes after it.
        QTest::newRow("truncated header")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x7f') << false;
        // A real SQLite database with a table of its own and no store metadata.
        QTest::newRow("another database") << QByteArray() << true;
    }

    void filesThatAreNoStoreAreLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, otherDatabase);
        if (otherDatabase) {
            StoreError error;
            auto db = SqliteConnection::open(path(), SqliteConnection::ReadWrite, 100, &error);
            QVERIFY(db && db->execute("CREATE TABLE notes (body TEXT)", &error));
        } else {
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray hash = fileHash(path());
        StoreError error;
        // Neither reading metadata nor adding the store may change the file; both report errors.
        QVERIFY(!PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path(), &error));
        QVERIFY(error.isError());
        PersistentStoreCoordinator coordinator(ObjectStoreTestModel::model());
        QVERIFY(!coordinator.addSQLiteStore(path(), {}, &error));
        QCOMPARE(error.code(), StoreError::OpenFailed);
        QCOMPARE(fileHash(path()), hash);
    }

    void compactionShrinksTheFileAndKeepsTheData()
    {
        QList<ManagedObjectID> kept;
        {
            auto coordinator = ObjectStoreTestModel::open(path());
            ManagedObjectContext context(coordinator.get());
            QList<ManagedObject*> items;
            // Forty items of 64 KiB each make about 2.5 MiB. Deleting 38 leaves 128 KiB in two
            // items whose bytes are 38 and 39.
            for (int i = 0; i < 40; ++i) {
                ManagedObject* item = context.insertNewObjectForEntityForName("Item");
                item->setValueForKey(QByteArray(64 * 1024, char(i)), "bytes");
                items << item;
            }
            QVERIFY(context.save());
            for (int i = 0; i < 38; ++i)
                context.deleteObject(items[i]);
            QVERIFY(context.save());
            kept = { items[38]->objectID(), items[39]->objectID() };
        }
        {
            // Checkpoint, so the main file holds the pages before compaction.
            StoreError error;
            auto db = SqliteConnection::open(path(), SqliteConnection::ReadWrite, 100, &error);
            QVERIFY(db->execute("PRAGMA wal_checkpoint(TRUNCATE)", &error));
        }
        const qint64 before = QFileInfo(path()).size();
        PersistentStoreCoordinator::Options options;
        // manualVacuum compacts the file when the store is added. The reset closes the store so
        // that the file size can be read.
        options.manualVacuum = true;
        auto compacting = ObjectStoreTestModel::open(path(), 2, options);
        QVERIFY(compacting->hasStore());
        compacting.reset();
        QVERIFY2(
            QFileInfo(path()).size() < before / 4, qPrintable(QString::number(QFileInfo(path()).size())));

        // The two kept items are found by their IDs from before compaction, and their bytes must
        // be unchanged.
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        for (int i = 0; i < 2; ++i) {
            ManagedObject* item = context.existingObjectWithID(kept[i]);
            QVERIFY(item);
            QCOMPARE(item->valueForKey("bytes").toByteArray(), QByteArray(64 * 1024, char(38 + i)));
        }
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestStoreMigration)

} // namespace test_StoreMigration

#include "test_StoreMigration.moc"
