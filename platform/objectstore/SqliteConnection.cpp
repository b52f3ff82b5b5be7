#include "platform/objectstore/SqliteConnection.h"

#include "platform/objectstore/TextFolding.h"
#include "platform/objectstore/WildcardPattern.h"

#include <QUrl>

#include <sqlite3.h>

namespace {
// Reads the value as UTF-8 with its byte count, so a text holding NUL characters is read whole
// instead of stopping at the first NUL.
QString textArgument(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void foldFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL text gives NULL rather than an empty folded text.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int options = sqlite3_value_int(argv[1]);
    const QByteArray folded = TextFolding::fold(textArgument(argv[0]), options).toUtf8();
    sqlite3_result_text64(
        context, folded.constData(), sqlite3_uint64(folded.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // NULL on either side gives NULL instead of a match result, as SQLite's built-in LIKE does.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, WildcardPattern::matches(textArgument(argv[0]), textArgument(argv[1])) ? 1 : 0);
}
} // namespace

SqliteConnection::SqliteConnection(sqlite3* db, QString path)
    : m_db(db)
    , m_path(std::move(path))
{
}

// Cached statements are finalized before the handle is closed; sqlite3_close_v2 defers the close
// while owned statements handed out elsewhere are still unfinalized.
SqliteConnection::~SqliteConnection()
{
    for (Cached* cached : std::as_const(m_cache)) {
        sqlite3_finalize(cached->statement);
        delete cached;
    }
    sqlite3_close_v2(m_db);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(
    const QString& path, Mode mode, int busyTimeoutMs, StoreError* error)
{
    sqlite3* db = nullptr;
    // NOMUTEX leaves SQLite's own locking out, which fits a connection used by one thread at a
    // time. ReadOnly and Immutable both open for reading, and only ReadWrite may create the file.
    int flags = (mode == ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY)
        | SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    // Immutable needs the URI form, so the path becomes a file URL with immutable=1, which tells
    // SQLite the file cannot change so that it takes no locks and reads no journal.
    if (mode == Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    }
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    // A failed open may still return a handle, whose message is more specific; without one, the
    // message comes from the result code. Closing a null handle is harmless.
    if (rc != SQLITE_OK) {
        StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store file could not be opened.",
                QString("%1: %2").arg(path,
                    db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)))));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the unique_ptr owns the handle, so each later nullptr return closes it through the
    // destructor.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db, path));
    // Extended result codes let lastError() and SqliteStatement::failure() report the detailed
    // code.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // SQLite then rejects any LIKE or GLOB pattern longer than kMaxPatternBytes bytes in a
    // statement.
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kMaxPatternBytes);
    // Because both functions are marked deterministic and innocuous, SQLite also allows them
    // inside the schema, for example in expression indexes.
    sqlite3_create_function_v2(db, kFoldFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, foldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kLikeFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, likeFunction, nullptr, nullptr, nullptr);
    // Reading the schema first tells a file that is no database apart before anything is written.
    StoreError failure;
    if (!connection->execute("PRAGMA schema_version", &failure)) {
        StoreError::set(error,
            StoreError(StoreError::OpenFailed, "The store file is not a readable database.",
                path + ": " + failure.message()));
        return nullptr;
    }
    if (mode == ReadWrite && !connection->isReadOnly()) {
        if (!connection->execute("PRAGMA journal_mode=WAL", &failure)
            || !connection->execute("PRAGMA synchronous=FULL", &failure)
            || !connection->execute("PRAGMA foreign_keys=OFF", &failure)) {
            StoreError::set(error,
                StoreError(StoreError::OpenFailed, "The store file could not be prepared.",
                    path + ": " + failure.message()));
            return nullptr;
        }
    }
    return connection;
}

SqliteStatement SqliteConnection::prepare(const QString& sql, StoreError* error)
{
    // A cached statement is reused only when no SqliteStatement holds it. Otherwise a fresh one is
    // prepared, for example when the same SQL is prepared again while the first statement's rows
    // are still being stepped.
    Cached* cached = m_cache.value(sql);
    if (cached && !cached->inUse) {
        cached->inUse = true;
        return SqliteStatement(cached->statement, false, &cached->inUse, sql);
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // PERSISTENT tells SQLite the statement will be kept and reused many times.
    if (sqlite3_prepare_v3(
            m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        StoreError::set(error, lastError("prepare: " + sql));
        // Finalizing is harmless when preparation left no statement.
        sqlite3_finalize(statement);
        return {};
    }
    // The cache already holds a busy statement for this SQL, so the new one is owned by the caller
    // and finalized on release instead of cached.
    if (cached)
        return SqliteStatement(statement, true, nullptr, sql);
    // A first preparation is cached and marked in use at once; the returned statement clears the
    // mark when it is released.
    cached = new Cached { statement, true };
    m_cache.insert(sql, cached);
    return SqliteStatement(statement, false, &cached->inUse, sql);
}

bool SqliteConnection::execute(const QString& sql, StoreError* error)
{
    SqliteStatement statement = prepare(sql, error);
    if (!statement.isValid())
        return false;
    return statement.execute(error);
}

bool SqliteConnection::isReadOnly() const
{
    // sqlite3_db_readonly gives 1 for read-only, 0 for read-write and -1 when no database is named
    // main, so only 1 counts.
    return sqlite3_db_readonly(m_db, "main") == 1;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteConnection::hasTable(const QString& table, StoreError* error)
{
    SqliteStatement statement
        = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", error);
    if (!statement.isValid())
        return false;
    statement.bindText(1, table);
    StoreError failure;
    // A row means the table exists; a step failure is passed to the caller and also reads as not
    // found.
    const bool found = statement.next(&failure);
    if (failure.isError())
        StoreError::set(error, failure);
    return found;
}

bool SqliteConnection::beginTransaction(bool immediate, StoreError* error)
{
    return execute(immediate ? "BEGIN IMMEDIATE" : "BEGIN", error);
}

bool SqliteConnection::commit(StoreError* error)
{
    return execute("COMMIT", error);
}

void SqliteConnection::rollback()
{
    // Only an open transaction is rolled back, since SQLite gives an error for ROLLBACK when none
    // is open; a failure is dropped.
    if (inTransaction())
        execute("ROLLBACK", nullptr);
}

bool SqliteConnection::inTransaction() const
{
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

StoreError SqliteConnection::lastError(const QString& what) const
{
    return StoreError(StoreError::SQLiteFailed, QString::fromUtf8(sqlite3_errmsg(m_db)),
        QString("code %1 in %2 (%3)").arg(sqlite3_extended_errcode(m_db)).arg(what, m_path));
}
