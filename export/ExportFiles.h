#pragma once
// The files of one export on disk. Everything is written under a temporary name in the folder it
// is meant for, then renamed to a name that is free ("Name", else "Name (2)", "Name (3)", ...)
// without ever replacing what lies there. It remembers what it made, and removes only that.
#include <QString>
#include <QStringList>

class ExportFiles {
public:
    ExportFiles() = default;
    ~ExportFiles();
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    // A new, empty, hidden folder in `folder` to write into; "" when it cannot be made.
    QString makeWorkFolder(const QString& folder);
    // Writes `data` to `path` through a temporary file in its folder, checking every step, and
    // never over an existing file. False on any failure, leaving nothing behind. Any thread.
    static bool writeNewFile(const QString& path, const QByteArray& data);
    // Counts `path` as made by this export (before a worker writes it, so that a failed run
    // removes it too).
    void expect(const QString& path) { made(path); }
    // Moves `from` (a file or folder this export made) to `folder`/`name`, or "`name` (k)" with
    // the first free k (for "x.pdf": "x (2).pdf"). The path it got, or "" on failure.
    QString moveToFreeName(const QString& from, const QString& folder, const QString& name);
    // Copies the file `from` to `folder`/`name` (or a free variant) through a temporary file.
    QString copyToFreeName(const QString& from, const QString& folder, const QString& name);

    // Everything this export made that is still there; files before their folders.
    void removeAll();
    // Only what was made in or as `path`.
    void removeUnder(const QString& path);
    // Forget `path`: it is the user's now.
    void keep(const QString& path);

    // "`name` (k)" for k >= 2, the number before any extension (".pdf", ".png").
    static QString numberedName(const QString& name, int k);

private:
    void made(const QString& path) { m_made.append(path); }
    void unmade(const QString& path) { m_made.removeAll(path); }

    QStringList m_made; // in order of making
};
