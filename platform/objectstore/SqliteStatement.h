#pragma once
// One prepared SQLite statement. Statements handed out by a connection's cache are reset and
// their bindings cleared when this handle goes away.
#include "platform/objectstore/StoreError.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3_stmt* statement, bool owned, bool* inUse, QString sql);
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool isValid() const { return m_statement != nullptr; }

    // Parameters count from 1. An invalid or null QVariant binds NULL; integers, booleans,
    // floats, doubles, strings and byte arrays bind as themselves.
    void bind(int index, const QVariant& value);
    void bindNull(int index);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& value);
    void bindBlob(int index, const QByteArray& value);

    // True on a row; false when done or failed (then *error is set).
    bool next(StoreError* error);
    // Runs to completion.
    bool execute(StoreError* error);

    int columnCount() const;
    bool columnIsNull(int column) const;
    bool columnIsFloat(int column) const;
    bool columnIsInteger(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const; // "" (not null) for an empty text
    QByteArray columnBlob(int column) const;

private:
    void release();
    StoreError failure() const;

    sqlite3_stmt* m_statement = nullptr;
    bool m_owned = false;
    bool* m_inUse = nullptr;
    QString m_sql;
};
