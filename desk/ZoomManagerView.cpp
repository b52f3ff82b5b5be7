/*
 * Keeps the zoom target's geometry in the ZoomAreaView child and sizes that child's frame to at
 * least one line height. Drawing covers only the margin line and its marker. touchesBegan picks
 * one mode from where the finger lands. touchesMoved carries out that mode and tells the delegate.
 * touchesEnded and touchesCancelled clear the mode. Geometry rules such as dragging, resizing,
 * centring and margin limits are delegated to ZoomTargetGeometry with the bounds and line height.
 */
#include "desk/ZoomManagerView.h"

#include "desk/ZoomAreaView.h"
#include "desk/ZoomManagerViewDelegate.h"
#include "desk/ZoomTargetGeometry.h"
#include "platform/foundation/Geometry.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <QPainter>
#include <cmath>

namespace {
const QColor kMarginRed(176, 48, 48);
} // namespace

ZoomManagerView::ZoomManagerView(const QRectF& frame)
    : View(frame)
    , m_zoomAreaView(std::make_shared<ZoomAreaView>(QRectF()))
{
    setBackgroundColor(Qt::transparent);
    addSubview(m_zoomAreaView);
}

QRectF ZoomManagerView::targetRect() const
{
    return m_zoomAreaView->targetRect();
}

// Stores the exact target for drawing, but the frame is made at least one line tall so the base
// line below a short target still lies inside the area view. Example: a target 20 high with a line
// height of 32 gets a frame 32 high.
void ZoomManagerView::applyTargetRect(const QRectF& rect)
{
    m_zoomAreaView->setTargetRect(rect);
    if (rect.height() >= m_lineHeight)
        m_zoomAreaView->setFrame(rect);
    else
        m_zoomAreaView->setFrame(ZoomTargetGeometry::integral(QRectF(rect.x(), rect.y(), rect.width(), m_lineHeight)));
}

void ZoomManagerView::setTargetRect(const QRectF& rect)
{
    applyTargetRect(rect);
    m_zoomAreaView->setNeedsDisplay();
    setNeedsDisplay();
}

// Unlike the one-argument form, this never marks the overlay itself for redraw. The move branch of
// touchesMoved uses it inside a short animation.
void ZoomManagerView::setTargetRect(const QRectF& rect, bool refresh)
{
    applyTargetRect(rect);
    if (refresh)
        m_zoomAreaView->setNeedsDisplay();
}

void ZoomManagerView::setLineHeight(int lineHeight)
{
    m_lineHeight = lineHeight;
    m_zoomAreaView->setLineHeight(lineHeight);
    const QRectF t = targetRect();
    // Recomputes the frame from the stored target, because a new line height can change whether
    // the frame must extend below the target.
    m_zoomAreaView->setFrame(QRectF(t.x(), t.y(), t.width(), std::max<double>(t.height(), lineHeight)));
    m_zoomAreaView->setNeedsDisplay();
}

void ZoomManagerView::setZoomMargin(float margin)
{
    m_zoomMargin = margin;
    setNeedsDisplay();
}

void ZoomManagerView::drawRect(QPainter& p, const QRectF&)
{
    QPen pen(kMarginRed, 1);
    pen.setDashPattern({ 3, 2 });
    p.setPen(pen);
    // The dashed margin line sits 1.5 points left of the margin value; the 13x7 marker image is
    // centred near it at the top, and is skipped if the image fails to load.
    const double x = m_zoomMargin - 1.5;
    p.drawLine(QPointF(x, 0), QPointF(x, bounds().height()));
    const QImage marker = Bundle::imageNamed(kMarginImage);
    if (!marker.isNull())
        p.drawImage(QRectF(m_zoomMargin - 8, 0, 13, 7), marker);
}

void ZoomManagerView::clearFlags()
{
    m_isScrolling = m_isMoving = m_isSizing = m_isMarginAdjusting = false;
}

void ZoomManagerView::touchesBegan(const TouchSet& touches, Event*)
{
    if (touches.isEmpty())
        return;
    Touch* touch = touches.first();
    const QPointF p = touch->locationInView(this);
    // A second tap re-centres the target at the touch, keeping its current frame size, and ends
    // handling here. The previous mode flags are left as they were.
    if (touch->tapCount() >= 2) {
        setTargetRect(ZoomTargetGeometry::centredAt(p, m_zoomAreaView->frame().size(), bounds().size(), m_lineHeight));
        if (m_delegate)
            m_delegate->zoomManagerRectMoved();
        return;
    }
    clearFlags();
    const QRectF t = targetRect();
    // Hit order matters: a 40x40 square centred on the target's bottom-right corner wins over the
    // move area, which is the frame grown by 10 points each side. Next comes a 20-point strip
    // around the margin, and anything else scrolls. At most one flag is set.
    if (Geometry::contains(QRectF(t.x() + t.width() - 20, t.y() + t.height() - 20, 40, 40), p))
        m_isSizing = true;
    else if (Geometry::contains(m_zoomAreaView->frame().adjusted(-10, -10, 10, 10), p))
        m_isMoving = true;
    else if (Geometry::contains(QRectF(m_zoomMargin - 10, 0, 20, bounds().height()), p))
        m_isMarginAdjusting = true;
    else
        m_isScrolling = true;
}

void ZoomManagerView::touchesMoved(const TouchSet& touches, Event*)
{
    if (touches.isEmpty())
        return;
    Touch* touch = touches.first();
    const QPointF p = touch->locationInView(this);
    const QPointF previous = touch->previousLocationInView(this);
    const QSizeF b = bounds().size();
    if (m_isScrolling) {
        if (m_delegate)
            m_delegate->zoomManagerRequestsScroll(float(previous.y() - p.y()));
        return;
    }
    if (m_isMoving) {
        const QRectF moved = ZoomTargetGeometry::dragged(targetRect(), p - previous, b, m_lineHeight);
        // The drag runs inside a 0.1 s animation and uses the non-redrawing setter. The lambda
        // captures by reference, which holds because the call returns before `moved` goes out of
        // scope.
        ViewAnimation::animate(0.1, [&] { setTargetRect(moved, false); });
        if (m_delegate)
            m_delegate->zoomManagerRectMoved();
        return;
    }
    // No return is needed after this branch: touchesBegan sets at most one flag, so margin and
    // sizing never both run.
    if (m_isMarginAdjusting) {
        setZoomMargin(ZoomTargetGeometry::marginForX(p.x(), b));
        if (m_delegate)
            m_delegate->zoomManagerMarginAdjusted();
    }
    if (m_isSizing) {
        const QRectF t = targetRect();
        // The new size comes from the finger's delta, limited by the bounds and line height. The
        // top-left corner stays fixed, so only the grip corner moves.
        const QSizeF size = ZoomTargetGeometry::resized(t, p - previous, b, m_lineHeight);
        setTargetRect(QRectF(t.topLeft(), size));
        if (m_delegate)
            m_delegate->zoomManagerRectSized();
    }
}

void ZoomManagerView::touchesEnded(const TouchSet&, Event*)
{
    // Clearing every flag ends the mode, so a later stray touchesMoved without a touchesBegan does
    // nothing.
    clearFlags();
}

void ZoomManagerView::touchesCancelled(const TouchSet&, Event*)
{
    clearFlags();
}
