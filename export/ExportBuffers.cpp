/*
 * Pools each kind of worker tool and picture so a later page can reuse them. Each call takes one
 * item from its pool, uses it, and returns the tool; pictures return through giveBackInk or
 * encodePicture.
 */
#include "export/ExportBuffers.h"

#include "export/PdfImageEncoder.h"
#include "platform/foundation/PngDecoder.h"
#include "export/PngEncoder.h"

namespace {

// Runs `use` with a worker tool taken from `pool` (a new one when none is free) and gives it back.
template <typename Tool, typename Use> auto withKeptTool(ReusePool<std::unique_ptr<Tool>>& pool, Use use)
{
    // An empty take means none is free, so a new tool is made; either way it joins the pool
    // afterwards.
    std::unique_ptr<Tool> tool = pool.take();
    if (!tool)
        tool = std::make_unique<Tool>();
    auto result = use(*tool);
    pool.giveBack(std::move(tool));
    return result;
}

} // namespace

ExportBuffers::ExportBuffers() = default;
ExportBuffers::~ExportBuffers() = default;

PdfImageData ExportBuffers::pdfImage(const QByteArray& png, const QImage& image, const QSize& pixels)
{
    return withKeptTool(m_pdfEncoders, [&](PdfImageEncoder& encoder) {
        // Stored PNG bytes are used when present; otherwise the in-memory image is encoded.
        return !png.isEmpty() ? encoder.encodePNG(png, pixels) : encoder.encode(image, pixels);
    });
}

QImage ExportBuffers::decodeInk(const QByteArray& png)
{
    // The kept picture, null when none is free, is handed to the decoder along with the data.
    QImage kept = m_inks.take();
    return withKeptTool(
        m_decoders, [&](PngDecoder& decoder) { return decoder.decode(png, std::move(kept)); });
}

void ExportBuffers::giveBackInk(QImage ink)
{
    // Null images are not pooled.
    if (!ink.isNull())
        m_inks.giveBack(std::move(ink));
}

QImage ExportBuffers::takePicture(const QSize& size)
{
    QImage picture = m_pictures.take();
    // A kept picture of the wrong size or format is replaced by a new one; a reused one is not
    // cleared.
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    return picture;
}

QByteArray ExportBuffers::encodePicture(QImage picture)
{
    QByteArray png = withKeptTool(m_encoders, [&](PngEncoder& encoder) { return encoder.encode(picture); });
    if (!picture.isNull())
        m_pictures.giveBack(std::move(picture));
    return png;
}
