/*
 * Writes the PNG by hand. The picture is converted to RGB32, and each row is filtered into 3-byte
 * samples over the picture's own memory. The rows are then deflated as one zlib stream and framed
 * as signature, IHDR, optional pHYs, IDAT and IEND chunks. chooseFilter picks none or up for each
 * row from a histogram of sampled bytes. m_rows holds the row being filtered and the row above it
 * as they were, since the output overwrites them.
 */
#include "export/PngEncoder.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <libdeflate.h>

namespace {

// Every this many pixels of a row count in the choice of its filter.
constexpr int kFilterSampleStep = 4;

void putChunk(uchar*& at, const char* type, const uchar* data, quint32 length)
{
    qToBigEndian<quint32>(length, at);
    std::memcpy(at + 4, type, 4);
    if (length)
        std::memcpy(at + 8, data, length);
    // The CRC covers the chunk's type and data, not its length; at then moves past 12 + length
    // bytes.
    const quint32 crc = libdeflate_crc32(0, at + 4, size_t(length) + 4);
    qToBigEndian<quint32>(crc, at + 8 + length);
    at += 12 + length;
}

} // namespace

PngEncoder::PngEncoder()
    : m_compressor(libdeflate_alloc_compressor(kDeflateLevel))
{
}

PngEncoder::~PngEncoder()
{
    libdeflate_free_compressor(m_compressor);
}

int PngEncoder::chooseFilter(const QRgb* row, const QRgb* above, int width)
{
    // The filter whose bytes have the lower entropy: the larger sum of n log n over the counts.
    int plain[256] = {}, up[256] = {};
    int samples = 0;
    for (int x = 0; x < width; x += kFilterSampleStep, ++samples) {
        const QRgb p = row[x], q = above[x];
        ++plain[qRed(p)];
        ++plain[qGreen(p)];
        ++plain[qBlue(p)];
        // Differences wrap modulo 256, as the up filter stores them.
        ++up[uchar(qRed(p) - qRed(q))];
        ++up[uchar(qGreen(p) - qGreen(q))];
        ++up[uchar(qBlue(p) - qBlue(q))];
    }
    // A count can reach every sampled byte, 3 a sample, so the table runs from 0 to that count.
    if (m_weights.size() < size_t(samples) * 3 + 1) {
        m_weights.resize(size_t(samples) * 3 + 1);
        for (size_t n = 1; n < m_weights.size(); ++n)
            m_weights[n] = float(double(n) * std::log2(double(n)));
    }
    // Concentrated counts score higher: three equal bytes give 3 log2 3 ≈ 4.75, three distinct
    // ones 0.
    float plainOrder = 0, upOrder = 0;
    for (int v = 0; v < 256; ++v) {
        plainOrder += m_weights[size_t(plain[v])];
        upOrder += m_weights[size_t(up[v])];
    }
    // A tie keeps the row unfiltered.
    return upOrder > plainOrder ? 2 : 0;
}

size_t PngEncoder::filterRowsInPlace(QImage& picture)
{
    const int width = picture.width();
    const size_t rowBytes = size_t(width) * 3 + 1;
    const size_t pixelBytes = size_t(width) * sizeof(QRgb);
    // Row y's output (3 width + 1 bytes) ends before row y + 1 begins (4 width bytes a row), so
    // the rows can be written over the pixels from the top, once each row is copied aside.
    auto* row = reinterpret_cast<QRgb*>(m_rows.reserve(pixelBytes * 2));
    QRgb* above = row + width;
    uchar* bits = picture.bits();
    uchar* out = bits;
    for (int y = 0; y < picture.height(); ++y, out += rowBytes) {
        // Earlier rows' output reaches into this row's memory (row 0's from its first byte), so
        // the row is copied aside before writing.
        std::memcpy(row, bits + qsizetype(y) * picture.bytesPerLine(), pixelBytes);
        // The first row has nothing above it.
        const int filter = y > 0 ? chooseFilter(row, above, width) : 0;
        out[0] = uchar(filter);
        uchar* o = out + 1;
        if (filter == 2) {
            for (int x = 0; x < width; ++x) {
                *o++ = uchar(qRed(row[x]) - qRed(above[x]));
                *o++ = uchar(qGreen(row[x]) - qGreen(above[x]));
                *o++ = uchar(qBlue(row[x]) - qBlue(above[x]));
            }
        } else {
            for (int x = 0; x < width; ++x) {
                *o++ = uchar(qRed(row[x]));
                *o++ = uchar(qGreen(row[x]));
                *o++ = uchar(qBlue(row[x]));
            }
        }
        // The row just read becomes the one above for the next row.
        std::swap(row, above);
    }
    return rowBytes * size_t(picture.height());
}

QByteArray PngEncoder::encode(QImage& picture)
{
    // A null picture, or a compressor that could not be allocated, gives no data.
    if (picture.isNull() || !m_compressor)
        return {};
    // The filter reads four bytes a pixel, as RGB32 stores them.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const size_t filteredSize = filterRowsInPlace(picture);
    // The bound guarantees room for the stream, so a zero result means failure.
    uchar* deflated = m_deflated.reserve(libdeflate_zlib_compress_bound(m_compressor, filteredSize));
    const size_t deflatedSize = libdeflate_zlib_compress(
        m_compressor, picture.constBits(), filteredSize, deflated, m_deflated.capacity());
    // A chunk length must fit in 31 bits.
    if (deflatedSize == 0 || deflatedSize > 0x7fffffff)
        return {};

    uchar header[13];
    qToBigEndian<quint32>(quint32(picture.width()), header);
    qToBigEndian<quint32>(quint32(picture.height()), header + 4);
    header[8] = 8; // bits a sample
    header[9] = 2; // RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, not interlaced
    // The resolution, in pixels a metre, as Qt's writer records it.
    const bool resolution = picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0;
    uchar physical[9];
    qToBigEndian<quint32>(quint32(picture.dotsPerMeterX()), physical);
    qToBigEndian<quint32>(quint32(picture.dotsPerMeterY()), physical + 4);
    physical[8] = 1;

    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // Signature 8 bytes, IHDR 12 + 13, pHYs 12 + 9, IDAT 12 + the stream, IEND 12.
    QByteArray png(qsizetype(8 + 25 + (resolution ? 21 : 0) + 12 + deflatedSize + 12), Qt::Uninitialized);
    auto* at = reinterpret_cast<uchar*>(png.data());
    std::memcpy(at, signature, 8);
    at += 8;
    putChunk(at, "IHDR", header, sizeof header);
    if (resolution)
        putChunk(at, "pHYs", physical, sizeof physical);
    putChunk(at, "IDAT", deflated, quint32(deflatedSize));
    putChunk(at, "IEND", nullptr, 0);
    return png;
}
