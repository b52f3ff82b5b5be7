#include "ink/CanvasChangeRecord.h"

#include <QDataStream>
#include <QIODevice>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <latch>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <vector>

namespace {
constexpr quint8 kCanvasChangeVersion = 2;
// Records of the first format (all the pixels, qCompress'd) may wait in a journal written before.
constexpr quint8 kWholePixelsVersion = 1;
// A page of ink packs about as fast and as small at any level (level 1: 26 ms, 156 KB; level 2:
// 22 ms, 146 KB); a page of a photo, which packs little, takes half the time at level 1 (54
// against 113 ms), and it is the photo that must still be on the disk within a fraction of a second.
constexpr int kCanvasPixelsCompression = 1;

// The rows of the pixels that hold anything but transparent black: only those are compressed,
// the rows above and below are zeros again when read.
struct InkedRows {
    int first = 0;
    int count = 0;
};

bool rowIsClear(const uchar* row, qsizetype bytes)
{
    // Rows are whole pixels (4 bytes each): compared in 8-byte words while there are two pixels.
    qsizetype i = 0;
    for (; i + 8 <= bytes; i += 8) {
        quint64 word;
        std::memcpy(&word, row + i, 8);
        if (word)
            return false;
    }
    for (; i < bytes; ++i) {
        if (row[i])
            return false;
    }
    return true;
}

InkedRows inkedRows(const QImage& pixels)
{
    const qsizetype row = qsizetype(pixels.width()) * 4;
    int first = 0;
    while (first < pixels.height() && rowIsClear(pixels.constScanLine(first), row))
        ++first;
    int last = pixels.height() - 1;
    while (last > first && rowIsClear(pixels.constScanLine(last), row))
        --last;
    return { first, first < pixels.height() ? last - first + 1 : 0 };
}

// Premultiplied RGBA with rows that follow each other without padding: the bytes compressed.
// Pixels as the ink engine writes them are that already and are not copied.
QImage packedRGBA(const QImage& pixels)
{
    QImage rgba = pixels.format() == QImage::Format_RGBA8888_Premultiplied
        ? pixels
        : pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.bytesPerLine() == qsizetype(rgba.width()) * 4)
        return rgba;
    QImage packed(rgba.size(), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(packed.scanLine(y), rgba.constScanLine(y), size_t(rgba.width()) * 4);
    return packed;
}

// Rows are deflated in pieces of about this many bytes, each a stream of its own, on the writer
// and helpers at once: a page of pixels that packs little (a photo) is on the disk in a fraction
// of the time one stream would take.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
constexpr int kDeflateHelpers = 3;

QThreadPool& deflateHelpers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(kDeflateHelpers);
        return p;
    }();
    return *pool;
}

// The raw deflate stream of `size` bytes, by a compressor kept for the thread (its tables are
// most of a megabyte).
QByteArray deflated(const uchar* data, size_t size)
{
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, Free> compressor;
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(kCanvasPixelsCompression));
    if (!compressor)
        throw std::bad_alloc();
    // Only the pages the stream fills are touched: the bound costs address space, not memory.
    QByteArray out(qsizetype(libdeflate_deflate_compress_bound(compressor.get(), size)), Qt::Uninitialized);
    out.resize(
        qsizetype(libdeflate_deflate_compress(compressor.get(), data, size, out.data(), size_t(out.size()))));
    return out;
}

// Deflates `count` rows of `rowBytes` from `rows` in pieces of `rowsPerPiece`, the writer and the
// helpers taking the next piece left until none is, and appends each, after its length, to `out`.
void appendDeflatedPieces(QByteArray& out, const uchar* rows, qsizetype rowBytes, int count, int rowsPerPiece)
{
    const int pieces = (count + rowsPerPiece - 1) / rowsPerPiece;
    std::vector<QByteArray> streams(static_cast<size_t>(pieces));
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    // Nothing is thrown past a helper, nor past the writer while helpers still use this frame.
    const auto work = [&]() noexcept {
        try {
            for (int i = next++; i < pieces; i = next++) {
                const int rowsOfPiece = std::min(rowsPerPiece, count - i * rowsPerPiece);
                streams[size_t(i)]
                    = deflated(rows + rowBytes * i * rowsPerPiece, size_t(rowBytes * rowsOfPiece));
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    const int helpers = std::min(kDeflateHelpers, pieces - 1);
    std::latch done(helpers);
    for (int h = 0; h < helpers; ++h) {
        deflateHelpers().start([&] {
            work();
            done.count_down();
        });
    }
    work();
    done.wait();
    if (failed)
        throw std::bad_alloc();
    qsizetype total = 0;
    for (const QByteArray& stream : streams)
        total += 4 + stream.size();
    out.reserve(out.size() + total);
    for (const QByteArray& stream : streams) {
        char length[4];
        qToBigEndian(quint32(stream.size()), length);
        out.append(length, 4);
        out.append(stream);
    }
}

// Inflates exactly `size` bytes into `out` from the whole of `data`; false when the stream is not
// that (damaged, shorter or longer, or followed by anything).
bool inflateExactly(const char* data, size_t length, uchar* out, size_t size)
{
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (!decompressor)
        return false;
    size_t read = 0;
    const libdeflate_result result
        = libdeflate_deflate_decompress_ex(decompressor, data, length, out, size, &read, nullptr);
    libdeflate_free_decompressor(decompressor);
    return result == LIBDEFLATE_SUCCESS && read == length;
}

// The pixels of a first-format record: every row, qCompress'd, ending the record.
QImage wholePixels(QDataStream& in, int width, int height)
{
    QByteArray compressed;
    in >> compressed;
    const qsizetype expected = qsizetype(width) * height * 4;
    // qCompress leads with the size it inflates to: checked before anything is allocated.
    if (in.status() != QDataStream::Ok || !in.atEnd() || compressed.size() < 4
        || qFromBigEndian<quint32>(compressed.constData()) != quint32(expected))
        return {};
    const QByteArray raw = qUncompress(compressed);
    if (raw.size() != expected)
        return {};
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return {};
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels.scanLine(row), raw.constData() + qsizetype(row) * width * 4, size_t(width) * 4);
    return pixels;
}

// The pixels of a record: the first inked row, their count and how many rows a piece holds,
// then the pieces, each its length and those rows deflated, ending the record; every other row is
// blank.
QImage inkedPixels(QDataStream& in, const QByteArray& bytes, int width, int height)
{
    qint32 first = 0, count = 0, rowsPerPiece = 0;
    in >> first >> count >> rowsPerPiece;
    if (in.status() != QDataStream::Ok || first < 0 || count < 0 || first > height || count > height - first
        || rowsPerPiece < 1)
        return {};
    qsizetype at = in.device()->pos();
    if ((count == 0) != (at == bytes.size()))
        return {};
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return {};
    pixels.fill(0);
    const size_t rowBytes = size_t(width) * 4;
    for (int row = 0; row < count; row += rowsPerPiece) {
        const int rows = std::min(rowsPerPiece, count - row);
        if (bytes.size() - at < 4)
            return {};
        const qsizetype length = qsizetype(qFromBigEndian<quint32>(bytes.constData() + at));
        at += 4;
        if (length > bytes.size() - at
            || !inflateExactly(bytes.constData() + at, size_t(length), pixels.scanLine(first + row),
                rowBytes * size_t(rows)))
            return {};
        at += length;
    }
    if (at != bytes.size())
        return {};
    return pixels;
}
} // namespace

QByteArray CanvasChangeRecord::encoded() const
{
    QByteArray bytes;
    const bool hasPixels = !pixels.isNull();
    const QImage rgba = hasPixels ? packedRGBA(pixels) : QImage();
    const InkedRows inked = hasPixels ? inkedRows(rgba) : InkedRows();
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    const int rowsPerPiece = hasPixels ? int(std::max<qsizetype>(1, kPieceBytes / rowBytes)) : 0;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << kCanvasChangeVersion << qint32(pageSize.width()) << qint32(pageSize.height())
            << qint32(rect.x()) << qint32(rect.y()) << qint32(rect.width()) << qint32(rect.height())
            << writingPosition << writingPositionLanscape << writingPositionLanscapeInverted << hasPixels;
        if (hasPixels)
            out << qint32(inked.first) << qint32(inked.count) << qint32(rowsPerPiece);
    }
    // The compressed rows end the record; pixels with nothing in them need none.
    if (inked.count > 0)
        appendDeflatedPieces(bytes, rgba.constScanLine(inked.first), rowBytes, inked.count, rowsPerPiece);
    return bytes;
}

std::optional<CanvasChangeRecord> CanvasChangeRecord::decoded(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    in >> version;
    if (version != kCanvasChangeVersion && version != kWholePixelsVersion)
        return std::nullopt;
    qint32 pageWidth = 0, pageHeight = 0, x = 0, y = 0, width = 0, height = 0;
    CanvasChangeRecord record;
    bool hasPixels = false;
    in >> pageWidth >> pageHeight >> x >> y >> width >> height >> record.writingPosition
        >> record.writingPositionLanscape >> record.writingPositionLanscapeInverted >> hasPixels;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    if (pageWidth <= 0 || pageHeight <= 0 || pageWidth > kLargestPageSide || pageHeight > kLargestPageSide)
        return std::nullopt;
    record.pageSize = QSize(pageWidth, pageHeight);
    record.rect = QRect(x, y, width, height);
    // An empty rectangle changes only the writing positions (an undo step without pixels).
    if (width < 0 || height < 0
        || (!record.rect.isEmpty() && !QRect(QPoint(0, 0), record.pageSize).contains(record.rect)))
        return std::nullopt;
    for (float position :
        { record.writingPosition, record.writingPositionLanscape, record.writingPositionLanscapeInverted }) {
        if (!std::isfinite(position))
            return std::nullopt;
    }
    if (!hasPixels)
        return in.atEnd() ? std::optional(record) : std::nullopt;
    // Pixels only of a rectangle that lies in a page of bounded size: that bounds what is made
    // before anything is inflated.
    if (record.rect.isEmpty())
        return std::nullopt;
    record.pixels = version == kWholePixelsVersion ? wholePixels(in, width, height)
                                                   : inkedPixels(in, bytes, width, height);
    if (record.pixels.isNull())
        return std::nullopt;
    return record;
}
