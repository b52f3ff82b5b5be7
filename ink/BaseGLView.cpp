/*
 * Bridges platform touches and a GL buffer to the view. Each touch callback converts the set into
 * TouchSelection records and feeds them in. Except on moves, it then finds which platform touch is
 * the pen. The selection reaches processVertex, cancelCurrentStroke and the orientation through
 * the callbacks given at construction. A drawable's present handler maps the presented pixel
 * rectangle to view coordinates and repaints only that.
 */
#include "ink/BaseGLView.h"

#include "ink/PageGeometry.h"
#include "platform/gl/GLDrawable.h"
#include "platform/ui/Event.h"

#include <QPainter>

BaseGLView::BaseGLView(const QRectF& frame)
    : View(frame)
    , m_selection({ [this](QPointF p, VertexType type) { processVertex(p, type); },
          [this] { cancelCurrentStroke(); },
          [this] { return TouchSelection::Orientation { isLandscape(), isInverted() }; } })
{
    setMultipleTouchEnabled(true); // the palm and the pen are separate touches
}

BaseGLView::~BaseGLView()
{
    setDrawable(nullptr);
}

StrokePoint BaseGLView::converPointToGLPoint(QPointF p) const
{
    return PageGeometry::toGLPoint(p, float(contentScaleFactor()), float(bounds().height()));
}

Touch* BaseGLView::activeTouch() const
{
    // Both must hold: the selection may have dropped the pen since followActiveTouch last ran, and
    // the QPointer becomes null once the touch object is destroyed.
    return m_selection.activeTouch() ? m_activeTouch.data() : nullptr;
}

std::vector<TouchSelection::Touch> BaseGLView::convert(const TouchSet& touches) const
{
    std::vector<TouchSelection::Touch> out;
    out.reserve(size_t(touches.size()));
    for (Touch* t : touches) {
        TouchSelection::Phase phase = TouchSelection::Phase::Began;
        switch (t->phase()) {
        case TouchPhase::Began:
            phase = TouchSelection::Phase::Began;
            break;
        case TouchPhase::Moved:
            phase = TouchSelection::Phase::Moved;
            break;
        case TouchPhase::Stationary:
            phase = TouchSelection::Phase::Stationary;
            break;
        case TouchPhase::Ended:
            phase = TouchSelection::Phase::Ended;
            break;
        case TouchPhase::Cancelled:
            phase = TouchSelection::Phase::Cancelled;
            break;
        }
        // The Touch pointer is the identity that the selection later returns from activeTouch().
        out.push_back({ t, phase, t->locationInView(this) });
    }
    return out;
}

void BaseGLView::followActiveTouch(const TouchSet& touches)
{
    // The selection gives back only an address. The pen is the touch in this set at that address,
    // and if it is absent from the set, the pointer kept before stays.
    const void* active = m_selection.activeTouch();
    if (!active) {
        m_activeTouch = nullptr;
        return;
    }
    for (Touch* t : touches) {
        if (t == active)
            m_activeTouch = t;
    }
}

void BaseGLView::touchesBegan(const TouchSet& touches, Event*)
{
    m_selection.touchesBegan(convert(touches));
    followActiveTouch(touches);
}

void BaseGLView::touchesMoved(const TouchSet& touches, Event*)
{
    m_selection.touchesMoved(convert(touches));
}

void BaseGLView::touchesEnded(const TouchSet& touches, Event*)
{
    m_selection.touchesEnded(convert(touches));
    followActiveTouch(touches);
}

void BaseGLView::touchesCancelled(const TouchSet& touches, Event*)
{
    m_selection.touchesCancelled(convert(touches));
    followActiveTouch(touches);
}

void BaseGLView::setDrawable(GLDrawable* drawable)
{
    // The old handler captures this, so it is removed before the buffer changes.
    if (m_drawable)
        m_drawable->setPresentHandler(nullptr);
    m_drawable = drawable;
    if (!m_drawable)
        return;
    m_drawable->setPresentHandler([this](const QRect& pixels) {
        // Only the presented rectangle is repainted; the image catches up when it is painted.
        const double sx = bounds().width() / std::max(1, m_drawable->backingWidth());
        const double sy = bounds().height() / std::max(1, m_drawable->backingHeight());
        update(QRectF(bounds().x() + pixels.x() * sx, bounds().y() + pixels.y() * sy, pixels.width() * sx,
            pixels.height() * sy)
                   .adjusted(-1, -1, 1, 1));
    });
    update();
}

void BaseGLView::catchUp()
{
    // The image is read only for the side effect of refreshing it.
    if (m_drawable && m_drawable->isValid())
        m_drawable->image();
}

void BaseGLView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    // When a view tree is rendered into another context, presentation is false and the buffer is
    // left out.
    if (!presentation || !m_drawable || !m_drawable->isValid())
        return;
    // The last presented buffer, stretched over the bounds as they are shown.
    const QImage& picture = m_drawable->image();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_opaqueLayer) {
        // Added onto black, the colour channels show alone.
        painter.fillRect(presentationBounds(), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    }
    painter.drawImage(presentationBounds(), picture);
    painter.restore();
}
