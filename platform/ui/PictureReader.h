#pragma once
// Reads a picture the user picked (any size, any format Qt reads) without ever asking for more
// memory than a photo needs: the size is checked before decoding, large pictures are decoded
// already scaled down (JPEG decodes at a fraction of its size), the decoder's allocations are
// capped, and a photo's EXIF orientation is applied to the pixels. Safe on any thread.
#include <QImage>
#include <QSize>
#include <QString>

class PictureReader {
public:
    enum class Error {
        None,
        Missing, // no such file, or it cannot be opened
        NotAPicture, // no image format Qt reads recognises it
        Damaged, // recognised, but its data cannot be decoded, or it is cut short (a JPEG)
        TooLarge, // more pixels than can be decoded safely
    };

    struct Result {
        QImage image; // upright (orientation applied), scale 1; null on error
        Error error = Error::None;
        QSize storedSize; // the picture's own size in pixels, when its header could be read
        bool ok() const { return error == Error::None; }
    };

    // The longest side a picked picture is delivered with; larger ones are scaled down.
    static constexpr int kMaxDeliveredSide = 4096;
    // Pictures with a side beyond this, or more pixels than kMaxPixels, are refused unread.
    static constexpr int kMaxStoredSide = 65535;
    static constexpr qint64 kMaxPixels = qint64(400) * 1000 * 1000;
    // The decoder's allocation cap (QImageReader::setAllocationLimit), in megabytes.
    static constexpr int kAllocationLimitMB = 256;

    // The whole picture, its longer side at most maxSide pixels (a large JPEG comes at the
    // largest of 1/2, 1/4 or 1/8 of its size that fits).
    static Result read(const QString& path, int maxSide = kMaxDeliveredSide);
    // A small picture fitting `box` pixels (aspect kept), for thumbnails.
    static Result thumbnail(const QString& path, QSize box);
    // A square of side x side pixels cut from the middle of the picture (photo grids).
    static Result squareThumbnail(const QString& path, int side);

    // The string-table key of the message shown for an error ("" for None).
    static QString messageKey(Error error);
    // File-name patterns of the formats Qt reads here ("*.jpg", "*.png", ...).
    static QStringList nameFilters();

private:
    // cover: scaled to cover `box` and cut to it, else scaled to fit inside it.
    static Result decode(const QString& path, QSize box, bool cover = false);
};
