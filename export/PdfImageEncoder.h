#pragma once
// Pictures into PDF image streams, lossless, on any thread. PNG data that a PDF can hold as it is
// (8-bit grey or RGB, not interlaced, no transparency) goes in without being decoded; 8-bit RGBA
// (stored ink) is inflated and its rows split straight into the colour and alpha streams; anything
// else is decoded by Qt and deflated, its alpha as a soft mask.
#include "export/PdfImageData.h"

#include <QImage>
#include <QSize>
#include <optional>

class PdfImageEncoder {
public:
    // `maxPixels`: the picture is first reduced to that size when it is larger (empty: as it is).
    static PdfImageData encode(const QImage& image, const QSize& maxPixels = QSize());
    static PdfImageData encodePNG(const QByteArray& png, const QSize& maxPixels = QSize());
    // The PNG's own compressed data, when a PDF can take it unchanged.
    static std::optional<PdfImageData> passThroughPNG(const QByteArray& png);

    static constexpr int kDeflateLevel = 1;

    struct PngHeader;

private:
    static std::optional<PdfImageData> transcodePNG(const PngHeader& header);
};
