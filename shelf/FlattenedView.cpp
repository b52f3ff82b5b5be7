#include "shelf/FlattenedView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

FlattenedView::FlattenedView(View* view, double scale)
    : m_view(view)
{
    QImage picture = view->renderToImage(scale);
    for (const auto& subview : view->subviews()) {
        if (!subview->isHidden()) {
            subview->setHidden(true);
            m_hidden.push_back(subview.get());
        }
    }
    if (auto* imageView = dynamic_cast<ImageView*>(view)) {
        m_image = imageView->image();
        imageView->setImage(picture);
        return;
    }
    Layer* layer = view->layer();
    m_contents = layer->contents();
    m_contentsScale = layer->contentsScale();
    layer->setContentsScale(scale);
    layer->setContents(picture);
}

FlattenedView::~FlattenedView()
{
    for (View* subview : m_hidden)
        subview->setHidden(false);
    if (auto* imageView = dynamic_cast<ImageView*>(m_view)) {
        imageView->setImage(m_image);
        return;
    }
    m_view->layer()->setContents(m_contents);
    m_view->layer()->setContentsScale(m_contentsScale);
}
