/*
 * Gives a page's text two ways. One builds a view of non-interactive text boxes, one per record.
 * The other paints the records directly with one TextEntryDrawing. The image path looks in
 * TextLayerImageCache under a key made from the page and the scale before painting, and stores
 * what it paints under that key.
 */
#include "page_objects/text/OffscreenTextLayerView.h"

#include "core/store/Page.h"
#include "page_objects/text/ClearPicture.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextEntryDrawing.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "platform/foundation/Screen.h"

#include <QPainter>
#include <cmath>

namespace {

QImage clearPicture(double scale)
{
    // Pixel sizes round up, but 1e-9 is taken off first so that a product landing a hair above a
    // whole number does not gain a pixel. For example, scale 2 gives 1472 x 1728.
    const QSize pixels(int(std::ceil(OffscreenTextLayerView::kWidth * scale - 1e-9)),
        int(std::ceil(OffscreenTextLayerView::kHeight * scale - 1e-9)));
    // Never smaller than 1 x 1.
    return ClearPicture::make(pixels.expandedTo(QSize(1, 1)), scale);
}

void drawEntries(const QList<TextEntry*>& entries, QPainter& painter)
{
    // One drawing object, whose document is laid out again for each entry.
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
    // A null page adds nothing.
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
    // A missing page or a page without records gives null rather than an empty view.
    if (!page || page->textEntries().isEmpty())
        return nullptr;
    auto layer = std::make_shared<OffscreenTextLayerView>(QRectF(0, 0, kWidth, kHeight));
    layer->showTextForPage(page);
    return layer;
}

QImage OffscreenTextLayerView::textLayerImageForPage(Page* page, double scale)
{
    // Zero or a negative scale falls back to the main screen's scale.
    const double imageScale = scale > 0 ? scale : Screen::mainScale();
    const QByteArray key = TextLayerImageCache::keyForPage(page, imageScale);
    // An empty key returns a null image without drawing or caching anything.
    if (key.isEmpty())
        return QImage();
    TextLayerImageCache& cache = TextLayerImageCache::shared();
    if (std::optional<QImage> kept = cache.find(key))
        return *kept;
    QImage image = clearPicture(imageScale);
    if (image.isNull())
        return image;
    {
        // The painter lives only inside this block, so painting has ended before the image is
        // stored and returned.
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
    // A null page counts as a page with no records.
    const QList<TextEntry*> entries = page ? page->textEntries() : QList<TextEntry*>();
    if (entries.isEmpty())
        return false;
    drawEntries(entries, painter);
    return true;
}
