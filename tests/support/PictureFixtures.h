#pragma once
// Picture files a user might pick, made in code and small on disk: a huge JPEG (a plain grey
// picture of any size, written directly as a baseline JPEG, so 12,000 x 9,000 pixels take
// about 400 KB and no memory to make), damaged JPEGs, a bitmap header claiming a huge picture,
// and a folder of pictures for the picker; and a wait for the pictures read in the background.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace PictureFixtures {

// A baseline greyscale JPEG of w x h pixels, all mid grey (128).
QByteArray plainGreyJpeg(int w, int h);
// A JPEG whose header is cut short after `keep` bytes.
QByteArray truncatedJpeg(int keep = 120);
// A JPEG start marker followed by bytes that are no JPEG.
QByteArray jpegWithGarbage();
// A BMP header for w x h pixels with no pixel data after it.
QByteArray bmpHeaderOnly(int w, int h);
// w x h, left half `left`, right half `right` (tells turns apart).
QImage twoColours(int w, int h, const QColor& left, const QColor& right);
// Writes bytes to dir/name; returns the path ("" on failure).
QString write(const QString& dir, const QString& name, const QByteArray& bytes);
// Runs the answers of background work (pictures read on worker threads) until `done` holds;
// false when it did not within `timeoutMs` of real time.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

} // namespace PictureFixtures
