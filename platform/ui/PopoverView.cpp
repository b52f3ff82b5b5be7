/*
 * Lays out and paints a popover. The bounds are the content size plus a border on every side, plus
 * the arrow's height on the arrow's axis. setLayout stores the content size, the arrow side and
 * the tip position, sizes the bounds from them and places the clipped white content view inside
 * the frame. frameRect, contentRect and arrowTip work everything out again from those three values
 * on each call. outline builds one path, the rounded frame united with the arrow triangle, and
 * both painting and hit testing use it, so hits follow the painted shape rather than the
 * rectangular bounds. The touch handlers are empty, so touches on the popover stop here instead of
 * reaching the next responder.
 */
#include "platform/ui/PopoverView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

bool vertical(PopoverArrowDirection arrow)
{
    return arrow == PopoverArrowDirectionUp || arrow == PopoverArrowDirectionDown;
}

bool horizontal(PopoverArrowDirection arrow)
{
    return arrow == PopoverArrowDirectionLeft || arrow == PopoverArrowDirectionRight;
}

} // namespace

PopoverView::PopoverView()
    : View(QRectF())
{
    // The content view starts with an empty frame; setLayout gives it its frame.
    m_content = std::make_shared<View>(QRectF());
    m_content->setClipsToBounds(true);
    m_content->setBackgroundColor(Qt::white);
    addSubview(m_content);
}

PopoverView::~PopoverView() = default;

QSizeF PopoverView::sizeForContentSize(const QSizeF& contentSize, PopoverArrowDirection arrow)
{
    // Example: content of 200 x 100 with the arrow up gives 216 x 116 from the border, then 216 x
    // 136 with the arrow. An Unknown arrow adds nothing.
    QSizeF size(contentSize.width() + 2 * kBorder, contentSize.height() + 2 * kBorder);
    if (vertical(arrow))
        size.rheight() += kArrowHeight;
    else if (horizontal(arrow))
        size.rwidth() += kArrowHeight;
    return size;
}

void PopoverView::setLayout(const QSizeF& contentSize, PopoverArrowDirection arrow, double arrowPosition)
{
    // Negative sizes become zero, so the bounds are never smaller than the border. Any value that
    // is not one of the four sides is stored as Unknown, which drops the arrow.
    m_contentSize = QSizeF(std::max(0.0, contentSize.width()), std::max(0.0, contentSize.height()));
    m_arrow = vertical(arrow) || horizontal(arrow) ? arrow : PopoverArrowDirectionUnknown;
    m_arrowPosition = arrowPosition;
    const QSizeF size = sizeForContentSize(m_contentSize, m_arrow);
    setBounds(QRectF(QPointF(0, 0), size));
    m_content->setFrame(contentRect());
    setNeedsDisplay();
    update();
}

QRectF PopoverView::frameRect() const
{
    // Starts from the size without the arrow. Only an arrow up or left moves the frame away from
    // the origin, because the arrow's strip then lies before it. Example: 200 x 100 with the arrow
    // up gives a frame of (0, 20, 216, 116) and a content rect of (8, 28, 200, 100).
    QRectF r(QPointF(0, 0), sizeForContentSize(m_contentSize, PopoverArrowDirectionUnknown));
    switch (m_arrow) {
    case PopoverArrowDirectionUp:
        r.translate(0, kArrowHeight);
        break;
    case PopoverArrowDirectionLeft:
        r.translate(kArrowHeight, 0);
        break;
    default:
        break;
    }
    return r;
}

QRectF PopoverView::contentRect() const
{
    return frameRect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

QPointF PopoverView::arrowTip() const
{
    // The tip lies on the outer edge of the arrow's strip: y 0 for up, the full height for down, x
    // 0 for left, the full width for right.
    const QRectF b(QPointF(0, 0), sizeForContentSize(m_contentSize, m_arrow));
    switch (m_arrow) {
    case PopoverArrowDirectionUp:
        return QPointF(m_arrowPosition, 0);
    case PopoverArrowDirectionDown:
        return QPointF(m_arrowPosition, b.height());
    case PopoverArrowDirectionLeft:
        return QPointF(0, m_arrowPosition);
    case PopoverArrowDirectionRight:
        return QPointF(b.width(), m_arrowPosition);
    default:
        return b.center();
    }
}

QPainterPath PopoverView::outline(const QRectF& bounds) const
{
    // Drawn for the bounds shown (they may be on their way to a new size): the frame is the
    // bounds less the arrow's side, the arrow keeps its place from the near edge.
    QRectF frame = bounds;
    switch (m_arrow) {
    case PopoverArrowDirectionUp:
        frame.setTop(frame.top() + kArrowHeight);
        break;
    case PopoverArrowDirectionDown:
        frame.setBottom(frame.bottom() - kArrowHeight);
        break;
    case PopoverArrowDirectionLeft:
        frame.setLeft(frame.left() + kArrowHeight);
        break;
    case PopoverArrowDirectionRight:
        frame.setRight(frame.right() - kArrowHeight);
        break;
    default:
        break;
    }
    QPainterPath path;
    path.addRoundedRect(frame, kCornerRadius, kCornerRadius);
    if (m_arrow == PopoverArrowDirectionUnknown)
        return path;
    // The base's centre is clamped to stay clear of the rounded corners, while the tip stays at
    // the requested position, so an anchor near a corner gives a leaning arrow. std::max keeps the
    // clamp's upper bound from falling below its lower one in a narrow frame. Example: a frame
    // from 0 to 216 allows base centres from 29 to 187; a position of 10 draws the base around 29
    // and the tip at 10.
    const double half = kArrowBase / 2;
    QPolygonF arrow;
    if (vertical(m_arrow)) {
        const double x = std::clamp(bounds.left() + m_arrowPosition, frame.left() + kCornerRadius + half,
            std::max(frame.left() + kCornerRadius + half, frame.right() - kCornerRadius - half));
        const double tipX = bounds.left() + m_arrowPosition;
        // The base lies one point inside the frame, so the triangle overlaps the rounded rect and
        // the union leaves no seam along the edge.
        if (m_arrow == PopoverArrowDirectionUp)
            arrow << QPointF(x - half, frame.top() + 1) << QPointF(tipX, bounds.top())
                  << QPointF(x + half, frame.top() + 1);
        else
            arrow << QPointF(x - half, frame.bottom() - 1) << QPointF(tipX, bounds.bottom())
                  << QPointF(x + half, frame.bottom() - 1);
    } else {
        const double y = std::clamp(bounds.top() + m_arrowPosition, frame.top() + kCornerRadius + half,
            std::max(frame.top() + kCornerRadius + half, frame.bottom() - kCornerRadius - half));
        const double tipY = bounds.top() + m_arrowPosition;
        if (m_arrow == PopoverArrowDirectionLeft)
            arrow << QPointF(frame.left() + 1, y - half) << QPointF(bounds.left(), tipY)
                  << QPointF(frame.left() + 1, y + half);
        else
            arrow << QPointF(frame.right() - 1, y - half) << QPointF(bounds.right(), tipY)
                  << QPointF(frame.right() - 1, y + half);
    }
    QPainterPath tip;
    tip.addPolygon(arrow);
    tip.closeSubpath();
    return path.united(tip);
}

bool PopoverView::pointInside(const QPointF& point, Event*) const
{
    // Uses the current bounds, so points in the transparent area beside the arrow or outside the
    // rounded corners are not inside.
    return outline(bounds()).contains(point);
}

QRectF PopoverView::boundingRect() const
{
    // One point on every side for the antialiased 1-point stroke, and the shadow offset more at
    // the bottom.
    return View::boundingRect().adjusted(-1, -1, 1, kShadowOffset + 1);
}

void PopoverView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Also when only the strip of its shadow is being repainted.
    paintContent(*painter, true);
}

void PopoverView::paintContent(QPainter& painter, bool presentation)
{
    // With presentation set, the popover is painted at the bounds it currently shows, which may
    // differ from the model bounds while it changes size.
    const QRectF b = presentation ? presentationBounds() : bounds();
    const QPainterPath path = outline(b);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow below, then the frame: dark, a little lighter at the top.
    painter.fillPath(path.translated(0, kShadowOffset), QColor(0, 0, 0, 70));
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0, QColor(72, 80, 96));
    // The darker middle stop sits 60 points down: for a height of 136 at about 0.44, and for
    // heights of 60 points or less at 1. max(1, ...) keeps a zero height from dividing by zero.
    fill.setColorAt(std::min(1.0, 60 / std::max(1.0, b.height())), QColor(28, 32, 42));
    fill.setColorAt(1, QColor(14, 16, 22));
    painter.fillPath(path, fill);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.drawPath(path);
    painter.restore();
}

// Unlike the Responder defaults, these handlers pass nothing to the next responder, so touches end
// at the popover.
void PopoverView::touchesBegan(const TouchSet&, Event*)
{
}

void PopoverView::touchesMoved(const TouchSet&, Event*)
{
}

void PopoverView::touchesEnded(const TouchSet&, Event*)
{
}

void PopoverView::touchesCancelled(const TouchSet&, Event*)
{
}
