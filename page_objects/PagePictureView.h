#pragma once
// A view showing one whole page as the page renderer draws it, scaled to its bounds: for pages
// that are only looked at (the book animation, thumbnails). Takes no touches.
#include "page_objects/PageContent.h"
#include "page_objects/PageRenderer.h"
#include "platform/ui/View.h"

class PagePictureView : public View {
    Q_OBJECT
public:
    explicit PagePictureView(const QRectF& frame = QRectF(0, 0, PageRenderer::kWidth, PageRenderer::kHeight));

    const PageContent& content() const { return m_content; }
    void setContent(const PageContent& content);

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    PageContent m_content;
    PageRenderer m_renderer;
};
