/*
 * Reads and writes a store's description of itself as key/value rows of the metadata table. read
 * scans every row, keeps the four known keys and ignores any others, then rejects metadata that
 * lacks a UUID or a model hash. write creates the table if needed and upserts each key with its
 * own statement. Both report failures through the optional StoreError pointer and stop at the
 * first one.
 */
#include "platform/objectstore/StoreMetadata.h"

#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreSchema.h"

#include <QJsonDocument>

StoreMetadata::StoreMetadata(QString storeUUID, int modelVersion, QString modelHash, QJsonObject modelSchema)
    : m_uuid(std::move(storeUUID))
    , m_version(modelVersion)
    , m_hash(std::move(modelHash))
    , m_schema(std::move(modelSchema))
{
}

std::optional<StoreMetadata> StoreMetadata::read(SqliteConnection& connection, StoreError* error)
{
    StoreError failure;
    // A failed lookup leaves failure set, while a missing table leaves it clear, so a fresh file
    // gives the caller no value and no error.
    if (!connection.hasTable(StoreSchema::kMetadataTable, &failure)) {
        if (failure.isError())
            StoreError::set(error, failure);
        return std::nullopt;
    }
    SqliteStatement statement = connection.prepare(
        QString("SELECT key, value FROM %1").arg(StoreSchema::quoted(StoreSchema::kMetadataTable)), error);
    if (!statement.isValid())
        return std::nullopt;
    StoreMetadata metadata;
    // next returns false both at the end of the rows and on failure, and the check after the loop
    // tells the two apart. A key seen in two rows keeps the value of the later row.
    while (statement.next(&failure)) {
        const QString key = statement.columnText(0);
        // Model schema text that does not parse as a JSON object yields an empty object, not an
        // error.
        if (key == "storeUUID")
            metadata.m_uuid = statement.columnText(1);
        else if (key == "modelVersion")
            metadata.m_version = int(statement.columnInt64(1));
        else if (key == "modelHash")
            metadata.m_hash = statement.columnText(1);
        else if (key == "modelSchema")
            metadata.m_schema = QJsonDocument::fromJson(statement.columnText(1).toUtf8()).object();
    }
    if (failure.isError()) {
        StoreError::set(error, failure);
        return std::nullopt;
    }
    // A missing modelVersion row leaves the version at 0 and is accepted. Only a missing UUID or
    // hash makes the metadata incomplete.
    if (metadata.m_uuid.isEmpty() || metadata.m_hash.isEmpty()) {
        StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store's metadata is incomplete.", connection.path()));
        return std::nullopt;
    }
    return metadata;
}

bool StoreMetadata::write(SqliteConnection& connection, StoreError* error) const
{
    const QString table = StoreSchema::quoted(StoreSchema::kMetadataTable);
    if (!connection.execute(
            QString("CREATE TABLE IF NOT EXISTS %1 (key TEXT PRIMARY KEY, value)").arg(table), error))
        return false;
    // The version is wrapped as qint64 so that bind stores it as an integer. The schema is stored
    // as compact JSON text, which read parses back.
    const QList<std::pair<QString, QVariant>> rows {
        { "storeUUID", m_uuid },
        { "modelVersion", QVariant::fromValue<qint64>(m_version) },
        { "modelHash", m_hash },
        { "modelSchema", QString::fromUtf8(QJsonDocument(m_schema).toJson(QJsonDocument::Compact)) },
    };
    for (const auto& [key, value] : rows) {
        // INSERT OR REPLACE on the primary key overwrites an earlier value, so rewriting the
        // metadata leaves one row per key.
        SqliteStatement statement = connection.prepare(
            QString("INSERT OR REPLACE INTO %1 (key, value) VALUES (?, ?)").arg(table), error);
        if (!statement.isValid())
            return false;
        statement.bindText(1, key);
        statement.bind(2, value);
        if (!statement.execute(error))
            return false;
    }
    return true;
}
