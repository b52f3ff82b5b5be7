#pragma once
// What a store file says about itself: its UUID, the version and hash of the model it was
// written with, and that model's structure (so a newer model can infer the upgrade).
#include "platform/objectstore/StoreError.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class SqliteConnection;

class StoreMetadata {
public:
    StoreMetadata() = default;
    StoreMetadata(QString storeUUID, int modelVersion, QString modelHash, QJsonObject modelSchema);

    QString storeUUID() const { return m_uuid; }
    int modelVersion() const { return m_version; }
    QString modelHash() const { return m_hash; }
    QJsonObject modelSchema() const { return m_schema; }

    // No value and no error: the file has no metadata table (a new, empty file).
    static std::optional<StoreMetadata> read(SqliteConnection& connection, StoreError* error);
    bool write(SqliteConnection& connection, StoreError* error) const;

private:
    QString m_uuid;
    int m_version = 0;
    QString m_hash;
    QJsonObject m_schema;
};
