#pragma once
// A scratch pad of objects on one thread, with its own connection to the coordinator's store.
// Inserts, changes and deletions stay in the context until save() writes them all in one
// transaction; fetches see them before that. Each stored row is one object per context. Saves
// of other contexts are not merged in: refreshObject() discards what an object holds so the next
// read comes from the store.
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/FetchResult.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/StoreError.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

class PersistentStoreCoordinator;
class SqliteConnection;
class QThread;

class ManagedObjectContext {
public:
    explicit ManagedObjectContext(PersistentStoreCoordinator* coordinator);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    PersistentStoreCoordinator* persistentStoreCoordinator() const { return m_coordinator; }

    // A new object with the entity's defaults and a temporary ID; null for an unknown entity.
    ManagedObject* insertNewObjectForEntityForName(const QString& entityName);
    template <typename T> T* insertNewObject(const QString& entityName)
    {
        return static_cast<T*>(insertNewObjectForEntityForName(entityName));
    }
    // Marks the object deleted and applies the delete rules of its relationships at once.
    void deleteObject(ManagedObject* object);

    bool hasChanges() const;
    QList<ManagedObject*> insertedObjects() const;
    QList<ManagedObject*> updatedObjects() const;
    QList<ManagedObject*> deletedObjects() const;

    // Writes every change in one transaction. On failure nothing is written and the changes stay.
    bool save(StoreError* error = nullptr);
    // Drops every unsaved change: inserted objects leave the context, deleted and changed ones
    // read their stored values again.
    void rollback();
    // Drops only the changed values that their transformer cannot store (the reason a save fails
    // with TransformFailed): an inserted object's value is unset, a stored object's reads its
    // stored value again; every other change stays. The attributes dropped ("Entity.attribute").
    QStringList discardUnstorableChanges();

    std::optional<FetchResult> executeFetchRequest(const FetchRequest& request, StoreError* error = nullptr);

    // The context's object for the ID, as a fault when it is not registered yet (the row is not
    // checked); null for an ID of another store or an unknown temporary ID.
    ManagedObject* objectWithID(const ManagedObjectID& id);
    // The object only when its row exists (or it is this context's unsaved insert).
    ManagedObject* existingObjectWithID(const ManagedObjectID& id, StoreError* error = nullptr);
    // Without merging, unsaved changes of the object are dropped; either way the next read of a
    // value comes from the store.
    void refreshObject(ManagedObject* object, bool mergeChanges);

private:
    friend class ManagedObject;

    SqliteConnection* connection(StoreError* error);
    ManagedObject* registerObject(const EntityDescription& entity, const ManagedObjectID& id);
    void fireFault(ManagedObject* object);
    QList<ManagedObject*> loadToManyMembers(
        ManagedObject* owner, const RelationshipDescription& relationship);
    std::optional<QByteArray> loadStoredData(ManagedObject* object, const AttributeDescription& attribute);
    void objectDidChange(ManagedObject* object);
    void applyDeleteRules(ManagedObject* object);
    QList<ManagedObject*> pendingUpdates() const;
    void assertThread() const;

    PersistentStoreCoordinator* m_coordinator;
    QThread* m_thread;
    std::unique_ptr<SqliteConnection> m_connection;
    std::vector<std::unique_ptr<ManagedObject>> m_objects; // every object this context made
    QHash<ManagedObjectID, ManagedObject*> m_registry;
    QList<ManagedObject*> m_inserted;
    QList<ManagedObject*> m_updated;
    QList<ManagedObject*> m_deleted;
    QList<ManagedObject*> m_discarded; // inserted, then deleted before any save
};
