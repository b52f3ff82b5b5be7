#pragma once
// An opaque picture (an exported page) as an 8-bit RGB PNG, deflated with libdeflate, on any
// thread. Each row is stored as it is or as its difference from the row above, whichever looks
// the more compressible: pages of lines and handwriting repeat themselves (deflate finds the row
// above anyway), photographs do not. The rows are made in the picture's own memory, so encoding
// a page takes no buffer of its size; an encoder keeps its compressor from one page to the next.
#include "platform/foundation/GrowingBuffer.h"

#include <QByteArray>
#include <QImage>
#include <vector>

struct libdeflate_compressor;

class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The PNG data of `picture`, whose pixels are used up: it keeps its size and format, and
    // whatever it shows afterwards is to be drawn over. Empty when it is null or cannot be encoded.
    QByteArray encode(QImage& picture);

    // Pages of lines and ink: 7 % smaller files than level 1 for about the same time.
    static constexpr int kDeflateLevel = 3;

private:
    // Rows of a filter byte and RGB samples from the start of the picture's memory; returns their size.
    size_t filterRowsInPlace(QImage& picture);
    // Which filter, 0 (none) or 2 (up), a row looks best with, from a sample of its bytes.
    int chooseFilter(const QRgb* row, const QRgb* above, int width);

    libdeflate_compressor* m_compressor;
    GrowingBuffer m_rows; // the row being filtered and the one above it, as they were
    GrowingBuffer m_deflated;
    std::vector<float> m_weights; // n log2 n, for counts of sampled bytes
};
