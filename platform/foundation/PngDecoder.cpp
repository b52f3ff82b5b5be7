/*
 * Decodes PNG data into a QImage. Plain 8-bit RGB or RGBA data goes through the PngRows member,
 * whose buffers are kept between calls. Any null result, from damaged or unsupported data, falls
 * back to Image::imageWithData.
 */
#include "platform/foundation/PngDecoder.h"

#include "platform/foundation/Image.h"

QImage PngDecoder::decode(const QByteArray& png, QImage reuse)
{
    const std::optional<PngRows::Info> info = PngRows::scan(png);
    QImage image = info ? decodePlain(png, *info, std::move(reuse)) : QImage();
    return image.isNull() ? Image::imageWithData(png) : image;
}

QImage PngDecoder::decodePlain(const QByteArray& png, const PngRows::Info& info, QImage reuse)
{
    if (!info.plain || !m_rows.read(png, info))
        return {};
    const bool alpha = m_rows.channels() == 4;
    // What Qt's reader makes of these: straight alpha, or opaque RGB.
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QSize size(m_rows.width(), m_rows.height());
    QImage image = std::move(reuse);
    // The handed-in image is reused only when it is unshared and has the same size and format;
    // otherwise writing through bits() would detach it into a copy anyway.
    if (image.size() != size || image.format() != format || !image.isDetached())
        image = QImage(size, format);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(1);
    uchar* bits = image.bits();
    for (int y = 0; y < size.height(); ++y) {
        const uchar* p = m_rows.row(y);
        auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * image.bytesPerLine());
        // Samples arrive as R, G, B and optionally A bytes and are packed into QRgb, with alpha
        // left straight to match Format_ARGB32.
        if (alpha) {
            for (int x = 0; x < size.width(); ++x, p += 4)
                out[x] = qRgba(p[0], p[1], p[2], p[3]);
        } else {
            for (int x = 0; x < size.width(); ++x, p += 3)
                out[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    return image;
}
