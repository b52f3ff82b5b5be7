/*
 * Copies tables of the main database into the temporary schema, once per table name. Each copy
 * gets the definition and indexes the store schema gives it, and its rows come from main. Large
 * on-demand attribute values are reduced to a marker of whether they are set. copy() records each
 * copied name so that later writes to the same table reuse the copy, and copiedValues() supplies
 * the SELECT list that lines up, column for column, with copy()'s INSERT list.
 */
#include "platform/objectstore/PreviewTables.h"

#include "platform/objectstore/SqliteConnection.h"

namespace {
const QString kTemp = QStringLiteral("temp");
}

PreviewTables::PreviewTables(SqliteConnection& connection, const ManagedObjectModel& model)
    : m_connection(connection)
    , m_model(model)
    , m_schema(model)
{
}

bool PreviewTables::copy(const QString& name, StoreError* error)
{
    // A second call for a table already copied does nothing, so the preview's earlier writes to
    // the copy are kept.
    if (m_copied.contains(name))
        return true;
    const StoreSchema::Table* table = m_schema.table(name);
    if (!table)
        return StoreError::set(error,
            StoreError(StoreError::InvalidRequest, "The change names no table of the model.", name));
    // Join tables have no primary key column. Entity tables list it first, matching the first
    // value copiedValues() returns.
    QStringList columns = table->isJoinTable ? QStringList() : QStringList { StoreSchema::quoted(StoreSchema::kPrimaryKey) };
    for (const StoreSchema::Column& column : table->columns)
        columns << StoreSchema::quoted(column.name);
    // The table is created in temp, filled from main, and then indexed; any failure returns before
    // the name is recorded in m_copied.
    if (!m_connection.execute(StoreSchema::createTableStatement(*table, kTemp), error)
        || !m_connection.execute(QString("INSERT INTO %1.%2 (%3) SELECT %4 FROM main.%2")
                                     .arg(kTemp, StoreSchema::quoted(name), columns.join(", "),
                                         copiedValues(*table).join(", ")),
            error))
        return false;
    for (const StoreSchema::Index& index : m_schema.indexes()) {
        if (index.table == name && !m_connection.execute(StoreSchema::createIndexStatement(index, kTemp), error))
            return false;
    }
    m_copied.insert(name);
    return true;
}

QStringList PreviewTables::copiedValues(const StoreSchema::Table& table) const
{
    QStringList values = table.isJoinTable ? QStringList() : QStringList { StoreSchema::quoted(StoreSchema::kPrimaryKey) };
    const EntityDescription* entity = table.isJoinTable ? nullptr : m_model.entity(table.name);
    for (const StoreSchema::Column& column : table.columns) {
        const QString value = StoreSchema::quoted(column.name);
        // Columns with no matching attribute, and every column of a join table, are copied as they
        // are.
        const AttributeDescription* attribute = entity ? entity->attribute(column.name) : nullptr;
        // Large data is never read by a query's rows: only whether it is there is copied.
        values << (attribute && attribute->loadsOnDemand()
                ? QString("CASE WHEN %1 IS NULL THEN NULL ELSE X'' END").arg(value)
                : value);
    }
    return values;
}
