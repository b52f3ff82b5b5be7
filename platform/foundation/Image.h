#pragma once
// Helpers for images as the application passes them around: a QImage whose devicePixelRatio() is
// its scale (1 or 2) and which may carry an orientation flag. The flag lives in the image's text
// under kOrientationKey (absent = Up), so it travels with copies of the QImage. Drawing through
// drawImage() honours it; pointSize() reports the size as seen.
#include "platform/foundation/ImageOrientation.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

class QPainter;

class Image {
public:
    static constexpr const char* kOrientationKey = "InkwardenOrientation";

    // Absent flag = Up. A stored value outside 0-7 is returned as it is (callers that must
    // refuse it check isValidOrientation()).
    static ImageOrientation orientation(const QImage& image);
    static void setOrientation(QImage& image, ImageOrientation orientation);
    static bool isValidOrientation(ImageOrientation orientation);
    // The flags that turn the picture a quarter (stored width becomes the height seen).
    static bool isQuarterTurn(ImageOrientation orientation);
    // EXIF orientation 1-8 -> flag; anything else -> Up.
    static ImageOrientation fromExif(int exifOrientation);
    static int toExif(ImageOrientation orientation);

    // Size in points as seen: pixels / scale, sides exchanged for quarter-turn flags.
    static QSizeF pointSize(const QImage& image);
    // Maps stored pixel coordinates (0..W, 0..H) onto upright coordinates (0..w, 0..h) in pixels.
    static QTransform orientationTransform(ImageOrientation orientation, QSize storedPixels);

    // Draws the image upright into `rect` (points of the painter), stretching it to fill.
    static void drawImage(QPainter& painter, const QImage& image, const QRectF& rect);
    // Draws the stored pixels into `rect` ignoring the flag.
    static void drawImageIgnoringOrientation(QPainter& painter, const QImage& image, const QRectF& rect);

    // Decodes PNG, JPEG and the other formats Qt reads. Pixels stay as stored; a photo's EXIF
    // orientation becomes the flag. The result has the given scale. Null on failure.
    static QImage imageWithData(const QByteArray& data, double scale = 1);
    static QImage imageWithContentsOfFile(const QString& path, double scale = 1);
    // PNG of the stored pixels; the flag is not written (as the platform's PNG encoding does).
    static QByteArray pngRepresentation(const QImage& image);

private:
    static QImage decode(class QImageReader& reader, double scale);
    // A plain 8-bit RGB or RGBA PNG without text, decoded as Qt's reader decodes it but faster
    // (PngDecoder); null for anything else, which the reader then takes.
    static QImage decodePlainPng(const QByteArray& data, double scale);
};
