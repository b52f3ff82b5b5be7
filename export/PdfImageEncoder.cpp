#include "export/PdfImageEncoder.h"

#include <QRect>
#include <cstring>
#include <libdeflate.h>

namespace {

// The columns of a row of RGBA samples whose alpha is not zero: first and last, or -1.
std::pair<int, int> markedColumns(const uchar* row, int width)
{
    int left = 0;
    while (left < width && !row[left * 4 + 3])
        ++left;
    if (left == width)
        return { -1, -1 };
    int right = width - 1;
    while (!row[right * 4 + 3])
        --right;
    return { left, right };
}

} // namespace

PdfImageEncoder::PdfImageEncoder()
    : m_compressor(libdeflate_alloc_compressor(kDeflateLevel))
{
}

PdfImageEncoder::~PdfImageEncoder()
{
    libdeflate_free_compressor(m_compressor);
}

QByteArray PdfImageEncoder::deflate(const uchar* data, size_t size)
{
    if (!m_compressor)
        return {};
    // Into a buffer of the worst case kept for the next picture (only what is written of it is
    // ever touched), then copied out at its real size, which is small.
    uchar* out = m_deflated.reserve(libdeflate_zlib_compress_bound(m_compressor, size));
    const size_t written = libdeflate_zlib_compress(m_compressor, data, size, out, m_deflated.capacity());
    return QByteArray(reinterpret_cast<const char*>(out), qsizetype(written));
}

std::optional<PdfImageData> PdfImageEncoder::passThrough(const QByteArray& png, const PngRows::Info& info)
{
    if (info.bitDepth != 8 || info.interlace != 0 || info.transparency
        || (info.colourType != 0 && info.colourType != 2) || info.dataBytes == 0 || info.width == 0
        || info.height == 0 || info.width > 1u << 20 || info.height > 1u << 20)
        return std::nullopt;
    PdfImageData data;
    data.width = int(info.width);
    data.height = int(info.height);
    data.components = info.colourType == 2 ? 3 : 1;
    data.colour = PngRows::joinedData(png, info);
    data.decodeParms = "<</Predictor 15 /Colors " + QByteArray::number(data.components)
        + " /BitsPerComponent 8 /Columns " + QByteArray::number(data.width) + ">>";
    return data;
}

std::optional<PdfImageData> PdfImageEncoder::passThroughPNG(const QByteArray& png)
{
    const std::optional<PngRows::Info> info = PngRows::scan(png);
    return info ? passThrough(png, *info) : std::nullopt;
}

PdfImageData PdfImageEncoder::encodePNG(const QByteArray& png, const QSize& maxPixels)
{
    const std::optional<PngRows::Info> info = PngRows::scan(png);
    const bool fits = info
        && (!maxPixels.isValid()
            || (info->width <= quint32(maxPixels.width()) && info->height <= quint32(maxPixels.height())));
    if (fits) {
        if (std::optional<PdfImageData> kept = passThrough(png, *info))
            return *kept;
        if (std::optional<PdfImageData> split = transcodePNG(png, *info))
            return *split;
    }
    return encode(QImage::fromData(png, "PNG"), maxPixels);
}

std::optional<PdfImageData> PdfImageEncoder::transcodePNG(const QByteArray& png, const PngRows::Info& info)
{
    // RGB data goes in as it is (passThrough): only RGBA is split here.
    if (info.colourType != 6 || !m_rows.read(png, info))
        return std::nullopt;
    PdfImageData data;
    data.width = m_rows.width();
    data.height = m_rows.height();
    data.parts.emplace();
    for (const QRect& rect : writtenParts()) {
        std::optional<PdfImageData::Part> part = splitPart(rect);
        if (!part)
            return std::nullopt;
        data.parts->push_back(std::move(*part));
    }
    return data;
}

std::vector<QRect> PdfImageEncoder::writtenParts() const
{
    // Rows with a mark, from their first to their last marked column; a run of blank rows long
    // enough (the space between lines of writing) starts a new part.
    std::vector<QRect> parts;
    int blankRows = 0;
    for (int y = 0; y < m_rows.height(); ++y) {
        const auto [left, right] = markedColumns(m_rows.row(y), m_rows.width());
        if (left < 0) {
            ++blankRows;
            continue;
        }
        const QRect marked(left, y, right - left + 1, 1);
        if (!parts.empty() && blankRows < kBlankRowsBetweenParts)
            parts.back() |= marked;
        else
            parts.push_back(marked);
        blankRows = 0;
    }
    return parts;
}

std::optional<PdfImageData::Part> PdfImageEncoder::splitPart(const QRect& rect)
{
    // Colour is written over the samples from the start of the rows (three bytes of every four,
    // never ahead of what is still to be read; the parts above are deflated already), alpha
    // into a buffer of its own.
    uchar* const colour = m_rows.memory();
    uchar* rgb = colour;
    uchar* const alpha = m_alpha.reserve(size_t(rect.width()) * size_t(rect.height()));
    uchar* a = alpha;
    uchar allOpaque = 0xff;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* p = m_rows.row(y) + size_t(rect.left()) * 4;
        for (int x = 0; x < rect.width(); ++x, p += 4) {
            const uchar r = p[0], g = p[1], b = p[2], alphaValue = p[3];
            *rgb++ = r;
            *rgb++ = g;
            *rgb++ = b;
            *a++ = alphaValue;
            allOpaque &= alphaValue;
        }
    }
    PdfImageData::Part part;
    part.rect = rect;
    const size_t pixels = size_t(rect.width()) * size_t(rect.height());
    part.colour = deflate(colour, pixels * 3);
    if (part.colour.isEmpty())
        return std::nullopt;
    if (allOpaque != 0xff)
        part.alpha = deflate(alpha, pixels);
    return part;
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
    const size_t pixels = size_t(data.width) * size_t(data.height);
    uchar* rgb = m_colour.reserve(pixels * 3);
    uchar* alpha = m_alpha.reserve(hasAlpha ? pixels : 0);
    bool opaque = true;
    for (int y = 0; y < data.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < data.width; ++x) {
            const QRgb p = row[x];
            *rgb++ = uchar(qRed(p));
            *rgb++ = uchar(qGreen(p));
            *rgb++ = uchar(qBlue(p));
            if (hasAlpha) {
                *alpha++ = uchar(qAlpha(p));
                opaque = opaque && qAlpha(p) == 255;
            }
        }
    }
    data.colour = deflate(m_colour.data(), pixels * 3);
    if (hasAlpha && !opaque)
        data.alpha = deflate(m_alpha.data(), pixels);
    return data;
}
