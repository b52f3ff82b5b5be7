#pragma once
// PNG data into a picture, with the pixels Image::imageWithData reads from it, on any thread. Plain 8-bit RGB
// and RGBA pictures (stored ink, the bundle's pictures) are inflated with libdeflate (several
// times faster than Qt's reader) into a picture handed in for reuse; anything else goes through
// Qt's reader. A worker keeps one decoder for all its pictures.
#include "platform/foundation/PngRows.h"

#include <QImage>

class PngDecoder {
public:
    // `reuse` receives the pixels when it has the size and format they need and nothing else
    // shares it; otherwise a new picture is made.
    QImage decode(const QByteArray& png, QImage reuse = QImage());
    // The same for a plain 8-bit RGB or RGBA picture only: null for any other data, damaged data
    // included (Qt's reader then has its say). `info` is what PngRows::scan found in `png`.
    QImage decodePlain(const QByteArray& png, const PngRows::Info& info, QImage reuse = QImage());

private:
    PngRows m_rows;
};
