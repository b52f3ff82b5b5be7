#pragma once
// Reads objects' rows: the columns a fetch selects to fill an object at once, a fault's own row,
// an attribute that loads on demand, and the members of a to-many relationship.
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/StoreError.h"

#include <QList>
#include <QStringList>
#include <optional>

class ManagedObject;
class SqliteConnection;
class SqliteStatement;

class ObjectLoader {
public:
    // Attributes kept with the object, then the keys of to-one relationships.
    static QStringList rowColumns(const EntityDescription& entity);
    // Fills the unchanged values of `object` from the current row, starting at column `first`.
    static void fillRow(ManagedObject& object, const SqliteStatement& statement, int first);
    // False without an error when the row does not exist.
    static bool loadRow(SqliteConnection& connection, ManagedObject& object, StoreError* error);
    static std::optional<QByteArray> loadStoredData(SqliteConnection& connection, const ManagedObject& object,
        const AttributeDescription& attribute, StoreError* error);
    static std::optional<QList<qint64>> loadMemberKeys(SqliteConnection& connection, qint64 ownerKey,
        const RelationshipDescription& relationship, StoreError* error);
    static QVariant columnValue(
        const SqliteStatement& statement, int column, const AttributeDescription& attribute);
};
