/*
 * Serves one thread and keeps every object it hands out in a registry keyed by object ID, along
 * with lists of inserted, updated, deleted and discarded (inserted, then deleted) objects. Objects
 * call back into it to fire faults, load on-demand bytes and to-many members, and to be listed as
 * updated; the store connection is opened on first need. save writes the lists in one transaction,
 * then gives inserted objects permanent IDs, clears changes and detaches deleted ones; rollback
 * undoes the lists in memory. Fetches write unsaved changes into a transaction that is rolled back
 * after the query, so results reflect them.
 */
#include "platform/objectstore/ManagedObjectContext.h"

#include "platform/objectstore/ChangeWriter.h"
#include "platform/objectstore/ObjectLoader.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/PredicateCompiler.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/ValueTransformer.h"

#include <QDebug>
#include <QThread>

// Records the creating thread, which assertThread compares against.
ManagedObjectContext::ManagedObjectContext(PersistentStoreCoordinator* coordinator)
    : m_coordinator(coordinator)
    , m_thread(QThread::currentThread())
{
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Objects other code may still point at are left without a context rather than dangling
    // into one that is gone; they die with it all the same.
    m_connection.reset();
}

void ManagedObjectContext::assertThread() const
{
    Q_ASSERT_X(QThread::currentThread() == m_thread, "ManagedObjectContext", "used on another thread");
}

// The connection is opened once and kept; a failed open leaves it null, so the next call tries
// again. Without a coordinator the error is NoStore and the result is null.
SqliteConnection* ManagedObjectContext::connection(StoreError* error)
{
    if (!m_connection && m_coordinator)
        m_connection = m_coordinator->openConnection(error);
    else if (!m_coordinator)
        StoreError::set(error, StoreError(StoreError::NoStore, "The context has no store coordinator."));
    return m_connection.get();
}

// m_objects owns the object for the context's whole life, while the registry maps its ID to the
// raw pointer callers get. Each call creates a new object, so callers check the registry first.
ManagedObject* ManagedObjectContext::registerObject(
    const EntityDescription& entity, const ManagedObjectID& id)
{
    std::unique_ptr<ManagedObject> object = entity.makeObject();
    object->attach(this, &entity, id);
    ManagedObject* raw = object.get();
    m_objects.push_back(std::move(object));
    m_registry.insert(id, raw);
    return raw;
}

ManagedObject* ManagedObjectContext::insertNewObjectForEntityForName(const QString& entityName)
{
    assertThread();
    const EntityDescription* entity
        = m_coordinator ? m_coordinator->managedObjectModel().entity(entityName) : nullptr;
    if (!entity) {
        qWarning().noquote() << "no entity named" << entityName;
        return nullptr;
    }
    // A temporary ID names the object until it is saved. Default values are flagged changed so
    // they get written, and every relationship slot counts as resolved and loaded because a new
    // object has nothing stored to read.
    ManagedObject* object = registerObject(*entity, ManagedObjectID::temporary(entityName));
    object->m_inserted = true;
    for (size_t i = 0; i < entity->attributes().size(); ++i) {
        const QVariant value = entity->attributes()[i].defaultValue();
        if (value.isValid()) {
            object->m_attributes[i].value = value;
            object->m_attributes[i].changed = true;
        }
    }
    for (size_t i = 0; i < entity->relationships().size(); ++i) {
        object->m_toOne[i].resolved = true;
        object->m_toMany[i].loaded = true;
    }
    m_inserted.append(object);
    return object;
}

void ManagedObjectContext::objectDidChange(ManagedObject* object)
{
    // Inserted and deleted objects are tracked in their own lists, and the flag keeps an object
    // from appearing twice in m_updated.
    if (object->m_inserted || object->m_deleted || object->m_listedAsUpdated)
        return;
    object->m_listedAsUpdated = true;
    m_updated.append(object);
}

QList<ManagedObject*> ManagedObjectContext::pendingUpdates() const
{
    QList<ManagedObject*> updates;
    // An object stays in m_updated once listed, even after its edits are undone or it is deleted;
    // isUpdated filters out both.
    for (ManagedObject* object : m_updated) {
        if (object->isUpdated())
            updates << object;
    }
    return updates;
}

bool ManagedObjectContext::hasChanges() const
{
    return !m_inserted.isEmpty() || !m_deleted.isEmpty() || !pendingUpdates().isEmpty();
}

QList<ManagedObject*> ManagedObjectContext::insertedObjects() const
{
    return m_inserted;
}

QList<ManagedObject*> ManagedObjectContext::updatedObjects() const
{
    return pendingUpdates();
}

QList<ManagedObject*> ManagedObjectContext::deletedObjects() const
{
    return m_deleted;
}

void ManagedObjectContext::deleteObject(ManagedObject* object)
{
    assertThread();
    // Null, foreign and already deleted objects are ignored; the last check also stops cascades
    // from looping between objects that cascade to each other.
    if (!object || object->m_context != this || object->m_deleted)
        return;
    // The row is loaded before the deleted flag is set, so the delete rules find the stored
    // relationship values.
    object->ensureRowLoaded();
    object->m_deleted = true;
    // An unsaved object simply leaves the insert list; m_discarded lets save or rollback detach
    // it, and no delete is written for it.
    if (object->m_inserted) {
        m_inserted.removeAll(object);
        m_discarded.append(object);
    } else {
        m_deleted.append(object);
    }
    applyDeleteRules(object);
}

// Cascade deletes each related live object through deleteObject, recursively; any other rule only
// unlinks the inverse side. Example: deleting owner A with cascade on A.items deletes each item,
// while with another rule each item's owner slot is cleared instead.
void ManagedObjectContext::applyDeleteRules(ManagedObject* object)
{
    const EntityDescription& entity = object->entity();
    for (const auto& relationship : entity.relationships()) {
        QList<ManagedObject*> targets;
        if (relationship.isToMany()) {
            object->ensureToManyLoaded(relationship.index());
            // targets is a copy, so deletions that cascade back into this object's list do not
            // disturb the loop.
            targets = object->m_toMany[size_t(relationship.index())].objects;
        } else if (ManagedObject* target = object->resolvedToOne(relationship.index())) {
            targets << target;
        }
        for (ManagedObject* target : targets) {
            if (target->m_deleted)
                continue;
            if (relationship.deleteRule() == RelationshipDescription::Cascade) {
                deleteObject(target);
                continue;
            }
            const RelationshipDescription* inverse = relationship.inverseRelationship();
            if (!inverse)
                continue;
            // A to-one inverse is cleared only if it still points at the deleted object.
            if (inverse->isToMany())
                target->primitiveRemoveToMany(inverse->index(), object);
            else if (target->resolvedToOne(inverse->index()) == object)
                target->primitiveSetToOne(inverse->index(), nullptr);
        }
    }
    // Relationships without an inverse that point here from objects of this context.
    for (const auto& other : m_coordinator->managedObjectModel().entities()) {
        for (const auto& relationship : other->relationships()) {
            if (relationship.inverseRelationship() || relationship.destinationEntity() != &entity)
                continue;
            // Only registered objects can hold a pointer here; rows never loaded into this context
            // need no change in memory.
            const QList<ManagedObject*> registered = m_registry.values();
            for (ManagedObject* candidate : registered) {
                if (candidate->m_entity != other.get() || candidate->m_deleted)
                    continue;
                const int index = relationship.index();
                if (relationship.isToMany()) {
                    // Only a loaded member list can hold the object; an unloaded one is left
                    // alone.
                    if (candidate->m_toMany[size_t(index)].loaded
                        && candidate->m_toMany[size_t(index)].objects.contains(object))
                        candidate->primitiveRemoveToMany(index, object);
                } else {
                    const ManagedObject::ToOneSlot& slot = candidate->m_toOne[size_t(index)];
                    // A resolved or changed slot is compared by pointer; an unresolved one by the
                    // key read from its row, which exists only once the row is loaded and can
                    // match only a stored object. Example: a row key of 42 matches the object
                    // whose permanent ID has primary key 42.
                    const bool pointsHere = (slot.resolved || slot.changed)
                        ? slot.object == object
                        : (candidate->m_rowLoaded && slot.key != 0 && !object->m_inserted
                            && slot.key == object->m_id.primaryKey());
                    if (pointsHere)
                        candidate->primitiveSetToOne(index, nullptr);
                }
            }
        }
    }
}

// Any failure, whether no connection or a failed load, still marks the object loaded and missing,
// so the fault fires once and the object reads as empty; existingObjectWithID reports such objects
// as not found.
void ManagedObjectContext::fireFault(ManagedObject* object)
{
    StoreError error;
    SqliteConnection* db = connection(&error);
    if (db && ObjectLoader::loadRow(*db, *object, &error))
        return;
    if (error.isError())
        qWarning().noquote() << "reading" << object->m_id.URIRepresentation().toString()
                             << "failed:" << error.description();
    // A row that is gone reads as an object with nothing set.
    object->m_missing = true;
    object->m_rowLoaded = true;
}

std::optional<QByteArray> ManagedObjectContext::loadStoredData(
    ManagedObject* object, const AttributeDescription& attribute)
{
    assertThread();
    StoreError error;
    SqliteConnection* db = connection(&error);
    std::optional<QByteArray> data;
    // Without a connection the result is no value, as for an unset attribute; errors are logged,
    // not returned.
    if (db)
        data = ObjectLoader::loadStoredData(*db, *object, attribute, &error);
    if (error.isError())
        qWarning().noquote() << "reading" << attribute.name() << "failed:" << error.description();
    return data;
}

QList<ManagedObject*> ManagedObjectContext::loadToManyMembers(
    ManagedObject* owner, const RelationshipDescription& relationship)
{
    assertThread();
    QList<ManagedObject*> members;
    // A new object has no stored members, so only the unsaved inverse edits below can fill its
    // list.
    if (!owner->m_inserted) {
        StoreError error;
        SqliteConnection* db = connection(&error);
        std::optional<QList<qint64>> keys;
        if (db)
            keys = ObjectLoader::loadMemberKeys(*db, owner->m_id.primaryKey(), relationship, &error);
        if (error.isError())
            qWarning().noquote() << "reading" << relationship.name() << "failed:" << error.description();
        // A key that objectWithID cannot turn into an object is skipped.
        for (qint64 key : keys.value_or(QList<qint64> {})) {
            ManagedObject* member = objectWithID(ManagedObjectID::permanent(
                owner->m_id.storeIdentifier(), relationship.destinationEntityName(), key));
            if (member)
                members << member;
        }
    }
    // Unsaved changes of the inverse side decide over what the store says.
    if (const RelationshipDescription* inverse = relationship.inverseRelationship()) {
        const int index = inverse->index();
        // Only inserted and listed objects can hold unsaved inverse edits, and a candidate whose
        // inverse slot is unchanged keeps the store's answer. Example: item X is stored under
        // owner A but moved to B in memory, so loading A.items drops X and loading B.items adds
        // it.
        for (ManagedObject* candidate : m_inserted + m_updated) {
            if (candidate->m_entity != relationship.destinationEntity())
                continue;
            bool changed, member;
            if (inverse->isToMany()) {
                changed = candidate->m_toMany[size_t(index)].changed;
                member = candidate->m_toMany[size_t(index)].objects.contains(owner);
            } else {
                changed = candidate->m_toOne[size_t(index)].changed;
                member = candidate->m_toOne[size_t(index)].object == owner;
            }
            if (!changed)
                continue;
            if (member && !members.contains(candidate))
                members << candidate;
            else if (!member)
                members.removeAll(candidate);
        }
    }
    // Objects pending deletion are never returned as members.
    members.removeIf([](ManagedObject* member) { return member->m_deleted; });
    return members;
}

ManagedObject* ManagedObjectContext::objectWithID(const ManagedObjectID& id)
{
    assertThread();
    // A registered ID always gives the same object, so each row has at most one object in a
    // context.
    if (id.isNull())
        return nullptr;
    if (ManagedObject* object = m_registry.value(id))
        return object;
    // An unregistered temporary ID has no row to fault in, and permanent IDs of another store,
    // compared case-insensitively, are refused. Otherwise a fault is registered without reading
    // the store, so its row may not exist.
    if (id.isTemporaryID() || !m_coordinator
        || id.storeIdentifier().compare(m_coordinator->storeUUID(), Qt::CaseInsensitive) != 0)
        return nullptr;
    const EntityDescription* entity = m_coordinator->managedObjectModel().entity(id.entityName());
    if (!entity)
        return nullptr;
    return registerObject(*entity, id);
}

ManagedObject* ManagedObjectContext::existingObjectWithID(const ManagedObjectID& id, StoreError* error)
{
    // Unlike objectWithID, this fires the fault at once, so a missing row is reported now as
    // ObjectNotFound; a pending deletion is reported the same way.
    ManagedObject* object = objectWithID(id);
    if (object && !object->m_deleted && !object->m_inserted && !object->m_rowLoaded)
        fireFault(object);
    if (!object || object->m_deleted || object->m_missing) {
        StoreError::set(error,
            StoreError(StoreError::ObjectNotFound, "No stored object has this ID.",
                id.URIRepresentation().toString()));
        return nullptr;
    }
    return object;
}

void ManagedObjectContext::refreshObject(ManagedObject* object, bool mergeChanges)
{
    assertThread();
    if (!object || object->m_context != this || object->m_inserted || object->m_deleted)
        return;
    // Discarding changes takes the object off the updated list; when merging it stays listed
    // because its changed slots survive turnIntoFault.
    if (!mergeChanges && object->m_listedAsUpdated) {
        m_updated.removeAll(object);
        object->m_listedAsUpdated = false;
    }
    object->turnIntoFault(mergeChanges);
}

bool ManagedObjectContext::save(StoreError* error)
{
    assertThread();
    const QList<ManagedObject*> updated = pendingUpdates();
    // With nothing to write, only discarded objects are detached, and no connection is opened.
    if (m_inserted.isEmpty() && updated.isEmpty() && m_deleted.isEmpty()) {
        for (ManagedObject* object : std::as_const(m_discarded)) {
            m_registry.remove(object->m_id);
            object->m_context = nullptr;
        }
        m_discarded.clear();
        return true;
    }
    if (m_coordinator->isReadOnly())
        return StoreError::set(error,
            StoreError(StoreError::ReadOnlyStore, "The store file cannot be written; nothing was saved.",
                m_coordinator->storePath()));
    SqliteConnection* db = connection(error);
    if (!db)
        return false;
    ChangeWriter writer(*db, m_coordinator->managedObjectModel(), ChangeWriter::Save);
    // The in-memory lists and IDs are changed only after commit, so a failure at any step leaves
    // them as they were and save can be tried again.
    if (!writer.prepare(m_inserted + updated, error))
        return false;
    if (!db->beginTransaction(true, error))
        return false;
    if (!writer.write(m_inserted, updated, m_deleted, error)) {
        db->rollback();
        return false;
    }
    if (!db->commit(error)) {
        db->rollback();
        return false;
    }
    const QString store = m_coordinator->storeUUID();
    // Each inserted object gets the key the writer assigned and is also registered under its
    // permanent ID, so lookups by either ID find it.
    for (ManagedObject* object : std::as_const(m_inserted)) {
        // The temporary ID keeps naming the object in this context.
        object->m_id = ManagedObjectID::permanent(store, object->m_entity->name(), *writer.keyFor(object));
        object->m_inserted = false;
        object->m_rowLoaded = true;
        m_registry.insert(object->m_id, object);
    }
    // clearChanges runs after IDs are permanent because it records each changed to-one partner's
    // primary key, which an object inserted in the same save only has now.
    for (ManagedObject* object : m_inserted + m_updated)
        object->clearChanges();
    // Deleted and discarded objects are unregistered and detached but stay owned by m_objects, so
    // pointers held elsewhere stay valid while canChange refuses edits.
    for (ManagedObject* object : m_deleted + m_discarded) {
        m_registry.remove(object->m_id);
        object->m_context = nullptr;
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_discarded.clear();
    return true;
}

// Drops each changed transformable value that its transformer cannot encode and returns
// "Entity.attribute" names. Example: if encoding Photo.thumbnail fails, the slot is emptied,
// "Photo.thumbnail" is returned, and a stored object is faulted with its other edits kept, so the
// stored value is read again.
QStringList ManagedObjectContext::discardUnstorableChanges()
{
    assertThread();
    QStringList discarded;
    for (ManagedObject* object : m_inserted + pendingUpdates()) {
        const EntityDescription& entity = object->entity();
        for (size_t i = 0; i < entity.attributes().size(); ++i) {
            const AttributeDescription& attribute = entity.attributes()[i];
            ManagedObject::AttributeSlot& slot = object->m_attributes[i];
            if (!slot.changed || slot.storedIsSet || !slot.value.isValid() || !attribute.storesBytes()
                || attribute.attributeType() == AttributeDescription::Binary)
                continue;
            const auto transformer = ValueTransformer::valueTransformerForName(attribute.valueTransformerName());
            if (transformer && transformer->transformedValue(slot.value))
                continue;
            slot = ManagedObject::AttributeSlot {};
            if (!object->m_inserted)
                object->turnIntoFault(true); // the other changes stay; the value is read again
            discarded << entity.name() + QLatin1Char('.') + attribute.name();
        }
        // A stored object whose only change was dropped leaves m_updated, so nothing is written
        // for it.
        if (!object->m_inserted && object->m_listedAsUpdated && !object->isUpdated()) {
            m_updated.removeAll(object);
            object->m_listedAsUpdated = false;
        }
    }
    return discarded;
}

void ManagedObjectContext::rollback()
{
    assertThread();
    // Unsaved objects, discarded ones included, cannot be restored: they are unregistered, marked
    // deleted and detached, so any remaining pointer reads as a deleted object without a context.
    for (ManagedObject* object : m_inserted + m_discarded) {
        m_registry.remove(object->m_id);
        object->m_inserted = false;
        object->m_deleted = true;
        object->m_context = nullptr;
    }
    // Delete rules and inverse relationships mark every object they touch as updated, so
    // faulting the deleted and updated ones drops every cached reference to what goes.
    for (ManagedObject* object : m_deleted + m_updated) {
        // turnIntoFault(false) drops every slot, so the next access reads the stored row again.
        object->m_deleted = false;
        object->m_listedAsUpdated = false;
        object->turnIntoFault(false);
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_discarded.clear();
}

std::optional<FetchResult> ManagedObjectContext::executeFetchRequest(
    const FetchRequest& request, StoreError* error)
{
    assertThread();
    const EntityDescription* entity
        = m_coordinator ? m_coordinator->managedObjectModel().entity(request.entityName()) : nullptr;
    if (!entity) {
        StoreError::set(error,
            StoreError(StoreError::InvalidRequest, "The fetch request names no entity of the model.",
                request.entityName()));
        return std::nullopt;
    }
    SqliteConnection* db = connection(error);
    if (!db)
        return std::nullopt;

    // Unsaved changes are written in a transaction that is rolled back after the query.
    std::unique_ptr<ChangeWriter> preview;
    // With no unsaved changes the query runs directly against the stored data.
    if (hasChanges()) {
        preview
            = std::make_unique<ChangeWriter>(*db, m_coordinator->managedObjectModel(), ChangeWriter::Preview);
        if (!db->beginTransaction(false, error))
            return std::nullopt;
        if (!preview->write(m_inserted, pendingUpdates(), m_deleted, error)) {
            db->rollback();
            return std::nullopt;
        }
    }
    const QString store = m_coordinator->storeUUID();
    // Maps IDs in the predicate to primary keys: permanent IDs of this store map directly and
    // those of another store give no key. A temporary ID maps to the key the preview wrote for its
    // object, or, without a preview, to the key of an object saved since.
    PredicateCompiler compiler(*entity, [&](const ManagedObjectID& id) -> std::optional<qint64> {
        if (!id.isTemporaryID())
            return id.storeIdentifier().compare(store, Qt::CaseInsensitive) == 0
                ? std::optional(id.primaryKey())
                : std::nullopt;
        ManagedObject* object = m_registry.value(id);
        if (!object)
            return std::nullopt;
        if (preview)
            return preview->keyFor(object);
        return object->m_inserted ? std::nullopt : std::optional(object->m_id.primaryKey());
    });
    const bool objects = request.resultType() == FetchRequest::ManagedObjectResultType;
    const bool count = request.resultType() == FetchRequest::CountResultType;
    // Object results also select the row columns after the key, so fillRow can fill faults from
    // the same statement starting at column 1; ID and count queries select only what they need.
    const std::optional<PredicateCompiler::Query> query = compiler.compile(
        request, objects ? ObjectLoader::rowColumns(*entity) : QStringList(), count, error);
    FetchResult result;
    bool ok = query.has_value();
    if (ok) {
        SqliteStatement statement = db->prepare(query->sql, error);
        ok = statement.isValid();
        if (ok) {
            for (int i = 0; i < query->parameters.size(); ++i)
                statement.bind(i + 1, query->parameters[i]);
            StoreError failure;
            while (statement.next(&failure)) {
                if (count) {
                    // A count query returns its count in the first column of its row.
                    result.count = statement.columnInt64(0);
                    continue;
                }
                const qint64 key = statement.columnInt64(0);
                // Rows of objects inserted in this context carry preview keys, so they map back to
                // the in-memory object rather than to a permanent ID that does not exist yet.
                ManagedObject* object = preview ? preview->insertedObject(entity->name(), key) : nullptr;
                if (!objects) {
                    result.objectIDs << (object ? object->m_id
                                                : ManagedObjectID::permanent(store, entity->name(), key));
                    continue;
                }
                if (!object) {
                    const ManagedObjectID id = ManagedObjectID::permanent(store, entity->name(), key);
                    object = m_registry.value(id);
                    if (!object)
                        object = registerObject(*entity, id);
                    // Objects already loaded keep their in-memory values; only faults are filled
                    // from the row.
                    if (!object->m_rowLoaded)
                        ObjectLoader::fillRow(*object, statement, 1);
                }
                result.objects << object;
            }
            if (failure.isError()) {
                StoreError::set(error, failure);
                ok = false;
            }
            if (!count)
                result.count = objects ? result.objects.size() : result.objectIDs.size();
        }
    }
    // Once the query has run, the preview transaction is rolled back on every path, so a fetch
    // never leaves unsaved changes in the store.
    if (preview)
        db->rollback();
    if (!ok)
        return std::nullopt;
    return result;
}
