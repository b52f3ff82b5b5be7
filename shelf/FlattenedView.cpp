/*
 * Draws a view's subtree into one picture and puts the view back as it was when the object goes.
 * The constructor takes a buffer from a pool, paints the view into it and hides the visible
 * subviews. The picture then stands in for an image view's own image, or for another view's layer
 * contents and scale. The destructor reverses each step and returns the buffer to the pool, which
 * every instance shares under a mutex.
 */
#include "shelf/FlattenedView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <cmath>
#include <mutex>

namespace {
constexpr size_t kKeptBuffers = 2;
// Guards the shared pool, so buffers can be taken and returned from more than one thread.
std::mutex s_buffersMutex;
std::vector<QImage>& buffers()
{
    static std::vector<QImage> kept;
    return kept;
}
} // namespace

// Only an exact pixel-size match is reused; the match leaves the pool so no two instances draw
// into the same memory. A size not in the pool gets fresh premultiplied ARGB memory.
QImage FlattenedView::takeBuffer(const QSize& pixels)
{
    std::lock_guard<std::mutex> lock(s_buffersMutex);
    auto& kept = buffers();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->size() == pixels) {
            QImage buffer = std::move(*it);
            kept.erase(it);
            return buffer;
        }
    }
    return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
}

void FlattenedView::keepBuffer(QImage buffer)
{
    std::lock_guard<std::mutex> lock(s_buffersMutex);
    auto& kept = buffers();
    // The newest buffer goes first and the pool is cut back to kKeptBuffers. With two kept and a
    // third returned, the oldest is dropped.
    kept.insert(kept.begin(), std::move(buffer));
    if (kept.size() > kKeptBuffers)
        kept.resize(kKeptBuffers);
}

FlattenedView::FlattenedView(View* view, double scale)
    : m_view(view)
{
    const QRectF bounds = view->bounds();
    // The epsilon stops rounding noise from adding a pixel: 320 points at scale 2 is 640, but
    // 640.0000000001 would round up to 641 without it.
    const QSize pixels(int(std::ceil(bounds.width() * scale - 1e-9)), int(std::ceil(bounds.height() * scale - 1e-9)));
    // An empty view still gets a 1×1 buffer.
    m_picture = takeBuffer(pixels.expandedTo(QSize(1, 1)));
    m_picture.setDevicePixelRatio(scale);
    // A reused buffer still holds its last picture, so it is cleared before drawing.
    m_picture.fill(Qt::transparent);
    {
        QPainter painter(&m_picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        view->renderInContext(painter);
    }
    const QImage& picture = m_picture;
    for (const auto& subview : view->subviews()) {
        if (!subview->isHidden()) {
            subview->setHidden(true);
            // Only subviews that were visible are recorded, so the destructor unhides exactly
            // those.
            m_hidden.push_back(subview.get());
        }
    }
    if (auto* imageView = dynamic_cast<ImageView*>(view)) {
        m_image = imageView->image();
        imageView->setImage(picture);
        return;
    }
    Layer* layer = view->layer();
    // The layer's old contents and scale are saved here for the destructor to restore.
    m_contents = layer->contents();
    m_contentsScale = layer->contentsScale();
    layer->setContentsScale(scale);
    layer->setContents(picture);
}

FlattenedView::~FlattenedView()
{
    // The steps run in reverse order of the constructor. The buffer goes back to the pool last,
    // after the view no longer shows it.
    for (View* subview : m_hidden)
        subview->setHidden(false);
    if (auto* imageView = dynamic_cast<ImageView*>(m_view)) {
        imageView->setImage(m_image);
    } else {
        m_view->layer()->setContents(m_contents);
        m_view->layer()->setContentsScale(m_contentsScale);
    }
    keepBuffer(std::move(m_picture));
}
