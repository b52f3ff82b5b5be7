/*
 * Produces the two pictures a finder thumbnail needs. Paper pictures are resolved through the
 * theme catalogue, scaled onto a white image and cached under the page's own theme string. For ink
 * thumbnails, the stored bytes are read under the services lock, decoded as PNG on a shared
 * two-thread pool, and handed back on the main run loop. A shared counter tracks the decodes still
 * in flight.
 */
#include "finder/PageThumbnailImages.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/themes/PaperThemes.h"
#include "page_objects/PageRenderer.h"
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <mutex>

namespace {

// Two decoders: a row of three or four thumbnails comes into view at once.
QThreadPool& inkDecoders()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        // Decoding stops with the application: queued work is dropped, running work finishes.
        qAddPostRoutine([] {
            inkDecoders().clear();
            inkDecoders().waitForDone();
        });
        return p;
    }();
    return *pool;
}

} // namespace

PageThumbnailImages::PageThumbnailImages(DataServices& services, double scale)
    : m_services(services)
    , m_scale(scale)
{
}

QImage PageThumbnailImages::paperForPage(Page* page)
{
    const QString own = page->paperTheme();
    // The key is the page's own theme string, so a hit skips the catalogue lookup entirely.
    const auto found = m_papers.constFind(own);
    if (found != m_papers.constEnd())
        return *found;
    const QString guid
        = PaperThemes::sharedPaperThemes().paperThemeForPage(own, page->shelfItem() ? page->shelfItem()->paperTheme() : QString());
    const QImage full = PageRenderer::paperImage(guid);
    // At scale 2 the image is 388 by 482 pixels, and the pixel ratio set below keeps its logical
    // size at 194 by 241.
    QImage small(QSize(qRound(kPaperWidth * m_scale), qRound(kPaperHeight * m_scale)),
        QImage::Format_ARGB32_Premultiplied);
    // The white fill shows under any transparent parts of the paper.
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

void PageThumbnailImages::loadInkForPage(Page* page, Guard receiver, std::function<void(QImage)> done)
{
    std::optional<QByteArray> bytes;
    {
        // Only the byte read holds the lock; decoding runs without it.
        std::lock_guard guard(m_services);
        if (DrawingThumbnail* thumbnail = page->drawingThumbnail())
            bytes = thumbnail->storedDataForKey(DrawingThumbnail::Keys::drawingThumbnailImage);
    }
    if (!bytes || bytes->isEmpty()) {
        done(QImage());
        return;
    }
    // The counter is shared by pointer, so a decode that outlives this object still has one to
    // decrement.
    std::shared_ptr<std::atomic<int>> pending = m_pending;
    ++*pending;
    inkDecoders().start([pending, bytes = std::move(*bytes), receiver, done = std::move(done)] {
        QImage ink = QImage::fromData(bytes, "PNG");
        // Converted on the worker thread, so the main thread never converts it.
        if (ink.format() == QImage::Format_ARGB32)
            ink.convertTo(QImage::Format_ARGB32_Premultiplied);
        RunLoop::main().runOnMain(
            [pending, receiver, done, ink] {
                --*pending;
                // The counter drops even when the receiver has gone, so pendingCount returns to
                // zero.
                if (receiver.alive())
                    done(ink);
            },
            false);
    });
}
