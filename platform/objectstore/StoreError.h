#pragma once
// What went wrong in the object store: a code, a message for people, and the details
// (the SQLite message, the path, the key) that the platform would keep in the error's user info.
#include <QString>

class StoreError {
public:
    enum Code {
        None = 0,
        OpenFailed, // the file could not be opened or is not a store
        IncompatibleStore, // the store needs a migration that was not allowed or is impossible
        MigrationFailed, // a mapping could not be inferred or the upgrade did not complete
        SQLiteFailed, // a statement failed
        TransformFailed, // a value transformer gave no data for a value
        InvalidRequest, // a fetch request or predicate that does not fit the model
        ObjectNotFound, // an object ID that names no stored row
        NoStore, // the coordinator has no store
        ReadOnlyStore, // the store file can be read but not written
    };

    StoreError() = default;
    StoreError(Code code, QString message, QString details = {});

    bool isError() const { return m_code != None; }
    Code code() const { return m_code; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }
    // "message (details)" for logs.
    QString description() const;

    // Fills *target when it is not null; returns false so callers can `return fail(...)`.
    static bool set(StoreError* target, const StoreError& error);

private:
    Code m_code = None;
    QString m_message;
    QString m_details;
};
