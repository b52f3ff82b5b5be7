#pragma once
// Lightweight migration: upgrades the tables of a store written with an older model to the
// current model in place, inferring the mapping by entity, attribute and relationship names.
// New attributes take their default in existing rows, removed ones are dropped, numeric kinds
// may change into one another. Anything else (a string becoming a number, a to-one becoming a
// to-many, another transformer) cannot be inferred and fails without touching the store.
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/StoreError.h"

class SqliteConnection;

class StoreMigrator {
public:
    static bool canInferMapping(
        const ManagedObjectModel& source, const ManagedObjectModel& destination, QString* reason);
    // Runs inside the caller's transaction; the caller rolls back on failure.
    static bool migrate(SqliteConnection& connection, const ManagedObjectModel& source,
        const ManagedObjectModel& destination, StoreError* error);
    // Creates every table and index of a new store.
    static bool createTables(
        SqliteConnection& connection, const ManagedObjectModel& model, StoreError* error);
};
