/*
 * Turns an anchor rectangle and a requested content size into a placed, faded, rotation-aware
 * popover. present builds an OverlayLayer holding a PopoverView that wraps the content and gives
 * both to the window, keeping only weak pointers; layout calls place once per permitted arrow
 * direction and keeps the best result, and the window's rotation signals hide the popover and lay
 * it out again afterwards. Each fade in or out is a Fade finished once, by its animation's
 * completion or earlier by dismiss or finishDismissal, and that is where the caller's shown or
 * gone callback runs.
 */
#include "platform/ui/PopoverPresentation.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/PopoverView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>

namespace {

// One candidate: content is the requested size after clamping, outer the whole popover with arrow
// and border, arrowPosition the tip's offset from the outer's left edge (up, down) or top edge
// (left, right).
struct Placement {
    PopoverArrowDirection arrow = PopoverArrowDirectionUnknown;
    QSizeF content;
    QRectF outer; // interface coordinates
    double arrowPosition = 0;
};

// Where a popover of the requested content size goes for one arrow direction, or for none.
Placement place(
    PopoverArrowDirection arrow, const QRectF& anchor, const QSizeF& requested, const QRectF& screen)
{
    constexpr double b = PopoverView::kBorder;
    constexpr double h = PopoverView::kArrowHeight;
    Placement p;
    p.arrow = arrow;
    // The anchor's middle is clamped into the screen, so an anchor partly or wholly off screen
    // still gets a tip on screen.
    const double cx = std::clamp(Geometry::mid(anchor).x(), screen.left(), screen.right());
    const double cy = std::clamp(Geometry::mid(anchor).y(), screen.top(), screen.bottom());
    double availW = screen.width() - 2 * b;
    double availH = screen.height() - 2 * b;
    QPointF tip;
    switch (arrow) {
    case PopoverArrowDirectionUp:
        tip = QPointF(cx, std::clamp(anchor.bottom(), screen.top(), screen.bottom()));
        // Up: the tip is the anchor's bottom and the popover hangs below it, so the height left is
        // what lies under the tip less the arrow and two borders; the other directions mirror
        // this.
        availH = screen.bottom() - tip.y() - h - 2 * b;
        break;
    case PopoverArrowDirectionDown:
        tip = QPointF(cx, std::clamp(anchor.top(), screen.top(), screen.bottom()));
        availH = tip.y() - h - screen.top() - 2 * b;
        break;
    case PopoverArrowDirectionLeft:
        tip = QPointF(std::clamp(anchor.right(), screen.left(), screen.right()), cy);
        availW = screen.right() - tip.x() - h - 2 * b;
        break;
    case PopoverArrowDirectionRight:
        tip = QPointF(std::clamp(anchor.left(), screen.left(), screen.right()), cy);
        availW = tip.x() - h - screen.left() - 2 * b;
        break;
    default:
        tip = QPointF(cx, cy);
        break;
    }
    // The max with 0 keeps std::clamp's lower bound at or below its upper when the room is
    // negative, so the content shrinks to zero instead.
    p.content = QSizeF(std::clamp(requested.width(), 0.0, std::max(0.0, availW)),
        std::clamp(requested.height(), 0.0, std::max(0.0, availH)));
    const QSizeF outer = PopoverView::sizeForContentSize(p.content, arrow);
    // Centred on the tip, then pushed inside the screen; when the popover is wider than the screen
    // the max pins it to the left edge. Example: screen 10 to 758, width 300, tip at 700: 550
    // clamps to 458, and arrowPosition becomes 700 - 458 = 242.
    const double x = std::clamp(
        tip.x() - outer.width() / 2, screen.left(), std::max(screen.left(), screen.right() - outer.width()));
    const double y = std::clamp(
        tip.y() - outer.height() / 2, screen.top(), std::max(screen.top(), screen.bottom() - outer.height()));
    // The coordinate along the arrow's axis comes from the tip, not from x or y, so the arrow
    // touches the anchor.
    switch (arrow) {
    case PopoverArrowDirectionUp:
        p.outer = QRectF(QPointF(x, tip.y()), outer);
        p.arrowPosition = tip.x() - x;
        break;
    case PopoverArrowDirectionDown:
        p.outer = QRectF(QPointF(x, tip.y() - outer.height()), outer);
        p.arrowPosition = tip.x() - x;
        break;
    case PopoverArrowDirectionLeft:
        p.outer = QRectF(QPointF(tip.x(), y), outer);
        p.arrowPosition = tip.y() - y;
        break;
    case PopoverArrowDirectionRight:
        p.outer = QRectF(QPointF(tip.x() - outer.width(), y), outer);
        p.arrowPosition = tip.y() - y;
        break;
    default:
        p.outer = QRectF(QPointF(x, y), outer);
        break;
    }
    return p;
}

} // namespace

// One fade of a popover, in or out; finished exactly once, by its animation or cut short.
struct PopoverPresentation::Fade {
    std::function<void()> callback;
    std::shared_ptr<OverlayLayer> layer; // fading out: kept until it has gone
    std::shared_ptr<View> content;
    // Set on the first finish, or by dismiss on a fade-in it cancels; later finishes do nothing,
    // so a completion arriving after a cut-short fade is harmless.
    bool done = false;

    static void finish(const std::shared_ptr<Fade>& fade)
    {
        if (!fade || fade->done)
            return;
        fade->done = true;
        if (fade->layer) {
            // The content leaves with its popover, unless it went elsewhere meanwhile.
            if (fade->content && fade->content->superview()
                && fade->content->isDescendantOfView(fade->layer.get()))
                fade->content->removeFromSuperview();
            fade->layer->removeFromSuperview();
        }
        // The callback is taken and the references dropped before it runs, so a re-entering
        // callback (presenting again, destroying the owner) meets a fade that is done and holds
        // nothing.
        const auto callback = std::move(fade->callback);
        fade->layer.reset();
        fade->content.reset();
        if (callback)
            callback();
    }
};

PopoverPresentation::PopoverPresentation(OverlayLayer::Level level)
    : m_level(level)
{
}

// The fade object is owned by the animation's completion, so the popover fades out after this
// object is gone and the gone callback still runs.
PopoverPresentation::~PopoverPresentation()
{
    if (isShown())
        dismiss(true);
    for (const auto& c : m_windowConnections)
        disconnect(c);
}

void PopoverPresentation::setPassthroughViews(const QList<QPointer<View>>& views)
{
    m_passthrough = views;
    if (auto layer = m_layer.lock())
        layer->setPassthroughViews(views);
}

void PopoverPresentation::takeAnchor(const QRectF& rect, View* view, int permittedArrows)
{
    m_anchorView = view;
    m_anchorRect = rect;
    // Only the four direction bits count; none left, as with 0, falls back to all four, and
    // Unknown masks to Any as well.
    m_permittedArrows = permittedArrows & PopoverArrowDirectionAny;
    if (!m_permittedArrows)
        m_permittedArrows = PopoverArrowDirectionAny;
    refreshAnchor();
}

void PopoverPresentation::refreshAnchor()
{
    if (!m_anchorView || m_anchorView->window() != m_window)
        return; // keeps the last place it had
    // A null rectangle anchors to the whole view; layout then centres an arrowless popover on its
    // middle.
    const QRectF rect = Geometry::isNull(m_anchorRect) ? m_anchorView->bounds() : m_anchorRect;
    m_anchorWindowRect = m_anchorView->convertRectToView(rect, nullptr);
}

bool PopoverPresentation::present(const std::shared_ptr<View>& content, const QRectF& rect, View* view,
    int permittedArrows, const QSizeF& contentSize, bool animated, std::function<void()> shown)
{
    Window* window = view ? view->window() : nullptr;
    if (!window || !content) {
        qWarning("PopoverPresentation: nothing to present from: the view is in no window");
        return false;
    }
    // A pending fade-out ends, a shown popover is taken down at once, and the second
    // finishDismissal clears the finished fade that dismiss(false) left in m_fadeOut.
    finishDismissal();
    if (isShown())
        dismiss(false);
    finishDismissal();

    // Rotation signals are reconnected only when the window changes; m_window must be set before
    // takeAnchor, whose refreshAnchor accepts only an anchor view in that window.
    if (window != m_window) {
        for (const auto& c : m_windowConnections)
            disconnect(c);
        m_windowConnections.clear();
        m_window = window;
        m_windowConnections << connect(
            window, &Window::interfaceWillRotate, this, [this](int, int, double) { interfaceWillRotate(); });
        m_windowConnections << connect(
            window, &Window::interfaceDidRotate, this, [this](int, int) { interfaceDidRotate(); });
    }
    m_contentSize = contentSize;
    takeAnchor(rect, view, permittedArrows);

    // Only these locals hold the layer and popover strongly; once the window has the layer,
    // isShown turns false if the window drops it.
    const auto layer = std::make_shared<OverlayLayer>(m_level);
    const auto popover = std::make_shared<PopoverView>();
    m_layer = layer;
    m_popover = popover;
    m_content = content;
    // Presented mid-rotation: hidden until interfaceDidRotate shows it.
    m_hiddenForRotation = window->isRotating();
    QPointer<PopoverPresentation> self(this);
    layer->setOutsideTouchHandler([self] {
        if (self && self->isShown() && self->m_onOutsideTouch)
            self->m_onOutsideTouch();
    });
    layer->setPassthroughViews(m_passthrough);
    ViewAnimation::performWithoutAnimation([&] {
        layer->addSubview(popover);
        // The content loses any transform and follows the content view's size, so later layouts
        // that resize the popover resize it too.
        content->setTransform(QTransform());
        content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        popover->contentView()->addSubview(content);
        layout(false);
        content->setFrame(popover->contentView()->bounds());
        popover->setHidden(m_hiddenForRotation);
    });
    m_shown = true;
    layer->showInWindow(window);

    auto fade = std::make_shared<Fade>();
    fade->callback = std::move(shown);
    // Kept so a dismissal before the fade-in ends can cancel its shown callback.
    m_fadeIn = fade;
    if (!animated) {
        Fade::finish(fade);
        return true;
    }
    ViewAnimation::performWithoutAnimation([&] { popover->setAlpha(0); });
    ViewAnimation::animate(
        kFadeDuration, 0, AnimationCurve::EaseInOut, [&] { popover->setAlpha(1); },
        [fade](bool) { Fade::finish(fade); });
    return true;
}

bool PopoverPresentation::move(const QRectF& rect, View* view, int permittedArrows)
{
    if (!isShown() || !view || view->window() != m_window) {
        qWarning("PopoverPresentation: cannot move a popover to a view outside its window");
        return false;
    }
    takeAnchor(rect, view, permittedArrows);
    ViewAnimation::performWithoutAnimation([&] { layout(false); });
    return true;
}

void PopoverPresentation::setContentSize(const QSizeF& size, bool animated)
{
    m_contentSize = size;
    if (!isShown())
        return;
    // While hidden for rotation an animation would not be seen, so the size is applied at once.
    if (animated && !m_hiddenForRotation)
        ViewAnimation::animate(kResizeDuration, [&] { layout(true); });
    else
        ViewAnimation::performWithoutAnimation([&] { layout(false); });
}

void PopoverPresentation::layout(bool)
{
    const auto popover = m_popover.lock();
    if (!m_window || !popover)
        return;
    // Placement works in the current interface orientation: the screen is the interface below the
    // status bar inset by kScreenMargin, and the anchor comes in through the inverse of the
    // interface-to-window transform.
    const int orientation = m_window->interfaceOrientation();
    const QTransform toWindow = Window::interfaceTransform(orientation);
    const QSizeF size = Window::interfaceSize(orientation);
    const QRectF screen
        = QRectF(0, Window::kStatusBarHeight, size.width(), size.height() - Window::kStatusBarHeight)
              .adjusted(kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
    const QRectF anchor = toWindow.inverted().mapRect(m_anchorWindowRect);

    Placement chosen;
    if (Geometry::isNull(m_anchorRect)) {
        chosen = place(PopoverArrowDirectionUnknown, anchor, m_contentSize, screen);
    } else {
        // Failing a whole fit, content is better shortened (it scrolls) than narrowed (it is
        // laid out for its width and would be cut at its side): a placement keeping the width
        // goes before any that narrows it, the larger area first within each kind.
        double bestArea = -1;
        // With bestArea at -1 the first permitted direction always replaces it, and takeAnchor
        // leaves at least one permitted, so chosen is always set.
        bool bestKeepsWidth = false;
        for (PopoverArrowDirection arrow : { PopoverArrowDirectionUp, PopoverArrowDirectionDown,
                 PopoverArrowDirectionLeft, PopoverArrowDirectionRight }) {
            if (!(m_permittedArrows & arrow))
                continue;
            const Placement p = place(arrow, anchor, m_contentSize, screen);
            if (p.content == m_contentSize) {
                chosen = p;
                break;
            }
            // A zero height does not count. Example: request 320x600; Up gives 320x400 (keeps
            // width, area 128000), Left gives 250x600 (area 150000); Up wins, since true > false
            // outranks area.
            const bool keepsWidth = p.content.width() >= m_contentSize.width() && p.content.height() > 0;
            const double area = p.content.width() * p.content.height();
            if (keepsWidth > bestKeepsWidth || (keepsWidth == bestKeepsWidth && area > bestArea)) {
                bestArea = area;
                bestKeepsWidth = keepsWidth;
                chosen = p;
            }
        }
    }
    popover->setLayout(chosen.content, chosen.arrow, chosen.arrowPosition);
    // Rotated into the window's orientation and placed by its centre mapped back to window
    // coordinates, since the rotated frame is not the interface rectangle.
    popover->setTransform(Window::rootTransformForOrientation(orientation));
    popover->setCenter(toWindow.map(chosen.outer.center()));
}

void PopoverPresentation::dismiss(bool animated, std::function<void()> gone)
{
    // Not shown also covers a layer the window already dropped while m_shown stayed true; the flag
    // is cleared and gone runs at once.
    if (!isShown()) {
        m_shown = false;
        if (gone)
            gone();
        return;
    }
    m_shown = false;
    // A fade-in still running is cancelled, so its shown callback never runs.
    if (m_fadeIn) {
        m_fadeIn->done = true; // never shown in full: nothing to report
        m_fadeIn.reset();
    }
    // The fade holds strong references to the layer and content, keeping them through the fade
    // after the weak members are cleared.
    auto fade = std::make_shared<Fade>();
    fade->callback = std::move(gone);
    fade->layer = m_layer.lock();
    fade->content = m_content.lock();
    const std::shared_ptr<PopoverView> popover = m_popover.lock();
    // Cleared now, so isShown is false and the accessors return null from the start of the
    // dismissal.
    m_layer.reset();
    m_popover.reset();
    m_content.reset();
    if (fade->layer) {
        fade->layer->setUserInteractionEnabled(false);
        fade->layer->setOutsideTouchHandler({});
    }
    m_fadeOut = fade;
    // No fade when nothing visible would fade: unanimated, a layer out of its window, no popover,
    // or one hidden for rotation.
    if (!animated || !fade->layer || !fade->layer->window() || !popover || popover->isHidden()) {
        Fade::finish(fade);
        return;
    }
    ViewAnimation::animate(
        kFadeDuration, 0, AnimationCurve::EaseInOut, [&] { popover->setAlpha(0); },
        [fade](bool) { Fade::finish(fade); });
}

void PopoverPresentation::finishDismissal()
{
    if (m_fadeOut) {
        // Moved out first, so a gone callback that presents again finds no pending fade-out.
        const auto fade = std::move(m_fadeOut);
        Fade::finish(fade);
    }
}

void PopoverPresentation::interfaceWillRotate()
{
    const auto popover = m_popover.lock();
    if (!isShown() || !popover)
        return;
    m_hiddenForRotation = true;
    ViewAnimation::performWithoutAnimation([&] { popover->setHidden(true); });
}

void PopoverPresentation::interfaceDidRotate()
{
    const auto popover = m_popover.lock();
    if (!isShown() || !popover)
        return;
    m_hiddenForRotation = false;
    // The anchor view has been laid out for the new orientation, so its window rectangle is taken
    // again before layout.
    refreshAnchor();
    ViewAnimation::performWithoutAnimation([&] {
        layout(false);
        popover->setHidden(false);
    });
}

PopoverArrowDirection PopoverPresentation::arrowDirection() const
{
    const auto popover = m_popover.lock();
    return isShown() && popover ? popover->arrowDirection() : PopoverArrowDirectionUnknown;
}

QRectF PopoverPresentation::popoverFrame() const
{
    const auto popover = m_popover.lock();
    return popover ? popover->frame() : QRectF();
}

QRectF PopoverPresentation::contentFrame() const
{
    const auto popover = m_popover.lock();
    return popover ? popover->convertRectToView(popover->contentRect(), nullptr) : QRectF();
}

QSizeF PopoverPresentation::shownContentSize() const
{
    const auto popover = m_popover.lock();
    return popover ? popover->contentRect().size() : QSizeF();
}
