/*
 * Opens a store whose folder the current user cannot write and checks that a context on it still
 * works. Changes stay pending in memory, the context's own fetches reflect them, save fails with
 * ReadOnlyStore, and other contexts and the file keep showing the stored rows. initTestCase first
 * writes items a, b and c in folder shelf, with a carrying label red, some bytes and a picture. It
 * then makes the folder read-only and opens the shared coordinator. Each test makes its own
 * context, so a change made for one row never reaches the next.
 */
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "support/ObjectStoreTestModel.h"
#include "support/PredicateMetaType.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMain.h"

#include <QImage>
#include <QTest>

namespace test_ReadOnlyStore {

// A store in a folder that cannot be written: a context keeps its changes in memory, its fetches
// see them, and neither the file nor another context ever does.
class TestReadOnlyStore : public QObject {
    Q_OBJECT

    enum Change { InsertItem, RenameItem, DeleteItem, AddLabel, DeleteLabel, MoveToNewFolder };

    QTemporaryDir m_dir;
    std::unique_ptr<ReadOnlyPath> m_readOnly;
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    // The red label's ID is taken after the first save, so any later context can look the label up
    // with it.
    ManagedObjectID m_red;
    QImage m_picture;

    QString folder() const { return m_dir.filePath("store"); }
    QString path() const { return m_dir.filePath("store/store.sqlite"); }

    static ManagedObject* insert(ManagedObjectContext& context, const QString& entity, const QString& key,
        const QString& value)
    {
        ManagedObject* object = context.insertNewObjectForEntityForName(entity);
        object->setValueForKey(value, key);
        return object;
    }

    // On failure, returns a list holding one null entry, which names shows as <failed>, so a
    // failed fetch never equals an expected list.
    static QList<ManagedObject*> fetch(ManagedObjectContext& context, const Predicate& predicate = {})
    {
        FetchRequest request("Item");
        request.setPredicate(predicate);
        request.setSortDescriptors({ SortDescriptor("s") });
        StoreError error;
        const auto result = context.executeFetchRequest(request, &error);
        if (!result)
            qWarning().noquote() << "fetch failed:" << error.description();
        return result ? result->objects : QList<ManagedObject*> { nullptr };
    }

    static QStringList names(const QList<ManagedObject*>& objects)
    {
        QStringList names;
        for (ManagedObject* object : objects)
            names << (object ? object->valueForKey("s").toString() : QStringLiteral("<failed>"));
        return names;
    }

    // Yields nullptr when no row has that text.
    static ManagedObject* named(ManagedObjectContext& context, const QString& name)
    {
        return fetch(context, Predicate::key("s") == name).value(0);
    }

    // Makes one kind of unsaved change. Every case finds its objects through the given context, so
    // the change stays inside it.
    void change(ManagedObjectContext& context, Change change)
    {
        switch (change) {
        case InsertItem: {
            // d goes into a's folder, which is shelf, so it appears in the folder.name == "shelf"
            // row.
            ManagedObject* shelf = named(context, "a")->objectForKey("folder");
            insert(context, "Item", "s", "d")->setObjectForKey(shelf, "folder");
            break;
        }
        case RenameItem:
            named(context, "b")->setValueForKey(QString("bee"), "s");
            break;
        case DeleteItem:
            context.deleteObject(named(context, "c"));
            break;
        case AddLabel:
            // existingObjectWithID brings the red label into this context by its stored ID.
            named(context, "c")->addObjectForKey(context.existingObjectWithID(m_red), "labels");
            break;
        case DeleteLabel:
            context.deleteObject(context.existingObjectWithID(m_red));
            break;
        case MoveToNewFolder:
            // The new folder desk exists only in this context.
            named(context, "b")->setObjectForKey(insert(context, "Folder", "name", "desk"), "folder");
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkdir("store"));
        m_picture = QImage(8, 8, QImage::Format_ARGB32);
        m_picture.fill(Qt::red);
        {
            // The store is written and its coordinator closed inside this block, before the folder
            // is made read-only.
            auto coordinator = ObjectStoreTestModel::open(path());
            ManagedObjectContext context(coordinator.get());
            ManagedObject* shelf = insert(context, "Folder", "name", "shelf");
            ManagedObject* red = insert(context, "Label", "name", "red");
            for (const QString name : { "a", "b", "c" })
                insert(context, "Item", "s", name)->setObjectForKey(shelf, "folder");
            // Sorted by s, the first item is a.
            ManagedObject* a = fetch(context).value(0);
            a->addObjectForKey(red, "labels");
            a->setValueForKey(QByteArray("bytes of a"), "bytes");
            a->setValueForKey(m_picture, "picture");
            QVERIFY(context.save());
            m_red = red->objectID();
        }
        m_readOnly = std::make_unique<ReadOnlyPath>(folder());
        if (!m_readOnly->isReadOnly())
            QSKIP("this file system cannot make a folder read-only for this user");
        m_coordinator = ObjectStoreTestModel::open(path());
        // Opening in a folder that cannot be written must give a read-only coordinator, not a
        // failure.
        QVERIFY(m_coordinator->isReadOnly());
    }

    void cleanupTestCase()
    {
        // The coordinator is released first, while m_readOnly still exists.
        m_coordinator.reset();
        m_readOnly.reset();
    }

    void fetchesSeeUnsavedChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<Predicate>("predicate");
        QTest::addColumn<QStringList>("expected");
        using P = Predicate;
        const auto red = QList<ManagedObjectID> { m_red };

        QTest::newRow("inserted item") << int(InsertItem) << (P::key("folder.name") == "shelf")
                                       << QStringList { "a", "b", "c", "d" };
        QTest::newRow("renamed item") << int(RenameItem) << P() << QStringList { "a", "bee", "c" };
        QTest::newRow("renamed item, old name") << int(RenameItem) << (P::key("s") == "b") << QStringList {};
        QTest::newRow("deleted item") << int(DeleteItem) << P() << QStringList { "a", "b" };
        // a already had red; AddLabel puts it on c as well.
        QTest::newRow("label added") << int(AddLabel) << P::key("labels").anyIn(red) << QStringList { "a", "c" };
        // Deleting the label also removes it from a's labels in this context's fetches.
        QTest::newRow("label deleted") << int(DeleteLabel) << P::key("labels").anyIn(red) << QStringList {};
        QTest::newRow("moved to a new folder")
            << int(MoveToNewFolder) << (P::key("folder.name") == "desk") << QStringList { "b" };
        // After an unrelated insert, a's stored picture still matches != nil; the new item d has
        // none.
        QTest::newRow("large data copied as set or not")
            << int(InsertItem) << (P::key("picture") != nullptr) << QStringList { "a" };
    }

    void fetchesSeeUnsavedChanges()
    {
        QFETCH(int, change);
        QFETCH(Predicate, predicate);
        QFETCH(QStringList, expected);
        ManagedObjectContext context(m_coordinator.get());
        this->change(context, Change(change));
        QVERIFY(context.hasChanges());

        QCOMPARE(names(fetch(context, predicate)), expected);
        QCOMPARE(names(fetch(context, predicate)), expected); // the copies of the first fetch are gone

        StoreError error;
        // Save is refused with ReadOnlyStore, and the changes stay pending.
        QVERIFY(!context.save(&error));
        QCOMPARE(error.code(), StoreError::ReadOnlyStore);
        QVERIFY(context.hasChanges());
        // A fresh context sees only stored rows: no d, no rename, and red still only on a.
        ManagedObjectContext other(m_coordinator.get());
        QCOMPARE(names(fetch(other)), (QStringList { "a", "b", "c" }));
        QCOMPARE(names(fetch(other, Predicate::key("labels").anyIn(QList<ManagedObjectID> { m_red }))),
            QStringList { "a" });
    }

    // A file that cannot be written, in a folder that can: read as it stands, with no empty
    // journal files left beside it; one with a journal of its own is read with it.
    void aReadOnlyFileInAWritableFolderGetsNoJournalFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("alone.sqlite");
        {
            auto coordinator = ObjectStoreTestModel::open(file);
            ManagedObjectContext context(coordinator.get());
            insert(context, "Item", "s", "kept");
            QVERIFY(context.save());
        }
        // Once the writing coordinator is closed, no write-ahead log is left, so before lists only
        // what remains when nothing is open.
        QVERIFY(!QFile::exists(file + "-wal"));
        ReadOnlyPath readOnly(file);
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a file read-only for this user");
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        {
            auto coordinator = ObjectStoreTestModel::open(file);
            QVERIFY(coordinator->isReadOnly());
            QVERIFY(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(file, nullptr).has_value());
            ManagedObjectContext context(coordinator.get());
            QCOMPARE(names(fetch(context)), QStringList { "kept" });
            // The folder listing is checked while the store is open and again after it closes;
            // neither may show new journal files.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // Rows first read during a fetch with changes keep every value the store holds.
    void rowsReadBesideChangesKeepTheirValues()
    {
        // The pending insert makes this a fetch with changes. a is read from the store and must
        // arrive with its text, bytes and picture.
        ManagedObjectContext context(m_coordinator.get());
        insert(context, "Item", "s", "d");
        ManagedObject* a = fetch(context).value(0);
        QVERIFY(a && !a->isInserted());
        QCOMPARE(a->valueForKey("s").toString(), QString("a"));
        QCOMPARE(a->valueForKey("bytes").toByteArray(), QByteArray("bytes of a"));
        QCOMPARE(a->valueForKey("picture").value<QImage>(), m_picture);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestReadOnlyStore)

} // namespace test_ReadOnlyStore

#include "test_ReadOnlyStore.moc"
