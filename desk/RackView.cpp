/*
 * Holds a drawer image view that starts above the rack's top (y = −height), slides to y = 0 on
 * open and goes back above on close. Closing runs through closeRack only once, guarded by
 * m_closing. After a choice, closeRack is instead scheduled on the main run loop after
 * kCloseDelay, and the stored call id lets a direct close or the destructor cancel it. When the
 * close animation stops, reporting is the last step, since the delegate may then drop the rack.
 * Subclasses supply the overshoot, the touch test and the report.
 */
#include "desk/RackView.h"

#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewAnimation.h"

RackView::RackView(const QRectF& frame, const QImage& drawerImage)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    // A null image gives a zero-size drawer at x = width / 2.
    const QSizeF size = drawerImage.isNull() ? QSizeF() : Image::pointSize(drawerImage);
    m_drawer = std::make_shared<ImageView>(
        QRectF(frame.width() / 2 - size.width() / 2, -size.height(), size.width(), size.height()));
    m_drawer->setImage(drawerImage);
    m_drawer->setUserInteractionEnabled(true);
    addSubview(m_drawer);
}

RackView::~RackView()
{
    // Cancels a pending delayed close so that it never runs after the rack is destroyed.
    if (m_delayedClose)
        RunLoop::main().cancel(m_delayedClose);
}

double RackView::centredDrawerX() const
{
    return bounds().width() / 2 - m_drawer->frame().width() / 2;
}

QRectF RackView::openDrawerFrame() const
{
    return QRectF(QPointF(centredDrawerX(), 0), m_drawer->frame().size());
}

bool RackView::isCloseScheduled() const
{
    // This needs both a stored id and the run loop still holding the call.
    return m_delayedClose && RunLoop::main().isScheduled(m_delayedClose);
}

void RackView::layoutSubviews()
{
    View::layoutSubviews();
    QRectF frame = m_drawer->frame();
    // Only x changes, so an open or closed drawer keeps its vertical place after a resize.
    frame.moveLeft(centredDrawerX());
    m_drawer->setFrame(frame);
}

void RackView::openRack()
{
    const QRectF open = openDrawerFrame();
    // Animates from wherever the drawer is, for example from y = −height after construction, to y
    // = 0.
    ViewAnimation::animate(kSlideDuration, [this, open] { m_drawer->setFrame(open); });
}

void RackView::closeRack()
{
    if (m_closing)
        return;
    m_closing = true;
    setUserInteractionEnabled(false); // no choice while the drawer slides up
    // The pending delayed close is dropped and its id cleared, so isCloseScheduled reports false
    // during this close.
    if (m_delayedClose) {
        RunLoop::main().cancel(m_delayedClose);
        m_delayedClose = 0;
    }
    const QSizeF size = m_drawer->frame().size();
    // For example, a drawer 300 points tall with an overshoot of 21 ends at y = −321, fully out of
    // sight.
    const QRectF closed(QPointF(centredDrawerX(), -size.height() - closedOvershoot()), size);
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(kSlideDuration);
    ViewAnimation::setAnimationDidStop(Guard(this),
        [this](const QString&, bool finished, const QVariant&) { rackCloseAnimationDidStop(finished); });
    m_drawer->setFrame(closed);
    // The delegate may drop this rack when the animation stops, even inside this call.
    ViewAnimation::commitAnimations();
}

void RackView::closeAfterChoice()
{
    // Touches are turned off even on the early return below, so a second choice cannot be made
    // while a close is pending or running.
    setUserInteractionEnabled(false);
    if (m_closing || m_delayedClose)
        return;
    m_delayedClose = RunLoop::main().performAfterDelay(Guard(this), kCloseDelay, [this] {
        // The id is cleared before closeRack, so closeRack finds nothing left to cancel.
        m_delayedClose = 0;
        closeRack();
    });
}

void RackView::rackCloseAnimationDidStop(bool)
{
    // Runs whether or not the animation finished.
    reportClosed(); // last: the delegate may drop the rack
}

void RackView::touchesEnded(const TouchSet& touches, Event* event)
{
    // Only the first touch is tested. While closing, every touch falls through to View.
    if (!m_closing && !touches.isEmpty() && closesOnTouch(touches.first())) {
        closeRack();
        return;
    }
    View::touchesEnded(touches, event);
}

std::shared_ptr<Button> RackView::addToolButton(const QString& imageName, int tag, const QRectF& frame)
{
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setImage(Bundle::imageNamed(imageName), ControlStateNormal);
    button->setShowsTouchWhenHighlighted(true);
    button->setAdjustsImageWhenHighlighted(false);
    button->setTag(tag);
    m_drawer->addSubview(button);
    return button;
}

std::shared_ptr<ImageView> RackView::addDrawerImage(const QString& imageName, const QRectF& frame)
{
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(Bundle::imageNamed(imageName));
    // Drawer decorations take no touches, so touches on them reach whatever is beneath.
    view->setUserInteractionEnabled(false);
    m_drawer->addSubview(view);
    return view;
}
