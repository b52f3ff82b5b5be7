/*
 * Runs flip transitions of a view. transitionWithView draws the view's old content, applies the
 * changes and, when a flip can run, hands a FlipLayer placed above the view to one eased animation
 * of a "progress" value from 0 to 1. On each frame, presentationDidChange calls placeLayer. It
 * copies the view layer's presentation geometry onto the flip layer, adds the perspective turn
 * from cardTransform3D, and picks the old picture, the cached new one or a freshly drawn live one.
 * Started transitions sit in a shared list: transitionForView looks them up, and a new transition
 * of the same view ends the old one first. tearDown removes the list entry and the layer and shows
 * the view again; the animation's completion reports after that.
 */
#include "platform/ui/ViewTransition.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/FlipLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerItem.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPen>
#include <QTextDocument>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Key under which the animation drives the flip; progress() reads the same key back as a
// presentation value.
constexpr const char* kProgress = "progress";

// Holds a strong reference to each started transition until tearDown erases it, so a flip stays
// alive while only the list holds it.
std::vector<std::shared_ptr<ViewTransition>>& running()
{
    static std::vector<std::shared_ptr<ViewTransition>> transitions;
    return transitions;
}

// The view's own item: hidden while the flip shows in its place, whatever its hidden flag says.
void showItem(View* view, bool shown)
{
    static_cast<QGraphicsItem*>(view)->setVisible(shown && !view->isHidden());
}

} // namespace

// m_watch is a QPointer to the same view, so later steps can tell whether the view was destroyed,
// while m_view stays a plain pointer for identity checks; the superview is recorded to notice the
// view moving elsewhere.
ViewTransition::ViewTransition(View* view, ViewAnimationTransition transition, bool cache)
    : m_view(view)
    , m_watch(view)
    , m_superview(view->superview())
    , m_transition(transition)
    , m_cache(cache)
    , m_scale(Screen::mainScale())
{
}

ViewTransition::~ViewTransition()
{
    // Stops animations keyed to this object, as endNow does.
    ViewAnimation::stopAnimations(this);
}

void ViewTransition::transitionWithView(View* view, double duration, ViewAnimationTransition transition, bool cache,
    const std::function<void()>& changes, ViewAnimation::Completion completion, Guard guard)
{
    // A view never runs two flips at once: the earlier one tears down here and its completion
    // reports finished false.
    endTransitionOfView(view);
    std::shared_ptr<ViewTransition> flip;
    if (view && canFlip(view, duration, transition)) {
        flip.reset(new ViewTransition(view, transition, cache));
        // The old picture is drawn before the changes run.
        flip->capture(true);
    }
    if (changes) {
        // The transition covers the changes: they show at once, not animated one by one.
        const bool enabled = ViewAnimation::areAnimationsEnabled();
        ViewAnimation::setAnimationsEnabled(false);
        changes();
        ViewAnimation::setAnimationsEnabled(enabled);
    }
    // Checked again after the changes, which may have destroyed the view (m_watch null), taken it
    // out of its window, moved it to another superview or turned animations off. In each case the
    // unstarted flip is simply dropped, and the completion runs on a later turn. A null view never
    // reaches canFlip, because flip is then null.
    if (!flip || !flip->m_watch || !canFlip(view, duration, transition) || view->superview() != flip->m_superview) {
        completeNextTurn(std::move(completion), std::move(guard));
        return;
    }
    // Lays out now so that the new picture, or the first live drawing, shows the changed layout
    // rather than a pending one.
    view->layoutIfNeeded();
    if (cache)
        flip->capture(false);
    running().push_back(flip);
    start(flip, duration, std::move(completion), std::move(guard));
}

bool ViewTransition::canFlip(View* view, double duration, ViewAnimationTransition transition)
{
    return transition != ViewAnimationTransition::None && duration > 0 && view->window() && view->superview()
        && ViewAnimation::areAnimationsEnabled() && !AnimationEngine::shared().instant();
}

void ViewTransition::completeNextTurn(ViewAnimation::Completion completion, Guard guard)
{
    if (!completion)
        return;
    // A delay of 0 still runs the completion in a later run-loop turn, never inside the caller;
    // finished is true since nothing was cut short.
    RunLoop::main().performAfterDelay(std::move(guard), 0, [completion] { completion(true); });
}

ViewTransition* ViewTransition::transitionForView(const View* view)
{
    for (const auto& transition : running())
        if (transition->m_view == view)
            return transition.get();
    return nullptr;
}

void ViewTransition::endTransitionOfView(const View* view)
{
    if (running().empty())
        return;
    if (ViewTransition* transition = transitionForView(view))
        transition->endNow();
}

void ViewTransition::capture(bool before)
{
    (before ? m_oldContent : m_newContent) = m_view->renderToImage(m_scale);
}

void ViewTransition::start(
    const std::shared_ptr<ViewTransition>& self, double duration, ViewAnimation::Completion completion, Guard guard)
{
    self->m_layer = std::make_shared<FlipLayer>();
    // The flip layer goes just above the view's own layer, taking its place in the stacking order.
    // The view's item is then hidden, and the layer is placed at progress 0 before the first
    // frame.
    self->m_superview->layer()->insertSublayerAbove(self->m_layer, self->m_view->layer());
    showItem(self->m_view, false);
    self->m_running = true;
    self->placeLayer();
    // The block's own guard stays unbound: a flip cut short still reports (finished false). The
    // completion keeps the transition alive until it has run.
    ViewAnimation::animate(
        duration, 0, AnimationCurve::EaseInOut,
        [target = self.get()] { ViewAnimation::propertyChanged(target, kProgress, 0.0, 1.0); },
        [self, completion = std::move(completion), guard = std::move(guard)](bool finished) {
            // Teardown comes first, so the view shows again before the completion runs; if endNow
            // already tore down, this does nothing. The completion runs only while the caller's
            // guard is alive.
            self->tearDown();
            if (completion && guard.alive())
                completion(finished);
        });
}

void ViewTransition::endNow()
{
    // tearDown runs first: if stopping the animation leads to its completion, that completion's
    // tearDown finds m_running false and returns.
    tearDown();
    ViewAnimation::stopAnimations(this);
}

void ViewTransition::tearDown()
{
    // m_running makes teardown happen once, whichever of endNow and the completion comes first.
    if (!m_running)
        return;
    m_running = false;
    auto& list = running();
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& t) { return t.get() == this; });
    // Keeps this alive to the end of the call, should the list hold the last reference.
    std::shared_ptr<ViewTransition> self;
    if (it != list.end()) {
        self = *it;
        list.erase(it);
    }
    if (m_layer)
        m_layer->removeFromSuperlayer();
    m_layer.reset();
    // Only a view that still exists is shown again; showItem lets its own hidden flag decide.
    if (m_watch)
        showItem(m_view, true);
}

double ViewTransition::progress() const
{
    // With no presentation value for the key, the default 1 makes the flip read as finished. The
    // clamp keeps an eased value inside 0 to 1.
    return std::clamp(ViewAnimation::presentationValue(this, kProgress, 1.0).toDouble(), 0.0, 1.0);
}

double ViewTransition::angle() const
{
    return progress() * M_PI;
}

bool ViewTransition::showsNewContent() const
{
    // Exactly 0.5 is edge-on and still shows the old content.
    return progress() > 0.5;
}

Transform3D ViewTransition::cardTransform3D() const
{
    // Past edge-on the new content shows its face: it turns the last half turn towards flat.
    double turn = angle();
    // Example: progress 0.75 gives an angle of 3pi/4, turned into -pi/4, a quarter turn short of
    // flat.
    if (showsNewContent())
        turn -= M_PI;
    // A positive turn about the y axis brings the left side (x < 0) towards the eye.
    if (m_transition == ViewAnimationTransition::FlipFromRight)
        turn = -turn;
    Transform3D perspective;
    // Perspective from an eye 1800 points away, applied after the rotation.
    perspective.m34 = -1.0 / kEyeDistance;
    return Transform3D::Concat(Transform3D::MakeRotation(turn, 0, 1, 0), perspective);
}

QTransform ViewTransition::cardTransform() const
{
    // A destroyed view gives the identity.
    if (!m_watch)
        return {};
    const Layer* layer = m_view->layer();
    const QRectF bounds = m_view->bounds();
    // The anchor in bounds coordinates. Example: bounds (0, 0, 200, 100) with anchor point (0.5,
    // 0.5) gives (100, 50).
    const QPointF anchor(bounds.x() + layer->anchorPoint().x() * bounds.width(),
        bounds.y() + layer->anchorPoint().y() * bounds.height());
    return Transform3D::layerTransform(bounds, layer->anchorPoint(), anchor, cardTransform3D());
}

void ViewTransition::presentationDidChange()
{
    if (!m_running)
        return;
    // Called on every frame. A destroyed view, or one moved to another superview, cuts the flip
    // short.
    if (!m_watch || m_view->superview() != m_superview) {
        endNow();
        return;
    }
    placeLayer();
}

bool ViewTransition::isInWindow() const
{
    return m_watch && m_view->window();
}

void ViewTransition::placeLayer()
{
    const Layer* own = m_view->layer();
    const bool second = showsNewContent();
    // Asked before this call's own changes to the flip's layer count as repaints.
    const bool liveIsStale = !m_cache && second && !liveContentIsCurrent();
    Transaction::begin();
    // Presentation values are used so the flip follows any other animation of the view's own
    // layer; with actions disabled, these assignments jump rather than animate.
    Transaction::setDisableActions(true);
    m_layer->setBounds(own->presentationBounds());
    m_layer->setAnchorPoint(own->presentationAnchorPoint());
    m_layer->setPosition(own->presentationPosition());
    m_layer->setZPosition(own->zPosition());
    m_layer->setTransform(Transform3D::Concat(cardTransform3D(), own->presentationTransform()));
    m_layer->setOpacity(own->presentationOpacity());
    // The layer mirrors the view's hidden flag, which the view's item, hidden by showItem, cannot
    // show meanwhile.
    m_layer->setHidden(m_view->isHidden());
    m_layer->setContentsScale(m_scale);
    if (!second)
        m_layer->setContents(m_oldContent);
    else if (m_cache)
        m_layer->setContents(m_newContent);
    else
        m_layer->setContents(liveIsStale ? drawLiveContent() : m_liveContent);
    Transaction::commit();
    // The counter is recorded after the commit, so the layer changes made just above do not count
    // as a repaint request against the picture.
    m_drawingChangesSeen = View::drawingChanges();
}

bool ViewTransition::liveContentIsCurrent() const
{
    // All three must hold: a picture exists, the global repaint counter has not moved, and no
    // child item could repaint unnoticed.
    return !m_liveContent.isNull() && m_drawingChangesSeen == View::drawingChanges() && !holdsOtherItems(m_view);
}

QImage ViewTransition::drawLiveContent()
{
    // Drawn into the same memory each time: the layer lets go of the last picture first, so
    // that drawing into it copies nothing.
    m_layer->setContents(QImage());
    const QSizeF size = m_view->bounds().size() * m_scale;
    // The size is rounded up, less 1e-9 so that floating-point noise just above a whole number
    // does not add a pixel, and is at least 1 x 1 so an empty view still gives an image. Example:
    // 100.3 points at scale 2 gives 200.6, so 201 pixels.
    const QSize pixels
        = QSize(int(std::ceil(size.width() - 1e-9)), int(std::ceil(size.height() - 1e-9))).expandedTo(QSize(1, 1));
    // The image is reused while its size holds, so successive frames draw into the same memory.
    if (m_liveContent.size() != pixels) {
        m_liveContent = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_liveContent.setDevicePixelRatio(m_scale);
    }
    m_liveContent.fill(Qt::transparent);
    QPainter painter(&m_liveContent);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->renderInContext(painter);
    ++m_liveDrawings;
    return m_liveContent;
}

bool ViewTransition::holdsOtherItems(const QGraphicsItem* item)
{
    for (const QGraphicsItem* child : item->childItems()) {
        // A hidden item draws nothing; asked again at every frame, one shown meanwhile counts.
        if (!child->isVisibleTo(item))
            continue;
        // Recursive: any shown descendant that may repaint silently makes the whole view count as
        // one that can.
        if (!drawsOnlyWhenTelling(child) || holdsOtherItems(child))
            return true;
    }
    return false;
}

bool ViewTransition::drawsOnlyWhenTelling(const QGraphicsItem* item)
{
    // Layer items and views count as reporting their repaints. Any other item counts as possibly
    // repainting silently, unless it is one of the quiet cases below.
    if (item->type() == LayerItem::Type)
        return true;
    if (const QGraphicsObject* object = item->toGraphicsObject(); object && qobject_cast<const View*>(object))
        return true;
    // A text field's clip draws nothing; its editor draws nothing while empty and can only
    // change with the focus.
    if (const auto* clip = qgraphicsitem_cast<const QGraphicsRectItem*>(item))
        return clip->pen().style() == Qt::NoPen && clip->brush().style() == Qt::NoBrush;
    if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item))
        return !text->hasFocus() && text->document()->isEmpty();
    return false;
}
