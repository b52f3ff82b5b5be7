/*
 * Keeps an append-only, crash-safe journal of page changes for one notebook, one file per
 * generation named "<generation>.journal". Every file starts with a checksummed header holding the
 * generation, the first sequence and the notebook URI. Each entry that follows carries a marker, a
 * checksummed header (length, kind, page index, sequence, payload checksum) and its payload, and
 * each write is synced to disk. pageStored() deletes the file once every page holds its last
 * appended sequence. read() parses both formats, records damaged stretches instead of stopping at
 * them, and lostEntries() estimates from those how many changes are gone.
 */
#include "core/store/PageJournal.h"

#include "platform/services/FileRename.h"
#include "platform/services/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kJournalMagicV1[4] = { 'I', 'W', 'J', '1' };
constexpr char kJournalMagicV2[4] = { 'I', 'W', 'J', '2' };
// Begins every entry: where damage hides the length of an entry, the reader finds the next one by it.
constexpr char kJournalEntryMarker[4] = { '\xE5', 'I', 'W', 'E' };
// 24 bytes: 4 for the length, 4 for the kind, 4 for the page index, 8 for the sequence and 4 for
// the payload checksum.
constexpr int kJournalEntryFields = 24; // payload length, kind, page index, sequence, payload checksum
constexpr quint32 kLongestNotebookURI = 4096;
// The first format: entries of length and checksum, then page index, sequence and payload.
constexpr quint32 kLongestJournalEntryV1 = 64u << 20;
constexpr int kEntryHeaderBytesV1 = 8;
constexpr int kEntryFixedBytesV1 = 12;

// Shared by every journal in the process, so no two journals made here get the same generation.
std::atomic<qint64> g_lastGeneration { 0 };

qint64 nextGeneration()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 last = g_lastGeneration.load();
    qint64 next;
    do {
        // Strictly rising even when the clock stands still or goes back: with last 1000 and now
        // 1000 the result is 1001.
        next = std::max(now, last + 1);
    } while (!g_lastGeneration.compare_exchange_weak(last, next));
    return next;
}

quint32 crc32(const char* data, qsizetype size)
{
    // Starts from 0, so the value depends only on these bytes; writer and reader both use this
    // call, so the checksums agree.
    return libdeflate_crc32(0, data, size_t(size));
}

void appendU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendU64(QByteArray& out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

QByteArray headerBytes(qint64 generation, quint64 firstSequence, const QString& notebook)
{
    QByteArray body;
    appendU64(body, quint64(generation));
    appendU64(body, firstSequence);
    const QByteArray uri = notebook.toUtf8();
    // The URI is length-prefixed in UTF-8 bytes, not characters; a 10-byte URI makes a 38-byte
    // header (4 magic, 20 fixed, 10 URI, 4 checksum).
    appendU32(body, quint32(uri.size()));
    body.append(uri);
    QByteArray header(kJournalMagicV2, 4);
    header.append(body);
    // The checksum covers the body only, not the magic, matching readHeaderV2.
    appendU32(header, crc32(body.constData(), body.size()));
    return header;
}

// The marker and header of an entry; its payload follows them as it is, not copied after them.
QByteArray entryHeader(const PageJournal::Entry& entry)
{
    QByteArray fields;
    appendU32(fields, quint32(entry.payload.size()));
    appendU32(fields, quint32(entry.kind));
    // A negative page index survives as its two's-complement bit pattern and is read back through
    // qint32.
    appendU32(fields, quint32(qint32(entry.pageIndex)));
    appendU64(fields, entry.sequence);
    appendU32(fields, crc32(entry.payload.constData(), entry.payload.size()));
    QByteArray out(kJournalEntryMarker, 4);
    out.append(fields);
    // The header is 32 bytes: the marker, the 24 field bytes and a checksum over those fields
    // alone, so a header can be trusted without its payload.
    appendU32(out, crc32(fields.constData(), fields.size()));
    return out;
}

// The disk has the bytes written so far (not only the system's cache): a power cut keeps them.
bool syncToDisk(QFile& file)
{
    // flush() moves Qt's buffer into the file first; without it fdatasync would sync bytes that
    // are not yet written.
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

void syncFolder(const QString& folder)
{
    // Syncing the folder makes a created, removed or renamed name survive a power cut; if it
    // cannot be opened nothing is synced and no error is given.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// --- reading

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The bytes of a regular file that is no larger than a journal can be; nothing else is opened
// (a link is not followed, a FIFO, device or folder is not read, so nothing can block or run on).
QByteArray readJournalFile(const QString& path, QString& refused)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat seen;
    if (::lstat(name.constData(), &seen) != 0) {
        refused = QStringLiteral("it cannot be examined (%1)").arg(errnoText());
        return {};
    }
    if (S_ISLNK(seen.st_mode)) {
        refused = QStringLiteral("it is a link");
        return {};
    }
    if (!S_ISREG(seen.st_mode)) {
        refused = QStringLiteral("it is not a regular file");
        return {};
    }
    // Size is checked before anything is read, so a huge file is refused without allocating for
    // it.
    if (seen.st_size > PageJournal::kLargestFile) {
        refused = QStringLiteral("it is larger than any journal");
        return {};
    }
    // O_NOFOLLOW refuses a link swapped in after lstat, and O_NONBLOCK keeps a FIFO swapped in
    // from blocking the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refused = QStringLiteral("it cannot be opened (%1)").arg(errnoText());
        return {};
    }
    struct stat opened;
    // Same device and inode as the lstat result: the file opened is the one examined, not a
    // replacement.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev
        || opened.st_ino != seen.st_ino || opened.st_size > PageJournal::kLargestFile) {
        ::close(fd);
        refused = QStringLiteral("it changed while it was opened");
        return {};
    }
    QByteArray data(qsizetype(opened.st_size), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < data.size()) {
        const ssize_t n = ::read(fd, data.data() + have, size_t(data.size() - have));
        // A read cut short by a signal is retried; end of file or an error ends the loop.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += n;
    }
    ::close(fd);
    // If the file shrank, or a read failed partway, only the bytes read are returned, and no
    // refusal is set.
    data.truncate(have);
    return data;
}

bool allZero(const char* data, qsizetype size)
{
    return std::all_of(data, data + size, [](char c) { return c == 0; });
}

void addDamage(PageJournal::Contents& contents, const QByteArray& data, qsizetype offset, qsizetype bytes,
    const PageJournal::Entry* header = nullptr)
{
    PageJournal::Damage damage;
    // Damage is placed by how many whole entries came before it; lostEntries walks entries and
    // damage in that order.
    damage.entriesBefore = int(contents.entries.size());
    damage.offset = offset;
    damage.bytes = bytes;
    damage.allZero = allZero(data.constData() + offset, bytes);
    if (header) {
        damage.headerWhole = true;
        damage.pageIndex = header->pageIndex;
        damage.sequence = header->sequence;
    } else if (!contents.damage.isEmpty()) {
        // Stretches that follow each other without a whole entry between are one.
        PageJournal::Damage& last = contents.damage.last();
        // Example: a headless stretch of 20 bytes at 100 followed by 8 at 120 becomes one of 28 at
        // 100, all-zero only if both were.
        if (!last.headerWhole && last.entriesBefore == damage.entriesBefore && last.offset + last.bytes == offset) {
            last.bytes += bytes;
            last.allZero = last.allZero && damage.allZero;
            return;
        }
    }
    contents.damage << damage;
}

bool readHeaderV2(const QByteArray& data, PageJournal::Contents& contents, qsizetype& offset)
{
    constexpr qsizetype kFixed = 4 + 8 + 8 + 4;
    // The fixed part is 24 bytes (magic, generation, first sequence, URI length); the 4 more are
    // the checksum.
    if (data.size() < kFixed + 4 || std::memcmp(data.constData(), kJournalMagicV2, 4) != 0)
        return false;
    const char* p = data.constData();
    const quint32 uriLength = qFromLittleEndian<quint32>(p + 20);
    // The URI length is bounded before any pointer arithmetic, so a damaged length cannot point
    // past the data.
    if (uriLength > kLongestNotebookURI || qsizetype(uriLength) > data.size() - kFixed - 4)
        return false;
    const qsizetype bodyLength = kFixed - 4 + qsizetype(uriLength);
    if (crc32(p + 4, bodyLength) != qFromLittleEndian<quint32>(p + 4 + bodyLength))
        return false;
    contents.format = 2;
    contents.generation = qint64(qFromLittleEndian<quint64>(p + 4));
    contents.firstSequence = qFromLittleEndian<quint64>(p + 12);
    contents.notebook = QString::fromUtf8(p + kFixed, qsizetype(uriLength));
    // With a 10-byte URI the body is 30 bytes and the entries start at byte 38.
    offset = 4 + bodyLength + 4;
    return true;
}

bool readHeaderV1(const QByteArray& data, PageJournal::Contents& contents, qsizetype& offset)
{
    // The first format has no first sequence: the header is magic, generation, URI length, URI and
    // checksum, at least 20 bytes.
    if (data.size() < 4 + 8 + 4 + 4 || std::memcmp(data.constData(), kJournalMagicV1, 4) != 0)
        return false;
    const char* p = data.constData();
    const quint32 uriLength = qFromLittleEndian<quint32>(p + 12);
    if (uriLength > kLongestNotebookURI || qsizetype(uriLength) > data.size() - 20)
        return false;
    const qsizetype bodyLength = 8 + 4 + qsizetype(uriLength);
    if (crc32(p + 4, bodyLength) != qFromLittleEndian<quint32>(p + 4 + bodyLength))
        return false;
    contents.format = 1;
    contents.generation = qint64(qFromLittleEndian<quint64>(p + 4));
    // firstSequence keeps its default here, since the first format never stored one.
    contents.notebook = QString::fromUtf8(p + 16, qsizetype(uriLength));
    offset = 4 + bodyLength + 4;
    return true;
}

enum class EntryAt { Whole, Damaged, NoHeader };

// The entry at `at`: whole; with its header whole but its payload damaged or cut short; or no
// header there at all. `bytes` is what the entry covers (up to the end of the file).
EntryAt readEntryV2(const QByteArray& data, qsizetype at, PageJournal::Entry& entry, qsizetype& bytes)
{
    const qsizetype available = data.size() - at;
    if (available < PageJournal::kEntryOverhead)
        return EntryAt::NoHeader;
    // The marker is only for finding entries again: a whole header is what counts.
    const char* fields = data.constData() + at + 4;
    // Only the field checksum decides whether a header is there; the marker bytes are not
    // compared.
    if (crc32(fields, kJournalEntryFields) != qFromLittleEndian<quint32>(fields + kJournalEntryFields))
        return EntryAt::NoHeader;
    const quint32 length = qFromLittleEndian<quint32>(fields);
    if (length > PageJournal::kLongestEntry)
        return EntryAt::NoHeader;
    entry.kind = PageJournal::Kind(qFromLittleEndian<quint32>(fields + 4));
    entry.pageIndex = qint32(qFromLittleEndian<quint32>(fields + 8));
    entry.sequence = qFromLittleEndian<quint64>(fields + 12);
    const qsizetype total = PageJournal::kEntryOverhead + qsizetype(length);
    bytes = std::min(total, available);
    // A header that is whole but whose payload runs past the end of the file is damage that still
    // names its page and sequence.
    if (total > available)
        return EntryAt::Damaged;
    const char* payload = data.constData() + at + PageJournal::kEntryOverhead;
    if (crc32(payload, length) != qFromLittleEndian<quint32>(fields + 20))
        return EntryAt::Damaged;
    entry.payload = QByteArray(payload, qsizetype(length));
    return EntryAt::Whole;
}

qsizetype nextMarker(const QByteArray& data, qsizetype from)
{
    if (from >= data.size())
        return -1;
    // memmem is a glibc extension to the C library, not standard C.
    const void* found = ::memmem(data.constData() + from, size_t(data.size() - from), kJournalEntryMarker, 4);
    return found ? static_cast<const char*>(found) - data.constData() : -1;
}

void readEntriesV2(const QByteArray& data, qsizetype offset, PageJournal::Contents& contents)
{
    while (offset < data.size()) {
        PageJournal::Entry entry;
        qsizetype bytes = 0;
        switch (readEntryV2(data, offset, entry, bytes)) {
        case EntryAt::Whole:
            contents.entries << entry;
            offset += bytes;
            break;
        case EntryAt::Damaged:
            addDamage(contents, data, offset, bytes, &entry);
            offset += bytes;
            break;
        case EntryAt::NoHeader: {
            // Searching from offset + 1 keeps the same bad position from being found again, so
            // each pass moves forward.
            const qsizetype next = nextMarker(data, offset + 1);
            const qsizetype end = next < 0 ? data.size() : next;
            addDamage(contents, data, offset, end - offset);
            offset = end;
            break;
        }
        }
    }
}

// The first format has no marker: it is read up to the first length that cannot be trusted.
void readEntriesV1(const QByteArray& data, qsizetype offset, PageJournal::Contents& contents)
{
    while (offset < data.size()) {
        const qsizetype left = data.size() - offset;
        const char* p = data.constData() + offset;
        const quint32 length = left < kEntryHeaderBytesV1 ? 0 : qFromLittleEndian<quint32>(p);
        // A length that cannot be trusted makes the rest of the file one damaged stretch, since
        // the first format has no marker to resynchronise on.
        if (left < kEntryHeaderBytesV1 || length > kLongestJournalEntryV1 || qsizetype(length) > left - kEntryHeaderBytesV1) {
            addDamage(contents, data, offset, left);
            return;
        }
        const char* body = p + kEntryHeaderBytesV1;
        const qsizetype bytes = kEntryHeaderBytesV1 + qsizetype(length);
        // Twelve bytes are the page index and sequence, so a shorter body cannot be an entry; its
        // length was plausible, so only this entry is skipped.
        if (length < quint32(kEntryFixedBytesV1) || crc32(body, length) != qFromLittleEndian<quint32>(p + 4)) {
            addDamage(contents, data, offset, bytes);
            offset += bytes;
            continue;
        }
        PageJournal::Entry entry;
        entry.pageIndex = qint32(qFromLittleEndian<quint32>(body));
        entry.sequence = qFromLittleEndian<quint64>(body + 4);
        // First-format entries leave kind at its default, since they never stored one.
        entry.payload = QByteArray(body + kEntryFixedBytesV1, qsizetype(length) - kEntryFixedBytesV1);
        contents.entries << entry;
        offset += bytes;
    }
}
} // namespace

// --- Contents

bool PageJournal::Contents::hasDamage() const
{
    return !damage.isEmpty();
}

int PageJournal::Contents::lostEntries(const std::function<quint64(int pageIndex)>& heldUpTo) const
{
    // A page index below zero, as from a headless stretch with no known neighbour, holds nothing.
    auto held = [&](int page) -> quint64 { return page < 0 ? 0 : heldUpTo(page); };
    qint64 lost = 0;
    std::optional<quint64> previous;
    // Starting one below the first sequence lets a headless stretch before the first entry count
    // the sequences it hides.
    if (firstSequence > 0)
        previous = firstSequence - 1;
    int previousPage = -1;
    bool unknown = false; // damage without a header since the last entry known
    bool unknownNonZero = false;
    qint64 unknownBytes = 0;
    // An entry known by its header: the headless damage since the last one cost the sequence
    // numbers missing between them that neither neighbour's page holds.
    auto known = [&](int page, quint64 sequence) {
        if (unknown) {
            if (previous && sequence > *previous + 1) {
                // Sequences at or below what both neighbouring pages already hold are not lost.
                const quint64 neighbours = std::min(held(previousPage >= 0 ? previousPage : page), held(page));
                const quint64 from = std::max(*previous, neighbours);
                // Example: previous 5, next 10, both pages holding up to 7: from is 7 and 2 are
                // missing (8 and 9).
                const quint64 missing = sequence > from + 1 ? sequence - from - 1 : 0;
                // No more entries than the bytes could have held.
                lost += qint64(std::min<quint64>(missing, quint64(unknownBytes / kEntryOverhead + 1)));
            } else if (!previous && unknownNonZero) {
                // With no sequence to measure from, a stretch that is not all zeros counts as a
                // single lost entry.
                lost += 1;
            }
        }
        unknown = unknownNonZero = false;
        unknownBytes = 0;
        previous = sequence;
        previousPage = page;
    };
    qsizetype next = 0;
    // One pass beyond the last entry, so damage after every entry is taken in as well.
    for (qsizetype i = 0; i <= entries.size(); ++i) {
        for (; next < damage.size() && damage[next].entriesBefore <= i; ++next) {
            const Damage& d = damage[next];
            if (d.headerWhole) {
                known(d.pageIndex, d.sequence);
                // A damaged entry whose header is whole is lost only if its page holds less than
                // its sequence.
                lost += d.sequence > held(d.pageIndex) ? 1 : 0;
            } else {
                unknown = true;
                unknownNonZero = unknownNonZero || !d.allZero;
                unknownBytes += d.bytes;
            }
        }
        if (i < entries.size())
            known(entries[i].pageIndex, entries[i].sequence);
    }
    // At the end nothing tells how many there were: one, unless the stretch is zeros.
    if (unknown && unknownNonZero) {
        const quint64 after = previous ? *previous + 1 : 1;
        if (previousPage < 0 || after > held(previousPage))
            lost += 1;
    }
    // Clamped so that a huge estimate still fits the int result.
    return int(std::min<qint64>(lost, INT_MAX));
}

// --- the journal

PageJournal::PageJournal(const QString& notebookURI, const QString& folder)
    : m_notebook(notebookURI)
    , m_folder(folder)
    , m_generation(nextGeneration())
    , m_path(QDir(folder).filePath(QString::number(m_generation) + QStringLiteral(".journal")))
{
}

// Reopens an existing generation's file under the same path rather than starting a new one.
PageJournal::PageJournal(const QString& notebookURI, qint64 generation, const QString& folder)
    : m_notebook(notebookURI)
    , m_folder(folder)
    , m_generation(generation)
    , m_path(QDir(folder).filePath(QString::number(m_generation) + QStringLiteral(".journal")))
{
}

PageJournal::~PageJournal()
{
    close();
}

QString PageJournal::defaultFolder()
{
    return QDir(Paths::documentsDirectory()).filePath(QString::fromLatin1(kFolderName));
}

bool PageJournal::fileExists() const
{
    return QFileInfo::exists(m_path);
}

bool PageJournal::open(quint64 firstSequence, QString* error)
{
    // Already open: firstSequence is ignored and nothing is written.
    if (m_file && m_file->isOpen())
        return true;
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(m_folder);
        return false;
    }
    const bool fresh = !QFileInfo::exists(m_path);
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = m_file->errorString();
        m_file.reset();
        return false;
    }
    // An empty file left by a crash before its header was written gets a header, as a new one
    // does.
    if (fresh || m_file->size() == 0) {
        const QByteArray header = headerBytes(m_generation, firstSequence, m_notebook);
        if (m_file->write(header) != header.size() || !syncToDisk(*m_file)) {
            if (error)
                *error = m_file->errorString();
            close();
            // The file is removed, so no file without a whole header remains to be refused at the
            // next read.
            QFile::remove(m_path);
            return false;
        }
        syncFolder(m_folder);
    }
    return true;
}

void PageJournal::close()
{
    if (m_file)
        m_file->close();
    m_file.reset();
}

bool PageJournal::append(const Entry& entry, QString* error, bool* full)
{
    if (full)
        *full = false;
    const qint64 size = m_file && m_file->isOpen() ? m_file->size() : 0;
    // Checked before opening, so a refused entry never creates an empty journal; full tells the
    // caller to stop appending rather than to retry.
    if (entry.payload.size() > qsizetype(kLongestEntry) || size + kEntryOverhead + entry.payload.size() > kLargestFile) {
        if (error)
            *error = QStringLiteral("the journal is full");
        if (full)
            *full = true;
        return false;
    }
    // The first entry appended to a new file gives the header its first sequence.
    if (!open(entry.sequence, error))
        return false;
    const QByteArray header = entryHeader(entry);
    const qint64 before = m_file->size();
    if (m_file->write(header) != header.size() || m_file->write(entry.payload) != entry.payload.size()
        || !syncToDisk(*m_file)) {
        if (error)
            *error = m_file->errorString();
        // A partial entry would be counted as lost at the next start: it goes.
        m_file->resize(before);
        return false;
    }
    // Remembers the highest sequence appended per page; pageStored compares against it.
    m_appended[entry.pageIndex] = std::max(m_appended.value(entry.pageIndex), entry.sequence);
    return true;
}

void PageJournal::pageStored(int pageIndex, quint64 sequence)
{
    m_stored[pageIndex] = std::max(m_stored.value(pageIndex), sequence);
    for (auto it = m_appended.cbegin(); it != m_appended.cend(); ++it) {
        // Any page whose stored sequence is below its appended one keeps the journal.
        if (m_stored.value(it.key()) < it.value())
            return;
    }
    // Nothing appended yet means nothing to delete, even though the loop above found no page
    // behind.
    if (m_appended.isEmpty())
        return;
    close();
    if (QFile::remove(m_path))
        syncFolder(m_folder);
    // Both maps start over, and the next append opens a fresh file at the same path.
    m_appended.clear();
    m_stored.clear();
}

QStringList PageJournal::journalPaths(const QString& folder)
{
    // Links, folders and special files too: they are refused and set aside, not left to fail
    // every start.
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        { QStringLiteral("*.journal") }, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QList<QPair<qint64, QString>> ordered;
    for (const QString& name : names)
        ordered << qMakePair(QFileInfo(name).completeBaseName().toLongLong(), dir.filePath(name));
    // Numeric order, not name order: "999.journal" comes before "1000.journal".
    std::sort(ordered.begin(), ordered.end());
    QStringList paths;
    for (const auto& [generation, path] : ordered)
        paths << path;
    return paths;
}

PageJournal::Contents PageJournal::read(const QString& path)
{
    Contents contents;
    const QByteArray data = readJournalFile(path, contents.refused);
    // A refused file is returned without parsing, with the reason in refused.
    if (!contents.refused.isEmpty())
        return contents;
    qsizetype offset = 0;
    // The newer format is tried first; the magic decides which one applies.
    if (readHeaderV2(data, contents, offset))
        readEntriesV2(data, offset, contents);
    else if (readHeaderV1(data, contents, offset))
        readEntriesV1(data, offset, contents);
    else
        contents.refused = QStringLiteral("it is not a journal of Inkwarden's");
    return contents;
}

QString PageJournal::setAside(const QString& path, const QString& suffix)
{
    const QString moved = FileRename::toFreeName(path, suffix);
    // An empty result means the file was not moved, and the folder is left unsynced.
    if (!moved.isEmpty())
        syncFolder(QFileInfo(path).path());
    return moved;
}

std::optional<PageJournal::Mark> PageJournal::markOf(const QImage& image)
{
    const QString text = image.text(QString::fromLatin1(kMarkKey));
    const QStringList parts = text.split(QLatin1Char(':'));
    // The mark has the form "generation:sequence", such as "5:42"; anything else, or a part that
    // is not a number, gives no mark.
    if (parts.size() != 2)
        return std::nullopt;
    bool generationOk = false, sequenceOk = false;
    Mark mark;
    mark.generation = parts[0].toLongLong(&generationOk);
    mark.sequence = parts[1].toULongLong(&sequenceOk);
    if (!generationOk || !sequenceOk)
        return std::nullopt;
    return mark;
}

QString PageJournal::markText(qint64 generation, quint64 sequence)
{
    return QString::number(generation) + QLatin1Char(':') + QString::number(sequence);
}

bool PageJournal::holds(const std::optional<Mark>& mark, qint64 generation, quint64 sequence)
{
    return mark && sequence <= heldUpTo(mark, generation);
}

quint64 PageJournal::heldUpTo(const std::optional<Mark>& mark, qint64 generation)
{
    // No mark, or a mark from an older generation, means the image holds nothing of this journal.
    if (!mark || mark->generation < generation)
        return 0;
    // A mark from a newer generation means the image is past every entry of this journal.
    if (mark->generation > generation)
        return std::numeric_limits<quint64>::max();
    return mark->sequence;
}
