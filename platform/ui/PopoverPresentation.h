#pragma once
// Shows one content view in a popover over a window and keeps it there: picks the arrow and the
// place from an anchor rectangle, sizes the content area (clamped to the screen), fades in and
// out, reports outside touches and follows interface rotations. The machinery behind
// PopoverController and rect-anchored action sheets; it knows nothing of controllers or
// delegates.
//
// Placement, in the coordinates of the current interface orientation: the usable screen is the
// interface below the status strip less kScreenMargin on every side. The permitted directions
// are tried in the order up, down, left, right; the first in which the whole content fits wins,
// else the one showing the largest content area of those that keep its width (only its height
// shortened), else the one showing the largest area. The popover is centred on the anchor along the
// arrow's side and pushed inside the screen; the arrow keeps pointing at the anchor's middle.
// A centred popover (no anchor rectangle) has no arrow and sits in the middle of its view.
//
// The anchor is taken in window coordinates when presented and when moved; later scrolling of
// its view does not move the popover. During a rotation the popover hides; after the window's
// interfaceDidRotate it is anchored again from its view (which has been laid out for the new
// orientation by then) and shows again. It counts as shown all along.
#include "platform/ui/OverlayLayer.h"
#include "platform/ui/PopoverArrowDirection.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>

class PopoverView;
class View;
class Window;

class PopoverPresentation : public QObject {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.2;
    static constexpr double kResizeDuration = 0.25;
    static constexpr double kScreenMargin = 10;

    explicit PopoverPresentation(OverlayLayer::Level level = OverlayLayer::PopoverLevel);
    // A popover still shown fades away by itself.
    ~PopoverPresentation() override;

    // Shows `content` in a new popover pointing at `rect` in `view` (centred in the view's bounds
    // when `rect` is null, see Geometry::isNull). `shown` runs once it has faded in (inside the
    // call without animation). An unfinished fade-out of an earlier showing ends first. False,
    // with a warning, when the view is in no window.
    bool present(const std::shared_ptr<View>& content, const QRectF& rect, View* view, int permittedArrows,
        const QSizeF& contentSize, bool animated, std::function<void()> shown = {});
    // Points a shown popover at a new anchor, at once; nothing fades.
    bool move(const QRectF& rect, View* view, int permittedArrows);
    void setContentSize(const QSizeF& size, bool animated);
    // Hides the popover (faded, or at once). `gone` runs when the popover has left the window:
    // also when this object goes away first, and at once when finishDismissal() cuts the fade.
    void dismiss(bool animated, std::function<void()> gone = {});
    // Ends an unfinished fade-out now.
    void finishDismissal();

    // Also false once the window took the popover down with it.
    bool isShown() const { return m_shown && !m_layer.expired(); }
    Window* window() const { return m_window; }
    OverlayLayer* layer() const { return m_layer.lock().get(); }
    PopoverView* popoverView() const { return m_popover.lock().get(); }
    View* content() const { return m_content.lock().get(); }
    void setOutsideTouchHandler(std::function<void()> handler) { m_onOutsideTouch = std::move(handler); }
    void setPassthroughViews(const QList<QPointer<View>>& views);

    // What is shown (valid while shown): the arrow's direction (Unknown without one), the
    // popover's frame and the content area in window coordinates, the anchor rectangle in window
    // coordinates, and the content size after clamping.
    PopoverArrowDirection arrowDirection() const;
    QRectF popoverFrame() const;
    QRectF contentFrame() const;
    QRectF anchorRect() const { return m_anchorWindowRect; }
    QSizeF shownContentSize() const;
    QSizeF requestedContentSize() const { return m_contentSize; }

private:
    struct Fade;
    void takeAnchor(const QRectF& rect, View* view, int permittedArrows);
    void refreshAnchor();
    void layout(bool animated);
    void interfaceWillRotate();
    void interfaceDidRotate();

    OverlayLayer::Level m_level;
    QPointer<Window> m_window;
    // The window owns the popover while it shows (the content may own this object).
    std::weak_ptr<OverlayLayer> m_layer;
    std::weak_ptr<PopoverView> m_popover;
    std::weak_ptr<View> m_content;
    bool m_shown = false;
    bool m_hiddenForRotation = false;
    QSizeF m_contentSize;
    QPointer<View> m_anchorView;
    QRectF m_anchorRect; // in the anchor view; null: centred in it
    QRectF m_anchorWindowRect;
    int m_permittedArrows = PopoverArrowDirectionAny;
    QList<QPointer<View>> m_passthrough;
    std::function<void()> m_onOutsideTouch;
    std::shared_ptr<Fade> m_fadeIn;
    std::shared_ptr<Fade> m_fadeOut;
    QList<QMetaObject::Connection> m_windowConnections;
};
