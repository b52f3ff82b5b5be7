/*
 * Reads stored rows into managed objects. One SELECT per object fills the eagerly loaded
 * attributes and to-one keys, on-demand attributes are fetched as single columns, and to-many
 * members are read as lists of keys. rowColumns() fixes the column order that fillRow() walks, so
 * the two must keep the same order and the same skips.
 */
#include "platform/objectstore/ObjectLoader.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreSchema.h"
#include "platform/objectstore/ValueTransformer.h"

QStringList ObjectLoader::rowColumns(const EntityDescription& entity)
{
    // Eager attributes come first, then to-one relationships, each in declaration order; on-demand
    // attributes and to-many relationships get no column.
    QStringList columns;
    for (const auto& attribute : entity.attributes()) {
        if (!attribute.loadsOnDemand())
            columns << attribute.name();
    }
    for (const auto& relationship : entity.relationships()) {
        if (!relationship.isToMany())
            columns << relationship.name();
    }
    return columns;
}

QVariant ObjectLoader::columnValue(
    const SqliteStatement& statement, int column, const AttributeDescription& attribute)
{
    if (statement.columnIsNull(column))
        return {};
    switch (attribute.attributeType()) {
    case AttributeDescription::String:
        return statement.columnText(column);
    case AttributeDescription::Binary:
        return statement.columnBlob(column);
    case AttributeDescription::Transformable: {
        const auto transformer = ValueTransformer::valueTransformerForName(attribute.valueTransformerName());
        // When no transformer is registered under the name, the value reads as unset rather than
        // as raw bytes.
        return transformer ? transformer->reverseTransformedValue(statement.columnBlob(column)) : QVariant();
    }
    default:
        // Numbers: an integer column read as a real or the other way round is converted,
        // with out-of-range and non-finite values clamped by the attribute's own rules.
        if (statement.columnIsInteger(column))
            return attribute.normalizedValue(QVariant::fromValue<qint64>(statement.columnInt64(column)));
        if (statement.columnIsFloat(column))
            return attribute.normalizedValue(QVariant::fromValue<double>(statement.columnDouble(column)));
        // A text or blob stored in a number column reads as unset.
        return {};
    }
}

void ObjectLoader::fillRow(ManagedObject& object, const SqliteStatement& statement, int first)
{
    const EntityDescription& entity = object.entity();
    // For attributes title, body (on demand) and count plus a to-one folder, with first 1: title
    // reads column 1, body is skipped, count reads 2 and folder reads 3.
    int column = first;
    for (size_t i = 0; i < entity.attributes().size(); ++i) {
        const AttributeDescription& attribute = entity.attributes()[i];
        if (attribute.loadsOnDemand())
            continue;
        // A changed value is an unsaved edit and is kept, but its column is still consumed so that
        // later columns stay aligned.
        if (!object.m_attributes[i].changed)
            object.m_attributes[i].value = columnValue(statement, column, attribute);
        ++column;
    }
    for (size_t i = 0; i < entity.relationships().size(); ++i) {
        if (entity.relationships()[i].isToMany())
            continue;
        ManagedObject::ToOneSlot& slot = object.m_toOne[i];
        if (!slot.changed) {
            // A NULL foreign key becomes key 0; the cached object is dropped and marked unresolved
            // so that the next access looks the key up again.
            slot.key = statement.columnIsNull(column) ? 0 : statement.columnInt64(column);
            slot.object = nullptr;
            slot.resolved = false;
        }
        ++column;
    }
    object.m_rowLoaded = true;
    object.m_missing = false;
}

bool ObjectLoader::loadRow(SqliteConnection& connection, ManagedObject& object, StoreError* error)
{
    const EntityDescription& entity = object.entity();
    // Column 0 is the primary key, which is why fillRow starts at column 1.
    QStringList columns { StoreSchema::quoted(StoreSchema::kPrimaryKey) };
    for (const QString& column : rowColumns(entity))
        columns << StoreSchema::quoted(column);
    SqliteStatement statement
        = connection.prepare(QString("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(columns.join(", "), StoreSchema::quoted(entity.name()),
                                     StoreSchema::quoted(StoreSchema::kPrimaryKey)),
            error);
    if (!statement.isValid())
        return false;
    statement.bindInt64(1, object.objectID().primaryKey());
    // Only the first row is read; when next() yields no row, the object is left unfilled and false
    // is returned.
    if (!statement.next(error))
        return false;
    fillRow(object, statement, 1);
    return true;
}

std::optional<QByteArray> ObjectLoader::loadStoredData(SqliteConnection& connection,
    const ManagedObject& object, const AttributeDescription& attribute, StoreError* error)
{
    SqliteStatement statement = connection.prepare(
        QString("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(StoreSchema::quoted(attribute.name()), StoreSchema::quoted(object.entity().name()),
                StoreSchema::quoted(StoreSchema::kPrimaryKey)),
        error);
    if (!statement.isValid())
        return std::nullopt;
    statement.bindInt64(1, object.objectID().primaryKey());
    // A missing row and a stored NULL both give nullopt, just like a failed query.
    if (!statement.next(error) || statement.columnIsNull(0))
        return std::nullopt;
    return statement.columnBlob(0);
}

std::optional<QList<qint64>> ObjectLoader::loadMemberKeys(SqliteConnection& connection, qint64 ownerKey,
    const RelationshipDescription& relationship, StoreError* error)
{
    QString sql;
    const auto q = [](const QString& name) { return StoreSchema::quoted(name); };
    switch (StoreSchema::storageOf(relationship)) {
    // Selects the destination rows whose inverse foreign key column holds the owner's key.
    case StoreSchema::InverseForeignKey:
        sql = QString("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                  .arg(q(StoreSchema::kPrimaryKey), q(relationship.destinationEntityName()),
                      q(relationship.inverseName()));
        break;
    // Join tables: reads the opposite end of each pair whose own end is the owner; keys come back
    // in ascending order.
    case StoreSchema::JoinTableSource:
        sql = QString("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                  .arg(q(StoreSchema::kJoinDestination), q(StoreSchema::joinTableName(relationship)),
                      q(StoreSchema::kJoinSource));
        break;
    case StoreSchema::JoinTableDestination:
        sql = QString("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                  .arg(q(StoreSchema::kJoinSource), q(StoreSchema::joinTableName(relationship)),
                      q(StoreSchema::kJoinDestination));
        break;
    case StoreSchema::ForeignKeyColumn:
        // This storage keeps the key in the owner's own row, so no query runs and the list is
        // empty.
        return QList<qint64> {};
    }
    SqliteStatement statement = connection.prepare(sql, error);
    if (!statement.isValid())
        return std::nullopt;
    statement.bindInt64(1, ownerKey);
    QList<qint64> keys;
    // A local error separates the end of the rows from a failure; on failure the keys read so far
    // are discarded and the error is passed on.
    StoreError failure;
    while (statement.next(&failure))
        keys << statement.columnInt64(0);
    if (failure.isError()) {
        StoreError::set(error, failure);
        return std::nullopt;
    }
    return keys;
}
