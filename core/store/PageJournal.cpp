#include "core/store/PageJournal.h"

#include "platform/services/Paths.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char kJournalMagic[4] = { 'I', 'W', 'J', '1' };
constexpr quint32 kLongestJournalEntry = 64u << 20;
constexpr int kEntryHeaderBytes = 8; // length, checksum
constexpr int kEntryFixedBytes = 12; // page index, sequence

std::atomic<qint64> g_lastGeneration { 0 };

qint64 nextGeneration()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 last = g_lastGeneration.load();
    qint64 next;
    do {
        next = std::max(now, last + 1);
    } while (!g_lastGeneration.compare_exchange_weak(last, next));
    return next;
}

quint32 crc32(const char* data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

quint32 crc32(const QByteArray& bytes)
{
    return crc32(bytes.constData(), bytes.size());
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

QByteArray headerBytes(qint64 generation, const QString& notebook)
{
    QByteArray body;
    appendU64(body, quint64(generation));
    const QByteArray uri = notebook.toUtf8();
    appendU32(body, quint32(uri.size()));
    body.append(uri);
    QByteArray header(kJournalMagic, 4);
    header.append(body);
    appendU32(header, crc32(body));
    return header;
}

QByteArray entryBytes(const PageJournal::Entry& entry)
{
    QByteArray body;
    appendU32(body, quint32(qint32(entry.pageIndex)));
    appendU64(body, entry.sequence);
    body.append(entry.payload);
    QByteArray out;
    appendU32(out, quint32(body.size()));
    appendU32(out, crc32(body));
    out.append(body);
    return out;
}

// The disk has the bytes written so far (not only the system's cache): a power cut keeps them.
bool syncToDisk(QFile& file)
{
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool readHeader(const QByteArray& data, PageJournal::Contents& contents, qsizetype& offset)
{
    if (data.size() < 4 + 8 + 4 + 4 || !data.startsWith(QByteArray(kJournalMagic, 4)))
        return false;
    const char* p = data.constData();
    const qint64 generation = qint64(qFromLittleEndian<quint64>(p + 4));
    const quint32 uriLength = qFromLittleEndian<quint32>(p + 12);
    if (uriLength > quint32(data.size() - 20))
        return false;
    const qsizetype bodyLength = 8 + 4 + qsizetype(uriLength);
    if (crc32(p + 4, bodyLength) != qFromLittleEndian<quint32>(p + 4 + bodyLength))
        return false;
    contents.generation = generation;
    contents.notebook = QString::fromUtf8(p + 16, qsizetype(uriLength));
    offset = 4 + bodyLength + 4;
    return true;
}
} // namespace

PageJournal::PageJournal(const QString& notebookURI, const QString& folder)
    : m_notebook(notebookURI)
    , m_folder(folder)
    , m_generation(nextGeneration())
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

bool PageJournal::open(QString* error)
{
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
    if (fresh || m_file->size() == 0) {
        const QByteArray header = headerBytes(m_generation, m_notebook);
        if (m_file->write(header) != header.size() || !syncToDisk(*m_file)) {
            if (error)
                *error = m_file->errorString();
            close();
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

bool PageJournal::append(const Entry& entry, QString* error)
{
    if (!open(error))
        return false;
    const QByteArray bytes = entryBytes(entry);
    const qint64 before = m_file->size();
    if (m_file->write(bytes) != bytes.size() || !syncToDisk(*m_file)) {
        if (error)
            *error = m_file->errorString();
        // A partial entry would hide the ones after it: it goes.
        m_file->resize(before);
        return false;
    }
    m_appended[entry.pageIndex] = std::max(m_appended.value(entry.pageIndex), entry.sequence);
    return true;
}

void PageJournal::pageStored(int pageIndex, quint64 sequence)
{
    m_stored[pageIndex] = std::max(m_stored.value(pageIndex), sequence);
    for (auto it = m_appended.cbegin(); it != m_appended.cend(); ++it) {
        if (m_stored.value(it.key()) < it.value())
            return;
    }
    if (m_appended.isEmpty())
        return;
    close();
    if (QFile::remove(m_path))
        syncFolder(m_folder);
    m_appended.clear();
    m_stored.clear();
}

QStringList PageJournal::journalPaths(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.journal") }, QDir::Files, QDir::Name);
    QList<QPair<qint64, QString>> ordered;
    for (const QFileInfo& file : files)
        ordered << qMakePair(file.completeBaseName().toLongLong(), file.absoluteFilePath());
    std::sort(ordered.begin(), ordered.end());
    QStringList paths;
    for (const auto& [generation, path] : ordered)
        paths << path;
    return paths;
}

PageJournal::Contents PageJournal::read(const QString& path)
{
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    const QByteArray data = file.readAll();
    qsizetype offset = 0;
    contents.headerWhole = readHeader(data, contents, offset);
    if (!contents.headerWhole)
        return contents;
    while (offset < data.size()) {
        const qsizetype left = data.size() - offset;
        if (left < kEntryHeaderBytes) {
            ++contents.damaged; // cut short
            break;
        }
        const char* p = data.constData() + offset;
        const quint32 length = qFromLittleEndian<quint32>(p);
        const quint32 checksum = qFromLittleEndian<quint32>(p + 4);
        if (length > kLongestJournalEntry || qsizetype(length) > left - kEntryHeaderBytes) {
            ++contents.damaged; // cut short, or a length that cannot be trusted
            break;
        }
        const char* body = p + kEntryHeaderBytes;
        offset += kEntryHeaderBytes + qsizetype(length);
        if (length < quint32(kEntryFixedBytes) || crc32(body, length) != checksum) {
            ++contents.damaged;
            continue;
        }
        Entry entry;
        entry.pageIndex = qint32(qFromLittleEndian<quint32>(body));
        entry.sequence = qFromLittleEndian<quint64>(body + 4);
        entry.payload = QByteArray(body + kEntryFixedBytes, qsizetype(length) - kEntryFixedBytes);
        contents.entries << entry;
    }
    return contents;
}

std::optional<PageJournal::Mark> PageJournal::markOf(const QImage& image)
{
    const QString text = image.text(QString::fromLatin1(kMarkKey));
    const QStringList parts = text.split(QLatin1Char(':'));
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
    if (!mark)
        return false;
    if (mark->generation != generation)
        return mark->generation > generation;
    return sequence <= mark->sequence;
}
