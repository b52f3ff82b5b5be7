/*
 * Parses PNG chunks and decodes the samples of simple pictures. scan walks the chunks once,
 * recording header fields, resolution and IDAT extents, and notes whether any chunk outside a
 * pixel-neutral set appears. read checks that Info, joins the IDAT payloads, inflates them as one
 * zlib stream with libdeflate and unfilters each row in place. The decompressor and both buffers
 * belong to the object, so each read overwrites what row() showed before.
 */
#include "platform/foundation/PngRows.h"

#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A header claiming more is left to Qt's reader, which refuses pictures over its allocation
// limit (128 MB) instead of failing to allocate.
constexpr size_t kMaxSampleBytes = size_t(128) << 20;

// Chunks that leave the samples and their placement as they are.
bool leavesPixelsAlone(const char* type)
{
    // Any other type, tRNS and unknown chunks included, clears Info::plain in scan.
    for (const char* kept : { "IHDR", "IDAT", "IEND", "pHYs", "tEXt", "zTXt", "iTXt", "tIME" }) {
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    }
    return false;
}

inline uchar paethPredictor(int a, int b, int c)
{
    // Picks whichever of left a, above b or upper-left c is nearest a+b-c, with ties going to a
    // and then b. For example, a=10, b=20 and c=15 give p=15 and distances 5, 5 and 0, so c wins.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row filter in place (`above`: the previous row, already undone, or null for the
// first). The first `bpp` bytes have no left neighbour; the loops after them have no branches.
bool unfilterRow(uchar filter, uchar* row, const uchar* above, size_t length, size_t bpp)
{
    // Filter bytes 0 to 4 mean none, left, up, average and Paeth, where left is bpp bytes back.
    // Any other value marks the data as damaged.
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        if (above) {
            for (size_t i = 0; i < length; ++i)
                row[i] = uchar(row[i] + above[i]);
        }
        return true;
    case 3:
        // Missing neighbours count as zero, so in the first row the average is half the left byte
        // alone.
        if (!above) {
            for (size_t i = bpp; i < length; ++i)
                row[i] = uchar(row[i] + row[i - bpp] / 2);
            return true;
        }
        for (size_t i = 0; i < bpp && i < length; ++i)
            row[i] = uchar(row[i] + above[i] / 2);
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + (row[i - bpp] + above[i]) / 2);
        return true;
    case 4:
        if (!above) {
            // With a row of zeros above, the predictor is the left neighbour.
            for (size_t i = bpp; i < length; ++i)
                row[i] = uchar(row[i] + row[i - bpp]);
            return true;
        }
        // For the first pixel, left and upper-left are zero, so Paeth yields the byte above.
        for (size_t i = 0; i < bpp && i < length; ++i)
            row[i] = uchar(row[i] + above[i]);
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + paethPredictor(row[i - bpp], above[i], above[i - bpp]));
        return true;
    default:
        return false;
    }
}

} // namespace

PngRows::PngRows()
    : m_decompressor(libdeflate_alloc_decompressor())
{
}

PngRows::~PngRows()
{
    libdeflate_free_decompressor(m_decompressor);
}

std::optional<PngRows::Info> PngRows::scan(const QByteArray& png)
{
    if (!png.startsWith(kPngSignature))
        return std::nullopt;
    Info info;
    qsizetype at = kPngSignature.size();
    // Each chunk has a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC that is
    // stepped over, which makes 12 bytes around the data.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // A length running past the end, or running out of bytes before IEND, yields no Info at
        // all.
        if (length > quint32(png.size() - at - 12))
            return std::nullopt;
        const char* type = png.constData() + at + 4;
        const char* data = png.constData() + at + 8;
        // A header shorter than 13 bytes leaves width at 0, which read rejects.
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            info.width = qFromBigEndian<quint32>(data);
            info.height = qFromBigEndian<quint32>(data + 4);
            info.bitDepth = uchar(data[8]);
            info.colourType = uchar(data[9]);
            info.interlace = uchar(data[12]);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            info.transparency = true;
        } else if (std::memcmp(type, "pHYs", 4) == 0 && length >= 9) {
            info.pixelsPerUnitX = qFromBigEndian<quint32>(data);
            info.pixelsPerUnitY = qFromBigEndian<quint32>(data + 4);
            info.unit = uchar(data[8]);
        } else if (std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0
            || std::memcmp(type, "iTXt", 4) == 0) {
            info.text = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            info.data.emplace_back(at + 8, qsizetype(length));
            info.dataBytes += qsizetype(length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return info;
        }
        info.plain = info.plain && leavesPixelsAlone(type);
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

QByteArray PngRows::joinedData(const QByteArray& png, const Info& info)
{
    if (info.data.size() == 1)
        return png.mid(info.data.front().first, info.data.front().second);
    QByteArray joined(info.dataBytes, Qt::Uninitialized);
    char* out = joined.data();
    for (const auto& [offset, length] : info.data) {
        std::memcpy(out, png.constData() + offset, size_t(length));
        out += length;
    }
    return joined;
}

bool PngRows::read(const QByteArray& png, const Info& info)
{
    // Accepts only 8-bit, non-interlaced colour type 2 (RGB) or 6 (RGBA) with no tRNS chunk.
    if (!m_decompressor || info.bitDepth != 8 || info.interlace != 0 || info.transparency
        || (info.colourType != 2 && info.colourType != 6) || info.width == 0 || info.height == 0
        || info.width > 1u << 15 || info.height > 1u << 15 || info.dataBytes < 6)
        return false;
    m_width = int(info.width);
    m_height = int(info.height);
    m_channels = info.colourType == 6 ? 4 : 3;
    const size_t stride = size_t(m_width) * size_t(m_channels);
    // Each stored row has a leading filter byte. Width 100 RGBA gives a stride of 400 and 401
    // bytes per row.
    m_rowBytes = qsizetype(stride + 1);

    // libdeflate inflates whole buffers: the chunks' data joined, then inflated at once into
    // memory that is written in full before it is read.
    uchar* compressed = m_compressed.reserve(size_t(info.dataBytes));
    for (const auto& [offset, length] : info.data) {
        std::memcpy(compressed, png.constData() + offset, size_t(length));
        compressed += length;
    }
    const size_t rawSize = size_t(m_rowBytes) * size_t(m_height);
    if (rawSize > kMaxSampleBytes)
        return false;
    uchar* raw = m_raw.reserve(rawSize);
    // With a null actual-size pointer, libdeflate treats output that is not exactly rawSize bytes
    // as a failure.
    if (libdeflate_zlib_decompress(
            m_decompressor, m_compressed.data(), size_t(info.dataBytes), raw, rawSize, nullptr)
        != LIBDEFLATE_SUCCESS)
        return false;
    for (int y = 0; y < m_height; ++y) {
        uchar* r = row(y);
        // row(y) points just past the filter byte, so r[-1] is the filter. Rows go top to bottom
        // because each is unfiltered against the one above, already restored.
        if (!unfilterRow(r[-1], r, y > 0 ? row(y - 1) : nullptr, stride, size_t(m_channels)))
            return false;
    }
    return true;
}
