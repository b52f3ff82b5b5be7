#pragma once
// What one export keeps from page to page, so that no page maps, faults in and frees megabytes of
// its own: each worker's encoder with its buffers and compressor, the decoder of the pages' ink
// and the picture it decodes into, and the pictures PNG pages are drawn into (as many as there
// are pages under way). Any thread may call these.
#include "export/PdfImageData.h"
#include "export/ReusePool.h"

#include <QImage>
#include <memory>

class PdfImageEncoder;
class PngDecoder;
class PngEncoder;

class ExportBuffers {
public:
    ExportBuffers();
    ~ExportBuffers();

    // A picture, as stored PNG data or in memory, as a PDF image of at most `pixels`.
    PdfImageData pdfImage(const QByteArray& png, const QImage& image, const QSize& pixels);
    // Stored ink decoded into a kept picture, to be given back once it has been drawn.
    QImage decodeInk(const QByteArray& png);
    void giveBackInk(QImage ink);
    // A kept picture of `size` (RGB32) for a page to be drawn into; it holds whatever it held.
    QImage takePicture(const QSize& size);
    // `picture` as PNG data; the picture, its pixels used up, is kept for a later page.
    QByteArray encodePicture(QImage picture);

private:
    ReusePool<std::unique_ptr<PdfImageEncoder>> m_pdfEncoders;
    ReusePool<std::unique_ptr<PngDecoder>> m_decoders;
    ReusePool<std::unique_ptr<PngEncoder>> m_encoders;
    ReusePool<QImage> m_inks;
    ReusePool<QImage> m_pictures;
};
