#include "finder/PageThumbnailImages.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/themes/PaperThemes.h"
#include "page_objects/PageRenderer.h"

#include <QPainter>
#include <mutex>

PageThumbnailImages::PageThumbnailImages(DataServices& services, double scale)
    : m_services(services)
    , m_scale(scale)
{
}

QImage PageThumbnailImages::paperForPage(Page* page)
{
    const QString own = page->paperTheme();
    const auto found = m_papers.constFind(own);
    if (found != m_papers.constEnd())
        return *found;
    const QString guid
        = PaperThemes::sharedPaperThemes().paperThemeForPage(own, page->shelfItem() ? page->shelfItem()->paperTheme() : QString());
    const QImage full = PageRenderer::paperImage(guid);
    QImage small(QSize(qRound(kPaperWidth * m_scale), qRound(kPaperHeight * m_scale)),
        QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::white);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(small.size())), full);
    }
    small.setDevicePixelRatio(m_scale);
    m_papers.insert(own, small);
    return small;
}

QImage PageThumbnailImages::inkForPage(Page* page)
{
    std::lock_guard guard(m_services);
    DrawingThumbnail* thumbnail = page->drawingThumbnail();
    return thumbnail ? thumbnail->drawingThumbnailImage() : QImage();
}
