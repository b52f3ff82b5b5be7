#include "page_objects/text/OffscreenTextLayerView.h"

#include "core/store/Page.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "platform/foundation/Screen.h"

#include <QPainter>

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
    const auto layer = layerForPage(page);
    const QImage image = layer ? layer->renderToImage(imageScale) : QImage();
    cache.insert(key, image);
    return image;
}

bool OffscreenTextLayerView::renderTextForPage(Page* page, QPainter& painter)
{
    const auto layer = layerForPage(page);
    if (!layer)
        return false;
    layer->renderInContext(painter);
    return true;
}
