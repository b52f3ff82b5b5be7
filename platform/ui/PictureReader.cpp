#include "platform/ui/PictureReader.h"

#include "platform/foundation/Image.h"

#include <QFile>
#include <QImageReader>
#include <mutex>

namespace {

void capAllocations()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(PictureReader::kAllocationLimitMB); });
}

PictureReader::Error errorOf(const QImageReader& reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return PictureReader::Error::Missing;
    case QImageReader::UnsupportedFormatError:
        return PictureReader::Error::NotAPicture;
    default:
        return PictureReader::Error::Damaged;
    }
}

bool tooLarge(QSize stored)
{
    return stored.width() > PictureReader::kMaxStoredSide || stored.height() > PictureReader::kMaxStoredSide
        || qint64(stored.width()) * stored.height() > PictureReader::kMaxPixels;
}

// Decoding the whole picture (a format that cannot decode scaled) would pass the allocation cap.
bool fullDecodeTooLarge(QSize stored)
{
    return qint64(stored.width()) * stored.height() * 4 > qint64(PictureReader::kAllocationLimitMB) * 1024 * 1024;
}

// A JPEG ends with an end-of-image marker after its (last) scan; the decoder fills what a cut
// file lacks with grey and only warns. Markers before the first scan are walked by their lengths
// (so an embedded thumbnail's own end marker does not count); inside scan data a 0xFF byte is
// always followed by 0x00 or a restart marker, so the end marker found after it is the image's.
bool jpegIsComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const uchar* data = file.map(0, file.size());
    const qint64 size = file.size();
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qint64 at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const uchar marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return false; // ends before any scan
        const qint64 length = (qint64(data[at + 2]) << 8) | data[at + 3];
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    for (qint64 i = at; i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9)
            return true;
    }
    return false;
}

} // namespace

PictureReader::Result PictureReader::read(const QString& path, int maxSide)
{
    return decode(path, QSize(maxSide, maxSide));
}

PictureReader::Result PictureReader::thumbnail(const QString& path, QSize box)
{
    return decode(path, box);
}

PictureReader::Result PictureReader::squareThumbnail(const QString& path, int side)
{
    return decode(path, QSize(side, side), true);
}

PictureReader::Result PictureReader::decode(const QString& path, QSize box, bool cover)
{
    capAllocations();
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = Error::Missing;
        return result;
    }
    QImageReader reader(&file); // the format from the content, whatever the name says
    if (reader.format().isEmpty()) {
        result.error = Error::NotAPicture;
        return result;
    }
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    result.storedSize = stored;
    if (stored.isValid()) {
        if (tooLarge(stored)) {
            result.error = Error::TooLarge;
            return result;
        }
        // The box is upright; the scaled size is of the pixels as stored.
        const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize storedBox = quarterTurn ? box.transposed() : box;
        QSize target = stored.scaled(storedBox, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        // JPEG decodes at 1/2, 1/4 or 1/8 of its size directly: the largest of those that fits
        // spares scaling millions of pixels once more.
        const bool shrinks = target.width() < stored.width() && target.height() < stored.height();
        if (shrinks && !cover && reader.format() == "jpeg") {
            for (int d : { 2, 4, 8 }) {
                const QSize direct((stored.width() + d - 1) / d, (stored.height() + d - 1) / d);
                if (direct.width() <= storedBox.width() && direct.height() <= storedBox.height()) {
                    target = direct;
                    break;
                }
            }
        }
        if (shrinks) {
            if (!reader.supportsOption(QImageIOHandler::ScaledSize) && fullDecodeTooLarge(stored)) {
                result.error = Error::TooLarge;
                return result;
            }
            reader.setScaledSize(target.expandedTo(QSize(1, 1)));
        }
    }
    if (reader.format() == "jpeg" && !jpegIsComplete(path)) {
        result.error = Error::Damaged;
        return result;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = errorOf(reader);
        if (result.error == Error::Damaged && stored.isValid() && fullDecodeTooLarge(stored))
            result.error = Error::TooLarge; // refused by the allocation cap
        return result;
    }
    // A key written by an earlier save of ours is not this file's orientation: it is applied.
    if (!image.text(Image::kOrientationKey).isEmpty())
        image.setText(Image::kOrientationKey, "0");
    if (cover && (image.width() > box.width() || image.height() > box.height())) {
        const QSize cut = image.size().boundedTo(box);
        image = image.copy(QRect(QPoint((image.width() - cut.width()) / 2, (image.height() - cut.height()) / 2), cut));
    }
    image.setDevicePixelRatio(1);
    result.image = image;
    return result;
}

QString PictureReader::messageKey(Error error)
{
    switch (error) {
    case Error::None:
        return {};
    case Error::Missing:
        return "PictureMissing";
    case Error::NotAPicture:
        return "PictureNotAPicture";
    case Error::Damaged:
        return "PictureDamaged";
    case Error::TooLarge:
        return "PictureTooLarge";
    }
    return "PictureDamaged";
}

QStringList PictureReader::nameFilters()
{
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filters << "*." + QString::fromLatin1(format);
    return filters;
}
