#pragma once
// The private runtime folder of the user (sockets of the running instance and of the local
// services): $XDG_RUNTIME_DIR when set. When it is not set we make our own, owned by the user and
// readable by nobody else (0700), and export it, so that Qt finds it too and has nothing to warn
// about. A folder at that place that is not ours, or open to others, is never used.
#include <QString>

class RuntimeDirectory {
public:
    // Call once at start, before Qt looks for the folder. Empty when no safe folder can be had
    // (the reason in *error).
    static QString ensure(QString* error = nullptr);
    static QString path();
    // A socket path for `name` in the program's private folder of the runtime folder
    // ("inkwarden", 0700), distinct per data root (so a test's data root never meets the user's
    // running instance). Empty without a runtime folder.
    static QString socketPath(const QString& name);
    // "<name>-<tag>", the tag taken from the data root's absolute path: instances of different
    // data roots under one runtime folder never take each other's sockets. Those that list
    // their socket elsewhere (the accessory listener) name it with this too.
    static QString nameForDataRoot(const QString& name);

    // True when `dir` is a real folder (not a link) owned by this user with no rights for others.
    static bool isPrivateFolder(const QString& dir);
};
