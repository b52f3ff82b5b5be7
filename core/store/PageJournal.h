#pragma once
// The stroke journal of one open notebook: a file below the data root (Documents/Journals,
// "<generation>.journal") to which every completed change of a page is appended, as bytes the
// ink engine can replay, before the page's image is saved. Appends run on the ordered writer of
// DataServices, each one flushed to the disk before the next job, so a change is safe as soon as
// its append has run. A page image saved later carries a mark (generation and sequence number,
// a text entry of the PNG) that says which entries it already holds; once every entry is in a
// stored page, the file goes. At the next start, what is left is replayed (DeskJournalReplay).
//
// Format: a header (magic, generation, the notebook's object URI, checksum), then entries, each
// with its length and CRC-32, so that a file cut short or damaged gives back what is whole.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFile;

class PageJournal {
public:
    static constexpr const char* kFolderName = "Journals";
    static constexpr const char* kMarkKey = "InkwardenJournal";

    struct Entry {
        int pageIndex = 0;
        quint64 sequence = 0;
        QByteArray payload;
    };
    struct Contents {
        bool headerWhole = false;
        qint64 generation = 0;
        QString notebook; // the notebook's object URI
        QList<Entry> entries; // the whole ones, in the order written
        int damaged = 0; // entries cut short or damaged (not in `entries`)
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
    ~PageJournal();
    PageJournal(const PageJournal&) = delete;
    PageJournal& operator=(const PageJournal&) = delete;

    qint64 generation() const { return m_generation; }
    QString path() const { return m_path; }
    QString notebook() const { return m_notebook; }

    // --- on the ordered writer's thread (one thread at a time)
    // Appends and flushes the entry to the disk; false, with the reason, when it could not.
    bool append(const Entry& entry, QString* error = nullptr);
    // Page `pageIndex` was stored with every entry up to `sequence`; once every page's entries
    // are stored, the file is removed.
    void pageStored(int pageIndex, quint64 sequence);
    bool fileExists() const;

    // --- reading (start-up replay, tests)
    static QString defaultFolder();
    // The journals in `folder`, oldest generation first.
    static QStringList journalPaths(const QString& folder = defaultFolder());
    static Contents read(const QString& path);

    // The mark an image carries (written by the page save), if any.
    static std::optional<Mark> markOf(const QImage& image);
    static QString markText(qint64 generation, quint64 sequence);
    // Whether an entry of journal `generation` is already in an image with `mark`.
    static bool holds(const std::optional<Mark>& mark, qint64 generation, quint64 sequence);

private:
    bool open(QString* error);
    void close();

    const QString m_notebook;
    const QString m_folder;
    const qint64 m_generation;
    const QString m_path;
    std::unique_ptr<QFile> m_file;
    QHash<int, quint64> m_appended; // the last sequence appended for each page
    QHash<int, quint64> m_stored; // the last sequence stored for each page
};
