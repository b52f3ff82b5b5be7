#pragma once
// One SQLite connection: WAL journal, full sync on commit, a busy timeout for the other
// connections' writes, the store's folding function and its LIKE, and a cache of prepared
// statements.
// A connection belongs to one thread at a time. A read-write connection to a file that cannot be
// written opens read-only (isReadOnly()) and changes nothing about the file's journal.
#include "platform/objectstore/SqliteStatement.h"
#include "platform/objectstore/StoreError.h"

#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;

class SqliteConnection {
public:
    // Immutable: read-only without a journal, for a file whose folder cannot be written (a WAL
    // store could not even be read otherwise) or that cannot be written itself (reading would
    // leave empty "-wal" and "-shm" files beside it); the file must not change while it is open.
    enum Mode { ReadWrite, ReadOnly, Immutable };

    static std::unique_ptr<SqliteConnection> open(
        const QString& path, Mode mode, int busyTimeoutMs, StoreError* error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    QString path() const { return m_path; }
    // True when SQLite could only open the file for reading (its mode, folder or file system).
    bool isReadOnly() const;

    // A cached statement; when the cached one is still in use, a fresh one.
    SqliteStatement prepare(const QString& sql, StoreError* error);
    bool execute(const QString& sql, StoreError* error);
    qint64 lastInsertRowId() const;
    // True when `table` exists in the file.
    bool hasTable(const QString& table, StoreError* error);

    bool beginTransaction(bool immediate, StoreError* error);
    bool commit(StoreError* error);
    void rollback();
    bool inTransaction() const;

    StoreError lastError(const QString& what) const;

    // The SQL name of the folding function: inkwarden_fold(text, options) (TextFolding options).
    static constexpr const char* kFoldFunction = "inkwarden_fold";
    // The SQL name of the store's LIKE: inkwarden_like(text, pattern) (WildcardPattern).
    static constexpr const char* kLikeFunction = "inkwarden_like";
    // The longest LIKE or GLOB pattern, in bytes, that a statement may use.
    static constexpr int kMaxPatternBytes = 50000;

private:
    SqliteConnection(sqlite3* db, QString path);
    struct Cached {
        struct sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3* m_db;
    QString m_path;
    QHash<QString, Cached*> m_cache;
};
