#pragma once
// Small images for tests: solid fills, noise, files written into a folder, and JPEG bytes that carry an
// EXIF orientation.
#include "platform/foundation/ImageOrientation.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace ImageFixtures {

// A w x h pixel image filled with `color`, of the given scale.
QImage solid(int w, int h, const QColor& color, double scale = 1);
// A w x h opaque image of noise, the same for the same seed (large as PNG, and a torn or mixed-up
// copy shows).
QImage noise(int w, int h, quint32 seed);
// Writes `image` as PNG to dir/name; fails the test when it cannot.
bool writePng(const QString& dir, const QString& name, const QImage& image);
// JPEG bytes of `image` with an EXIF block whose orientation is `exifOrientation` (1-8).
QByteArray jpegWithExifOrientation(const QImage& image, int exifOrientation);
// Colour of the pixel at (x, y), un-premultiplied.
QColor pixel(const QImage& image, int x, int y);
// True when the colours differ by at most `tolerance` in each channel (0-255).
bool near(const QColor& a, const QColor& b, int tolerance = 2);

} // namespace ImageFixtures
