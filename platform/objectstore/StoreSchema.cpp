/*
 * Derives the SQLite layout of a model and renders it as SQL. The constructor walks each entity
 * once and collects its table, the join tables its to-many relationships own, and indexes on
 * indexed attributes, foreign keys and join-table destinations. storageOf and joinTableOwner
 * decide which side of a relationship holds its data, so both sides of a many-to-many agree on one
 * join table. The statement builders quote every identifier and qualify it by schema when one is
 * named.
 */
#include "platform/objectstore/StoreSchema.h"

// Linear search that returns a pointer into columns, valid only while the table is not modified.
const StoreSchema::Column* StoreSchema::Table::column(const QString& name) const
{
    for (const Column& c : columns) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

StoreSchema::StoreSchema(const ManagedObjectModel& model)
{
    for (const auto& entity : model.entities()) {
        // Join tables are appended before the table of the entity that owns them. Creation order
        // does not matter because the statements declare no foreign-key constraints.
        Table table { entity->name(), {}, false };
        for (const auto& attribute : entity->attributes()) {
            table.columns << Column { attribute.name(), sqlType(attribute.attributeType()) };
            // Index names follow Z_IDX_<entity>_<attribute>, for example Z_IDX_Person_age. migrate
            // compares indexes by this name and their column.
            if (attribute.isIndexed())
                m_indexes << Index { "Z_IDX_" + entity->name() + "_" + attribute.name(), entity->name(),
                    attribute.name() };
        }
        for (const auto& relationship : entity->relationships()) {
            switch (storageOf(relationship)) {
            case ForeignKeyColumn:
                // A to-one relationship keeps the destination's Z_PK in a column named after the
                // relationship, and that column is always indexed.
                table.columns << Column { relationship.name(), "INTEGER" };
                m_indexes << Index { "Z_IDX_" + entity->name() + "_" + relationship.name(), entity->name(),
                    relationship.name() };
                break;
            // Only the owning side emits the join table, so a many-to-many yields a single table.
            // Its destination column gets an index, while the primary key already leads with the
            // source column.
            case JoinTableSource: {
                const QString name = joinTableName(relationship);
                m_tables << Table { name, { { kJoinSource, "INTEGER" }, { kJoinDestination, "INTEGER" } },
                    true };
                m_indexes << Index { "Z_IDX_" + name + "_" + kJoinDestination, name, kJoinDestination };
                break;
            }
            // These sides add nothing, since the inverse's foreign-key column or the owner's join
            // table already holds them.
            case InverseForeignKey:
            case JoinTableDestination:
                break;
            }
        }
        m_tables << table;
    }
}

const StoreSchema::Table* StoreSchema::table(const QString& name) const
{
    for (const Table& t : m_tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

QStringList StoreSchema::createTableStatements() const
{
    QStringList statements;
    for (const Table& table : m_tables)
        statements << createTableStatement(table);
    // Indexes come after all tables, so each index's table exists by the time it is created.
    for (const Index& index : m_indexes)
        statements << createIndexStatement(index);
    return statements;
}

namespace {
QString qualified(const QString& schema, const QString& quotedName)
{
    return schema.isEmpty() ? quotedName : schema + "." + quotedName;
}
} // namespace

QString StoreSchema::createTableStatement(const Table& table, const QString& schema)
{
    QStringList columns;
    // The composite primary key stores each source/destination pair at most once. WITHOUT ROWID
    // keeps rows ordered by that key.
    if (table.isJoinTable) {
        columns << quoted(kJoinSource) + " INTEGER NOT NULL" << quoted(kJoinDestination) + " INTEGER NOT NULL"
                << QString("PRIMARY KEY (%1, %2)").arg(quoted(kJoinSource), quoted(kJoinDestination));
        return QString("CREATE TABLE %1 (%2) WITHOUT ROWID")
            .arg(qualified(schema, quoted(table.name)), columns.join(", "));
    }
    // AUTOINCREMENT stops SQLite from reusing the Z_PK values of deleted rows.
    columns << quoted(kPrimaryKey) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const Column& column : table.columns)
        columns << quoted(column.name) + " " + column.sqlType;
    return QString("CREATE TABLE %1 (%2)").arg(qualified(schema, quoted(table.name)), columns.join(", "));
}

QString StoreSchema::createIndexStatement(const Index& index, const QString& schema)
{
    // The table stays unqualified: an index lives in its table's schema.
    return QString("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(qualified(schema, quoted(index.name)), quoted(index.table), quoted(index.column));
}

StoreSchema::RelationshipStorage StoreSchema::storageOf(const RelationshipDescription& relationship)
{
    // Example: to-one gives ForeignKeyColumn, an inverse-less to-many gives JoinTableSource, and a
    // to-many with a to-one inverse gives InverseForeignKey. A many-to-many is JoinTableSource on
    // the owning side and JoinTableDestination on the other.
    if (!relationship.isToMany())
        return ForeignKeyColumn;
    const RelationshipDescription* inverse = relationship.inverseRelationship();
    if (!inverse)
        return JoinTableSource;
    if (!inverse->isToMany())
        return InverseForeignKey;
    return &joinTableOwner(relationship) == &relationship ? JoinTableSource : JoinTableDestination;
}

const RelationshipDescription& StoreSchema::joinTableOwner(const RelationshipDescription& relationship)
{
    const RelationshipDescription* inverse = relationship.inverseRelationship();
    if (!inverse)
        return relationship;
    // The lexically smaller "Entity.relationship" string owns the table. For Book.authors and
    // Author.books, "Author.books" sorts first, so the join table is Z_Author_books. A
    // relationship that is its own inverse owns itself.
    const QString mine = relationship.entity()->name() + "." + relationship.name();
    const QString theirs = inverse->entity()->name() + "." + inverse->name();
    return mine <= theirs ? relationship : *inverse;
}

QString StoreSchema::joinTableName(const RelationshipDescription& relationship)
{
    const RelationshipDescription& owner = joinTableOwner(relationship);
    return "Z_" + owner.entity()->name() + "_" + owner.name();
}

// Date shares REAL with the floating types, and any type not listed falls back to BLOB.
QString StoreSchema::sqlType(AttributeDescription::Type type)
{
    switch (type) {
    case AttributeDescription::Integer16:
    case AttributeDescription::Integer32:
    case AttributeDescription::Integer64:
    case AttributeDescription::Boolean:
        return "INTEGER";
    case AttributeDescription::Float:
    case AttributeDescription::Double:
    case AttributeDescription::Date:
        return "REAL";
    case AttributeDescription::String:
        return "TEXT";
    case AttributeDescription::Binary:
    case AttributeDescription::Transformable:
        return "BLOB";
    }
    return "BLOB";
}

// Doubles any embedded quote and wraps the name in quotes, so a"b becomes "a""b".
QString StoreSchema::quoted(const QString& identifier)
{
    QString escaped = identifier;
    escaped.replace('"', "\"\"");
    return '"' + escaped + '"';
}
