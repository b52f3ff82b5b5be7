/*
 * Decides whether a store written with an older model can be upgraded by matching names, and if so
 * rewrites its SQLite tables in place. migrate first calls canInferMapping, which compares only
 * entities present in both models. It then builds the old and new StoreSchema and drops vanished
 * indexes, tables and columns. Next it creates new tables, adds new columns filled with their
 * defaults, and converts numeric columns between integer and real storage. Last it creates the new
 * schema's indexes. Every SQL failure is reported as MigrationFailed, with the SQLite description
 * as details.
 */
#include "platform/objectstore/StoreMigrator.h"

#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreSchema.h"

namespace {
// Booleans count as integer kind because they are stored as INTEGER, so a switch among these four
// types needs no data conversion.
bool isIntegerKind(AttributeDescription::Type type)
{
    return type == AttributeDescription::Integer16 || type == AttributeDescription::Integer32
        || type == AttributeDescription::Integer64 || type == AttributeDescription::Boolean;
}

// Any pair of numeric types passes here, and migrate converts the stored values. Other types must
// match exactly. Transformable attributes must also name the same transformer, because the stored
// bytes are only read back through it.
bool compatible(const AttributeDescription& from, const AttributeDescription& to)
{
    if (from.isNumeric() && to.isNumeric())
        return true;
    if (from.attributeType() != to.attributeType())
        return false;
    if (from.attributeType() == AttributeDescription::Transformable)
        return from.valueTransformerName() == to.valueTransformerName();
    return true;
}

// Returns false, like StoreError::set, so callers can return it directly.
bool failed(StoreError* error, const QString& details)
{
    return StoreError::set(error,
        StoreError(StoreError::MigrationFailed, "The store could not be upgraded to the current data model.",
            details));
}
} // namespace

bool StoreMigrator::canInferMapping(
    const ManagedObjectModel& source, const ManagedObjectModel& destination, QString* reason)
{
    // Only destination entities are visited. New entities are skipped because migrate creates
    // their tables, and removed entities are never examined.
    for (const auto& newEntity : destination.entities()) {
        const EntityDescription* oldEntity = source.entity(newEntity->name());
        if (!oldEntity)
            continue;
        for (const auto& attribute : newEntity->attributes()) {
            // A name that changes between attribute and relationship is rejected in either
            // direction. The relationship loop below makes the reverse check.
            if (oldEntity->relationship(attribute.name())) {
                *reason = QString("%1.%2 was a relationship").arg(newEntity->name(), attribute.name());
                return false;
            }
            // An attribute absent from the old entity is allowed, and migrate adds its column.
            const AttributeDescription* old = oldEntity->attribute(attribute.name());
            if (old && !compatible(*old, attribute)) {
                *reason = QString("%1.%2 changes from %3 to %4")
                              .arg(newEntity->name(), attribute.name(),
                                  AttributeDescription::typeName(old->attributeType()),
                                  AttributeDescription::typeName(attribute.attributeType()));
                return false;
            }
        }
        for (const auto& relationship : newEntity->relationships()) {
            if (oldEntity->attribute(relationship.name())) {
                *reason = QString("%1.%2 was an attribute").arg(newEntity->name(), relationship.name());
                return false;
            }
            const RelationshipDescription* old = oldEntity->relationship(relationship.name());
            if (!old)
                continue;
            // A relationship matches only if its destination, to-many flag and storage kind are
            // unchanged. Example: giving an inverse-less to-many a to-one inverse turns
            // JoinTableSource into InverseForeignKey and is rejected.
            const auto oldStorage = StoreSchema::storageOf(*old);
            const auto newStorage = StoreSchema::storageOf(relationship);
            bool same = old->destinationEntityName() == relationship.destinationEntityName()
                && old->isToMany() == relationship.isToMany() && oldStorage == newStorage;
            // For join-table storage the table name must match as well, since it depends on which
            // side owns the table.
            if (same
                && (newStorage == StoreSchema::JoinTableSource
                    || newStorage == StoreSchema::JoinTableDestination))
                same = StoreSchema::joinTableName(*old) == StoreSchema::joinTableName(relationship);
            if (!same) {
                *reason = QString("%1.%2 changes its destination or how it is kept")
                              .arg(newEntity->name(), relationship.name());
                return false;
            }
        }
    }
    return true;
}

bool StoreMigrator::createTables(
    SqliteConnection& connection, const ManagedObjectModel& model, StoreError* error)
{
    const StoreSchema schema(model);
    for (const QString& statement : schema.createTableStatements()) {
        if (!connection.execute(statement, error))
            return false;
    }
    return true;
}

bool StoreMigrator::migrate(SqliteConnection& connection, const ManagedObjectModel& source,
    const ManagedObjectModel& destination, StoreError* error)
{
    QString reason;
    // No SQL runs unless the whole mapping can be inferred, so an unmappable model leaves the
    // store untouched.
    if (!canInferMapping(source, destination, &reason))
        return failed(error, reason);

    const StoreSchema oldSchema(source);
    const StoreSchema newSchema(destination);
    // Wraps each statement's own error in a MigrationFailed whose details carry the SQLite
    // description.
    auto run = [&](const QString& sql) {
        StoreError failure;
        if (connection.execute(sql, &failure))
            return true;
        return failed(error, failure.description());
    };

    // Indexes that do not survive go first: SQLite cannot drop an indexed column.
    for (const auto& index : oldSchema.indexes()) {
        // An old index is kept only when a new index has the same name and column. Kept indexes
        // stay in place and are skipped by the final IF NOT EXISTS pass.
        bool kept = false;
        for (const auto& newIndex : newSchema.indexes())
            kept = kept || (newIndex.name == index.name && newIndex.column == index.column);
        if (!kept && !run("DROP INDEX IF EXISTS " + StoreSchema::quoted(index.name)))
            return false;
    }
    // Tables with no counterpart in the new schema are dropped, such as those of removed entities
    // or removed join-table relationships.
    for (const auto& oldTable : oldSchema.tables()) {
        if (!newSchema.table(oldTable.name) && !run("DROP TABLE " + StoreSchema::quoted(oldTable.name)))
            return false;
    }
    for (const auto& table : newSchema.tables()) {
        const StoreSchema::Table* oldTable = oldSchema.table(table.name);
        // A new table is created whole and needs no column work.
        if (!oldTable) {
            if (!run(StoreSchema::createTableStatement(table)))
                return false;
            continue;
        }
        // A join table is named after a relationship rather than an entity, so it normally finds
        // no entity here and gets no conversions or defaults.
        const EntityDescription* newEntity = destination.entity(table.name);
        const EntityDescription* oldEntity = source.entity(table.name);
        // Removed columns are dropped before new ones are added. This relies on the index pass
        // above having already dropped their indexes.
        for (const auto& column : oldTable->columns) {
            if (!table.column(column.name)
                && !run(QString("ALTER TABLE %1 DROP COLUMN %2")
                            .arg(StoreSchema::quoted(table.name), StoreSchema::quoted(column.name))))
                return false;
        }
        for (const auto& column : table.columns) {
            const QString quotedTable = StoreSchema::quoted(table.name);
            const QString quotedColumn = StoreSchema::quoted(column.name);
            // An existing column keeps its data, and only the storage of numeric values may
            // change.
            if (oldTable->column(column.name)) {
                // A numeric attribute that moves between integer and real kinds is converted.
                const AttributeDescription* newAttribute
                    = newEntity ? newEntity->attribute(column.name) : nullptr;
                const AttributeDescription* oldAttribute
                    = oldEntity ? oldEntity->attribute(column.name) : nullptr;
                // Example: Integer32 to Double rewrites 3 as 3.0 through CAST AS REAL, and Double
                // to Integer64 rewrites 2.7 as 2, because SQLite's integer cast truncates. Boolean
                // and integer types, or Float and Double, need no update. NULLs are left alone.
                if (newAttribute && oldAttribute && newAttribute->isNumeric()
                    && isIntegerKind(newAttribute->attributeType())
                        != isIntegerKind(oldAttribute->attributeType())
                    && !run(QString("UPDATE %1 SET %2 = CAST(%2 AS %3) WHERE %2 IS NOT NULL")
                                .arg(quotedTable, quotedColumn,
                                    isIntegerKind(newAttribute->attributeType()) ? "INTEGER" : "REAL")))
                    return false;
                continue;
            }
            // ADD COLUMN leaves existing rows NULL. A relationship column or an attribute without
            // a default stays that way.
            if (!run(QString("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(quotedTable, quotedColumn, column.sqlType)))
                return false;
            const AttributeDescription* attribute = newEntity ? newEntity->attribute(column.name) : nullptr;
            // The default is bound as a parameter rather than spliced into the SQL. One UPDATE
            // gives every existing row that value. A failed prepare or execute both end in
            // MigrationFailed with that statement's error.
            if (attribute && attribute->defaultValue().isValid()) {
                StoreError failure;
                SqliteStatement statement = connection.prepare(
                    QString("UPDATE %1 SET %2 = ?").arg(quotedTable, quotedColumn), &failure);
                if (statement.isValid())
                    statement.bind(1, attribute->defaultValue());
                if (!statement.isValid() || !statement.execute(&failure))
                    return failed(error, failure.description());
            }
        }
    }
    // Creates every index of the new schema, including new foreign-key and join-table indexes. IF
    // NOT EXISTS makes the surviving ones no-ops.
    for (const auto& index : newSchema.indexes()) {
        if (!run(StoreSchema::createIndexStatement(index)))
            return false;
    }
    return true;
}
