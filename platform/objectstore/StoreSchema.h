#pragma once
// How a model is laid out in SQLite: one table per entity (named after it, with the primary key
// "Z_PK" and one column per attribute and per to-one relationship), one join table per many-to-many
// (or inverse-less to-many) relationship, and indexes on foreign keys. All names come from the
// model, never from data, and are checked identifiers.
#include "platform/objectstore/ManagedObjectModel.h"

#include <QList>
#include <QString>
#include <QStringList>

class StoreSchema {
public:
    struct Column {
        QString name;
        QString sqlType;
    };
    struct Table {
        QString name;
        QList<Column> columns; // without the primary key
        bool isJoinTable = false;
        const Column* column(const QString& name) const;
    };
    struct Index {
        QString name;
        QString table;
        QString column;
    };

    enum RelationshipStorage {
        ForeignKeyColumn, // to-one: a column of the source's table
        InverseForeignKey, // to-many whose inverse is to-one: the destination's column
        JoinTableSource, // to-many kept in a join table whose Z_SOURCE is this side
        JoinTableDestination, // to-many kept in its inverse's join table (this side is Z_DESTINATION)
    };

    explicit StoreSchema(const ManagedObjectModel& model);

    const QList<Table>& tables() const { return m_tables; }
    const QList<Index>& indexes() const { return m_indexes; }
    const Table* table(const QString& name) const;

    QStringList createTableStatements() const;
    // In the main schema, or in `schema` ("temp") when one is named.
    static QString createTableStatement(const Table& table, const QString& schema = {});
    static QString createIndexStatement(const Index& index, const QString& schema = {});

    static RelationshipStorage storageOf(const RelationshipDescription& relationship);
    // The relationship whose join table holds this one (itself or its inverse).
    static const RelationshipDescription& joinTableOwner(const RelationshipDescription& relationship);
    static QString joinTableName(const RelationshipDescription& relationship);
    static QString sqlType(AttributeDescription::Type type);
    static QString quoted(const QString& identifier);

    static constexpr const char* kPrimaryKey = "Z_PK";
    static constexpr const char* kJoinSource = "Z_SOURCE";
    static constexpr const char* kJoinDestination = "Z_DESTINATION";
    static constexpr const char* kMetadataTable = "Z_METADATA";

private:
    QList<Table> m_tables;
    QList<Index> m_indexes;
};
