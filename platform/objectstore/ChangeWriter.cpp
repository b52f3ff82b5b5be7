/*
 * Turns a context's pending object changes into SQL statements run on a SqliteConnection. The
 * caller runs prepare first (it does work only in Save mode), which encodes binary and
 * transformable values into m_bytes. It then runs write, which inserts new rows, fills in to-one
 * keys that had to wait for later inserts, updates changed rows, rewrites join-table rows and
 * finally deletes rows along with every reference to them. Keys given to inserted rows are kept in
 * m_keys and m_inserted, so later steps and callers can resolve those objects through keyFor and
 * insertedObject. In Preview mode on a read-only connection, every statement first has
 * PreviewTables copy the table it touches.
 */
#include "platform/objectstore/ChangeWriter.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PreviewTables.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreSchema.h"
#include "platform/objectstore/ValueTransformer.h"

namespace {
QString quoted(const QString& identifier)
{
    return StoreSchema::quoted(identifier);
}
} // namespace

ChangeWriter::ChangeWriter(SqliteConnection& connection, const ManagedObjectModel& model, Mode mode)
    : m_connection(connection)
    , m_model(model)
    , m_mode(mode)
{
    // Only a read-only store needs the temporary copies; otherwise m_previewTables stays null and
    // run writes straight into the real tables.
    if (mode == Preview && connection.isReadOnly())
        m_previewTables = std::make_unique<PreviewTables>(connection, model);
}

ChangeWriter::~ChangeWriter() = default;

bool ChangeWriter::run(const QString& table, const QString& sql, const QVariantList& parameters, StoreError* error)
{
    // A failing copy stops the write with the copy's error before any SQL is prepared.
    if (m_previewTables && !m_previewTables->copy(table, error))
        return false;
    SqliteStatement statement = m_connection.prepare(sql, error);
    if (!statement.isValid())
        return false;
    // SQLite parameters are numbered from 1, so parameters[0] fills the first "?".
    for (int i = 0; i < parameters.size(); ++i)
        statement.bind(i + 1, parameters[i]);
    return statement.execute(error);
}

bool ChangeWriter::writesAttribute(const AttributeDescription& attribute) const
{
    // Preview leaves out Binary and Transformable columns, which is why prepare has nothing to do
    // in that mode and attributeValue is never asked for those columns then.
    return m_mode == Save || !attribute.storesBytes();
}

bool ChangeWriter::prepare(const QList<ManagedObject*>& objects, StoreError* error)
{
    if (m_mode != Save)
        return true;
    for (ManagedObject* object : objects) {
        const EntityDescription& entity = object->entity();
        for (size_t i = 0; i < entity.attributes().size(); ++i) {
            const AttributeDescription& attribute = entity.attributes()[i];
            // Attribute slots run parallel to entity.attributes(), so index i names the same
            // attribute in both.
            const ManagedObject::AttributeSlot& slot = object->m_attributes[i];
            if (!slot.changed || !attribute.storesBytes())
                continue;
            std::optional<QByteArray> bytes;
            // A stored form that already exists is reused as it is, with no transformer run.
            if (slot.storedIsSet) {
                bytes = slot.stored;
            } else if (slot.value.isValid()) {
                if (attribute.attributeType() == AttributeDescription::Binary) {
                    bytes = slot.value.toByteArray();
                } else {
                    const auto transformer
                        = ValueTransformer::valueTransformerForName(attribute.valueTransformerName());
                    if (transformer)
                        bytes = transformer->transformedValue(slot.value);
                    // A value that cannot be stored fails the save rather than being stored as unset.
                    if (!bytes)
                        return StoreError::set(error,
                            StoreError(StoreError::TransformFailed,
                                "A value could not be prepared for the store.",
                                QString("%1.%2 through %3")
                                    .arg(entity.name(), attribute.name(), attribute.valueTransformerName())));
                }
            }
            // The entry is keyed by object and attribute index, the key attributeValue looks up;
            // an empty optional binds NULL.
            m_bytes.insert({ object, int(i) }, bytes);
        }
    }
    return true;
}

std::optional<qint64> ChangeWriter::keyFor(const ManagedObject* object) const
{
    if (!object)
        return std::nullopt;
    // An inserted object has no permanent key; it has one only after insertRow ran for it in this
    // writer, and until then this returns nullopt.
    if (object->isInserted()) {
        const auto it = m_keys.constFind(object);
        return it == m_keys.constEnd() ? std::nullopt : std::optional<qint64>(*it);
    }
    // A temporary ID has no row yet, and nullopt tells callers to skip or defer it.
    if (object->objectID().isTemporaryID())
        return std::nullopt;
    return object->objectID().primaryKey();
}

ManagedObject* ChangeWriter::insertedObject(const QString& entityName, qint64 key) const
{
    // Returns nullptr when this writer inserted no row with that entity name and key.
    return m_inserted.value({ entityName, key });
}

QVariant ChangeWriter::attributeValue(ManagedObject* object, int index) const
{
    const AttributeDescription& attribute = object->entity().attributes()[size_t(index)];
    // A plain attribute binds its in-memory value directly. A byte attribute binds the bytes
    // prepared earlier, or NULL when m_bytes holds none for it.
    if (!attribute.storesBytes())
        return object->m_attributes[size_t(index)].value;
    const std::optional<QByteArray> bytes = m_bytes.value({ object, index });
    return bytes ? QVariant(*bytes) : QVariant();
}

QVariant ChangeWriter::foreignKey(ManagedObject* object, int index) const
{
    // m_toOne is indexed like entity.relationships(). A null, deleted or keyless target yields an
    // invalid QVariant, which binds NULL.
    ManagedObject* target = object->m_toOne[size_t(index)].object;
    if (target && target->isDeleted())
        return {};
    const std::optional<qint64> key = keyFor(target);
    return key ? QVariant::fromValue<qint64>(*key) : QVariant();
}

bool ChangeWriter::insertRow(
    ManagedObject* object, QList<std::pair<ManagedObject*, int>>* deferred, StoreError* error)
{
    const EntityDescription& entity = object->entity();
    QStringList columns;
    QVariantList values;
    for (size_t i = 0; i < entity.attributes().size(); ++i) {
        const AttributeDescription& attribute = entity.attributes()[i];
        // An attribute that was never changed is left out of the INSERT, so its column takes the
        // table's default.
        if (!object->m_attributes[i].changed || !writesAttribute(attribute))
            continue;
        columns << quoted(attribute.name());
        values << attributeValue(object, int(i));
    }
    for (size_t i = 0; i < entity.relationships().size(); ++i) {
        const RelationshipDescription& relationship = entity.relationships()[i];
        ManagedObject* target = object->m_toOne[i].object;
        // To-many relationships have no column in this row. A deleted target is left out so that
        // its column stays unset.
        if (relationship.isToMany() || !target || target->isDeleted())
            continue;
        // For example, if A's to-one names B and B comes later in the inserted list, B has no key
        // yet, so (A, i) is deferred and write fills in the column once B has its row.
        if (!keyFor(target)) {
            deferred->append({ object, int(i) }); // its target is inserted later in this write
            continue;
        }
        columns << quoted(relationship.name());
        values << foreignKey(object, int(i));
    }
    // An object with nothing set still needs a row to get a key, and an empty column list is not
    // valid SQL, hence DEFAULT VALUES.
    const QString sql = columns.isEmpty()
        ? QString("INSERT INTO %1 DEFAULT VALUES").arg(quoted(entity.name()))
        : QString("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoted(entity.name()), columns.join(", "), QStringList(columns.size(), "?").join(", "));
    if (!run(entity.name(), sql, values, error))
        return false;
    // The row id is read right after this insert, before any other statement can replace it.
    const qint64 key = m_connection.lastInsertRowId();
    m_keys.insert(object, key);
    // The entity name is part of the key because row keys are unique only within one table.
    m_inserted.insert({ entity.name(), key }, object);
    return true;
}

bool ChangeWriter::updateRow(ManagedObject* object, StoreError* error)
{
    const EntityDescription& entity = object->entity();
    QStringList assignments;
    QVariantList values;
    for (size_t i = 0; i < entity.attributes().size(); ++i) {
        const AttributeDescription& attribute = entity.attributes()[i];
        if (!object->m_attributes[i].changed || !writesAttribute(attribute))
            continue;
        assignments << quoted(attribute.name()) + " = ?";
        values << attributeValue(object, int(i));
    }
    for (size_t i = 0; i < entity.relationships().size(); ++i) {
        // Unlike insertRow, a changed to-one is written even when its target is null or deleted;
        // foreignKey then gives NULL, which clears the column.
        if (entity.relationships()[i].isToMany() || !object->m_toOne[i].changed)
            continue;
        assignments << quoted(entity.relationships()[i].name()) + " = ?";
        values << foreignKey(object, int(i));
    }
    // No statement is run when no column changed, for example when only a to-many relationship
    // changed.
    if (assignments.isEmpty())
        return true;
    // The key is dereferenced without a check, so an updated object must already have a permanent
    // key.
    values << QVariant::fromValue<qint64>(*keyFor(object));
    return run(entity.name(),
        QString("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(quoted(entity.name()), assignments.join(", "), quoted(StoreSchema::kPrimaryKey)),
        values, error);
}

bool ChangeWriter::writeJoinRows(ManagedObject* object, StoreError* error)
{
    const EntityDescription& entity = object->entity();
    for (size_t i = 0; i < entity.relationships().size(); ++i) {
        const RelationshipDescription& relationship = entity.relationships()[i];
        // Only relationships stored as JoinTableSource have their rows written from this object;
        // all others are skipped.
        if (!object->m_toMany[i].changed
            || StoreSchema::storageOf(relationship) != StoreSchema::JoinTableSource)
            continue;
        const QString joinTable = StoreSchema::joinTableName(relationship);
        const QString table = quoted(joinTable);
        const QVariant owner = QVariant::fromValue<qint64>(*keyFor(object));
        // The owner's rows are deleted and then rebuilt from the current members, so removed
        // members need no separate tracking.
        if (!run(joinTable,
                QString("DELETE FROM %1 WHERE %2 = ?").arg(table, quoted(StoreSchema::kJoinSource)),
                { owner }, error))
            return false;
        for (ManagedObject* member : object->m_toMany[i].objects) {
            // Deleted or keyless members get no row. A member inserted in this same write already
            // has its key, because every insert runs before any join rows are written.
            const std::optional<qint64> key = member->isDeleted() ? std::nullopt : keyFor(member);
            if (!key)
                continue;
            // With OR IGNORE, a row that breaks a table constraint is skipped instead of failing
            // the write.
            if (!run(joinTable,
                    QString("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)")
                        .arg(table, quoted(StoreSchema::kJoinSource), quoted(StoreSchema::kJoinDestination)),
                    { owner, QVariant::fromValue<qint64>(*key) }, error))
                return false;
        }
    }
    return true;
}

bool ChangeWriter::deleteRow(ManagedObject* object, StoreError* error)
{
    const EntityDescription& entity = object->entity();
    // A deleted object is an existing row, so its permanent key comes straight from its ID and not
    // from keyFor.
    const QVariant key = QVariant::fromValue<qint64>(object->objectID().primaryKey());
    if (!run(entity.name(),
            QString("DELETE FROM %1 WHERE %2 = ?")
                .arg(quoted(entity.name()), quoted(StoreSchema::kPrimaryKey)),
            { key }, error))
        return false;
    // No row may go on naming a deleted one, whatever the delete rules did in memory.
    for (const auto& other : m_model.entities()) {
        for (const auto& relationship : other->relationships()) {
            const auto storage = StoreSchema::storageOf(relationship);
            // Any to-one column in any entity that points at this entity is set to NULL wherever
            // it holds the deleted key.
            if (storage == StoreSchema::ForeignKeyColumn && relationship.destinationEntity() == &entity) {
                if (!run(other->name(),
                        QString("UPDATE %1 SET %2 = NULL WHERE %2 = ?")
                            .arg(quoted(other->name()), quoted(relationship.name())),
                        { key }, error))
                    return false;
            } else if (storage == StoreSchema::JoinTableSource) {
                const QString joinTable = StoreSchema::joinTableName(relationship);
                const QString table = quoted(joinTable);
                // When the deleted object's own entity is the join's source, its source rows are
                // removed.
                if (other.get() == &entity
                    && !run(joinTable,
                        QString("DELETE FROM %1 WHERE %2 = ?").arg(table, quoted(StoreSchema::kJoinSource)),
                        { key }, error))
                    return false;
                // When the relationship points at this entity, rows naming the object as
                // destination are removed too; a relationship from an entity to itself runs both
                // deletes.
                if (relationship.destinationEntity() == &entity
                    && !run(joinTable,
                        QString("DELETE FROM %1 WHERE %2 = ?")
                            .arg(table, quoted(StoreSchema::kJoinDestination)),
                        { key }, error))
                    return false;
            }
        }
    }
    return true;
}

// The order of steps is needed. Inserts come first so every new row has a key, then the deferred
// to-one keys, then updates, which may name newly inserted targets. Join rows follow once every
// member has a key. Deletes come last, so their clean-up of references overrides anything written
// earlier. The first failure returns false without undoing earlier statements.
bool ChangeWriter::write(const QList<ManagedObject*>& inserted, const QList<ManagedObject*>& updated,
    const QList<ManagedObject*>& deleted, StoreError* error)
{
    QList<std::pair<ManagedObject*, int>> deferred;
    for (ManagedObject* object : inserted) {
        if (!insertRow(object, &deferred, error))
            return false;
    }
    // foreignKey is evaluated only now, when every inserted target has its key; a target that is
    // still keyless binds NULL.
    for (const auto& [object, index] : deferred) {
        const EntityDescription& entity = object->entity();
        if (!run(entity.name(),
                QString("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(quoted(entity.name()), quoted(entity.relationships()[size_t(index)].name()),
                        quoted(StoreSchema::kPrimaryKey)),
                { foreignKey(object, index), QVariant::fromValue<qint64>(m_keys.value(object)) }, error))
            return false;
    }
    for (ManagedObject* object : updated) {
        if (!updateRow(object, error))
            return false;
    }
    for (ManagedObject* object : inserted + updated) {
        if (!writeJoinRows(object, error))
            return false;
    }
    for (ManagedObject* object : deleted) {
        if (!deleteRow(object, error))
            return false;
    }
    return true;
}
