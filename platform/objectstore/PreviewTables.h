#pragma once
// A store that cannot be written refuses even a preview's writes, rolled back as they are. There
// the preview writes to temporary copies of the tables it touches instead, made inside its
// transaction so that the rollback drops them; the query then reads the copies, since SQLite
// looks an unqualified table name up in the temporary schema first.
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/StoreSchema.h"

#include <QSet>
#include <QString>

class SqliteConnection;

class PreviewTables {
public:
    PreviewTables(SqliteConnection& connection, const ManagedObjectModel& model);

    // Copies `table` (once) before the preview's first write to it.
    bool copy(const QString& table, StoreError* error);

private:
    QStringList copiedValues(const StoreSchema::Table& table) const;

    SqliteConnection& m_connection;
    const ManagedObjectModel& m_model;
    StoreSchema m_schema;
    QSet<QString> m_copied;
};
