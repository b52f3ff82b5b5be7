#pragma once
// The samples of a PNG of 8-bit RGB or RGBA, not interlaced, inflated with libdeflate and
// unfiltered in place into buffers kept from one picture to the next (one PngRows a worker).
#include "platform/foundation/GrowingBuffer.h"

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

struct libdeflate_decompressor;

class PngRows {
public:
    // What the chunks say, without decoding anything.
    struct Info {
        quint32 width = 0;
        quint32 height = 0;
        int bitDepth = 0;
        int colourType = -1;
        int interlace = 0;
        bool transparency = false; // a tRNS chunk
        bool text = false; // a tEXt, zTXt or iTXt chunk
        // The pHYs chunk: pixels a unit on each axis, and the unit (1: the metre); unit -1: none.
        quint32 pixelsPerUnitX = 0;
        quint32 pixelsPerUnitY = 0;
        int unit = -1;
        // Nothing but the header, the data, the resolution and text: no chunk that a reader
        // applies to the pixels or to how they are placed (gamma, colour profile, orientation).
        bool plain = true;
        std::vector<std::pair<qsizetype, qsizetype>> data; // offset and length of each IDAT chunk
        qsizetype dataBytes = 0;
    };

    PngRows();
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // The chunks of `png`; none when it is not a whole PNG.
    static std::optional<Info> scan(const QByteArray& png);
    // The IDAT chunks' data joined: the zlib stream of the samples.
    static QByteArray joinedData(const QByteArray& png, const Info& info);

    // Inflates and unfilters the samples; false when the picture is not of the kind above or its
    // data is damaged.
    bool read(const QByteArray& png, const Info& info);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int channels() const { return m_channels; }
    // Row `y`: width() * channels() samples.
    uchar* row(int y) const { return m_raw.data() + qsizetype(y) * m_rowBytes + 1; }
    // Where the rows begin: what is made of the rows up to y may be written from here over them,
    // read row by row, as long as it is never longer than they are.
    uchar* memory() const { return m_raw.data(); }

private:
    libdeflate_decompressor* m_decompressor;
    GrowingBuffer m_compressed;
    GrowingBuffer m_raw;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    qsizetype m_rowBytes = 0;
};
