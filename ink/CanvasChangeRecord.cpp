#include "ink/CanvasChangeRecord.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <mutex>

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

// Premultiplied RGBA with rows that follow each other without padding: the bytes to compress in
// one piece. Pixels as the ink engine writes them are that already and are not copied.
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

// One compressor for the process, kept: its tables are most of a megabyte, and records are
// encoded one at a time on the journal's writer.
class PixelCompressor {
public:
    static PixelCompressor& shared()
    {
        static PixelCompressor compressor;
        return compressor;
    }
    // Appends the raw deflate stream of `size` bytes to `out`, written in place.
    void append(QByteArray& out, const uchar* data, size_t size)
    {
        std::lock_guard lock(m_mutex);
        if (!m_compressor)
            m_compressor.reset(libdeflate_alloc_compressor(kCanvasPixelsCompression));
        const qsizetype at = out.size();
        // Only the pages the stream fills are touched: the bound costs address space, not memory.
        out.resize(at + qsizetype(libdeflate_deflate_compress_bound(m_compressor.get(), size)));
        const size_t written = libdeflate_deflate_compress(
            m_compressor.get(), data, size, out.data() + at, size_t(out.size() - at));
        out.resize(at + qsizetype(written));
    }

private:
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    std::mutex m_mutex;
    std::unique_ptr<libdeflate_compressor, Free> m_compressor;
};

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

// The pixels of a record: the first inked row and their count, then those rows deflated, ending
// the record; every other row is blank.
QImage inkedPixels(QDataStream& in, const QByteArray& bytes, int width, int height)
{
    qint32 first = 0, count = 0;
    in >> first >> count;
    if (in.status() != QDataStream::Ok || first < 0 || count < 0 || first > height || count > height - first)
        return {};
    const qsizetype at = in.device()->pos();
    if ((count == 0) != (at == bytes.size()))
        return {};
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return {};
    pixels.fill(0);
    const size_t rowBytes = size_t(width) * 4;
    if (count > 0
        && !inflateExactly(bytes.constData() + at, size_t(bytes.size() - at), pixels.scanLine(first),
            rowBytes * size_t(count)))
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
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << kCanvasChangeVersion << qint32(pageSize.width()) << qint32(pageSize.height())
            << qint32(rect.x()) << qint32(rect.y()) << qint32(rect.width()) << qint32(rect.height())
            << writingPosition << writingPositionLanscape << writingPositionLanscapeInverted << hasPixels;
        if (hasPixels)
            out << qint32(inked.first) << qint32(inked.count);
    }
    // The compressed rows end the record; pixels with nothing in them need none.
    if (inked.count > 0) {
        const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
        PixelCompressor::shared().append(
            bytes, rgba.constScanLine(inked.first), size_t(rowBytes * inked.count));
    }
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
