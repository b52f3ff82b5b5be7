#pragma once
// The folders of stored themes: Library/cover/<GUID>, Library/paper/<GUID>, Library/shelf/<GUID>
// below the data root. GUIDs and file names may come from theme packs, so they are checked
// before any path is made from them: a GUID must be a 36-character UUID, a file name a plain name
// (no separators, not "." or ".."). Nothing outside a theme's own folder is ever written or removed.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

class ThemeFolders {
public:
    enum class Kind { Cover, Paper, Shelf };

    static QString kindFolderName(Kind kind); // "cover", "paper", "shelf"

    // 8-4-4-4-12 hexadecimal digits, either case.
    static bool isThemeGUID(const QString& guid);
    // A file name of a single path component, without control characters or separators.
    static bool isPlainFileName(const QString& name);

    // Library/<kind>/<guid>, or nothing for a GUID that is not a UUID. Not created.
    static std::optional<QString> themeFolder(Kind kind, const QString& guid);
    // A file of that folder (nothing for a bad GUID or file name).
    static std::optional<QString> themeFile(Kind kind, const QString& guid, const QString& fileName);

    // Removes the theme's folder with its contents when it exists and creates it afresh (with
    // missing parents). A folder that is a link, or that resolves outside Library/<kind>, is not
    // followed: only the link itself is removed. False (with `error`) when it cannot be done.
    static bool recreateThemeFolder(Kind kind, const QString& guid, QString* error = nullptr);
    // Removes the theme's folder with its contents (the same care as above); true when it is gone.
    static bool removeThemeFolder(Kind kind, const QString& guid, QString* error = nullptr);
    // Creates the theme's folder if needed.
    static bool ensureThemeFolder(Kind kind, const QString& guid, QString* error = nullptr);

    // The largest pack file that is copied: a theme picture, not a disk image.
    static constexpr qint64 kMaxPackFileBytes = 32 * 1024 * 1024;

    // Copies `sourceName` from the pack folder to `targetName` in the theme's folder, replacing a
    // file of that name. The source must be a plain file name naming a regular file of at most
    // kMaxPackFileBytes; it is opened without following a link and without blocking (a FIFO put in
    // its place is refused at once), and checked as opened. False with `error` otherwise.
    static bool copyPackFile(const QString& packFolder, const QString& sourceName, Kind kind,
        const QString& guid, const QString& targetName, QString* error = nullptr);

    // A pack's picture into the theme's folder: `sourceName` to `targetName` and, on screens of
    // scale above 1, their "@2x" twins. With `preferJpeg`, a JPEG file of the source's name with the
    // extension "jpg" is taken instead when the pack has one, and goes to the target's ".jpg" name.
    // Each copy that fails is logged and added to `problems`; the others still happen.
    static void installPackImage(const QString& packFolder, const QString& sourceName, Kind kind,
        const QString& guid, const QString& targetName, bool preferJpeg, QStringList* problems);

private:
    // The pack file open for reading, or -1 with `error`.
    static int openPackFile(const QString& path, const QString& name, QString* error);
    static bool replaceTarget(const QString& target, QString* error);
    static bool copyInto(int source, const QString& name, const QString& target, QString* error);
    static bool writeAll(int fd, const char* data, size_t size);
};
