#pragma once
// PNG data into a picture, with the pixels Image::imageWithData reads from it, on any thread. Plain 8-bit RGB
// and RGBA pictures (stored ink) are inflated with libdeflate into a picture handed in for reuse;
// anything else goes through Qt's reader. A worker keeps one decoder for all its pictures.
#include "export/PngRows.h"

#include <QImage>

class PngDecoder {
public:
    // `reuse` receives the pixels when it has the size and format they need and nothing else
    // shares it; otherwise a new picture is made.
    QImage decode(const QByteArray& png, QImage reuse = QImage());

private:
    PngRows m_rows;
};
