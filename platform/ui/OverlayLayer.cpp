#include "platform/ui/OverlayLayer.h"

#include "platform/ui/Window.h"

OverlayLayer::OverlayLayer(Level level)
    : View(QRectF())
    , m_level(level)
{
}

OverlayLayer::~OverlayLayer() = default;

void OverlayLayer::showInWindow(Window* window)
{
    if (!window)
        return;
    setFrame(window->bounds());
    auto self = std::static_pointer_cast<OverlayLayer>(shared_from_this());
    // Sheets and alerts stay in front of whatever comes later (screens, modals, popovers), behind
    // the keyboard and the edit menu; popovers go in front of what is there, behind those.
    for (OverlayLayer* other : layersInWindow(window)) {
        if (other != this && other->m_level > m_level) {
            window->insertSubviewBelowSubview(self, other);
            break;
        }
    }
    if (superview() != window)
        window->addSubview(self);
    if (m_level == PopoverLevel)
        return;
    m_keptInFrontBy = window;
    window->keepSubviewInFront(
        this, m_level == AlertLevel ? Window::AlertFrontLevel : Window::ActionSheetFrontLevel);
}

void OverlayLayer::didMoveToWindow()
{
    // Gone from the window: it no longer needs a place in front.
    if (m_keptInFrontBy && window() != m_keptInFrontBy) {
        m_keptInFrontBy->keepSubviewInFront(this, 0);
        m_keptInFrontBy = nullptr;
    }
}

QList<OverlayLayer*> OverlayLayer::layersInWindow(const Window* window)
{
    QList<OverlayLayer*> out;
    if (!window)
        return out;
    for (const auto& sub : window->subviews())
        if (auto* layer = dynamic_cast<OverlayLayer*>(sub.get()))
            out << layer;
    return out;
}

bool OverlayLayer::isOverPassthroughView(const QPointF& point)
{
    if (m_passthrough.isEmpty())
        return false;
    View* const parent = superview();
    if (!parent)
        return false;
    // What a touch here would reach without this layer: the frontmost answer of the views below.
    const QPointF inParent = convertPointToView(point, parent);
    const auto subs = parent->subviews();
    const int self = parent->indexOfSubview(this);
    View* hit = nullptr;
    for (int i = self - 1; i >= 0 && !hit; --i) {
        View* sub = subs[size_t(i)].get();
        hit = sub->hitTest(sub->convertPointFromView(inParent, parent), nullptr);
    }
    if (!hit)
        return false;
    for (const QPointer<View>& pass : m_passthrough)
        if (pass && (hit == pass || hit->isDescendantOfView(pass)))
            return true;
    return false;
}

bool OverlayLayer::isOutsidePoint(const QPointF& windowPoint)
{
    Window* w = window();
    if (!w)
        return false;
    return w->hitTest(windowPoint, nullptr) == this;
}

View* OverlayLayer::hitTest(const QPointF& point, Event* event)
{
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01 || !pointInside(point, event))
        return nullptr;
    const auto subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        View* sub = it->get();
        if (View* hit = sub->hitTest(sub->convertPointFromView(point, this), event))
            return hit;
    }
    if (isOverPassthroughView(point))
        return nullptr;
    return this;
}

void OverlayLayer::touchesBegan(const TouchSet& touches, Event*)
{
    bool outside = false;
    for (Touch* t : touches)
        if (t->view() == this)
            outside = true;
    if (!outside || !m_onOutsideTouch)
        return;
    // The handler may take the layer down: keep it until the call returns.
    const auto keep = shared_from_this();
    const auto handler = m_onOutsideTouch;
    handler();
}

void OverlayLayer::touchesMoved(const TouchSet&, Event*)
{
}

void OverlayLayer::touchesEnded(const TouchSet&, Event*)
{
}

void OverlayLayer::touchesCancelled(const TouchSet&, Event*)
{
}
