#include "ink/CanvasChangeRecord.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
constexpr quint8 kCanvasChangeVersion = 1;
// Fast enough on the writer for a whole page well within the time a change has to be on the disk.
constexpr int kCanvasPixelsCompression = 1;

QByteArray rowBytes(const QImage& pixels)
{
    const qsizetype row = qsizetype(pixels.width()) * 4;
    QByteArray raw(row * pixels.height(), Qt::Uninitialized);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(raw.data() + row * y, pixels.constScanLine(y), size_t(row));
    return raw;
}
} // namespace

QByteArray CanvasChangeRecord::encoded() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kCanvasChangeVersion << qint32(pageSize.width()) << qint32(pageSize.height()) << qint32(rect.x())
        << qint32(rect.y()) << qint32(rect.width()) << qint32(rect.height()) << writingPosition
        << writingPositionLanscape << writingPositionLanscapeInverted;
    const bool hasPixels = !pixels.isNull();
    out << hasPixels;
    if (hasPixels) {
        const QImage rgba = pixels.format() == QImage::Format_RGBA8888_Premultiplied
            ? pixels
            : pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        out << qCompress(rowBytes(rgba), kCanvasPixelsCompression);
    }
    return bytes;
}

std::optional<CanvasChangeRecord> CanvasChangeRecord::decoded(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    in >> version;
    if (version != kCanvasChangeVersion)
        return std::nullopt;
    qint32 pageWidth = 0, pageHeight = 0, x = 0, y = 0, width = 0, height = 0;
    CanvasChangeRecord record;
    bool hasPixels = false;
    in >> pageWidth >> pageHeight >> x >> y >> width >> height >> record.writingPosition
        >> record.writingPositionLanscape >> record.writingPositionLanscapeInverted >> hasPixels;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    if (pageWidth <= 0 || pageHeight <= 0 || pageWidth > kLargestPageSide || pageHeight > kLargestPageSide)
        return std::nullopt;
    record.pageSize = QSize(pageWidth, pageHeight);
    record.rect = QRect(x, y, width, height);
    // An empty rectangle changes only the writing positions (an undo step without pixels).
    if (width < 0 || height < 0 || (!record.rect.isEmpty() && !QRect(QPoint(0, 0), record.pageSize).contains(record.rect)))
        return std::nullopt;
    for (float position : { record.writingPosition, record.writingPositionLanscape, record.writingPositionLanscapeInverted }) {
        if (!std::isfinite(position))
            return std::nullopt;
    }
    if (hasPixels) {
        QByteArray compressed;
        in >> compressed;
        const qsizetype expected = qsizetype(width) * height * 4;
        // qCompress leads with the size it inflates to: checked before anything is allocated.
        if (in.status() != QDataStream::Ok || record.rect.isEmpty() || compressed.size() < 4
            || qFromBigEndian<quint32>(compressed.constData()) != quint32(expected))
            return std::nullopt;
        const QByteArray raw = qUncompress(compressed);
        if (raw.size() != expected)
            return std::nullopt;
        QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
        if (pixels.isNull())
            return std::nullopt;
        for (int row = 0; row < height; ++row)
            std::memcpy(pixels.scanLine(row), raw.constData() + qsizetype(row) * width * 4, size_t(width) * 4);
        record.pixels = pixels;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return record;
}
