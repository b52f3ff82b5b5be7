#include "export/PdfImageEncoder.h"

#include <QtEndian>
#include <vector>
#include <zlib.h>

namespace {

// Deflates rows handed to it one at a time.
class RowDeflater {
public:
    RowDeflater()
    {
        m_stream.zalloc = Z_NULL;
        m_stream.zfree = Z_NULL;
        m_stream.opaque = Z_NULL;
        m_ok = deflateInit(&m_stream, PdfImageEncoder::kDeflateLevel) == Z_OK;
    }
    ~RowDeflater() { deflateEnd(&m_stream); }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    void add(const uchar* data, size_t size) { run(data, size, Z_NO_FLUSH); }
    QByteArray finish()
    {
        run(nullptr, 0, Z_FINISH);
        return m_ok ? m_out : QByteArray();
    }

private:
    void run(const uchar* data, size_t size, int flush)
    {
        if (!m_ok)
            return;
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = uInt(size);
        uchar buffer[65536];
        int result;
        do {
            m_stream.next_out = buffer;
            m_stream.avail_out = sizeof buffer;
            result = deflate(&m_stream, flush);
            if (result == Z_STREAM_ERROR) {
                m_ok = false;
                return;
            }
            m_out.append(reinterpret_cast<const char*>(buffer), qsizetype(sizeof buffer - m_stream.avail_out));
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    z_stream m_stream {};
    QByteArray m_out;
    bool m_ok = false;
};

struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = -1;
    int interlace = 0;
    bool transparency = false;
    QByteArray idat;
};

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
    if (std::optional<PdfImageData> kept = passThroughPNG(png)) {
        if (!maxPixels.isValid() || (kept->width <= maxPixels.width() && kept->height <= maxPixels.height()))
            return *kept;
    }
    return encode(QImage::fromData(png, "PNG"), maxPixels);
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
