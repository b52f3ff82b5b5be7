#pragma once
// Pictures into PDF image streams, lossless, on any thread. PNG data that a PDF can hold as it is
// (8-bit grey or RGB, not interlaced, no transparency) goes in without being decoded; 8-bit RGBA
// (stored ink) is inflated and split straight into the colour and alpha streams of the bands that
// hold writing, the blank rows between lines of writing left out; anything else is decoded by Qt
// and deflated, its alpha as a soft mask. An encoder keeps its buffers and
// its compressor from one picture to the next: a worker uses one for all its pictures.
#include "platform/foundation/GrowingBuffer.h"
#include "export/PdfImageData.h"
#include "platform/foundation/PngRows.h"

#include <QImage>
#include <QSize>
#include <optional>

struct libdeflate_compressor;

class PdfImageEncoder {
public:
    PdfImageEncoder();
    ~PdfImageEncoder();
    PdfImageEncoder(const PdfImageEncoder&) = delete;
    PdfImageEncoder& operator=(const PdfImageEncoder&) = delete;

    // `maxPixels`: the picture is first reduced to that size when it is larger (empty: as it is).
    PdfImageData encode(const QImage& image, const QSize& maxPixels = QSize());
    PdfImageData encodePNG(const QByteArray& png, const QSize& maxPixels = QSize());
    // The PNG's own compressed data, when a PDF can take it unchanged.
    static std::optional<PdfImageData> passThroughPNG(const QByteArray& png);

    // On pages of ink, libdeflate's level 3 takes less time than its fastest level (1) and makes
    // streams 5 % smaller; higher levels save a few per cent more at a third more time.
    static constexpr int kDeflateLevel = 3;
    // Fewer blank rows than this between marks stay in one part: a part costs two objects and the
    // compressor's set-up, a blank row of a page a few bytes and far less time.
    static constexpr int kBlankRowsBetweenParts = 16;

private:
    static std::optional<PdfImageData> passThrough(const QByteArray& png, const PngRows::Info& info);
    std::optional<PdfImageData> transcodePNG(const QByteArray& png, const PngRows::Info& info);
    // The bands of the rows just read that hold marks, each from its first to its last marked column.
    std::vector<QRect> writtenParts() const;
    std::optional<PdfImageData::Part> splitPart(const QRect& rect);
    QByteArray deflate(const uchar* data, size_t size);

    libdeflate_compressor* m_compressor;
    PngRows m_rows;
    GrowingBuffer m_colour;
    GrowingBuffer m_alpha;
    GrowingBuffer m_deflated;
};
