#include "platform/objectstore/ManagedObjectContext.h"
#include "support/ObjectStoreTestModel.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ContextRollback {

// Rolling back a context: what was deleted (with its cascades and inverse updates), changed or
// inserted since the last save is as if it never happened, in memory and in later saves.
class TestContextRollback : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("store.sqlite"); }

private slots:
    void init() { QFile::remove(path()); }

    void rollbackUndoesDeletesChangesAndInserts()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        ManagedObject* folder = context.insertNewObjectForEntityForName("Folder");
        folder->setValueForKey(QString("box"), "name");
        ManagedObject* item = context.insertNewObjectForEntityForName("Item");
        item->setValueForKey(QString("kept"), "s");
        item->setObjectForKey(folder, "folder");
        ManagedObject* label = context.insertNewObjectForEntityForName("Label");
        label->addObjectForKey(item, "items");
        QVERIFY(context.save());

        // A cascade (folder -> item), an inverse (label.items), a change and an insert.
        context.deleteObject(folder);
        QVERIFY(item->isDeleted());
        QVERIFY(label->objectsForKey("items").isEmpty());
        label->setValueForKey(QString("renamed"), "name");
        ManagedObject* extra = context.insertNewObjectForEntityForName("Item");
        extra->setObjectForKey(label, "labels");

        context.rollback();
        QVERIFY(!context.hasChanges());
        QVERIFY(!folder->isDeleted() && !item->isDeleted());
        QCOMPARE(item->objectForKey("folder"), folder);
        QCOMPARE(folder->objectsForKey("items"), QList<ManagedObject*> { item });
        QCOMPARE(label->objectsForKey("items"), QList<ManagedObject*> { item });
        QCOMPARE(label->valueForKey("name"), QVariant());
        QCOMPARE(context.executeFetchRequest(FetchRequest("Item"))->count, 1);

        // Nothing of the dropped changes reaches a later save.
        item->setValueForKey(QString("saved later"), "s");
        QVERIFY(context.save());
        ManagedObjectContext reader(coordinator.get());
        QCOMPARE(reader.executeFetchRequest(FetchRequest("Folder"))->count, 1);
        QCOMPARE(reader.executeFetchRequest(FetchRequest("Item"))->count, 1);
        QCOMPARE(reader.existingObjectWithID(item->objectID())->valueForKey("s").toString(), QString("saved later"));
        QCOMPARE(reader.existingObjectWithID(label->objectID())->objectsForKey("items").size(), 1);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestContextRollback)

} // namespace test_ContextRollback

#include "test_ContextRollback.moc"
