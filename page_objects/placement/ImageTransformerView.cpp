/*
 * Lets the view be dragged with one finger and pinch-scaled with two, animating each step, and
 * tells its delegate when a gesture starts and ends. touchesBegan sets m_operationInProgress,
 * touchesMoved acts only while it is set, and touchesEnded or touchesCancelled clear it through
 * endOperation. Every handler passes the touches on to View afterwards.
 */
#include "page_objects/placement/ImageTransformerView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <QPainter>
#include <cmath>

ImageTransformerView::ImageTransformerView(const QRectF& frame)
    : View(frame)
{
    setMultipleTouchEnabled(true);
    setBackgroundColor(QColor::fromRgbF(0, 0, 1, 0.1f));
    m_imageView = std::make_shared<ImageView>(bounds());
    m_imageView->setContentScaleFactor(1);
    addSubview(m_imageView);
}

ImageTransformerView::~ImageTransformerView() = default;

double ImageTransformerView::distanceBetweenPoint1(QPointF a, QPointF b)
{
    // The distance is truncated toward zero: points 0,0 and 3,4.9 are about 5.75 apart, which is
    // returned as 5.
    return std::trunc(std::hypot(b.x() - a.x(), b.y() - a.y()));
}

void ImageTransformerView::touchesBegan(const TouchSet& touches, Event* event)
{
    if (ImageTransformerViewDelegate* d = m_delegate)
        d->imageTransformerViewOperationStarted();
    m_operationInProgress = true;
    View::touchesBegan(touches, event);
}

void ImageTransformerView::touchesMoved(const TouchSet& touches, Event* event)
{
    if (m_operationInProgress) {
        View* parent = superview();
        // Positions are measured in the superview because this view's own coordinates move and
        // scale with it. A drag of 10 points to the right shifts center() by 10,0.
        if (touches.size() == 1 && parent) {
            const QPointF delta
                = touches.first()->locationInView(parent) - touches.first()->previousLocationInView(parent);
            const QPointF centre = center() + delta;
            ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this, centre] { setCenter(centre); });
        } else if (touches.size() == 2) {
            // Both distances are taken in this view's coordinates, so its current scale cancels
            // out of the ratio.
            const double before = distanceBetweenPoint1(
                touches[0]->previousLocationInView(this), touches[1]->previousLocationInView(this));
            const double now
                = distanceBetweenPoint1(touches[0]->locationInView(this), touches[1]->locationInView(this));
            // Fingers closer than a point give no ratio; a ratio of 0 would flatten the photo.
            if (before >= 1 && now >= 1) {
                QTransform scaled = transform();
                // The scale is applied on top of the current transform, so it accumulates: fingers
                // going from 100 to 120 points apart multiply it by 1.2.
                scaled.scale(now / before, now / before);
                ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this, scaled] { setTransform(scaled); });
            }
        }
    }
    View::touchesMoved(touches, event);
}

void ImageTransformerView::touchesEnded(const TouchSet& touches, Event* event)
{
    endOperation();
    View::touchesEnded(touches, event);
}

void ImageTransformerView::touchesCancelled(const TouchSet& touches, Event* event)
{
    endOperation();
    View::touchesCancelled(touches, event);
}

void ImageTransformerView::endOperation()
{
    // This guard means the delegate hears one end per operation, even when several end or cancel
    // calls arrive in a row.
    if (!m_operationInProgress)
        return;
    if (ImageTransformerViewDelegate* d = m_delegate)
        d->imageTransformerViewOperationEnded();
    m_operationInProgress = false;
}

// A selection shows its edge; a photo covers it.
void ImageTransformerView::drawRect(QPainter& painter, const QRectF&)
{
    if (!m_imageView->image().isNull())
        return;
    painter.setPen(QPen(QColor(30, 90, 220, 200), 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is inset by half the 1.5-point pen width, so the whole dashed stroke stays
    // inside the bounds.
    painter.drawRect(bounds().adjusted(0.75, 0.75, -0.75, -0.75));
}
