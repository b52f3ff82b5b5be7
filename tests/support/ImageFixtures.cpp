/*
 * Makes test images and bytes: solid and seeded-noise images in premultiplied ARGB32, PNG files
 * written under a folder that is created as needed, and JPEG bytes with an Exif APP1 segment
 * spliced in after the start marker. pixel and near let tests compare colours.
 */
#include "support/ImageFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <cstdlib>

namespace ImageFixtures {

QImage solid(int w, int h, const QColor& color, double scale)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage noise(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

bool writePng(const QString& dir, const QString& name, const QImage& image)
{
    const QString path = QDir(dir).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

QByteArray jpegWithExifOrientation(const QImage& image, int exifOrientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG cannot store alpha, so the image is converted to RGB32 first and saved at quality 100.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 100);

    // APP1 "Exif": a little-endian TIFF header and one IFD with the orientation tag (0x0112).
    QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
    tiff.append("\x01\x00", 2); // one entry
    tiff.append("\x12\x01\x03\x00", 4); // tag 0x0112, type SHORT
    tiff.append("\x01\x00\x00\x00", 4); // count 1
    // The orientation goes in the low byte of a little-endian SHORT, padded with zeros to the
    // four-byte value field.
    tiff.append(char(exifOrientation)).append('\0').append("\0\0", 2);
    tiff.append("\x00\x00\x00\x00", 4); // no next IFD
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two bytes plus the payload but not the marker, and it is
    // big-endian, unlike the TIFF data.
    const quint16 length = quint16(app1.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment += app1;
    jpeg.insert(2, segment); // right after SOI
    return jpeg;
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    // Each of the four channels must be within tolerance: with 2, 100 against 102 passes and 100
    // against 103 fails.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace ImageFixtures
