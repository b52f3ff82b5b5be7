/*
 * Holds a copy of one page's content and repaints it through its own PageRenderer, scaled to the
 * view, with a transparent background and no touches.
 */
#include "page_objects/PagePictureView.h"

PagePictureView::PagePictureView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(false);
}

void PagePictureView::setContent(const PageContent& content)
{
    m_content = content;
    update();
}

void PagePictureView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    m_renderer.render(painter, presentation ? boundingRect() : bounds(), m_content);
}
