/*
 * Attaches one SQLite file to the coordinator's model and opens connections to it. addSQLiteStore
 * picks a reading mode from the file's and folder's permissions. It probes an existing non-empty
 * file without writing, so a foreign database is refused untouched, and creates a missing file
 * owner-only. It then opens the working connection and either checks the metadata (read-only) or
 * creates or migrates the schema in one transaction. Only after all of that succeeds are path,
 * UUID, timeout, read-only flag and mode stored together under m_mutex, where openConnection and
 * the accessors read them.
 */
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreMigrator.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : m_model(std::move(model))
{
}

// Each accessor takes m_mutex because addSQLiteStore writes these fields; an empty m_path is what
// "no store" means.
bool PersistentStoreCoordinator::hasStore() const
{
    std::lock_guard lock(m_mutex);
    return !m_path.isEmpty();
}

QString PersistentStoreCoordinator::storePath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

QString PersistentStoreCoordinator::storeUUID() const
{
    std::lock_guard lock(m_mutex);
    return m_uuid;
}

bool PersistentStoreCoordinator::isReadOnly() const
{
    std::lock_guard lock(m_mutex);
    return m_readOnly;
}

bool PersistentStoreCoordinator::addSQLiteStore(
    const QString& path, const Options& options, StoreError* error)
{
    // A store counts as added only once this method reaches its end, so a failed attempt can be
    // retried.
    if (hasStore())
        return StoreError::set(
            error, StoreError(StoreError::OpenFailed, "The coordinator has a store already.", path));
    if (!m_model || !m_model->isFinished())
        return StoreError::set(
            error, StoreError(StoreError::OpenFailed, "The data model is not finished.", path));
    // Decided once for both connections: when true, the probe and the working connection both open
    // Immutable; otherwise the probe opens ReadOnly and the working connection ReadWrite.
    const bool asItStands = readAsItStands(path);
    const SqliteConnection::Mode readMode = asItStands ? SqliteConnection::Immutable : SqliteConnection::ReadOnly;
    if (!inspectExistingFile(path, readMode, options, error))
        return false;
    // Creating the file before SQLite opens it means a new store never exists with the umask's
    // permissions, even briefly.
    if (!QFileInfo::exists(path) && !createPrivateFile(path, error))
        return false;
    const SqliteConnection::Mode mode = asItStands ? SqliteConnection::Immutable : SqliteConnection::ReadWrite;
    std::unique_ptr<SqliteConnection> connection
        = SqliteConnection::open(path, mode, options.busyTimeoutMs, error);
    if (!connection)
        return false;
    const bool readOnly = connection->isReadOnly();
    QString uuid;
    if (readOnly ? !addReadOnly(*connection, &uuid, error) : !addWritable(*connection, options, &uuid, error))
        return false;
    if (!readOnly) {
        // A store holds the user's notes: readable by the user alone, whatever the umask was.
        for (const char* suffix : { "", "-wal", "-shm" })
            ::chmod(QFile::encodeName(path + suffix).constData(), S_IRUSR | S_IWUSR);
    }
    // All fields are set in one locked step after every check, so any failure above leaves the
    // coordinator with no store.
    std::lock_guard lock(m_mutex);
    m_path = path;
    m_uuid = uuid;
    m_busyTimeoutMs = options.busyTimeoutMs;
    m_readOnly = readOnly;
    m_connectionMode = mode;
    return true;
}

// Examples: a read-only file alone in a writable folder is read Immutable; the same file with a
// "-wal" beside it is read ReadOnly, so the journal is used; a missing file in a writable folder
// gives false and is created later.
bool PersistentStoreCoordinator::readAsItStands(const QString& path)
{
    // In a folder that cannot be written, SQLite could not even read a WAL store the usual way.
    if (::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0)
        return true;
    // A file that cannot be written would get empty "-wal" and "-shm" files beside it; unless it
    // has a journal of its own already, whose pages only the usual way reads.
    const QByteArray file = QFile::encodeName(path);
    return QFileInfo::exists(path) && ::access(file.constData(), W_OK) != 0
        && !QFileInfo::exists(path + "-wal");
}

bool PersistentStoreCoordinator::inspectExistingFile(
    const QString& path, SqliteConnection::Mode mode, const Options& options, StoreError* error)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return true;
    // Reading a WAL database makes its "-wal" and "-shm" files; those of a refused file go again.
    QStringList madeHere;
    for (const char* suffix : { "-wal", "-shm" }) {
        if (!QFileInfo::exists(path + suffix))
            madeHere << path + suffix;
    }
    bool accepted = false;
    {
        // The braces close the probe connection before any side file is removed.
        std::unique_ptr<SqliteConnection> connection
            = SqliteConnection::open(path, mode, options.busyTimeoutMs, error);
        accepted = connection && isStoreOrEmpty(*connection, error);
    }
    if (!accepted) {
        for (const QString& side : std::as_const(madeHere))
            QFile::remove(side);
    }
    return accepted;
}

// Accepts readable store metadata, or a database whose sqlite_master has no rows, so no tables,
// indexes or views yet; other databases fail with OpenFailed. When prepare or next fails, false
// returns with the error those calls set.
bool PersistentStoreCoordinator::isStoreOrEmpty(SqliteConnection& connection, StoreError* error)
{
    StoreError failure;
    const std::optional<StoreMetadata> metadata = StoreMetadata::read(connection, &failure);
    if (failure.isError())
        return StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store's metadata cannot be read.",
                connection.path() + ": " + failure.description()));
    if (metadata)
        return true;
    SqliteStatement tables = connection.prepare("SELECT COUNT(*) FROM sqlite_master", error);
    if (!tables.isValid() || !tables.next(error))
        return false;
    if (tables.columnInt64(0) != 0)
        return StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The file is a database but not a store of this application.",
                connection.path()));
    return true;
}

// O_EXCL makes creation atomic: EEXIST means the file appeared after the existence check, and it
// is left for SQLite to open as it is. The mode passes through the umask, which can only clear
// bits, so the new file is at most owner read/write.
bool PersistentStoreCoordinator::createPrivateFile(const QString& path, StoreError* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST)
        return StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store file could not be created.",
                QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))));
    if (fd >= 0)
        ::close(fd);
    return true;
}

bool PersistentStoreCoordinator::addWritable(
    SqliteConnection& connection, const Options& options, QString* uuid, StoreError* error)
{
    // openOrCreate runs inside this transaction, so new tables, migration and rewritten metadata
    // commit or roll back together.
    if (!connection.beginTransaction(true, error))
        return false;
    if (!openOrCreate(connection, options, uuid, error)) {
        connection.rollback();
        return false;
    }
    if (!connection.commit(error)) {
        connection.rollback();
        return false;
    }
    // VACUUM runs after commit because SQLite refuses it inside a transaction; the TRUNCATE
    // checkpoint then copies the WAL into the main file and empties it. Failing here fails
    // addSQLiteStore although the schema is already committed.
    if (options.manualVacuum) {
        StoreError failure;
        if (!connection.execute("VACUUM", &failure)
            || !connection.execute("PRAGMA wal_checkpoint(TRUNCATE)", &failure))
            return StoreError::set(error,
                StoreError(StoreError::SQLiteFailed, "The store could not be compacted.",
                    connection.path() + ": " + failure.description()));
    }
    return true;
}

bool PersistentStoreCoordinator::addReadOnly(SqliteConnection& connection, QString* uuid, StoreError* error)
{
    // Nothing can be created or upgraded: only a store that already matches the model opens.
    StoreError failure;
    const std::optional<StoreMetadata> metadata = StoreMetadata::read(connection, &failure);
    // Missing metadata and a read error both end here; the read error's text is appended only in
    // the second case.
    if (!metadata)
        return StoreError::set(error,
            StoreError(StoreError::ReadOnlyStore, "The store file cannot be written, so it cannot be made.",
                connection.path() + (failure.isError() ? ": " + failure.description() : QString())));
    if (!m_model->isConfigurationCompatibleWithStoreMetadata(*metadata))
        return StoreError::set(error,
            StoreError(StoreError::ReadOnlyStore,
                "The store file cannot be written, so it cannot be upgraded to this version.",
                connection.path()));
    *uuid = metadata->storeUUID();
    return true;
}

// Order of checks: unreadable metadata fails; no metadata makes a new store in an empty database;
// compatible metadata is accepted; a newer store version fails; otherwise the store migrates when
// both options allow it.
bool PersistentStoreCoordinator::openOrCreate(
    SqliteConnection& connection, const Options& options, QString* uuid, StoreError* error)
{
    StoreError failure;
    const std::optional<StoreMetadata> metadata = StoreMetadata::read(connection, &failure);
    if (failure.isError())
        return StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store's metadata cannot be read.",
                connection.path() + ": " + failure.description()));
    // The probe ran on another connection before this transaction and was skipped for missing or
    // zero-byte files, so emptiness is tested again here.
    if (!metadata) {
        // Only an empty file becomes a new store; a database of something else stays untouched.
        SqliteStatement tables = connection.prepare("SELECT COUNT(*) FROM sqlite_master", error);
        if (!tables.isValid() || !tables.next(error))
            return false;
        if (tables.columnInt64(0) != 0)
            return StoreError::set(error,
                StoreError(StoreError::OpenFailed,
                    "The file is a database but not a store of this application.", connection.path()));
        *uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return StoreMigrator::createTables(connection, *m_model, error)
            && StoreMetadata(*uuid, m_model->versionNumber(), m_model->versionHash(), m_model->toJson())
                   .write(connection, error);
    }
    *uuid = metadata->storeUUID();
    if (m_model->isConfigurationCompatibleWithStoreMetadata(*metadata))
        return true;
    // Example: a store of model version 5 opened with a version 4 model fails here, with "store
    // version 5, model version 4" in the details.
    if (metadata->modelVersion() > m_model->versionNumber())
        return StoreError::set(error,
            StoreError(StoreError::IncompatibleStore,
                "The store was written by a newer version of the application.",
                QString("%1: store version %2, model version %3")
                    .arg(connection.path())
                    .arg(metadata->modelVersion())
                    .arg(m_model->versionNumber())));
    if (!options.migrateAutomatically || !options.inferMappingModel)
        return StoreError::set(error,
            StoreError(StoreError::IncompatibleStore, "The store does not match the data model.",
                connection.path()));
    QString problem;
    // The source model is rebuilt from the schema JSON the store's own metadata carries.
    const std::shared_ptr<ManagedObjectModel> source
        = ManagedObjectModel::fromJson(metadata->modelSchema(), &problem);
    if (!source)
        return StoreError::set(error,
            StoreError(StoreError::MigrationFailed,
                "The store's own description of its data model cannot be read.",
                connection.path() + ": " + problem));
    // The rewritten metadata keeps the store's UUID but takes the current model's version, hash
    // and schema.
    return StoreMigrator::migrate(connection, *source, *m_model, error)
        && StoreMetadata(*uuid, m_model->versionNumber(), m_model->versionHash(), m_model->toJson())
               .write(connection, error);
}

// Settings are copied under the lock and the file opened outside it, so a slow open does not hold
// the mutex. The caller owns the new connection; with no store the result is null with NoStore.
std::unique_ptr<SqliteConnection> PersistentStoreCoordinator::openConnection(StoreError* error) const
{
    QString path;
    int timeout;
    SqliteConnection::Mode mode;
    {
        std::lock_guard lock(m_mutex);
        path = m_path;
        timeout = m_busyTimeoutMs;
        mode = m_connectionMode;
    }
    if (path.isEmpty()) {
        StoreError::set(error, StoreError(StoreError::NoStore, "The coordinator has no store."));
        return nullptr;
    }
    return SqliteConnection::open(path, mode, timeout, error);
}

ManagedObjectID PersistentStoreCoordinator::managedObjectIDForURIRepresentation(const QUrl& uri) const
{
    // The URI is parsed against this store's UUID; an ID naming an entity the model lacks also
    // yields a null ID.
    const ManagedObjectID id = ManagedObjectID::fromURIRepresentation(uri, storeUUID());
    if (id.isNull() || !m_model->entity(id.entityName()))
        return {};
    return id;
}

// Opens the file ReadOnly or Immutable, as readAsItStands decides, with a fixed 1000 ms busy
// timeout, and never creates it. A file without metadata gives no value plus an OpenFailed error;
// a read error is passed on.
std::optional<StoreMetadata> PersistentStoreCoordinator::metadataForPersistentStoreAtPath(
    const QString& path, StoreError* error)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::unique_ptr<SqliteConnection> connection = SqliteConnection::open(
        path, readAsItStands(path) ? SqliteConnection::Immutable : SqliteConnection::ReadOnly, 1000, error);
    if (!connection)
        return std::nullopt;
    StoreError failure;
    std::optional<StoreMetadata> metadata = StoreMetadata::read(*connection, &failure);
    if (!metadata && !failure.isError())
        failure = StoreError(StoreError::OpenFailed, "The file has no store metadata.", path);
    if (failure.isError())
        StoreError::set(error, failure);
    return metadata;
}
