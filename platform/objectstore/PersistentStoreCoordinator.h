#pragma once
// Binds a model to one SQLite store file. Adding the store creates a new file's tables, or checks
// an existing file against the model and, when allowed, upgrades it in place (lightweight
// migration) in one transaction, so a failure leaves the file as it was. An existing file is first
// looked at through a read-only connection, so a database of another program is refused before
// anything about it changes. A store that can be read but not written is added read-only
// (isReadOnly()); saves to it fail with ReadOnlyStore. A store file the coordinator accepts is
// made private to the user (mode 0600). Contexts on any thread open their own connections to the
// store through the coordinator.
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/StoreMetadata.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <mutex>
#include <optional>


class PersistentStoreCoordinator {
public:
    struct Options {
        bool migrateAutomatically = true;
        bool inferMappingModel = true;
        bool manualVacuum = false; // rebuild and compact the file when it is added
        int busyTimeoutMs = 10000; // how long a write waits for another connection's write
    };

    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);

    const ManagedObjectModel& managedObjectModel() const { return *m_model; }

    bool addSQLiteStore(const QString& path, const Options& options, StoreError* error);
    bool hasStore() const;
    bool isReadOnly() const;
    QString storePath() const;
    QString storeUUID() const;

    // A new connection to the store, for a context of the calling thread.
    std::unique_ptr<SqliteConnection> openConnection(StoreError* error) const;

    // The ID named by a URI of this store (ManagedObjectID::URIRepresentation); null otherwise.
    ManagedObjectID managedObjectIDForURIRepresentation(const QUrl& uri) const;

    // The metadata of a store file without adding it; no value and no error for a missing file.
    static std::optional<StoreMetadata> metadataForPersistentStoreAtPath(
        const QString& path, StoreError* error);

private:
    // The file is read without a journal (SqliteConnection::Immutable): its folder cannot be
    // written, or it cannot be written itself and has no journal beside it.
    static bool readAsItStands(const QString& path);
    static bool inspectExistingFile(
        const QString& path, SqliteConnection::Mode mode, const Options& options, StoreError* error);
    static bool isStoreOrEmpty(SqliteConnection& connection, StoreError* error);
    static bool createPrivateFile(const QString& path, StoreError* error);
    bool addWritable(SqliteConnection& connection, const Options& options, QString* uuid, StoreError* error);
    bool addReadOnly(SqliteConnection& connection, QString* uuid, StoreError* error);
    bool openOrCreate(SqliteConnection& connection, const Options& options, QString* uuid, StoreError* error);

    std::shared_ptr<const ManagedObjectModel> m_model;
    mutable std::mutex m_mutex;
    QString m_path;
    QString m_uuid;
    int m_busyTimeoutMs = 10000;
    bool m_readOnly = false;
    SqliteConnection::Mode m_connectionMode = SqliteConnection::ReadWrite;
};
