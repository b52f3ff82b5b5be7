#include "export/PdfImageEncoder.h"

#include <QRect>
#include <QtEndian>
#include <vector>
#include <libdeflate.h>

namespace {

// Collects rows and deflates them at the end into one zlib stream (libdeflate works on whole
// buffers, and is quicker at it than zlib).
class RowDeflater {
public:
    explicit RowDeflater(size_t expectedBytes = 0) { m_rows.reserve(expectedBytes); }

    void add(const uchar* data, size_t size) { m_rows.insert(m_rows.end(), data, data + size); }
    QByteArray finish()
    {
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(PdfImageEncoder::kDeflateLevel);
        if (!compressor)
            return {};
        QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, m_rows.size())), Qt::Uninitialized);
        const size_t size = libdeflate_zlib_compress(compressor, m_rows.data(), m_rows.size(), out.data(), size_t(out.size()));
        libdeflate_free_compressor(compressor);
        out.truncate(qsizetype(size));
        std::vector<uchar>().swap(m_rows);
        return out;
    }

private:
    std::vector<uchar> m_rows;
};

} // namespace

struct PdfImageEncoder::PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = -1;
    int interlace = 0;
    bool transparency = false;
    QByteArray idat;
};

namespace {

using PngHeader = PdfImageEncoder::PngHeader;

std::optional<PngHeader> readPNG(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        return std::nullopt;
    PngHeader header;
    qsizetype at = signature.size();
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > quint32(png.size() - at - 12))
            return std::nullopt;
        const char* data = png.constData() + at + 8;
        if (type == "IHDR" && length >= 13) {
            header.width = qFromBigEndian<quint32>(data);
            header.height = qFromBigEndian<quint32>(data + 4);
            header.bitDepth = uchar(data[8]);
            header.colourType = uchar(data[9]);
            header.interlace = uchar(data[12]);
        } else if (type == "tRNS") {
            header.transparency = true;
        } else if (type == "IDAT") {
            header.idat.append(data, qsizetype(length));
        } else if (type == "IEND") {
            return header;
        }
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

// Undoes a PNG row filter in place (`above`: the previous row, already undone, or zeros).
bool unfilterRow(uchar filter, uchar* row, const uchar* above, size_t length, size_t bpp)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + ((i >= bpp ? row[i - bpp] : 0) + above[i]) / 2);
        return true;
    case 4:
        for (size_t i = 0; i < length; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = above[i];
            const int c = i >= bpp ? above[i - bpp] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            row[i] = uchar(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    default:
        return false;
    }
}

// The zlib stream inflated into `out`, which it must fill exactly.
bool inflateInto(const QByteArray& zlibStream, std::vector<uchar>& out)
{
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (!decompressor)
        return false;
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor, zlibStream.constData(), size_t(zlibStream.size()), out.data(), out.size(), nullptr);
    libdeflate_free_decompressor(decompressor);
    return result == LIBDEFLATE_SUCCESS;
}

} // namespace

std::optional<PdfImageData> PdfImageEncoder::passThroughPNG(const QByteArray& png)
{
    const std::optional<PngHeader> header = readPNG(png);
    if (!header || header->bitDepth != 8 || header->interlace != 0 || header->transparency
        || (header->colourType != 0 && header->colourType != 2) || header->idat.isEmpty()
        || header->width == 0 || header->height == 0 || header->width > 1u << 20 || header->height > 1u << 20)
        return std::nullopt;
    PdfImageData data;
    data.width = int(header->width);
    data.height = int(header->height);
    data.components = header->colourType == 2 ? 3 : 1;
    data.colour = header->idat;
    data.decodeParms = "<</Predictor 15 /Colors " + QByteArray::number(data.components)
        + " /BitsPerComponent 8 /Columns " + QByteArray::number(data.width) + ">>";
    return data;
}

PdfImageData PdfImageEncoder::encodePNG(const QByteArray& png, const QSize& maxPixels)
{
    const std::optional<PngHeader> header = readPNG(png);
    const bool fits = header
        && (!maxPixels.isValid() || (header->width <= quint32(maxPixels.width()) && header->height <= quint32(maxPixels.height())));
    if (fits) {
        if (std::optional<PdfImageData> kept = passThroughPNG(png))
            return *kept;
        if (std::optional<PdfImageData> split = transcodePNG(*header))
            return *split;
    }
    return encode(QImage::fromData(png, "PNG"), maxPixels);
}

std::optional<PdfImageData> PdfImageEncoder::transcodePNG(const PngHeader& header)
{
    if (header.bitDepth != 8 || header.interlace != 0 || header.transparency
        || (header.colourType != 2 && header.colourType != 6) || header.width == 0 || header.height == 0
        || header.width > 1u << 15 || header.height > 1u << 15 || header.idat.size() < 6)
        return std::nullopt;
    const int channels = header.colourType == 6 ? 4 : 3;
    const size_t stride = size_t(header.width) * size_t(channels);
    const size_t rowBytes = stride + 1;
    std::vector<uchar> raw(rowBytes * header.height);
    if (!inflateInto(header.idat, raw))
        return std::nullopt;

    // Rows undone in place; for RGBA the box of the pixels that are not fully transparent.
    std::vector<uchar> zeros(stride, 0);
    QRect box;
    for (quint32 y = 0; y < header.height; ++y) {
        uchar* row = raw.data() + y * rowBytes + 1;
        const uchar* above = y > 0 ? raw.data() + (y - 1) * rowBytes + 1 : zeros.data();
        if (!unfilterRow(row[-1], row, above, stride, size_t(channels)))
            return std::nullopt;
        if (channels == 4) {
            int left = -1, right = -1;
            for (quint32 x = 0; x < header.width; ++x) {
                if (row[x * 4 + 3]) {
                    if (left < 0)
                        left = int(x);
                    right = int(x);
                }
            }
            if (left >= 0)
                box |= QRect(left, int(y), right - left + 1, 1);
        }
    }

    PdfImageData data;
    data.width = int(header.width);
    data.height = int(header.height);
    RowDeflater colour(channels == 4 ? size_t(box.width()) * box.height() * 3 : stride * header.height);
    if (channels == 3) {
        for (quint32 y = 0; y < header.height; ++y)
            colour.add(raw.data() + y * rowBytes + 1, stride);
        data.colour = colour.finish();
        return data.colour.isEmpty() ? std::nullopt : std::optional<PdfImageData>(data);
    }
    if (box.isEmpty()) {
        data.crop = QRect(0, 0, 0, 0);
        return data;
    }
    // Only the box goes in: nothing around it shows.
    if (box != QRect(0, 0, data.width, data.height))
        data.crop = box;
    RowDeflater alpha(size_t(box.width()) * box.height());
    std::vector<uchar> rgbRow(size_t(box.width()) * 3);
    std::vector<uchar> alphaRow(size_t(box.width()));
    uchar allOpaque = 0xff;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* p = raw.data() + size_t(y) * rowBytes + 1 + size_t(box.left()) * 4;
        uchar* rgb = rgbRow.data();
        for (int x = 0; x < box.width(); ++x, p += 4) {
            *rgb++ = p[0];
            *rgb++ = p[1];
            *rgb++ = p[2];
            alphaRow[size_t(x)] = p[3];
            allOpaque &= p[3];
        }
        colour.add(rgbRow.data(), rgbRow.size());
        alpha.add(alphaRow.data(), alphaRow.size());
    }
    data.colour = colour.finish();
    if (allOpaque != 0xff)
        data.alpha = alpha.finish();
    if (data.colour.isEmpty())
        return std::nullopt;
    return data;
}

PdfImageData PdfImageEncoder::encode(const QImage& source, const QSize& maxPixels)
{
    if (source.isNull())
        return {};
    QImage image = source;
    if (maxPixels.isValid() && !maxPixels.isEmpty()
        && (image.width() > maxPixels.width() || image.height() > maxPixels.height()))
        image = image.scaled(maxPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool hasAlpha = image.hasAlphaChannel();
    image = image.convertToFormat(hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    PdfImageData data;
    data.width = image.width();
    data.height = image.height();
    RowDeflater colour;
    RowDeflater alpha;
    std::vector<uchar> rgbRow(size_t(data.width) * 3);
    std::vector<uchar> alphaRow(size_t(data.width));
    bool opaque = true;
    for (int y = 0; y < data.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* rgb = rgbRow.data();
        for (int x = 0; x < data.width; ++x) {
            const QRgb p = row[x];
            *rgb++ = uchar(qRed(p));
            *rgb++ = uchar(qGreen(p));
            *rgb++ = uchar(qBlue(p));
            alphaRow[size_t(x)] = uchar(qAlpha(p));
            opaque = opaque && qAlpha(p) == 255;
        }
        colour.add(rgbRow.data(), rgbRow.size());
        if (hasAlpha)
            alpha.add(alphaRow.data(), alphaRow.size());
    }
    data.colour = colour.finish();
    if (hasAlpha && !opaque)
        data.alpha = alpha.finish();
    return data;
}
