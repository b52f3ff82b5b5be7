#pragma once
// Draws one notebook page (paper, ink, text boxes, footer) into any painter at any size: the
// screen, a thumbnail, an export, a print, the user guide. The page is laid out in its own 736 x 924
// points and scaled to the target; it looks as the desk's PageView shows it, from the same footer
// and the same paper pictures. Main thread only (the text boxes and footer are views).
#include "page_objects/PageFooter.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>

class PageContent;
class QPainter;
class View;

class PageRenderer {
public:
    static constexpr double kWidth = 736;
    static constexpr double kHeight = 924;
    static constexpr double kWritingHeight = kHeight - PageFooter::kHeight;

    PageRenderer();

    // Draws the page over what `target` (in the painter's coordinates) holds, scaled to fill it.
    void render(QPainter& painter, const QRectF& target, const PageContent& content);
    // The page alone in a transparent image of `size` points at `scale` pixels a point.
    QImage renderToImage(const PageContent& content, const QSizeF& size, double scale);

    // A paper's full picture (736 x 924 points), premultiplied, read without making the paper
    // current: the fallback paper's for a GUID that names nothing or a paper whose pictures are gone;
    // plain white when there is none at all, so a page always has paper.
    static QImage paperImage(const QString& paperGUID);

private:
    PageFooter m_footer;
    // The footer's parts laid out on a page-sized view, drawn as PageView draws its own.
    std::shared_ptr<View> m_footerView;
};
