#pragma once
// The pictures of the finder's thumbnails: each paper's page picture reduced once to the
// thumbnail's size (a grid of one paper reduces it once), and each page's stored ink thumbnail,
// read under the page-storage lock. A page without a paper of its own shows its notebook's.
#include <QHash>
#include <QImage>
#include <QString>

class DataServices;
class Page;

class PageThumbnailImages {
public:
    static constexpr double kPaperWidth = 194;
    static constexpr double kPaperHeight = 241;

    PageThumbnailImages(DataServices& services, double scale);

    QImage paperForPage(Page* page);
    QImage inkForPage(Page* page);
    // The image the desk handed over for its current page (still being saved); none: read it.
    void setCurrentPageThumbnail(const QImage& image) { m_currentPageThumbnail = image; }
    QImage currentPageThumbnail() const { return m_currentPageThumbnail; }

private:
    DataServices& m_services;
    double m_scale;
    QHash<QString, QImage> m_papers;
    QImage m_currentPageThumbnail;
};
