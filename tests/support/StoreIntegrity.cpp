#include "StoreIntegrity.h"

#include "platform/objectstore/SqliteConnection.h"

namespace StoreIntegrity {

QString check(const QString& storePath)
{
    StoreError error;
    auto db = SqliteConnection::open(storePath, SqliteConnection::ReadOnly, 5000, &error);
    if (!db)
        return error.description();
    SqliteStatement statement = db->prepare("PRAGMA integrity_check", &error);
    // Only the first row is read, so any further problem rows are dropped.
    if (!statement.isValid() || !statement.next(&error))
        return error.description();
    return statement.columnText(0);
}

} // namespace StoreIntegrity
