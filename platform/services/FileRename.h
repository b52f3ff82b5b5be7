#pragma once
// Renaming without ever replacing what lies at the new name.
#include <QString>

class FileRename {
public:
    // rename(2) that fails (errno EEXIST) instead of replacing what is there, files, folders and
    // links alike (a link is renamed, not what it points to).
    static bool withoutReplacing(const QString& from, const QString& to);
    // Renames `path` to `path` + `suffix`, or + `suffix` + "-2", "-3", ... when that name is
    // taken; the new path, or empty when it could not be renamed.
    static QString toFreeName(const QString& path, const QString& suffix);
};
