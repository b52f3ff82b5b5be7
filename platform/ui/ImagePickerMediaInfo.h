#pragma once
// What the image picker hands its delegate for one picked item.
#include <QImage>
#include <QString>

struct ImagePickerMediaInfo {
    // The media type of a picture (the only kind this platform's picker offers).
    static constexpr const char* kMediaTypeImage = "public.image";

    QString mediaType; // kMediaTypeImage for a picture
    QImage originalImage; // upright, scale 1, at most PictureReader::kMaxDeliveredSide a side
    QImage editedImage; // none: the picker offers no editing
    QString sourcePath; // the file it came from ("" for a camera photo)

    bool isImage() const { return mediaType == QLatin1String(kMediaTypeImage); }
};
