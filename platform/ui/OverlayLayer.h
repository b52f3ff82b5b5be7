#pragma once
// A layer over the whole window for what floats above the screens: a popover, an action sheet,
// the alerts. Layers of a higher level stay in front of those of lower levels whatever order
// they come in (alerts over sheets over popovers); within a level the newest is in front.
//
// Touches: what the layer's subviews take, they get. A touch beginning anywhere else in the
// layer is an outside touch: it is consumed (no view below gets any of it) and, at its
// beginning, reported to onOutsideTouch. Points over a passthrough view (or what lies inside
// one) are not the layer's: such touches go on to the views below as if the layer were not
// there. Touches that the subviews do not handle stop at the layer too: none reaches the
// window or the application.
//
// Sheet and alert layers are kept in front of the window's other subviews (see
// Window::keepSubviewInFront), so screens and modals that come later go below them; the keyboard
// and the edit menu stay above every layer, so their touches are never outside touches.
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class OverlayLayer : public View {
    Q_OBJECT
public:
    enum Level { PopoverLevel = 1, ActionSheetLevel = 2, AlertLevel = 3 };

    explicit OverlayLayer(Level level);
    ~OverlayLayer() override;

    Level level() const { return m_level; }

    // Puts the layer into the window (window frame, in front of every layer of its level and
    // below those of higher levels), or moves it there.
    void showInWindow(Window* window);
    // The layers of a window, back to front.
    static QList<OverlayLayer*> layersInWindow(const Window* window);

    void setOutsideTouchHandler(std::function<void()> handler) { m_onOutsideTouch = std::move(handler); }
    QList<QPointer<View>> passthroughViews() const { return m_passthrough; }
    void setPassthroughViews(const QList<QPointer<View>>& views) { m_passthrough = views; }

    // Whether a touch beginning at a window point would be an outside touch of this layer.
    bool isOutsidePoint(const QPointF& windowPoint);

    View* hitTest(const QPointF& point, Event* event) override;
    void didMoveToWindow() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    bool isOverPassthroughView(const QPointF& point);

    Level m_level;
    std::function<void()> m_onOutsideTouch;
    QList<QPointer<View>> m_passthrough;
    QPointer<Window> m_keptInFrontBy;
};
