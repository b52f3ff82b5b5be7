#pragma once
// The change journal of one open notebook: a file below the data root (Documents/Journals,
// "<generation>.journal") to which every completed change of a page (a stroke, or any other
// change of its canvas) is appended, as bytes the ink engine can replay, before the page's image
// is saved. Appends run on the ordered writer of DataServices, each one flushed to the disk before
// the next job, so a change is safe as soon as its append has run. A page image saved later
// carries a mark (generation and sequence number, a text entry of the PNG) that says which
// entries it already holds; once every entry is in a stored page, the file goes. At the next
// start, what is left is replayed (DeskJournalReplay).
//
// Format: a header (magic, generation, the first entry's sequence number, the notebook's object
// URI, checksum), then entries, each a sync marker and a fixed header with its own checksum
// (payload length, kind, page index, sequence number, the payload's checksum), then the payload.
// Damage costs the entries it touches only: the reader looks for the next marker whose header is
// whole and reads on from there. Files of the first format (entries of length, checksum, page,
// sequence and payload, no marker) are still read, up to the first length that cannot be trusted.
//
// The reader opens regular files only (never through a link, never a FIFO, device or folder) and
// none larger than kLargestFile, which the writer never lets a journal reach.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFile;

class PageJournal {
public:
    static constexpr const char* kFolderName = "Journals";
    static constexpr const char* kMarkKey = "InkwardenJournal";
    // Past this the writer appends nothing more (the page is saved instead, which empties the
    // journal); the reader refuses a larger file without reading it.
    static constexpr qint64 kLargestFile = qint64(256) << 20;
    static constexpr quint32 kLongestEntry = 32u << 20;
    // Bytes of an entry besides its payload: marker and header.
    static constexpr int kEntryOverhead = 32;

    enum class Kind : quint32 {
        Stroke = 1, // a StrokeRecord
        CanvasChange = 2, // a CanvasChangeRecord: undo, redo, a clear, a placed image
    };

    struct Entry {
        int pageIndex = 0;
        quint64 sequence = 0;
        Kind kind = Kind::Stroke;
        QByteArray payload;
    };
    // A stretch of the file that is not a whole entry.
    struct Damage {
        int entriesBefore = 0; // whole entries before it in the file
        qint64 offset = 0;
        qint64 bytes = 0;
        bool allZero = false;
        // An entry whose header is whole and whose payload is damaged or cut short: which it was.
        bool headerWhole = false;
        int pageIndex = -1;
        quint64 sequence = 0;
    };
    struct Contents {
        // Why the file was not read (a link, not a regular file, too large, not a journal of
        // ours); empty when it was.
        QString refused;
        int format = 0;
        qint64 generation = 0;
        QString notebook; // the notebook's object URI
        quint64 firstSequence = 0; // of the file's first entry; 0 when the format does not say
        QList<Entry> entries; // the whole ones, in the order written
        QList<Damage> damage; // in the order found

        // Bytes that are not whole entries, zeros excepted (appended zeros lose nothing).
        bool hasDamage() const;
        // How many entries the damage cost. `heldUpTo(page)` is the last sequence number of this
        // journal that the page's stored image already holds (0 none): entries it holds are not
        // lost. A stretch whose headers are gone counts the sequence numbers missing around it
        // (as many as its bytes could hold at most); one at the end, where nothing follows, counts
        // one unless it is zeros.
        int lostEntries(const std::function<quint64(int pageIndex)>& heldUpTo) const;
    };
    // Which entries a stored page image holds: those of its generation up to its sequence
    // number, and every entry of an older generation.
    struct Mark {
        qint64 generation = 0;
        quint64 sequence = 0;
    };

    // A journal for the notebook, of a generation later than any before it in this process. The
    // file is made by the first append. Any thread.
    explicit PageJournal(const QString& notebookURI, const QString& folder = defaultFolder());
    // A journal of that generation as it was written before (its replay marks the pages it saves
    // with it); nothing is appended to it.
    PageJournal(const QString& notebookURI, qint64 generation, const QString& folder = defaultFolder());
    ~PageJournal();
    PageJournal(const PageJournal&) = delete;
    PageJournal& operator=(const PageJournal&) = delete;

    qint64 generation() const { return m_generation; }
    QString path() const { return m_path; }
    QString notebook() const { return m_notebook; }

    // --- on the ordered writer's thread (one thread at a time)
    // Appends and flushes the entry to the disk; false, with the reason, when it could not. With
    // `full` set, the entry would take the file past kLargestFile: nothing was written, and a
    // save of the page is what keeps the change.
    bool append(const Entry& entry, QString* error = nullptr, bool* full = nullptr);
    // Page `pageIndex` was stored with every entry up to `sequence`; once every page's entries
    // are stored, the file is removed.
    void pageStored(int pageIndex, quint64 sequence);
    bool fileExists() const;

    // --- reading (start-up replay, tests)
    static QString defaultFolder();
    // Everything named "*.journal" in `folder` (whatever it is: a file, a link, a folder), oldest
    // generation first.
    static QStringList journalPaths(const QString& folder = defaultFolder());
    static Contents read(const QString& path);
    // Moves a journal out of the way under a name that is never read again ("<name><suffix>",
    // numbered when taken); never deletes. The new path, or empty when it could not be moved.
    static QString setAside(const QString& path, const QString& suffix);

    // The mark an image carries (written by the page save), if any.
    static std::optional<Mark> markOf(const QImage& image);
    static QString markText(qint64 generation, quint64 sequence);
    // Whether an entry of journal `generation` is already in an image with `mark`.
    static bool holds(const std::optional<Mark>& mark, qint64 generation, quint64 sequence);
    // The last sequence number of journal `generation` an image with `mark` holds (0 none, the
    // largest number for all).
    static quint64 heldUpTo(const std::optional<Mark>& mark, qint64 generation);

private:
    bool open(quint64 firstSequence, QString* error);
    void close();

    const QString m_notebook;
    const QString m_folder;
    const qint64 m_generation;
    const QString m_path;
    std::unique_ptr<QFile> m_file;
    QHash<int, quint64> m_appended; // the last sequence appended for each page
    QHash<int, quint64> m_stored; // the last sequence stored for each page
};
