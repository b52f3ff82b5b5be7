#pragma once
// Writes a context's pending changes into a connection's open transaction: inserted rows (only
// the attributes that are set), changed columns of updated rows, join-table rows of changed
// to-many relationships, and deleted rows with every reference to them. A save commits what it
// wrote; a fetch of a context with unsaved changes writes them the same way (without the large
// data columns), queries, and rolls back, so that it sees exactly what a save would store; on a
// store that cannot be written, into temporary copies of the tables (PreviewTables).
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/StoreError.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>

class ManagedObject;
class PreviewTables;
class SqliteConnection;

class ChangeWriter {
public:
    enum Mode { Save, Preview };

    ChangeWriter(SqliteConnection& connection, const ManagedObjectModel& model, Mode mode);
    ~ChangeWriter();

    // Save: encodes binary and transformable values before the transaction begins.
    bool prepare(const QList<ManagedObject*>& objects, StoreError* error);
    bool write(const QList<ManagedObject*>& inserted, const QList<ManagedObject*>& updated,
        const QList<ManagedObject*>& deleted, StoreError* error);

    // The row key of an object: permanent, or given to an inserted object by write().
    std::optional<qint64> keyFor(const ManagedObject* object) const;
    // The inserted object that write() gave this key, if any.
    ManagedObject* insertedObject(const QString& entityName, qint64 key) const;

private:
    // Runs one write to `table` (its name, unquoted).
    bool run(const QString& table, const QString& sql, const QVariantList& parameters, StoreError* error);
    bool insertRow(ManagedObject* object, QList<std::pair<ManagedObject*, int>>* deferred, StoreError* error);
    bool updateRow(ManagedObject* object, StoreError* error);
    bool writeJoinRows(ManagedObject* object, StoreError* error);
    bool deleteRow(ManagedObject* object, StoreError* error);
    bool writesAttribute(const AttributeDescription& attribute) const;
    QVariant attributeValue(ManagedObject* object, int index) const;
    QVariant foreignKey(ManagedObject* object, int index) const;

    SqliteConnection& m_connection;
    const ManagedObjectModel& m_model;
    Mode m_mode;
    std::unique_ptr<PreviewTables> m_previewTables;
    QHash<QPair<const ManagedObject*, int>, std::optional<QByteArray>> m_bytes;
    QHash<const ManagedObject*, qint64> m_keys;
    QHash<QPair<QString, qint64>, ManagedObject*> m_inserted;
};
