#pragma once
// SQLite's integrity check of a store file, read without changing it.
#include <QString>

namespace StoreIntegrity {

// "ok", or what the check found (or why the file could not be checked).
QString check(const QString& storePath);

} // namespace StoreIntegrity
