#pragma once
// Where the application keeps its files. Everything lives below the data root:
// $INKWARDEN_HOME, else the platform's application-data folder (~/.local/share/Inkwarden).
// The bundle (read-only resources) is $INKWARDEN_BUNDLE, else "bundle" beside the executable.
#include <QString>
#include <optional>

class Paths {
public:
    static QString dataRoot();
    static QString documentsDirectory(); // the store, exports kept for the user
    static QString libraryDirectory();   // theme packs, settings
    static QString cachesDirectory();    // scratch files: undo patches, exports in flight
    static QString bundleDirectory();

    // Tests and command-line overrides. An empty value returns to the default.
    static void setDataRoot(const QString& root);
    static void setBundleDirectory(const QString& dir);

    // `name` joined to `folder` only when it is a plain file name or a relative path that stays
    // inside the folder (no "..", no absolute path, no empty parts); otherwise nothing.
    static std::optional<QString> childPath(const QString& folder, const QString& name);
    // True when `path` (made absolute and clean) lies strictly inside `folder`.
    static bool isInside(const QString& path, const QString& folder);
    // Makes `dir` and whatever folders above it are missing, each new one mode 0700 whatever the
    // umask; folders that exist keep their mode. True when `dir` is a folder afterwards.
    static bool makePrivatePath(const QString& dir);

private:
    static QString ensure(const QString& dir);
};
