/*
 * Exercises contexts that share one coordinator: change tracking across insert, update and delete,
 * saves made by another context or thread, and refresh with and without merging. A context's
 * objects keep the values they loaded until refreshObject turns them back into faults. Saves write
 * only changed attributes, so two contexts editing different keys of one row both keep their
 * edits. A save that fails, in a value transformer or on a locked database, leaves every pending
 * change and the temporary ID in place for a retry.
 */
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/ValueTransformer.h"
#include "support/ObjectStoreTestModel.h"
#include "support/TestMain.h"

#include <QTest>
#include <thread>

namespace test_ObjectStoreContexts {

// Contexts on different threads, each with its own connection; saves that write only what
// changed, keep everything when they fail, and stay invisible to other contexts until refresh.
class TestObjectStoreContexts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("store.sqlite"); }

    // Saves one Item through a short-lived context and returns its permanent ID, or a default ID
    // when the save fails; the context's objects are gone on return, so callers refetch by ID.
    ManagedObjectID insertItem(PersistentStoreCoordinator* coordinator, const QString& s)
    {
        ManagedObjectContext context(coordinator);
        ManagedObject* item = context.insertNewObjectForEntityForName("Item");
        item->setValueForKey(s, "s");
        if (!context.save())
            return {};
        return item->objectID();
    }

private slots:
    void init() { QFile::remove(path()); }

    void changeTracking()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        QVERIFY(!context.hasChanges());
        ManagedObject* item = context.insertNewObjectForEntityForName("Item");
        QVERIFY(item->isInserted() && context.hasChanges() && !item->isUpdated());
        QVERIFY(context.save());
        QVERIFY(!item->isInserted() && !context.hasChanges());

        // Setting the value the object already holds is not a change, so the context stays clean.
        item->setValueForKey(7, "i32"); // the default it already has
        QVERIFY(!context.hasChanges());
        item->setValueForKey(QString("x"), "s");
        item->setValueForKey(true, "flag");
        QVERIFY(item->isUpdated());
        // Keys come back sorted, not in the order they were set.
        QCOMPARE(item->changedKeys(), (QStringList { "flag", "s" }));
        QCOMPARE(context.updatedObjects(), QList<ManagedObject*> { item });
        context.deleteObject(item);
        // Deleting an updated object moves it from the updated set to the deleted set.
        QVERIFY(item->isDeleted() && !item->isUpdated());
        QCOMPARE(context.deletedObjects(), QList<ManagedObject*> { item });
        QVERIFY(context.save());
        QVERIFY(!context.hasChanges());
        QCOMPARE(context.executeFetchRequest(FetchRequest("Item"))->count, 0);
    }

    void backgroundSaveIsInvisibleUntilRefresh()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        const ManagedObjectID id = insertItem(coordinator.get(), "old");
        ManagedObjectContext main(coordinator.get());
        ManagedObject* item = main.existingObjectWithID(id);
        QCOMPARE(item->valueForKey("s").toString(), QString("old"));

        bool saved = false;
        // The thread builds its own context on the shared coordinator; join makes its save finish
        // before the main context is checked.
        std::thread background([&] {
            ManagedObjectContext context(coordinator.get());
            ManagedObject* mine = context.existingObjectWithID(id);
            mine->setValueForKey(QString("new"), "s");
            saved = context.save();
        });
        background.join();
        QVERIFY(saved);

        QCOMPARE(item->valueForKey("s").toString(), QString("old"));
        // The fetch returns the same instance and does not overwrite its loaded value, so s still
        // reads old.
        QCOMPARE(main.executeFetchRequest(FetchRequest("Item"))->objects.value(0), item);
        QCOMPARE(item->valueForKey("s").toString(), QString("old"));
        // Refreshing without merge drops the cached values and makes the object a fault, so the
        // next read loads the saved value.
        main.refreshObject(item, false);
        QVERIFY(item->isFault());
        QCOMPARE(item->valueForKey("s").toString(), QString("new"));
    }

    void refreshWithMergeKeepsOwnChanges()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        const ManagedObjectID id = insertItem(coordinator.get(), "one");
        ManagedObjectContext main(coordinator.get());
        ManagedObject* item = main.existingObjectWithID(id);
        item->setValueForKey(5, "i64");
        {
            ManagedObjectContext other(coordinator.get());
            other.existingObjectWithID(id)->setValueForKey(QString("two"), "s");
            QVERIFY(other.save());
        }
        // Merging keeps the unsaved i64 while taking s from the other save; refreshing without
        // merge then discards i64, the context's only change, leaving it clean.
        main.refreshObject(item, true);
        QCOMPARE(item->valueForKey("s").toString(), QString("two"));
        QCOMPARE(item->valueForKey("i64"), QVariant::fromValue<qint64>(5));
        main.refreshObject(item, false);
        QVERIFY(!item->valueForKey("i64").isValid());
        QVERIFY(!main.hasChanges());
    }

    void saveWritesOnlyChangedAttributes()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        const ManagedObjectID id = insertItem(coordinator.get(), "start");
        ManagedObjectContext first(coordinator.get());
        ManagedObjectContext second(coordinator.get());
        first.existingObjectWithID(id)->setValueForKey(QString("text from first"), "s");
        second.existingObjectWithID(id)->setValueForKey(42, "i64");
        // If a save wrote whole rows, the second would put s back to start; both edits surviving
        // shows only changed keys are written.
        QVERIFY(first.save());
        QVERIFY(second.save());
        ManagedObjectContext reader(coordinator.get());
        ManagedObject* item = reader.existingObjectWithID(id);
        QCOMPARE(item->valueForKey("s").toString(), QString("text from first"));
        QCOMPARE(item->valueForKey("i64"), QVariant::fromValue<qint64>(42));
    }

    void failedSaveKeepsEveryChange()
    {
        PersistentStoreCoordinator::Options options;
        options.busyTimeoutMs = 50;
        auto coordinator = ObjectStoreTestModel::open(path(), 2, options);
        ManagedObjectContext context(coordinator.get());
        ManagedObject* item = context.insertNewObjectForEntityForName("Item");
        item->setValueForKey(QString("secret"), "secret");
        item->setValueForKey(QString("visible"), "s");

        // A value its transformer cannot store fails the save before anything is written.
        ValueTransformer::setValueTransformer(nullptr, "ReversingTransformer");
        StoreError error;
        QVERIFY(!context.save(&error));
        QCOMPARE(error.code(), StoreError::TransformFailed);
        ObjectStoreTestModel::registerTransformers();
        QVERIFY(item->isInserted() && context.hasChanges());

        // Another connection holding the write lock: the save gives up after the busy timeout.
        {
            auto blocker = SqliteConnection::open(path(), SqliteConnection::ReadWrite, 50, &error);
            QVERIFY(blocker && blocker->beginTransaction(true, &error));
            QVERIFY(!context.save(&error));
            QCOMPARE(error.code(), StoreError::SQLiteFailed);
            // The object keeps its inserted state and temporary ID, so the failed save left
            // nothing half-applied.
            QVERIFY(item->isInserted() && item->objectID().isTemporaryID());
            blocker->rollback();
        }
        ManagedObjectContext reader(coordinator.get());
        // Neither failed save left a row for another context to see.
        QCOMPARE(reader.executeFetchRequest(FetchRequest("Item"))->count, 0);

        // With the lock released, the same pending changes save, including the transformed secret.
        QVERIFY(context.save(&error));
        ManagedObject* stored = reader.existingObjectWithID(item->objectID());
        QVERIFY(stored);
        QCOMPARE(stored->valueForKey("secret").toString(), QString("secret"));
        QCOMPARE(stored->valueForKey("s").toString(), QString("visible"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestObjectStoreContexts)

} // namespace test_ObjectStoreContexts

#include "test_ObjectStoreContexts.moc"
