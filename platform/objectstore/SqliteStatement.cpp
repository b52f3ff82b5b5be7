/*
 * Wraps one prepared statement for binding, stepping and reading columns. A statement is either
 * owned, and finalized when released, or borrowed from the connection's cache. A borrowed one is
 * reset, cleared of its bindings and marked free through the inUse flag, so the next prepare() of
 * the same SQL can hand it out again. Moves carry that duty to the new object and leave the old
 * one empty, so each statement is released once.
 */
#include "platform/objectstore/SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, bool owned, bool* inUse, QString sql)
    : m_statement(statement)
    , m_owned(owned)
    , m_inUse(inUse)
    , m_sql(std::move(sql))
{
}

// The moved-from object keeps no statement, so its destructor releases nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_owned(other.m_owned)
    , m_inUse(std::exchange(other.m_inUse, nullptr))
    , m_sql(std::move(other.m_sql))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held before is released first, so an assignment never leaves it
        // unfinalized or its cache entry marked in use.
        release();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_owned = other.m_owned;
        m_inUse = std::exchange(other.m_inUse, nullptr);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    release();
}

void SqliteStatement::release()
{
    if (!m_statement)
        return;
    if (m_owned) {
        sqlite3_finalize(m_statement);
    } else {
        // Resetting and clearing the bindings returns a cached statement to a fresh state, so its
        // next user does not see old parameters or a half-stepped result.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        if (m_inUse)
            *m_inUse = false;
    }
    m_statement = nullptr;
    m_inUse = nullptr;
}

void SqliteStatement::bind(int index, const QVariant& value)
{
    // An invalid or null variant binds SQL NULL.
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bindInt64(index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        bindInt64(index, value.toLongLong());
        break;
    // Unsigned 64-bit values are bound by their bit pattern as signed integers, so
    // 18446744073709551615 binds as -1.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        bindInt64(index, qint64(value.toULongLong()));
        break;
    case QMetaType::Float:
        bindDouble(index, double(value.value<float>()));
        break;
    case QMetaType::Double:
        bindDouble(index, value.toDouble());
        break;
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        break;
    // Every other type binds as the text that QVariant::toString() gives.
    default:
        bindText(index, value.toString());
        break;
    }
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

void SqliteStatement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bindDouble(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

void SqliteStatement::bindText(int index, const QString& value)
{
    // Binding by byte count keeps NUL characters inside the text, and SQLITE_TRANSIENT makes
    // SQLite copy the bytes before the local UTF-8 buffer goes away.
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text64(
        m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bindBlob(int index, const QByteArray& value)
{
    // A zero-length blob, not NULL: an empty value is still a value.
    sqlite3_bind_blob64(m_statement, index, value.isEmpty() ? "" : value.constData(),
        sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
}

StoreError SqliteStatement::failure() const
{
    // The error is read from the statement's own connection, with the statement's SQL attached.
    sqlite3* db = sqlite3_db_handle(m_statement);
    return StoreError(StoreError::SQLiteFailed, QString::fromUtf8(sqlite3_errmsg(db)),
        QString("code %1 in: %2").arg(sqlite3_extended_errcode(db)).arg(m_sql));
}

bool SqliteStatement::next(StoreError* error)
{
    if (!m_statement)
        return StoreError::set(error, StoreError(StoreError::SQLiteFailed, "no statement"));
    // SQLITE_DONE ends the rows without an error, so a false result alone does not mean failure;
    // callers check the error to tell.
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        StoreError::set(error, failure());
    return false;
}

bool SqliteStatement::execute(StoreError* error)
{
    if (!m_statement)
        return StoreError::set(error, StoreError(StoreError::SQLiteFailed, "no statement"));
    int rc;
    // Rows are stepped through and discarded, so a statement that returns rows can also be run
    // just for its effect.
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) { }
    if (rc != SQLITE_DONE)
        return StoreError::set(error, failure());
    return true;
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool SqliteStatement::columnIsFloat(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_FLOAT;
}

bool SqliteStatement::columnIsInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count is read after the text, so it counts the UTF-8 form just produced.
    const int size = sqlite3_column_bytes(m_statement, column);
    // NULL columns read here the same as empty text; columnIsNull() tells them apart.
    if (!text || size == 0)
        return QString(""); // empty, not null
    return QString::fromUtf8(text, size);
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    // As with text, NULL and an empty blob both read as an empty, non-null QByteArray.
    if (!data || size == 0)
        return QByteArray("");
    return QByteArray(static_cast<const char*>(data), size);
}
