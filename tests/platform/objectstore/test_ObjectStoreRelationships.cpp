/*
 * Builds a small graph of folders, items, details, labels and a settings object, and checks it
 * through describe, which renders every fetched object and its relationships as one sorted line.
 * inversesStayInStep moves relationship ends and compares the graph before saving and in a second
 * context. deleteRules deletes one object per row, first turned into a fault, and compares what
 * remains against the row's text in memory and after a save. The last tests cover temporary IDs
 * becoming permanent with a URI form that a new coordinator accepts, and one object instance per
 * row within a context.
 */
#include "platform/objectstore/ManagedObjectContext.h"
#include "support/ObjectStoreTestModel.h"
#include "support/TestMain.h"

#include <QTest>
#include <algorithm>

namespace test_ObjectStoreRelationships {

// Inverses kept in step, the delete rules, and object IDs that outlive a restart.
class TestObjectStoreRelationships : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("store.sqlite"); }

    // Names an object by the first of name, s or text its entity defines; null gives - and an
    // entity with none of them gives ?.
    static QString nameOf(ManagedObject* object)
    {
        if (!object)
            return "-";
        for (const char* key : { "name", "s", "text" }) {
            if (object->entity().attribute(key))
                return object->valueForKey(key).toString();
        }
        return "?";
    }
    // Sorting makes the text independent of relationship order; an empty list gives - to match
    // nameOf's null.
    static QString names(const QList<ManagedObject*>& objects)
    {
        QStringList list;
        for (ManagedObject* object : objects)
            list << nameOf(object);
        list.sort();
        return list.isEmpty() ? "-" : list.join('+');
    }
    // The whole graph in one line, so a table row can state what survives a deletion.
    static QString describe(ManagedObjectContext& context)
    {
        // Sorting each entity's objects by name keeps the line stable whatever order the fetch
        // returns.
        auto all = [&](const QString& entity) {
            QList<ManagedObject*> objects = context.executeFetchRequest(FetchRequest(entity))->objects;
            std::sort(objects.begin(), objects.end(), [](auto a, auto b) { return nameOf(a) < nameOf(b); });
            return objects;
        };
        QStringList parts;
        for (ManagedObject* f : all("Folder"))
            parts << QString("%1(parent=%2,items=%3)")
                         .arg(nameOf(f), nameOf(f->objectForKey("parent")), names(f->objectsForKey("items")));
        for (ManagedObject* i : all("Item"))
            parts << QString("%1(folder=%2,detail=%3,labels=%4)")
                         .arg(nameOf(i), nameOf(i->objectForKey("folder")), nameOf(i->objectForKey("detail")),
                             names(i->objectsForKey("labels")));
        for (ManagedObject* d : all("Detail"))
            parts << QString("%1(item=%2)").arg(nameOf(d), nameOf(d->objectForKey("item")));
        for (ManagedObject* l : all("Label"))
            parts << QString("%1(items=%2)").arg(nameOf(l), names(l->objectsForKey("items")));
        // Settings has none of the name attributes, so its entry uses the fixed letter S.
        for (ManagedObject* s : all("Settings"))
            parts << QString("S(current=%1,pinned=%2)")
                         .arg(nameOf(s->objectForKey("current")), names(s->objectsForKey("pinned")));
        return parts.join(' ');
    }

    // F1 holds I1 and the folder F2, F2 holds I2; I1 has the detail D1; labels L1 (I1, I2) and
    // L2 (I2); the settings point at F1 and pin I1 and I2 (relationships without inverses).
    static void buildGraph(ManagedObjectContext& context)
    {
        // A null key leaves the object unnamed, as for the settings object.
        auto make = [&](const QString& entity, const char* key, const QString& name) {
            ManagedObject* object = context.insertNewObjectForEntityForName(entity);
            if (key)
                object->setValueForKey(name, key);
            return object;
        };
        ManagedObject* f1 = make("Folder", "name", "F1");
        ManagedObject* f2 = make("Folder", "name", "F2");
        ManagedObject* i1 = make("Item", "s", "I1");
        ManagedObject* i2 = make("Item", "s", "I2");
        ManagedObject* d1 = make("Detail", "text", "D1");
        ManagedObject* l1 = make("Label", "name", "L1");
        ManagedObject* l2 = make("Label", "name", "L2");
        ManagedObject* settings = make("Settings", nullptr, {});
        // Each relationship is set from one side only, sometimes the to-many and sometimes the
        // to-one side, so the expected graph relies on the store filling in each inverse.
        f2->setObjectForKey(f1, "parent");
        f1->addObjectForKey(i1, "items");
        i2->setObjectForKey(f2, "folder");
        i1->setObjectForKey(d1, "detail");
        l1->addObjectForKey(i1, "items");
        i2->addObjectForKey(l1, "labels");
        i2->addObjectForKey(l2, "labels");
        // current and pinned have no inverses, so F1 and the items never list the settings object.
        settings->setObjectForKey(f1, "current");
        settings->addObjectForKey(i1, "pinned");
        settings->addObjectForKey(i2, "pinned");
    }

    // Searches by name through four entities, not Settings, and returns the first match, or
    // nullptr when no object carries the name.
    static ManagedObject* find(ManagedObjectContext& context, const QString& name)
    {
        for (const char* entity : { "Folder", "Item", "Detail", "Label" }) {
            const QList<ManagedObject*> objects = context.executeFetchRequest(FetchRequest(entity))->objects;
            for (ManagedObject* object : objects) {
                if (nameOf(object) == name)
                    return object;
            }
        }
        return nullptr;
    }

private slots:
    void init() { QFile::remove(path()); }

    void inversesStayInStep()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        buildGraph(context);
        const QString graph = "F1(parent=-,items=I1) F2(parent=F1,items=I2) "
                              "I1(folder=F1,detail=D1,labels=L1) I2(folder=F2,detail=-,labels=L1+L2) "
                              "D1(item=I1) L1(items=I1+I2) L2(items=I2) S(current=F1,pinned=I1+I2)";
        QCOMPARE(describe(context), graph);
        QVERIFY(context.save());

        // Moving ends on both sides: a to-many member, a one-to-one partner, a many-to-many link.
        ManagedObject* i1 = find(context, "I1");
        ManagedObject* i2 = find(context, "I2");
        ManagedObject* f2 = find(context, "F2");
        // Adding I1 to F2 also removes it from F1's items, and giving D1 to I2 clears I1's detail,
        // because each of those ends holds one partner.
        f2->addObjectForKey(i1, "items");
        i2->setObjectForKey(find(context, "D1"), "detail");
        // Removing from the many-to-many side also drops L1 from I2's labels.
        find(context, "L1")->removeObjectForKey(i2, "items");
        const QString moved = "F1(parent=-,items=-) F2(parent=F1,items=I1+I2) "
                              "I1(folder=F2,detail=-,labels=L1) I2(folder=F2,detail=D1,labels=L2) "
                              "D1(item=I2) L1(items=I1) L2(items=I2) S(current=F1,pinned=I1+I2)";
        QCOMPARE(describe(context), moved);
        QVERIFY(context.save());

        // A new context reads the saved graph from the store, so the same line shows the moves
        // were written, not only kept in memory.
        ManagedObjectContext reopened(coordinator.get());
        QCOMPARE(describe(reopened), moved);
    }

    void deleteRules_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("graph");
        // Deleting F1 cascades to I1 and from there to D1, clears F2's parent, and also clears the
        // settings' current and pinned references that have no inverse.
        QTest::newRow("folder cascades to its items, children stay without parent")
            << "F1"
            << "F2(parent=-,items=I2) I2(folder=F2,detail=-,labels=L1+L2) L1(items=I2) L2(items=I2) "
               "S(current=-,pinned=I2)";
        QTest::newRow("child folder takes its item, parent forgets it")
            << "F2"
            << "F1(parent=-,items=I1) I1(folder=F1,detail=D1,labels=L1) D1(item=I1) L1(items=I1) L2(items=-) "
               "S(current=F1,pinned=I1)";
        QTest::newRow("item cascades to its detail and leaves its labels")
            << "I1"
            << "F1(parent=-,items=-) F2(parent=F1,items=I2) I2(folder=F2,detail=-,labels=L1+L2) "
               "L1(items=I2) L2(items=I2) S(current=F1,pinned=I2)";
        // The detail's rule nullifies, so I1 stays and only loses its detail.
        QTest::newRow("detail nullifies its item's reference")
            << "D1"
            << "F1(parent=-,items=I1) F2(parent=F1,items=I2) I1(folder=F1,detail=-,labels=L1) "
               "I2(folder=F2,detail=-,labels=L1+L2) L1(items=I1+I2) L2(items=I2) S(current=F1,pinned=I1+I2)";
        // L1 is removed from both items' labels while the items themselves remain.
        QTest::newRow("label leaves the items of both sides")
            << "L1"
            << "F1(parent=-,items=I1) F2(parent=F1,items=I2) I1(folder=F1,detail=D1,labels=-) "
               "I2(folder=F2,detail=-,labels=L2) D1(item=I1) L2(items=I2) S(current=F1,pinned=I1+I2)";
    }

    void deleteRules()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, graph);
        auto coordinator = ObjectStoreTestModel::open(path());
        {
            ManagedObjectContext context(coordinator.get());
            buildGraph(context);
            QVERIFY(context.save());
        }
        {
            // Deleting a fetched fault: the rules must reach objects not yet read.
            ManagedObjectContext context(coordinator.get());
            ManagedObject* victim = find(context, deleted);
            QVERIFY(victim);
            // Turning the victim back into a fault makes the delete rules work from data this
            // context has not loaded.
            context.refreshObject(victim, false);
            context.deleteObject(victim);
            QVERIFY(victim->isDeleted());
            QCOMPARE(describe(context), graph); // the fetch sees the unsaved deletion
            QVERIFY(context.save());
            // After the save the deleted object belongs to no context.
            QCOMPARE(victim->managedObjectContext(), nullptr);
        }
        ManagedObjectContext reopened(coordinator.get());
        QCOMPARE(describe(reopened), graph);
    }

    void temporaryIDsBecomePermanentAndSurviveARestart()
    {
        QUrl uri;
        {
            auto coordinator = ObjectStoreTestModel::open(path());
            ManagedObjectContext context(coordinator.get());
            ManagedObject* item = context.insertNewObjectForEntityForName("Item");
            item->setValueForKey(QString("kept"), "s");
            const ManagedObjectID temporary = item->objectID();
            // A new object holds a temporary ID until the save assigns a permanent one; the
            // context still resolves the temporary ID to the same object.
            QVERIFY(temporary.isTemporaryID());
            QVERIFY(context.save());
            QVERIFY(!item->objectID().isTemporaryID());
            QCOMPARE(context.objectWithID(temporary), item);
            uri = item->objectID().URIRepresentation();
            QCOMPARE(uri.scheme(), QString("inkwarden-store"));
            // The host is the store's UUID in lower case, and p1 is the first row of a fresh
            // store, since init deletes the file.
            QCOMPARE(uri.host(), coordinator->storeUUID().toLower());
            QCOMPARE(uri.path(), QString("/Item/p1"));
        }
        auto coordinator = ObjectStoreTestModel::open(path());
        // The URI passes through a string before parsing, so a new coordinator rebuilds the ID
        // from text alone.
        const ManagedObjectID id = coordinator->managedObjectIDForURIRepresentation(QUrl(uri.toString()));
        QVERIFY(!id.isNull());
        ManagedObjectContext context(coordinator.get());
        ManagedObject* item = context.existingObjectWithID(id);
        QVERIFY(item);
        QCOMPARE(item->valueForKey("s").toString(), QString("kept"));
        QCOMPARE(item->objectID().URIRepresentation(), uri);

        // Each of these must be rejected: a host that is not this store's, a temporary-ID path, an
        // unknown entity, an extra path segment and a different scheme.
        for (const QString& other :
            { QString("inkwarden-store://00000000-0000-0000-0000-000000000000/Item/p1"),
                uri.toString().replace("/p1", "/t1"), uri.toString().replace("Item", "Nothing"),
                uri.toString().replace("/p1", "/p1/x"), QString("file:///Item/p1") })
            QVERIFY2(
                coordinator->managedObjectIDForURIRepresentation(QUrl(other)).isNull(), qPrintable(other));
    }

    void oneObjectPerRowAndMissingRows()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext writer(coordinator.get());
        ManagedObject* item = writer.insertNewObjectForEntityForName("Item");
        QVERIFY(writer.save());

        ManagedObjectContext reader(coordinator.get());
        ManagedObject* first = reader.executeFetchRequest(FetchRequest("Item"))->objects.value(0);
        QVERIFY(first);
        // Fetching twice and asking by ID all return the one instance this context holds for the
        // row.
        QCOMPARE(reader.executeFetchRequest(FetchRequest("Item"))->objects.value(0), first);
        QCOMPARE(reader.objectWithID(item->objectID()), first);

        writer.deleteObject(item);
        QVERIFY(writer.save());
        ManagedObjectContext late(coordinator.get());
        StoreError error;
        // The row is gone, so a fresh context gets nullptr together with an ObjectNotFound error.
        QCOMPARE(late.existingObjectWithID(item->objectID(), &error), nullptr);
        QCOMPARE(error.code(), StoreError::ObjectNotFound);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestObjectStoreRelationships)

} // namespace test_ObjectStoreRelationships

#include "test_ObjectStoreRelationships.moc"
