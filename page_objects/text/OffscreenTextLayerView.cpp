#include "page_objects/text/OffscreenTextLayerView.h"

#include "core/store/Page.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextEntryDrawing.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "platform/foundation/Screen.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// A transparent picture of the writing area, in zeroed memory (transparent) mapped whole at once:
// mapping it a page at a time as the text touches it costs more than drawing the text.
QImage clearPicture(double scale)
{
    const QSize pixels = QSize(int(std::ceil(OffscreenTextLayerView::kWidth * scale - 1e-9)),
        int(std::ceil(OffscreenTextLayerView::kHeight * scale - 1e-9)))
                             .expandedTo(QSize(1, 1));
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
#if defined(__linux__)
    struct Mapping {
        void* data;
        size_t bytes;
    };
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED)
        return QImage();
    auto* mapping = new Mapping { data, bytes };
    const auto unmap = [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        munmap(m->data, m->bytes);
        delete m;
    };
    QImage image(static_cast<uchar*>(data), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, unmap, mapping);
#else
    void* data = std::calloc(1, bytes);
    if (!data)
        return QImage();
    QImage image(static_cast<uchar*>(data), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, [](void* memory) { std::free(memory); }, data);
#endif
    image.setDevicePixelRatio(scale);
    return image;
}

void drawEntries(const QList<TextEntry*>& entries, QPainter& painter)
{
    TextEntryDrawing drawing;
    for (TextEntry* entry : entries)
        drawing.draw(entry, painter);
}

} // namespace

OffscreenTextLayerView::OffscreenTextLayerView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void OffscreenTextLayerView::showTextForPage(Page* page)
{
    if (!page)
        return;
    for (TextEntry* entry : page->textEntries()) {
        auto box = FlexibleTextView::rebuiltFromTextEntry(entry);
        box->setUserInteractionEnabled(false);
        addSubview(box);
    }
}

std::shared_ptr<OffscreenTextLayerView> OffscreenTextLayerView::layerForPage(Page* page)
{
    if (!page || page->textEntries().isEmpty())
        return nullptr;
    auto layer = std::make_shared<OffscreenTextLayerView>(QRectF(0, 0, kWidth, kHeight));
    layer->showTextForPage(page);
    return layer;
}

QImage OffscreenTextLayerView::textLayerImageForPage(Page* page, double scale)
{
    const double imageScale = scale > 0 ? scale : Screen::mainScale();
    const QByteArray key = TextLayerImageCache::keyForPage(page, imageScale);
    if (key.isEmpty())
        return QImage();
    TextLayerImageCache& cache = TextLayerImageCache::shared();
    if (std::optional<QImage> kept = cache.find(key))
        return *kept;
    QImage image = clearPicture(imageScale);
    if (image.isNull())
        return image;
    {
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        drawEntries(page->textEntries(), painter);
    }
    cache.insert(key, image);
    return image;
}

bool OffscreenTextLayerView::renderTextForPage(Page* page, QPainter& painter)
{
    const QList<TextEntry*> entries = page ? page->textEntries() : QList<TextEntry*>();
    if (entries.isEmpty())
        return false;
    drawEntries(entries, painter);
    return true;
}
