/*
 * Makes picture bytes in memory and writes them to disk: a valid baseline greyscale JPEG written
 * marker by marker, cut-off and garbled JPEGs, and a header-only BMP. It also waits on the main
 * run loop for background work. The JPEG and BMP headers are laid out by hand, while smallJpeg and
 * twoColours go through QImage.
 */
#include "support/PictureFixtures.h"

#include "support/ImageFixtures.h"

#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QtEndian>

namespace PictureFixtures {

namespace {

void marker(QByteArray& out, quint8 code, const QByteArray& body)
{
    out.append(char(0xFF)).append(char(code));
    // The length counts its own two bytes, so a 65-byte body is written as 67, high byte first.
    const quint16 length = quint16(body.size() + 2);
    out.append(char(length >> 8)).append(char(length & 0xFF));
    out += body;
}

QByteArray smallJpeg()
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    twoColours(64, 48, Qt::red, Qt::blue).save(&buffer, "JPEG", 90);
    return jpeg;
}

} // namespace

QByteArray plainGreyJpeg(int w, int h)
{
    QByteArray out("\xFF\xD8", 2);
    marker(out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1')); // one quantisation table
    QByteArray frame;
    // 8-bit samples, then height and width as big-endian 16-bit values, then one component with
    // 1x1 sampling and table 0; sizes above 65535 do not fit.
    frame.append(char(8)).append(char(h >> 8)).append(char(h & 0xFF)).append(char(w >> 8)).append(char(w & 0xFF));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    marker(out, 0xC0, frame);
    // One-code Huffman tables: DC difference 0 and AC end-of-block are each the 1-bit code "0".
    QByteArray dc(1, char(0x00));
    dc.append(char(1)).append(QByteArray(15, '\0')).append(char(0x00));
    marker(out, 0xC4, dc);
    QByteArray ac(1, char(0x10));
    ac.append(char(1)).append(QByteArray(15, '\0')).append(char(0x00));
    marker(out, 0xC4, ac);
    marker(out, 0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    // Two zero bits a block, then ones to fill the last byte.
    const qint64 blocks = qint64((w + 7) / 8) * ((h + 7) / 8);
    const qint64 bits = blocks * 2;
    out += QByteArray(int(bits / 8), '\0');
    // With an odd block count, such as 3 blocks (6 bits), one more byte, 0xFF >> 6 = 0x03, fills
    // the last two bits with ones.
    if (bits % 8)
        out.append(char(0xFF >> (bits % 8)));
    out.append("\xFF\xD9", 2);
    return out;
}

QByteArray truncatedJpeg(int keep)
{
    return smallJpeg().left(keep);
}

QByteArray jpegWithGarbage()
{
    QByteArray out("\xFF\xD8\xFF\xDB", 4);
    // The same 400 bytes are written on every run. They follow marker code 0xDB, so a reader takes
    // them as that marker's length and body.
    for (int i = 0; i < 400; ++i)
        out.append(char((i * 37 + 11) & 0xFF));
    return out;
}

QByteArray bmpHeaderOnly(int w, int h)
{
    QByteArray out(54, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(out.data() + at)); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(out.data() + at)); };
    out[0] = 'B';
    out[1] = 'M';
    // The file size field claims 54 header bytes plus 3 bytes a pixel: 2 x 2 claims 66, and none
    // of the pixel data follows.
    put32(2, 54 + quint32(w) * 3 * quint32(h));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    put16(26, 1);
    put16(28, 24);
    return out;
}

QImage twoColours(int w, int h, const QColor& left, const QColor& right)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, left);
    // The right half takes the odd column: width 5 gives 2 columns on the left and 3 on the right.
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    return image;
}

QString write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    // If the file cannot be opened, or fewer bytes are written than given, the result is "".
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // Time is checked only between waits of up to 50 ms, and done is not checked again once
        // the time is up.
        if (timer.elapsed() > timeoutMs)
            return false;
        RunLoop::main().waitForCrossThreadCalls(50);
    }
    return true;
}

} // namespace PictureFixtures
