/*
 * Scrolls content by moving the bounds origin, which is the content offset, and drives all motion
 * from one repeating timer. That motion is either an eased animation for animated offset changes
 * or a per-axis friction and spring simulation after a drag, a paging settle or a bounce. One
 * finger at a time is intercepted through shouldInterceptTouch and interceptTouch, whose return
 * value says whether the content also gets the touch. That touch may be held for a delay, given to
 * the content, cancelled for the content once it passes a threshold, or used to drag an indicator.
 * Every offset change goes through setContentOffset, which updates the indicators and notifies the
 * delegate and the signal; internal moves set m_moving so they do not cancel a running animation.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPainter>
#include <cmath>

namespace {

// Length of one motion step in seconds; the motion timer fires at this interval and stepAxis
// integrates over it.
constexpr double kStep = 1.0 / ScrollView::kStepsPerSecond;
// Finger samples younger than this give the release speed.
constexpr double kVelocityWindow = 0.1;
// Spring that pulls the content back inside (or onto a page): critically damped, rad/s.
constexpr double kSpringFrequency = 12;
// A spring at rest: this close and this slow.
constexpr double kRestDistance = 0.5;
constexpr double kRestSpeed = 10;
// Indicators.
constexpr double kIndicatorWidth = 5;
constexpr double kIndicatorMargin = 2;
constexpr double kIndicatorMinimumLength = 20;
constexpr double kIndicatorGrabMargin = 8;
// A paging view settles on a page once the wheel has been still this long.
constexpr double kWheelSettleDelay = 0.15;

double speedFactorPerStep()
{
    // The exponent 1000 * kStep is the number of milliseconds in one step, so kDecelerationRate
    // acts as a factor per millisecond. With a rate of 0.998 and a 1/60 s step, the speed is
    // multiplied by about 0.967 per step.
    return std::pow(ScrollView::kDecelerationRate, 1000.0 * kStep);
}

// The result of one step for one axis; resting means the axis reached its end state in this step.
struct AxisState {
    double position;
    double velocity;
    bool resting;
};

// One 1/60 s step of one axis: friction inside [lo, hi], a spring towards the nearer edge outside,
// or a spring towards `goal` when the motion settles on a page.
AxisState stepAxis(double p, double v, double lo, double hi, const std::optional<double>& goal, bool bounces)
{
    // An explicit goal wins. Otherwise the spring is used only when the position is past an edge,
    // and it pulls toward that edge.
    std::optional<double> springTo = goal;
    if (!springTo) {
        if (p < lo)
            springTo = lo;
        else if (p > hi)
            springTo = hi;
    }
    if (springTo) {
        const double d = p - *springTo;
        // Near enough and slow enough: snap exactly onto the target so the offset ends on it.
        if (std::abs(d) < kRestDistance && std::abs(v) < kRestSpeed)
            return { *springTo, 0, true };
        // Critically damped spring: acceleration is -w²d - 2wv. The velocity is updated first, and
        // the new velocity then moves the position.
        const double a = -kSpringFrequency * kSpringFrequency * d - 2 * kSpringFrequency * v;
        v += a * kStep;
        p += v * kStep;
        return { p, v, false };
    }
    // Inside the range, friction slows the axis until it drops below kMinimumSpeed; then it rests
    // where it is.
    if (std::abs(v) < ScrollView::kMinimumSpeed)
        return { p, 0, true };
    p += v * kStep;
    v *= speedFactorPerStep();
    // Without bouncing, content that coasts past an edge stops on the edge in the same step.
    if (!bounces && (p < lo || p > hi))
        return { std::clamp(p, lo, hi), 0, true };
    return { p, v, false };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Indicators: a plain graphics item above the content (not a subview, so the content's views are
// all the scroll view's subviews), drawn in content coordinates.

class ScrollView::IndicatorItem : public QGraphicsItem {
public:
    explicit IndicatorItem(ScrollView* owner)
        : QGraphicsItem(owner)
        , m_owner(owner)
    {
        // Takes no mouse buttons, so presses fall through to the scroll view and its content. The
        // large z value keeps the item above the content's views, and it starts hidden until
        // indicators are shown.
        setAcceptedMouseButtons(Qt::NoButton);
        setZValue(1e8);
        setVisible(false);
    }

    void refresh()
    {
        // The owner's bounds start at the content offset, so the item covers the visible area in
        // content coordinates. prepareGeometryChange must come before boundingRect changes, as
        // QGraphicsItem requires.
        const QRectF area = m_owner->bounds();
        if (area != m_area) {
            prepareGeometryChange();
            m_area = area;
        }
        update();
    }

    QRectF boundingRect() const override { return m_area; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(255, 255, 255, 110), 1));
        painter->setBrush(QColor(0, 0, 0, 115));
        // Both rects are recomputed on each paint, and an empty one is skipped. The half-point
        // inset keeps the 1-point outline on whole pixels.
        for (const QRectF& r : { m_owner->verticalIndicatorRect(), m_owner->horizontalIndicatorRect() })
            if (!r.isEmpty())
                painter->drawRoundedRect(
                    r.adjusted(0.5, 0.5, -0.5, -0.5), kIndicatorWidth / 2, kIndicatorWidth / 2);
        painter->restore();
    }

private:
    ScrollView* m_owner;
    QRectF m_area;
};

// ---------------------------------------------------------------------------------------------
// Construction

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
{
    setClipsToBounds(true);
    // The item is a child of this QGraphicsItem, so Qt deletes it together with the scroll view.
    m_indicators = new IndicatorItem(this);
}

ScrollView::~ScrollView()
{
    // The motion timer and the delayed calls scheduled with this view as target (held touch,
    // indicator hide, wheel settle) all capture this; they are invalidated and cancelled here.
    if (m_motionTimer)
        m_motionTimer->invalidate();
    RunLoop::main().cancelPerforms(this);
}

// ---------------------------------------------------------------------------------------------
// Offset, size, inset

void ScrollView::setContentOffset(const QPointF& offset)
{
    // An offset set from outside ends a running animation. The view's own moves go through
    // moveInternally, which sets m_moving so they do not. A deceleration is not stopped here.
    if (!m_moving && m_motion == Motion::Animation)
        stopMotion();
    const QPointF old = contentOffset();
    QRectF b = bounds();
    b.moveTopLeft(offset);
    setBounds(b);
    const QPointF now = contentOffset();
    // When the offset read back did not change, there is no layout, indicator update, delegate
    // call or signal.
    if (now == old)
        return;
    setNeedsLayout();
    updateIndicators();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    emit contentOffsetDidChange(now);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // A non-finite target is ignored. An unchanged target returns after stopMotion, with no
    // delegate callback.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    stopMotion();
    if (offset == contentOffset())
        return;
    m_motion = Motion::Animation;
    m_animationFrom = contentOffset();
    m_animationTo = offset;
    m_animationStart = RunLoop::main().now();
    // Counts timer steps toward the end; animationStep derives the eased position from it.
    m_animationStep = 0;
    showIndicators();
    startMotionTimer();
}

void ScrollView::setContentSize(const QSizeF& size)
{
    m_contentSize = size;
    updateIndicators();
}

void ScrollView::setContentInset(const QMarginsF& inset)
{
    m_contentInset = inset;
    updateIndicators();
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_contentInset.left(), -m_contentInset.top());
}

QPointF ScrollView::maximumContentOffset() const
{
    // Example: content 1000 high, top inset 20, no bottom inset, view 400 high: offsets run from
    // -20 to 600. With content only 300 high the maximum would be -100; it is raised to -20, so
    // the range is a single point.
    const QPointF lo = minimumContentOffset();
    const QSizeF size = bounds().size();
    return QPointF(std::max(lo.x(), m_contentSize.width() + m_contentInset.right() - size.width()),
        std::max(lo.y(), m_contentSize.height() + m_contentInset.bottom() - size.height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), lo.x(), hi.x()), std::clamp(offset.y(), lo.y(), hi.y()));
}

bool ScrollView::isOutOfRange() const
{
    return clampedOffset(contentOffset()) != contentOffset();
}

void ScrollView::scrollRectToVisible(const QRectF& rectIn, bool animated)
{
    if (Geometry::isNull(rectIn) || !rectIn.isValid())
        return;
    // normalized() first turns negative sizes around.
    const QRectF rect = rectIn.normalized();
    const QRectF visible = bounds();
    // Per axis: untouched when shown in full (or when the rect covers the whole view), else the
    // nearer edge, or the rect's start when it is larger than the view.
    auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        // Example with the visible y range from 0 to 400: a rect at 500 with height 50 yields 550
        // - 400 = 150, just far enough to show its end. A rect at -100 yields -100, its start,
        // which the clamp below may then limit.
        const double end = start + length, visibleEnd = visibleStart + visibleLength;
        if (start >= visibleStart && end <= visibleEnd)
            return visibleStart;
        if (start <= visibleStart && end >= visibleEnd)
            return visibleStart;
        if (length > visibleLength || start < visibleStart)
            return start;
        return end - visibleLength;
    };
    QPointF target(axis(rect.x(), rect.width(), visible.x(), visible.width()),
        axis(rect.y(), rect.height(), visible.y(), visible.height()));
    // Clamped, so a rect near the content's edge never scrolls past the range.
    target = clampedOffset(target);
    if (target != contentOffset())
        setContentOffset(target, animated);
}

// ---------------------------------------------------------------------------------------------
// Settings

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on)
{
    m_showsHorizontalIndicator = on;
    updateIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool on)
{
    m_showsVerticalIndicator = on;
    updateIndicators();
}

bool ScrollView::touchesShouldCancelInContentView(View* view)
{
    // Only controls keep a touch once the finger starts scrolling; any other view has its touch
    // cancelled.
    return dynamic_cast<Control*>(view) == nullptr;
}

bool ScrollView::canScrollHorizontally() const
{
    // Scrollable when content plus insets is larger than the view, or when always-bounce is set
    // and bouncing is on.
    return m_scrollEnabled
        && (m_contentSize.width() + m_contentInset.left() + m_contentInset.right() > bounds().width()
            || (m_bounces && m_alwaysBounceHorizontal));
}

bool ScrollView::canScrollVertically() const
{
    return m_scrollEnabled
        && (m_contentSize.height() + m_contentInset.top() + m_contentInset.bottom() > bounds().height()
            || (m_bounces && m_alwaysBounceVertical));
}

// ---------------------------------------------------------------------------------------------
// Touches

QPointF ScrollView::fingerLocation(Touch* touch) const
{
    // locationInView(this) is in bounds coordinates, which move with the offset. Subtracting the
    // offset gives a point fixed to the view's frame, so moving content does not change the
    // finger's measured movement.
    return touch->locationInView(this) - contentOffset();
}

bool ScrollView::shouldInterceptTouch(Touch* touch, View*)
{
    // One finger scrolls; others go straight to the content.
    if (!m_scrollEnabled || m_touch)
        return false;
    // m_touch stays set until forgetTouch, so later fingers are not intercepted while this one is
    // down.
    m_touch = touch;
    return true;
}

bool ScrollView::interceptTouch(Touch* touch, Event*)
{
    // Touches other than the tracked one pass straight to the content.
    if (touch != m_touch)
        return true;
    const QPointF at = fingerLocation(touch);
    switch (touch->phase()) {
    case TouchPhase::Began: {
        bool deliver = false;
        touchBegan(touch, at, deliver);
        return deliver;
    }
    case TouchPhase::Moved:
        return touchMoved(touch, at);
    case TouchPhase::Ended:
        return touchFinished(touch, at, false);
    case TouchPhase::Cancelled:
        return touchFinished(touch, at, true);
    default:
        // Other phases reach the content only if it has received the began.
        return m_contentBegan;
    }
}

void ScrollView::touchBegan(Touch* touch, const QPointF& at, bool& deliver)
{
    m_tracking = true;
    m_dragging = false;
    // m_caught: the touch stopped moving content. m_held: the began is being delayed.
    // m_contentBegan: the content has the began. m_contentKeeps: the content keeps the touch and
    // the scroll view stays out.
    m_held = m_contentBegan = m_contentKeeps = m_caught = false;
    m_indicatorDrag = Axis::None;
    m_downPoint = at;
    m_samples.clear();
    m_samples.push_back({ RunLoop::main().now(), at });

    if (m_motion != Motion::None) {
        // Touching moving content stops it; the touch is the scroll view's.
        stopMotion();
        m_decelerating = false;
        m_caught = true;
        return;
    }
    const Axis bar = indicatorAt(touch->locationInView(this));
    if (bar != Axis::None) {
        m_indicatorDrag = bar;
        m_indicatorDragStart = at;
        m_indicatorDragOffset = contentOffset();
        showIndicators();
        return;
    }
    // The content's began is held for kContentTouchDelay. If the finger starts scrolling first,
    // the content never sees the touch.
    if (m_delaysContentTouches) {
        m_held = true;
        m_delayCall = RunLoop::main().performAfterDelay(
            this, kContentTouchDelay, [this] { releaseHeldTouch(); }, QStringLiteral("releaseHeldTouch"));
        return;
    }
    m_contentBegan = true;
    deliver = true;
}

void ScrollView::releaseHeldTouch()
{
    m_delayCall = 0;
    // The touch may have ended or become a drag before the delay ran out; then nothing is
    // delivered.
    if (!m_held || !m_touch)
        return;
    m_held = false;
    m_contentBegan = true;
    if (Window* w = m_touch->window())
        w->touchDispatcher().deliverHeldBegan(m_touch);
}

bool ScrollView::touchMoved(Touch* touch, const QPointF& at)
{
    const double now = RunLoop::main().now();
    m_samples.push_back({ now, at });
    // Drops samples older than the velocity window but always keeps at least two.
    while (m_samples.size() > 2 && m_samples.front().time < now - kVelocityWindow)
        m_samples.pop_front();

    if (m_indicatorDrag != Axis::None) {
        dragIndicator(at);
        return false;
    }
    if (m_dragging) {
        dragTo(at);
        return false;
    }
    if (m_contentKeeps)
        return true;
    // Within the threshold, or with nothing to scroll, the touch stays with whoever has it.
    if (QLineF(m_downPoint, at).length() <= kScrollThreshold
        || !(canScrollHorizontally() || canScrollVertically()))
        return m_contentBegan;

    // The finger moved far enough to scroll.
    Window* window = touch->window();
    if (m_contentBegan) {
        // Content that already began keeps the touch when cancelling is off or when it is a
        // control; from then on every move returns true.
        if (!m_canCancelContentTouches || !touchesShouldCancelInContentView(touch->view())) {
            m_contentKeeps = true;
            return true;
        }
        m_contentBegan = false;
        if (window)
            window->touchDispatcher().cancelTouchForView(touch);
    } else {
        if (m_held) {
            RunLoop::main().cancel(m_delayCall);
            m_delayCall = 0;
            m_held = false;
        }
        if (window)
            window->touchDispatcher().cancelTouchForView(touch);
    }
    if (m_touch != touch)
        return false; // a cancel handler ended it all
    // dragTo measures from m_downPoint, so the first drag step also covers the distance moved
    // before the threshold, and the content lands under the finger.
    beginDrag();
    dragTo(at);
    return false;
}

bool ScrollView::touchFinished(Touch* touch, const QPointF& at, bool cancelled)
{
    bool deliver = false;
    if (m_indicatorDrag != Axis::None) {
        m_indicatorDrag = Axis::None;
        hideIndicatorsLater();
    } else if (m_dragging) {
        QPointF velocity;
        if (!cancelled) {
            // The lift point is sampled too. A cancelled drag throws nothing and only settles back
            // into range.
            m_samples.push_back({ RunLoop::main().now(), at });
            velocity = releaseVelocity();
        }
        forgetTouch();
        endDrag(velocity);
        return false;
    } else if (m_held) {
        RunLoop::main().cancel(m_delayCall);
        m_delayCall = 0;
        m_held = false;
        // A tap quicker than the delay: the content gets began and end together.
        if (!cancelled) {
            if (Window* w = touch->window())
                w->touchDispatcher().deliverHeldBegan(touch);
            deliver = true;
        }
    } else if (m_caught) {
        forgetTouch();
        // A touch that caught a bounce partway lets the spring pull the content back inside.
        if (isOutOfRange())
            startDeceleration(QPointF(), std::nullopt);
        return false;
    } else {
        deliver = m_contentBegan;
    }
    forgetTouch();
    return deliver;
}

void ScrollView::forgetTouch()
{
    m_touch = nullptr;
    m_tracking = false;
    m_held = false;
    if (m_delayCall) {
        RunLoop::main().cancel(m_delayCall);
        m_delayCall = 0;
    }
}

QPointF ScrollView::releaseVelocity() const
{
    if (m_samples.size() < 2)
        return QPointF();
    const double now = RunLoop::main().now();
    // A finger that rested before lifting throws nothing.
    const Sample& last = m_samples.back();
    const Sample* first = nullptr;
    for (const Sample& s : m_samples)
        if (s.time >= now - kVelocityWindow) {
            first = &s;
            break;
        }
    // first is the oldest sample inside the window. A finger that paused longer than the window
    // before lifting leaves only the lift sample there, so the span is zero and no velocity
    // results.
    if (!first || last.time - first->time < 1e-6)
        return QPointF();
    // Example: the finger moved 50 points up in 0.05 s, a y velocity of -1000 points per second;
    // the offset moves the other way, +1000. An axis that cannot scroll gets 0.
    const QPointF finger = (last.point - first->point) / (last.time - first->time);
    return QPointF(canScrollHorizontally() ? -finger.x() : 0, canScrollVertically() ? -finger.y() : 0);
}

// ---------------------------------------------------------------------------------------------
// Dragging

QPointF ScrollView::rubberBand(const QPointF& raw) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    auto band = [this](double r, double l, double h) {
        // When bouncing, half the overshoot follows the finger: a raw -40 against a minimum of 0
        // shows -20. Without bouncing the offset stays on the edge.
        if (r < l)
            return m_bounces ? l - (l - r) / 2 : l;
        if (r > h)
            return m_bounces ? h + (r - h) / 2 : h;
        return r;
    };
    return QPointF(band(raw.x(), lo.x(), hi.x()), band(raw.y(), lo.y(), hi.y()));
}

QPointF ScrollView::unRubberBand(const QPointF& offset) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    auto unband = [](double o, double l, double h) {
        // The inverse of rubberBand: -20 turns back into -40.
        if (o < l)
            return l - (l - o) * 2;
        if (o > h)
            return h + (o - h) * 2;
        return o;
    };
    return QPointF(unband(offset.x(), lo.x(), hi.x()), unband(offset.y(), lo.y(), hi.y()));
}

void ScrollView::beginDrag()
{
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    // The raw start undoes the rubber band, so a drag begun on a displaced offset continues from
    // there without a jump.
    m_dragStartRaw = unRubberBand(m_dragStartOffset);
    showIndicators();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::dragTo(const QPointF& at)
{
    const QPointF moved = at - m_downPoint;
    QPointF raw = m_dragStartRaw;
    if (canScrollHorizontally())
        raw.rx() -= moved.x();
    if (canScrollVertically())
        raw.ry() -= moved.y();
    QPointF next = rubberBand(raw);
    // An axis that cannot scroll stays where it is.
    if (!canScrollHorizontally())
        next.rx() = contentOffset().x();
    if (!canScrollVertically())
        next.ry() = contentOffset().y();
    showIndicators();
    moveInternally(next);
}

void ScrollView::endDrag(const QPointF& velocity)
{
    m_dragging = false;
    std::optional<QPointF> target;
    bool willDecelerate;
    if (m_pagingEnabled) {
        target = pageTarget(velocity);
        // Paging decelerates whenever the page target differs from the current offset. Otherwise a
        // fast enough release or an out-of-range offset starts deceleration.
        willDecelerate = *target != contentOffset();
    } else {
        willDecelerate = isOutOfRange() || std::hypot(velocity.x(), velocity.y()) >= kMinimumSpeed;
    }
    // The delegate may destroy the scroll view in its callback; the QPointer detects that before
    // the view is used again.
    const QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, willDecelerate);
    if (!self)
        return;
    if (willDecelerate)
        startDeceleration(velocity, target);
    else
        hideIndicatorsLater();
}

// The page the content settles on: the nearest one, or the next one in the direction of a flick
// that would otherwise stay on the page the drag started from.
QPointF ScrollView::pageTarget(const QPointF& velocity) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    auto axis = [](double offset, double start, double v, double page, double l, double h) {
        // A view of zero size along the axis has no pages and only clamps.
        if (page <= 0)
            return std::clamp(offset, l, h);
        // Example with 320-wide pages and a drag from 320: an offset of 500 rounds to page 2, 640.
        // An offset of 400 rounds back to page 1, the start page; a release of at least
        // kFlickSpeed toward larger offsets then moves it to page 2, and a slower one returns to
        // 320.
        double index = std::round(offset / page);
        const double startIndex = std::round(start / page);
        if (index == startIndex && std::abs(v) >= kFlickSpeed)
            index += v > 0 ? 1 : -1;
        return std::clamp(index * page, l, h);
    };
    const QSizeF size = bounds().size();
    return QPointF(
        axis(contentOffset().x(), m_dragStartOffset.x(), velocity.x(), size.width(), lo.x(), hi.x()),
        axis(contentOffset().y(), m_dragStartOffset.y(), velocity.y(), size.height(), lo.y(), hi.y()));
}

void ScrollView::moveInternally(const QPointF& offset)
{
    // Saves and restores the flag so nested internal moves leave it as they found it.
    const bool was = m_moving;
    m_moving = true;
    setContentOffset(offset);
    m_moving = was;
}

// ---------------------------------------------------------------------------------------------
// Motion on the clock

void ScrollView::startMotionTimer()
{
    if (m_motionTimer)
        m_motionTimer->invalidate();
    // decelerationStep counts catch-up steps from here, so its first tick does not include time
    // from an earlier motion.
    m_lastStepTime = RunLoop::main().now();
    m_motionTimer = Timer::scheduled(this, kStep, true, [this](Timer&) {
        if (m_motion == Motion::Animation)
            animationStep();
        else if (m_motion == Motion::Deceleration)
            decelerationStep();
    });
}

void ScrollView::stopMotion()
{
    m_motion = Motion::None;
    if (m_motionTimer) {
        m_motionTimer->invalidate();
        m_motionTimer.reset();
    }
}

void ScrollView::animationStep()
{
    // Example: a 0.3 s duration at 60 steps per second gives 18 steps.
    const int steps = std::max(1, int(std::lround(kAnimationDuration * kStepsPerSecond)));
    const double elapsed = RunLoop::main().now() - m_animationStart;
    // Advances at least one step per tick, jumps ahead to the elapsed time when ticks come late,
    // and never passes the last step. The last step lands exactly on the target.
    m_animationStep
        = std::min(steps, std::max(m_animationStep + 1, int(std::floor(elapsed * kStepsPerSecond + 1e-6))));
    const double f
        = TimingFunction::forCurve(AnimationCurve::EaseInOut).valueAt(double(m_animationStep) / steps);
    const QPointF next
        = m_animationStep == steps ? m_animationTo : m_animationFrom + (m_animationTo - m_animationFrom) * f;
    const QPointer<ScrollView> self(this);
    moveInternally(next);
    // A handler called during the move may have destroyed the view or started other motion; then
    // this step does not finish the animation.
    if (!self || m_motion != Motion::Animation || m_animationStep < steps)
        return;
    stopMotion();
    hideIndicatorsLater();
    if (m_delegate)
        m_delegate->scrollViewDidEndScrollingAnimation(this);
}

void ScrollView::startDeceleration(const QPointF& velocity, std::optional<QPointF> target)
{
    stopMotion();
    m_motion = Motion::Deceleration;
    m_velocity = velocity;
    m_target = target;
    m_decelerating = true;
    showIndicators();
    const QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(this);
    // The delegate may have destroyed the view or started other motion; then no timer is started.
    if (!self || m_motion != Motion::Deceleration)
        return;
    startMotionTimer();
}

void ScrollView::decelerationStep()
{
    // Catch up on steps a late turn missed.
    const double now = RunLoop::main().now();
    // Steps missed by a late tick are run now, at least 1 and at most 30. The loop ends early once
    // both axes rest.
    const int steps = std::clamp(int(std::lround((now - m_lastStepTime) * kStepsPerSecond)), 1, 30);
    m_lastStepTime = now;
    QPointF p = contentOffset();
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    bool restX = false, restY = false;
    for (int i = 0; i < steps && !(restX && restY); ++i) {
        const AxisState x = stepAxis(p.x(), m_velocity.x(), lo.x(), hi.x(),
            m_target ? std::optional<double>(m_target->x()) : std::nullopt, m_bounces);
        const AxisState y = stepAxis(p.y(), m_velocity.y(), lo.y(), hi.y(),
            m_target ? std::optional<double>(m_target->y()) : std::nullopt, m_bounces);
        p = QPointF(x.position, y.position);
        m_velocity = QPointF(x.velocity, y.velocity);
        // Only the last step's rest flags count, and both axes must rest before the motion ends.
        restX = x.resting;
        restY = y.resting;
    }
    const QPointer<ScrollView> self(this);
    showIndicators();
    moveInternally(p);
    if (!self || m_motion != Motion::Deceleration || !(restX && restY))
        return;
    stopMotion();
    m_decelerating = false;
    m_velocity = QPointF();
    hideIndicatorsLater();
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}

// ---------------------------------------------------------------------------------------------
// Wheel

void ScrollView::scrollWheel(const QPointF& delta)
{
    // The wheel's movement in window points, turned into this view's axes.
    const QPointF origin = convertPointFromView(QPointF(0, 0), nullptr);
    // Subtracting the converted origin drops any translation, so the delta is converted as a
    // vector, not as a point.
    const QPointF local = convertPointFromView(delta, nullptr) - origin;
    QPointF next = contentOffset();
    if (canScrollHorizontally())
        next.rx() -= local.x();
    if (canScrollVertically())
        next.ry() -= local.y();
    // Clamped, so the wheel never rubber-bands past an edge.
    next = clampedOffset(next);
    // When this view cannot move (disabled, dragging or already at the edge), the wheel goes up
    // the responder chain, where an outer scroll view may take it.
    if (!m_scrollEnabled || m_dragging || next == contentOffset()) {
        View::scrollWheel(delta);
        return;
    }
    stopMotion();
    m_decelerating = false;
    showIndicators();
    setContentOffset(next);
    hideIndicatorsLater();
    if (m_pagingEnabled) {
        // Each wheel event restarts the settle delay, so paging settles only after the wheel has
        // been still.
        RunLoop::main().cancel(m_wheelSettleCall);
        m_wheelSettleCall
            = RunLoop::main().performAfterDelay(this, kWheelSettleDelay, [this] { settleAfterWheel(); });
    }
}

void ScrollView::settleAfterWheel()
{
    m_wheelSettleCall = 0;
    // Skipped while a finger is down or motion is running.
    if (m_tracking || m_motion != Motion::None)
        return;
    // With zero velocity the flick rule never applies, so this picks the nearest page.
    m_dragStartOffset = contentOffset();
    const QPointF target = pageTarget(QPointF());
    if (target != contentOffset())
        startDeceleration(QPointF(), target);
}

// ---------------------------------------------------------------------------------------------
// Indicators

QRectF ScrollView::verticalIndicatorRect() const
{
    const double content = m_contentSize.height() + m_contentInset.top() + m_contentInset.bottom();
    const QRectF b = bounds();
    if (!m_indicatorsShown || !m_showsVerticalIndicator || content <= b.height() || b.height() <= 0)
        return QRectF();
    // When both indicators show, the vertical track leaves room at the bottom for the horizontal
    // one.
    const bool both = !horizontalIndicatorRect().isEmpty();
    const double track = b.height() - 2 * kIndicatorMargin - (both ? kIndicatorWidth + kIndicatorMargin : 0);
    const double lo = minimumContentOffset().y(), hi = maximumContentOffset().y();
    const double offset = contentOffset().y();
    // Past an edge the thumb shrinks by the overshoot.
    const double over = offset < lo ? lo - offset : (offset > hi ? offset - hi : 0);
    // Example: view 400 high, content 1600, no horizontal indicator: the track is 396 and the
    // thumb 396 * 400 / 1600 = 99. With offsets from 0 to 1200 and an offset of 600, f is 0.5 and
    // the thumb's top is 2 + 297 * 0.5 = 150.5. Pulled 30 past the top, the thumb shrinks to 69,
    // and never below the indicator width.
    double length = std::max(kIndicatorMinimumLength, track * b.height() / content);
    length = std::max(kIndicatorWidth, std::min(length, track) - over);
    // With no range (hi equal to lo) the thumb stays at the start.
    const double f = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
    return QRectF(b.right() - kIndicatorMargin - kIndicatorWidth,
        b.top() + kIndicatorMargin + (track - length) * f, kIndicatorWidth, length);
}

QRectF ScrollView::horizontalIndicatorRect() const
{
    const double content = m_contentSize.width() + m_contentInset.left() + m_contentInset.right();
    const QRectF b = bounds();
    if (!m_indicatorsShown || !m_showsHorizontalIndicator || content <= b.width() || b.width() <= 0)
        return QRectF();
    // Repeats the vertical indicator's test instead of calling verticalIndicatorRect, which itself
    // calls this function.
    const bool both = m_showsVerticalIndicator
        && m_contentSize.height() + m_contentInset.top() + m_contentInset.bottom() > b.height();
    const double track = b.width() - 2 * kIndicatorMargin - (both ? kIndicatorWidth + kIndicatorMargin : 0);
    const double lo = minimumContentOffset().x(), hi = maximumContentOffset().x();
    const double offset = contentOffset().x();
    const double over = offset < lo ? lo - offset : (offset > hi ? offset - hi : 0);
    double length = std::max(kIndicatorMinimumLength, track * b.width() / content);
    length = std::max(kIndicatorWidth, std::min(length, track) - over);
    const double f = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
    return QRectF(b.left() + kIndicatorMargin + (track - length) * f,
        b.bottom() - kIndicatorMargin - kIndicatorWidth, length, kIndicatorWidth);
}

ScrollView::Axis ScrollView::indicatorAt(const QPointF& point) const
{
    auto grab = [&](const QRectF& r) {
        // The grab area is the thumb grown by kIndicatorGrabMargin. Empty rects, as when the
        // indicators are hidden, cannot be grabbed. Vertical wins where the two overlap.
        return !r.isEmpty()
            && Geometry::contains(r.adjusted(-kIndicatorGrabMargin, -kIndicatorGrabMargin,
                                      kIndicatorGrabMargin, kIndicatorGrabMargin),
                point);
    };
    if (grab(verticalIndicatorRect()))
        return Axis::Vertical;
    if (grab(horizontalIndicatorRect()))
        return Axis::Horizontal;
    return Axis::None;
}

void ScrollView::dragIndicator(const QPointF& at)
{
    // The thumb follows the finger: its free travel maps onto the offset range.
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    const QRectF b = bounds();
    QPointF next = m_indicatorDragOffset;
    if (m_indicatorDrag == Axis::Vertical) {
        const QRectF thumb = verticalIndicatorRect();
        // Example: a travel of 297 and an offset range of 1200: a 10-point finger move moves the
        // content by about 40.4.
        const double travel = b.height() - 2 * kIndicatorMargin - thumb.height();
        if (travel > 0)
            next.ry() += (at.y() - m_indicatorDragStart.y()) * (hi.y() - lo.y()) / travel;
    } else {
        const QRectF thumb = horizontalIndicatorRect();
        const double travel = b.width() - 2 * kIndicatorMargin - thumb.width();
        if (travel > 0)
            next.rx() += (at.x() - m_indicatorDragStart.x()) * (hi.x() - lo.x()) / travel;
    }
    showIndicators();
    // Clamped: dragging the thumb never rubber-bands.
    setContentOffset(clampedOffset(next));
}

void ScrollView::showIndicators()
{
    // Cancels a pending hide, so the indicators stay up while activity continues.
    if (m_indicatorHideCall) {
        RunLoop::main().cancel(m_indicatorHideCall);
        m_indicatorHideCall = 0;
    }
    if (!m_indicatorsShown) {
        m_indicatorsShown = true;
        updateIndicators();
    }
}

void ScrollView::hideIndicatorsLater()
{
    if (m_indicatorHideCall)
        RunLoop::main().cancel(m_indicatorHideCall);
    m_indicatorHideCall = RunLoop::main().performAfterDelay(this, kIndicatorLinger, [this] {
        m_indicatorHideCall = 0;
        // If scrolling resumed before the delay ran out, the indicators stay; the next end of
        // activity schedules a new hide.
        if (m_dragging || m_motion != Motion::None || m_indicatorDrag != Axis::None)
            return;
        m_indicatorsShown = false;
        updateIndicators();
    });
}

void ScrollView::updateIndicators()
{
    // Does nothing while there is no indicator item.
    if (!m_indicators)
        return;
    // The item is hidden when neither rect is needed, so it paints nothing.
    const bool visible = !verticalIndicatorRect().isEmpty() || !horizontalIndicatorRect().isEmpty();
    m_indicators->setVisible(visible);
    if (visible)
        m_indicators->refresh();
}
