#pragma once
// The pictures of the finder's thumbnails: each paper's page picture reduced once to the
// thumbnail's size (a grid of one paper reduces it once), and each page's stored ink thumbnail,
// whose bytes are read under the page-storage lock and decoded on a worker thread, so that rows
// coming into view while scrolling cost the main thread no decoding. A page without a paper the
// catalogue knows shows its notebook's.
#include "platform/foundation/Guard.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class DataServices;
class Page;

class PageThumbnailImages {
public:
    static constexpr double kPaperWidth = 194;
    static constexpr double kPaperHeight = 241;

    PageThumbnailImages(DataServices& services, double scale);

    QImage paperForPage(Page* page);
    // The page's ink thumbnail, premultiplied (drawn at every frame of scrolling), handed to
    // `done` on the main run loop while `receiver` lives; at once when the page has none.
    void loadInkForPage(Page* page, Guard receiver, std::function<void(QImage)> done);
    // Decodes started and not yet handed back.
    int pendingCount() const { return *m_pending; }
    // The image the desk handed over for its current page (still being saved); none: read it.
    void setCurrentPageThumbnail(const QImage& image) { m_currentPageThumbnail = image; }
    QImage currentPageThumbnail() const { return m_currentPageThumbnail; }

private:
    DataServices& m_services;
    double m_scale;
    QHash<QString, QImage> m_papers;
    std::shared_ptr<std::atomic<int>> m_pending = std::make_shared<std::atomic<int>>(0);
    QImage m_currentPageThumbnail;
};
