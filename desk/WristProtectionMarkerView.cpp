/*
 * Shows a draggable pointer image inside a vertical strip. A drag counts only when it starts on
 * the pointer. Each move shifts the pointer's centre by the finger's vertical change, kept between
 * kTopLimit and half a pointer above the bottom. When the finger lifts, the delegate hears the
 * final centre y. setCurrentPosition places the pointer from code and tells the delegate only when
 * it had to clamp the given value.
 */
#include "desk/WristProtectionMarkerView.h"

#include "desk/WristProtectionMarkerDelegate.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>

WristProtectionMarkerView::WristProtectionMarkerView(const QRectF& frame)
    : View(frame)
{
    m_markerImage = std::make_shared<ImageView>(QRectF(3, 0, kPointerWidth, kPointerHeight));
    m_markerImage->setImage(Bundle::imageNamed("pointer.png"));
    m_markerImage->setUserInteractionEnabled(true);
    addSubview(m_markerImage);
}

WristProtectionMarkerView::~WristProtectionMarkerView() = default;

float WristProtectionMarkerView::getCurrentPosition() const
{
    return float(m_markerImage->center().y());
}

void WristProtectionMarkerView::movePointerTo(float y)
{
    m_markerImage->setCenter(QPointF(m_markerImage->center().x(), y));
}

void WristProtectionMarkerView::setCurrentPosition(float y)
{
    float q = std::max(kTopLimit, y);
    const float height = float(bounds().height());
    // The upper bound here is the full height, not the drag's half-pointer limit. For example, at
    // a height of 700, y = 900 becomes 700 and the delegate is told 700, while any y already
    // within range sends no message.
    if (q >= height)
        q = height;
    movePointerTo(q);
    if (q != y && m_delegate)
        m_delegate->wristProtectionMarkerMoved(q);
}

void WristProtectionMarkerView::touchesBegan(const TouchSet& touches, Event* event)
{
    if (touches.isEmpty())
        return;
    m_currentTouchPosition = touches.first()->locationInView(this);
    // A touch that starts anywhere else in the strip leaves dragging off, so later moves are
    // ignored.
    m_dragging = hitTest(m_currentTouchPosition, event) == m_markerImage.get();
}

void WristProtectionMarkerView::touchesMoved(const TouchSet& touches, Event* event)
{
    if (!m_dragging || touches.isEmpty())
        return;
    const QPointF location = touches.first()->locationInView(this);
    const float bottomLimit = float(bounds().height() - kPointerHeight / 2);
    // The move is relative. With the centre at 200 and the finger going from y 300 to 320, the new
    // centre is 220.
    float position = getCurrentPosition() + float(location.y() - m_currentTouchPosition.y());
    position = std::max(kTopLimit, position);
    position = std::min(bottomLimit, position);
    // Each step of the drag is animated.
    ViewAnimation::beginAnimations();
    movePointerTo(position);
    ViewAnimation::commitAnimations();
    // Stores this location so the next move measures only its own change.
    m_currentTouchPosition = location;
}

void WristProtectionMarkerView::touchesEnded(const TouchSet& touches, Event* event)
{
    if (!m_dragging)
        return;
    // The delegate hears about a drag only once, when the finger lifts, not during the moves.
    if (m_delegate)
        m_delegate->wristProtectionMarkerMoved(getCurrentPosition());
    m_dragging = false;
}
