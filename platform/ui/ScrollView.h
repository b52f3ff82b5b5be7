#pragma once
// A view whose bounds origin is the content offset: its subviews are the content, laid out in
// content coordinates, and the visible part is (contentOffset, bounds size).
//
// Scrolling by finger: a touch that begins inside the scroll view is followed by it before the
// touched view hears of it (TouchInterceptor). With delaysContentTouches the content gets began
// only after kContentTouchDelay seconds of the finger resting (or at once when it lifts earlier);
// a finger that first moves more than kScrollThreshold points starts a drag and the content never
// sees the touch. A content view that already got began loses the touch to a drag (it gets
// touchesCancelled) when canCancelContentTouches and touchesShouldCancelInContentView agree;
// otherwise it keeps it and the scroll view does not move for that touch. A touch that lands
// while the content is still moving stops it and goes to no content view.
//
// Past the edges a drag moves the content by half the finger's movement (bounces); released, the
// content springs back. A released drag keeps its speed and slows down exponentially; with paging
// it settles on the nearest page (a flick moves one page on). Everything that moves runs on the
// run loop's clock in steps of 1/60 s: animated offsets (kAnimationDuration), deceleration,
// spring-back. Every offset change goes through the virtual setContentOffset(offset), reaches the
// delegate's scrollViewDidScroll and the contentOffsetDidChange signal, and marks the view for
// layout.
//
// On the desktop the mouse wheel scrolls (Responder::scrollWheel), and a shown scroll indicator
// can be dragged like a scroll bar. Indicators show while the content moves and fade shortly after.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TouchInterceptor.h"
#include "platform/ui/View.h"

#include <QMarginsF>
#include <QPointer>
#include <deque>
#include <memory>
#include <optional>

class Timer;

class ScrollView : public View, public TouchInterceptor {
    Q_OBJECT
public:
    static constexpr double kContentTouchDelay = 0.15;
    static constexpr double kScrollThreshold = 10;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kStepsPerSecond = 60;
    // Share of the speed kept per millisecond while decelerating.
    static constexpr double kDecelerationRate = 0.998;
    // Release speeds (points per second) below this do not decelerate; a paging flick needs kFlickSpeed.
    static constexpr double kMinimumSpeed = 10;
    static constexpr double kFlickSpeed = 300;
    // Indicators stay this long after the content stopped.
    static constexpr double kIndicatorLinger = 0.5;

    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

    QPointF contentOffset() const { return bounds().topLeft(); }
    // Sets the offset as it stands (no clamping). Overrides must call the base.
    virtual void setContentOffset(const QPointF& offset);
    // Animated: the offset moves there in steps over kAnimationDuration, then the delegate hears
    // scrollViewDidEndScrollingAnimation. A non-animated set stops a running animation.
    virtual void setContentOffset(const QPointF& offset, bool animated);
    QSizeF contentSize() const { return m_contentSize; }
    // Does not move the offset.
    void setContentSize(const QSizeF& size);
    QMarginsF contentInset() const { return m_contentInset; }
    // Room around the content the offset may scroll into. Overrides must call the base.
    virtual void setContentInset(const QMarginsF& inset);
    // The offsets a drag settles between (the inset included).
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // A rect of the content: no move when it is fully visible, else the smallest move that shows
    // it (its top-left corner when it is larger than the view), kept within the offset limits.
    void scrollRectToVisible(const QRectF& rect, bool animated);

    // Not owned; the delegate clears itself before it goes away.
    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Drags may move (and bounce) along the axis even when the content fits.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    // Pages are the bounds' size.
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool on) { m_pagingEnabled = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool on);
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool on);
    // Kept for callers that turn it off; this platform has no tap on the status strip that
    // scrolls to the top, so it changes nothing.
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }

    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool on) { m_delaysContentTouches = on; }
    bool canCancelContentTouches() const { return m_canCancelContentTouches; }
    void setCanCancelContentTouches(bool on) { m_canCancelContentTouches = on; }
    // Asked when a drag starts over a content view that already has the touch. Controls keep
    // their touches; every other view gives them up.
    virtual bool touchesShouldCancelInContentView(View* view);

    // A finger is down on the scroll view (from touch-down to lift-off).
    bool isTracking() const { return m_tracking; }
    // The finger moves the content.
    bool isDragging() const { return m_dragging; }
    // The content moves on its own after a release (momentum, bounce back, settling on a page).
    bool isDecelerating() const { return m_decelerating; }
    // Shown indicators, in content coordinates (empty when hidden). For tests and drawing.
    QRectF verticalIndicatorRect() const;
    QRectF horizontalIndicatorRect() const;

    // TouchInterceptor.
    bool shouldInterceptTouch(Touch* touch, View* view) override;
    bool interceptTouch(Touch* touch, Event* event) override;

    // Responder.
    void scrollWheel(const QPointF& delta) override;

signals:
    // Every change of the content offset, as scrollViewDidScroll.
    void contentOffsetDidChange(QPointF offset);

private:
    enum class Axis { None, Horizontal, Vertical };
    struct Sample {
        double time;
        QPointF point;
    };

    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    // The finger in the scroll view's unscrolled coordinates (they do not move with the offset).
    QPointF fingerLocation(Touch* touch) const;
    void moveInternally(const QPointF& offset);
    QPointF rubberBand(const QPointF& raw) const;
    QPointF unRubberBand(const QPointF& offset) const;
    QPointF clampedOffset(const QPointF& offset) const;
    bool isOutOfRange() const;
    QPointF releaseVelocity() const;
    QPointF pageTarget(const QPointF& velocity) const;

    void touchBegan(Touch* touch, const QPointF& at, bool& deliver);
    bool touchMoved(Touch* touch, const QPointF& at);
    bool touchFinished(Touch* touch, const QPointF& at, bool cancelled);
    void releaseHeldTouch();
    void beginDrag();
    void dragTo(const QPointF& at);
    void endDrag(const QPointF& velocity);
    void forgetTouch();

    void startMotionTimer();
    void stopMotion();
    void animationStep();
    void startDeceleration(const QPointF& velocity, std::optional<QPointF> target);
    void decelerationStep();
    void settleAfterWheel();

    Axis indicatorAt(const QPointF& point) const;
    void dragIndicator(const QPointF& at);
    void showIndicators();
    void hideIndicatorsLater();
    void updateIndicators();

    DelegatePointer<ScrollViewDelegate> m_delegate;
    QSizeF m_contentSize;
    QMarginsF m_contentInset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_scrollsToTop = true;
    bool m_delaysContentTouches = true;
    bool m_canCancelContentTouches = true;

    // The followed touch.
    QPointer<Touch> m_touch;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_held = false; // its began waits for the delay
    bool m_contentBegan = false; // the content view got began
    bool m_contentKeeps = false; // the content keeps the touch; no scrolling for it
    bool m_caught = false; // it stopped moving content; no content view gets it
    RunLoop::CallId m_delayCall = 0;
    QPointF m_downPoint;
    QPointF m_dragStartRaw; // the offset at drag start, before rubber-banding
    QPointF m_dragStartOffset;
    std::deque<Sample> m_samples;
    Axis m_indicatorDrag = Axis::None;
    QPointF m_indicatorDragStart; // finger
    QPointF m_indicatorDragOffset; // offset then

    // What moves on the clock.
    enum class Motion { None, Animation, Deceleration };
    Motion m_motion = Motion::None;
    std::shared_ptr<Timer> m_motionTimer;
    bool m_decelerating = false;
    bool m_moving = false; // inside a step of our own: a set from it does not stop the motion
    QPointF m_animationFrom, m_animationTo;
    double m_animationStart = 0;
    int m_animationStep = 0;
    QPointF m_velocity;
    std::optional<QPointF> m_target;
    double m_lastStepTime = 0;
    RunLoop::CallId m_wheelSettleCall = 0;

    class IndicatorItem;
    IndicatorItem* m_indicators = nullptr; // a child item, owned by this item
    bool m_indicatorsShown = false;
    RunLoop::CallId m_indicatorHideCall = 0;
};
