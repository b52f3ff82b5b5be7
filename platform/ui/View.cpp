#include "platform/ui/View.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTransition.h"
#include "platform/ui/Window.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <typeindex>
#include <unordered_map>

namespace {

// Layout passes per flush before giving up on views that keep marking each other.
constexpr int kMaxLayoutPasses = 100;

std::set<View*>& layoutQueue()
{
    static std::set<View*> queue;
    return queue;
}

std::set<View*>& displayQueue()
{
    static std::set<View*> queue;
    return queue;
}

// Views their superview let go of, released at the end of the turn. Never destroyed itself, so
// nothing is torn down after QApplication is gone.
std::vector<std::shared_ptr<View>>& releasePool()
{
    static auto* pool = new std::vector<std::shared_ptr<View>>;
    return *pool;
}

// Per class: does drawRect draw anything? Learnt at the first display of each class.
std::unordered_map<std::type_index, bool>& drawingClasses()
{
    static std::unordered_map<std::type_index, bool> classes;
    return classes;
}

quint64 g_layoutMark = 0;

bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

int depthOf(const View* v)
{
    int depth = 0;
    for (const View* s = v->superview(); s; s = s->superview())
        ++depth;
    return depth;
}

View* viewFromItem(QGraphicsItem* item)
{
    QGraphicsObject* object = item->toGraphicsObject();
    return object ? qobject_cast<View*>(object) : nullptr;
}

Layer* layerFromItem(QGraphicsItem* item)
{
    return item->type() == LayerItem::Type ? static_cast<LayerItem*>(item)->layer() : nullptr;
}

// A transparent image whose pixels are untouched zeroed memory (large blocks come straight from
// the system, which hands out pages only when written).
QImage zeroedImage(const QSize& pixels)
{
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    void* data = std::calloc(size_t(pixels.height()), size_t(bytesPerLine));
    if (!data)
        return QImage();
    return QImage(static_cast<uchar*>(data), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, [](void* memory) { std::free(memory); }, data);
}

// A background pattern as a brush texture of one pixel per pixel, made once per pattern image
// (changing the ratio of a shared image copies it, at every paint otherwise). An opaque pattern
// loses its alpha channel, which lets the painter copy its rows instead of blending them.
QImage patternTile(const QImage& pattern)
{
    static std::vector<std::pair<qint64, QImage>> tiles; // views paint on the main thread only
    const qint64 key = pattern.cacheKey();
    for (const auto& [made, tile] : tiles)
        if (made == key)
            return tile;
    QImage tile = pattern;
    tile.setDevicePixelRatio(1);
    if (tile.hasAlphaChannel()) {
        const QImage argb = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        bool opaque = true;
        for (int y = 0; y < argb.height() && opaque; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
            quint32 alpha = 0xff000000u;
            for (int x = 0; x < argb.width(); ++x)
                alpha &= line[x];
            opaque = (alpha & 0xff000000u) == 0xff000000u;
        }
        if (opaque)
            tile = argb.convertToFormat(QImage::Format_RGB32);
    }
    tiles.insert(tiles.begin(), { key, tile });
    if (tiles.size() > 4)
        tiles.pop_back();
    return tile;
}

bool fullyTransparent(const QImage& image)
{
    // Alpha is the top byte of an ARGB32 pixel; a row is checked whole (the loop vectorises).
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        quint32 alpha = 0;
        for (int x = 0; x < width; ++x)
            alpha |= line[x] & 0xff000000u;
        if (alpha != 0)
            return false;
    }
    return true;
}

// Splits a change of the superview's length among the flexible parts of one axis (leading margin,
// length, trailing margin) in proportion to their sizes, or evenly when those sizes add up to nothing.
void distribute(double position, double length, double oldTotal, double delta, bool flexLead, bool flexLength,
    bool flexTrail, double& newPosition, double& newLength)
{
    newPosition = position;
    newLength = length;
    const int flexible = int(flexLead) + int(flexLength) + int(flexTrail);
    if (flexible == 0 || delta == 0)
        return;
    const double lead = position, trail = oldTotal - position - length;
    const double sum = (flexLead ? lead : 0) + (flexLength ? length : 0) + (flexTrail ? trail : 0);
    auto share = [&](double part) { return sum > 0 ? delta * part / sum : delta / flexible; };
    if (flexLead)
        newPosition += share(lead);
    if (flexLength)
        newLength = std::max(0.0, length + share(length));
}

void renderForeignItem(QGraphicsItem* item, QPainter& painter, double opacity);

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

View::View(const QRectF& frame)
    : m_contentScaleFactor(Screen::mainScale())
    , m_layer(new Layer(this))
{
    ensureFlushHandler();
    setAcceptedMouseButtons(Qt::NoButton);
    QRectF f = Geometry::isFinite(frame) && !Geometry::isNull(frame) ? frame.normalized() : QRectF();
    m_bounds = QRectF(0, 0, f.width(), f.height());
    m_center = Geometry::mid(f);
    m_shownBounds = m_bounds;
    m_shownExtent = m_bounds;
    QGraphicsItem::setTransform(matrixToSuperview(false));
    m_layoutMark = ++g_layoutMark;
    layoutQueue().insert(this);
    m_dirtyRect = m_bounds;
    displayQueue().insert(this);
}

View::~View()
{
    ViewTransition::endTransitionOfView(this);
    ViewAnimation::stopAnimations(this);
    layoutQueue().erase(this);
    displayQueue().erase(this);
    // Subviews are ours through shared pointers, not through Qt's parent items: detach them before
    // QGraphicsItem's destructor would delete them.
    releaseSubviewsQuietly();
}

void View::releaseSubviewsQuietly()
{
    auto subviews = std::move(m_subviews);
    m_subviews.clear();
    for (auto& sub : subviews) {
        sub->m_superview = nullptr;
        sub->setParentItem(nullptr);
        if (sub->m_coveredInWindow)
            sub->setCoveredInWindow(false);
        if (QGraphicsScene* s = sub->scene())
            s->removeItem(sub.get());
    }
    // Added layers' items too; the layer list also holds the subviews'. The subviews themselves
    // go last, when nothing points at them any more.
    m_layer->releaseSublayers();
}

void View::ensureFlushHandler()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RunLoop::main().addFlushHandler(&View::flushPendingWork);
}

// ---------------------------------------------------------------------------------------------
// Geometry

QTransform View::matrixToSuperview(bool presentation) const
{
    return m_layer->matrixToSuperlayer(presentation);
}

QRectF View::frame() const
{
    // In the superview's bounds coordinates: its sublayerTransform is not part of the frame.
    return Geometry::apply(m_bounds, m_layer->ownMatrix3D(false).toFlatTransform());
}

void View::setFrame(const QRectF& frameIn)
{
    if (Geometry::isNull(frameIn) || !Geometry::isFinite(frameIn)) {
        qWarning("View::setFrame: ignoring a null or infinite frame");
        return;
    }
    const QRectF f = frameIn.normalized();
    const QTransform affine = transform();
    const QTransform lin = Geometry::linearPart(affine);
    QSizeF size = f.size();
    if (!lin.isIdentity()) {
        // The transformed box of a w x h rect is (a w + c h) x (b w + d h); solve for w and h.
        const double a = std::abs(lin.m11()), b = std::abs(lin.m12());
        const double c = std::abs(lin.m21()), d = std::abs(lin.m22());
        const double W = f.width(), H = f.height();
        const double det = a * d - b * c;
        double w, h;
        if (std::abs(det) > 1e-12) {
            w = (d * W - c * H) / det;
            h = (a * H - b * W) / det;
        } else {
            // No single answer (a turn by an odd multiple of 45 degrees, a zero scale): keep the
            // bounds' proportions and match the frame's width (or height).
            const double w0 = m_bounds.width(), h0 = m_bounds.height();
            const double bw = a * w0 + c * h0, bh = b * w0 + d * h0;
            const double k = bw > 0 ? W / bw : (bh > 0 ? H / bh : 1.0);
            w = w0 * k;
            h = h0 * k;
        }
        size = QSizeF(std::max(0.0, w), std::max(0.0, h));
    }
    // The bounds' midpoint lands on the frame's; the center (the anchor) sits off it by the
    // transformed offset when the layer's anchor point is not the middle.
    const QPointF anchor = m_layer->anchorPoint();
    const QPointF offset
        = lin.map(QPointF((0.5 - anchor.x()) * size.width(), (0.5 - anchor.y()) * size.height()));
    setCenter(Geometry::mid(f) - QPointF(affine.dx(), affine.dy()) - offset);
    setBounds(QRectF(m_bounds.topLeft(), size));
}

void View::setBounds(const QRectF& boundsIn)
{
    if (Geometry::isNull(boundsIn) || !Geometry::isFinite(boundsIn)) {
        qWarning("View::setBounds: ignoring a null or infinite rect");
        return;
    }
    const QRectF b = boundsIn.normalized();
    const QSizeF oldSize = m_bounds.size();
    const QRectF old = m_bounds;
    m_bounds = b;
    ViewAnimation::propertyChanged(this, "bounds", old, b);
    syncPresentation();
    if (!sameSize(oldSize, b.size())) {
        setNeedsLayout();
        resizeSubviews(oldSize);
    }
}

void View::setCenter(const QPointF& center)
{
    if (!std::isfinite(center.x()) || !std::isfinite(center.y())) {
        qWarning("View::setCenter: ignoring an infinite point");
        return;
    }
    const QPointF old = m_center;
    m_center = center;
    ViewAnimation::propertyChanged(this, "center", old, center);
    syncPresentation();
}

QTransform View::transform() const
{
    return Transform3D::GetAffineTransform(m_transform3D);
}

void View::setTransform(const QTransform& transform)
{
    setTransform3D(Transform3D::MakeAffineTransform(transform));
}

// The one transform of the view and its layer; reported as a 3-D value either way, so a change
// from either side animates from whatever is shown.
void View::setTransform3D(const Transform3D& transform)
{
    const Transform3D old = m_transform3D;
    m_transform3D = transform;
    ViewAnimation::propertyChanged(
        this, "transform", QVariant::fromValue(old), QVariant::fromValue(transform));
    syncPresentation();
}

void View::resizeSubviews(const QSizeF& oldSize)
{
    if (!m_autoresizesSubviews)
        return;
    const QSizeF newSize = m_bounds.size();
    for (const auto& sub : subviews())
        sub->autoresize(oldSize, newSize);
}

void View::autoresize(const QSizeF& oldSuper, const QSizeF& newSuper)
{
    const int mask = m_autoresizingMask;
    if (mask == AutoresizingNone)
        return;
    const QRectF f = frame();
    double x, y, w, h;
    distribute(f.x(), f.width(), oldSuper.width(), newSuper.width() - oldSuper.width(),
        mask & FlexibleLeftMargin, mask & FlexibleWidth, mask & FlexibleRightMargin, x, w);
    distribute(f.y(), f.height(), oldSuper.height(), newSuper.height() - oldSuper.height(),
        mask & FlexibleTopMargin, mask & FlexibleHeight, mask & FlexibleBottomMargin, y, h);
    const QRectF next(x, y, w, h);
    if (!sameRect(next, f))
        setFrame(next);
}

// ---------------------------------------------------------------------------------------------
// Appearance

void View::setAlpha(double alpha)
{
    const double old = m_alpha;
    m_alpha = alpha;
    ViewAnimation::propertyChanged(this, "alpha", old, alpha);
    syncPresentation();
}

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    syncItemVisibility();
    emit hiddenDidSet(hidden);
}

void View::syncItemVisibility()
{
    // A transition shows in the view's place until it ends.
    QGraphicsItem::setVisible(!m_hidden && !m_coveredInWindow && !ViewTransition::isTransitioning(this));
}

void View::setCoveredInWindow(bool covered)
{
    m_coveredInWindow = covered;
    syncItemVisibility();
}

bool View::fillsShownBoundsOpaquely() const
{
    if (m_shownCornerRadius > 0)
        return false;
    if (!m_pattern.isNull())
        return !patternTile(m_pattern).hasAlphaChannel();
    return presentationBackgroundColor().alpha() == 255;
}

void View::setBackgroundColor(const QColor& color)
{
    const QColor c = color.isValid() ? color : QColor(Qt::transparent);
    // After a pattern, the colour starts from clear.
    const QColor old = m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::transparent);
    m_pattern = QImage();
    m_backgroundColor = c;
    ViewAnimation::propertyChanged(this, "backgroundColor", old, c);
    syncPresentation();
}

void View::setBackgroundPattern(const QImage& image)
{
    if (image.isNull()) {
        setBackgroundColor(Qt::transparent);
        return;
    }
    m_pattern = image;
    m_backgroundColor = QColor();
    update();
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    setFlag(ItemClipsChildrenToShape, clips);
    setFlag(ItemClipsToShape, clips);
    syncPresentation(); // layer contents may overhang only when not clipped
}

void View::setContentScaleFactor(double scale)
{
    if (!(scale > 0) || scale == m_contentScaleFactor)
        return;
    m_contentScaleFactor = scale;
    setNeedsDisplay();
}

QPointF View::presentationCenter() const
{
    return ViewAnimation::presentationValue(this, "center", m_center).toPointF();
}

QRectF View::presentationBounds() const
{
    return ViewAnimation::presentationValue(this, "bounds", m_bounds).toRectF();
}

QTransform View::presentationTransform() const
{
    return Transform3D::GetAffineTransform(m_layer->presentationTransform());
}

double View::presentationAlpha() const
{
    return ViewAnimation::presentationValue(this, "alpha", m_alpha).toDouble();
}

QColor View::presentationBackgroundColor() const
{
    if (!m_backgroundColor.isValid())
        return m_backgroundColor;
    return ViewAnimation::presentationValue(this, "backgroundColor", m_backgroundColor).value<QColor>();
}

void View::presentationDidChange()
{
    syncPresentation();
}

void View::syncPresentation()
{
    const QRectF shown = presentationBounds();
    const QRectF extent = m_layer->paintedRect(true);
    const double radius = m_layer->presentationCornerRadius();
    if (!sameRect(shown, m_shownBounds) || !sameRect(extent, m_shownExtent)
        || radius != m_shownCornerRadius) {
        prepareGeometryChange();
        m_shownBounds = shown;
        m_shownExtent = extent;
        m_shownCornerRadius = radius;
    }
    QGraphicsItem::setTransform(matrixToSuperview(true));
    setOpacity(std::clamp(presentationAlpha(), 0.0, 1.0));
    update();
    // Subviews and sublayers under a sublayerTransform, and the order among siblings.
    m_layer->syncSublayerSpace();
    m_layer->syncDepth();
}

// ---------------------------------------------------------------------------------------------
// Tags

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (const auto& sub : m_subviews)
        if (View* found = sub->viewWithTag(tag))
            return found;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

int View::indexOfSubview(const View* view) const
{
    for (size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == view)
            return int(i);
    return -1;
}

Window* View::window() const
{
    const View* v = this;
    while (v->m_superview)
        v = v->m_superview;
    return const_cast<View*>(v)->asWindow();
}

bool View::isDescendantOfView(const View* view) const
{
    if (!view)
        return false;
    for (const View* v = this; v; v = v->m_superview)
        if (v == view)
            return true;
    return false;
}

void View::addSubview(std::shared_ptr<View> view)
{
    placeSubview(std::move(view), nullptr, true, -1);
}

void View::insertSubview(std::shared_ptr<View> view, int index)
{
    placeSubview(std::move(view), nullptr, false, std::max(0, index));
}

void View::insertSubviewBelowSubview(std::shared_ptr<View> view, View* sibling)
{
    placeSubview(std::move(view), sibling, false, -1);
}

void View::insertSubviewAboveSubview(std::shared_ptr<View> view, View* sibling)
{
    placeSubview(std::move(view), sibling, true, -1);
}

// Inserts view at index, or next to sibling (above or below), or at the front when neither is
// given or the sibling is not a subview. A view that is already a subview is only reordered.
void View::placeSubview(std::shared_ptr<View> view, View* sibling, bool above, int index)
{
    if (!view || view.get() == this)
        return;
    if (isDescendantOfView(view.get())) {
        qWarning("View: refusing to add an ancestor as a subview");
        return;
    }
    if (view.get() == sibling)
        return;
    const bool reorder = view->m_superview == this;
    if (reorder)
        m_subviews.erase(m_subviews.begin() + indexOfSubview(view.get()));
    int at = int(m_subviews.size());
    if (sibling && sibling->m_superview == this)
        at = indexOfSubview(sibling) + (above ? 1 : 0);
    else if (!sibling && index >= 0)
        at = std::min(index, int(m_subviews.size()));
    View* const aboveView = sibling && sibling->m_superview == this && above ? sibling : nullptr;
    if (reorder) {
        m_layer->removeEntry(view->m_layer.get());
        m_layer->insertEntry(
            std::shared_ptr<Layer>(view, view->m_layer.get()), sublayerIndexForSubview(at, aboveView));
        m_subviews.insert(m_subviews.begin() + at, view);
        restackSubviews(view.get());
        setNeedsLayout();
        return;
    }
    view->moveToSuperview(view, this, at, aboveView);
}

int View::sublayerIndexForSubview(int index, const View* above) const
{
    if (above && above->m_superview == this)
        return m_layer->indexOfSublayer(above->m_layer.get()) + 1;
    if (index >= 0 && index < int(m_subviews.size()))
        return m_layer->indexOfSublayer(m_subviews[size_t(index)]->m_layer.get());
    return -1; // the end
}

void View::bringSubviewToFront(View* view)
{
    const int i = indexOfSubview(view);
    if (i < 0)
        return;
    auto held = m_subviews[size_t(i)];
    m_subviews.erase(m_subviews.begin() + i);
    m_layer->removeEntry(view->m_layer.get());
    m_layer->insertEntry(std::shared_ptr<Layer>(held, view->m_layer.get()), -1);
    m_subviews.push_back(std::move(held));
    restackSubviews(view);
}

void View::sendSubviewToBack(View* view)
{
    const int i = indexOfSubview(view);
    if (i < 0)
        return;
    auto held = m_subviews[size_t(i)];
    m_subviews.erase(m_subviews.begin() + i);
    m_layer->removeEntry(view->m_layer.get());
    m_layer->insertEntry(std::shared_ptr<Layer>(held, view->m_layer.get()), 0);
    m_subviews.insert(m_subviews.begin(), std::move(held));
    restackSubviews(view);
}

void View::removeFromSuperview()
{
    if (!m_superview)
        return;
    moveToSuperview(nullptr, nullptr, 0);
}

void View::moveToSuperview(std::shared_ptr<View> self, View* newSuperview, int index, View* above)
{
    View* const oldSuperview = m_superview;
    Window* const oldWindow = window();
    Window* const newWindow = newSuperview ? newSuperview->window() : nullptr;
    // Views straight in a window are screens: the window tells their controllers.
    Window* const leavingScreen = oldSuperview ? oldSuperview->asWindow() : nullptr;
    Window* const enteringScreen = newSuperview ? newSuperview->asWindow() : nullptr;
    if (leavingScreen)
        leavingScreen->screenViewWillLeave(this);
    if (enteringScreen)
        enteringScreen->screenViewWillEnter(this);

    willMoveToSuperview(newSuperview);
    if (oldWindow != newWindow)
        willMoveToWindowRecursive(newWindow);

    // The superview's reference; kept to the end of this call at least.
    std::shared_ptr<View> held;
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(this);
        const int i = oldSuperview->indexOfSubview(this);
        if (i >= 0) {
            held = oldSuperview->m_subviews[size_t(i)];
            oldSuperview->m_subviews.erase(oldSuperview->m_subviews.begin() + i);
        }
        oldSuperview->m_layer->removeEntry(m_layer.get());
        m_superview = nullptr;
        setParentItem(nullptr);
        if (m_coveredInWindow)
            setCoveredInWindow(false);
        if (QGraphicsScene* s = scene())
            s->removeItem(this);
        oldSuperview->restackSubviews(nullptr);
        oldSuperview->setNeedsLayout();
        syncPresentation(); // no longer under the old superview's sublayerTransform
        // Whoever still runs code of this view in this turn keeps a valid object.
        if (held)
            releasePool().push_back(held);
    }

    if (newSuperview) {
        index = std::clamp(index, 0, int(newSuperview->m_subviews.size()));
        newSuperview->m_layer->insertEntry(
            std::shared_ptr<Layer>(self, m_layer.get()), newSuperview->sublayerIndexForSubview(index, above));
        newSuperview->m_subviews.insert(newSuperview->m_subviews.begin() + index, std::move(self));
        m_superview = newSuperview;
        setParentItem(newSuperview);
        syncPresentation(); // under the new superview's sublayerTransform
        newSuperview->restackSubviews(this);
        newSuperview->setNeedsLayout();
        setNeedsLayout();
    }

    if (oldWindow != newWindow) {
        if (oldWindow)
            leftWindow(oldWindow);
        didMoveToWindowRecursive();
    }
    didMoveToSuperview();
    if (newSuperview)
        newSuperview->didAddSubview(this);
    if (leavingScreen)
        leavingScreen->screenViewDidLeave(this);
    if (enteringScreen)
        enteringScreen->screenViewDidEnter(this);
}

void View::restackSubviews(View* moved)
{
    // Subviews and added layers, by depth and order.
    m_layer->restackAfterMoving(moved ? moved->m_layer.get() : nullptr);
}

void View::willMoveToWindowRecursive(Window* newWindow)
{
    willMoveToWindow(newWindow);
    for (const auto& sub : subviews())
        sub->willMoveToWindowRecursive(newWindow);
}

void View::didMoveToWindowRecursive()
{
    didMoveToWindow();
    for (const auto& sub : subviews())
        sub->didMoveToWindowRecursive();
}

void View::leftWindow(Window* oldWindow)
{
    if (auto* responder = dynamic_cast<View*>(oldWindow->firstResponder());
        responder && responder->isDescendantOfView(this)) {
        responder->resignFirstResponder();
        oldWindow->clearFirstResponder(responder);
    }
    stopAnimationsInSubtree();
}

void View::stopAnimationsInSubtree()
{
    std::vector<View*> stack { this };
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        ViewTransition::endTransitionOfView(v);
        ViewAnimation::stopAnimations(v);
        v->m_layer->stopAnimationsInTree();
        for (const auto& sub : v->m_subviews)
            stack.push_back(sub.get());
    }
}

// ---------------------------------------------------------------------------------------------
// Layout and display

void View::setNeedsLayout()
{
    if (!m_needsLayout) {
        m_needsLayout = true;
        m_layoutMark = ++g_layoutMark;
    }
    layoutQueue().insert(this);
}

void View::layoutIfNeeded()
{
    View* top = this;
    while (top->m_superview && top->m_superview->m_needsLayout)
        top = top->m_superview;
    layoutSubtree(top);
}

void View::layoutSubtree(View* view)
{
    const std::shared_ptr<View> keep = view->weak_from_this().lock();
    if (view->m_needsLayout) {
        view->m_needsLayout = false;
        layoutQueue().erase(view);
        view->layoutSubviews();
    }
    for (const auto& sub : view->subviews())
        layoutSubtree(sub.get());
}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    return m_bounds.size();
}

void View::sizeToFit()
{
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), sizeThatFits(m_bounds.size())));
}

void View::setNeedsDisplay()
{
    setNeedsDisplayInRect(m_bounds);
}

namespace {
quint64& drawingChangeCount()
{
    static quint64 count = 0;
    return count;
}
} // namespace

quint64 View::drawingChanges()
{
    return drawingChangeCount();
}

void View::countDrawingChange()
{
    ++drawingChangeCount();
}

void View::update(const QRectF& rect)
{
    countDrawingChange();
    QGraphicsItem::update(rect);
}

void View::setNeedsDisplayInRect(const QRectF& rect)
{
    if (Geometry::isNull(rect) || rect.isEmpty())
        return;
    countDrawingChange();
    m_dirtyRect = m_needsDisplay && !m_dirtyRect.isEmpty() ? Geometry::unionRect(m_dirtyRect, rect) : rect;
    m_needsDisplay = true;
    displayQueue().insert(this);
}

void View::drawRect(QPainter&, const QRectF&)
{
    m_baseDrawRectCalled = true;
}

void View::displayIfNeeded()
{
    if (!m_needsDisplay)
        return;
    m_needsDisplay = false;
    displayQueue().erase(this);
    QRectF dirty = m_dirtyRect;
    m_dirtyRect = QRectF();

    auto& classes = drawingClasses();
    const std::type_index key(typeid(*this));
    const auto known = classes.find(key);
    if (known != classes.end() && !known->second) {
        m_backing = QImage();
        return;
    }
    const double scale = m_contentScaleFactor;
    const QSize pixels(
        int(std::ceil(m_bounds.width() * scale - 1e-9)), int(std::ceil(m_bounds.height() * scale - 1e-9)));
    if (pixels.isEmpty()) {
        m_backing = QImage();
        update();
        return;
    }
    dirty = Geometry::intersection(dirty, m_bounds);
    const bool whole = m_backing.isNull() || m_backing.size() != pixels
        || !sameRect(m_backingBounds, m_bounds) || Geometry::isNull(dirty) || sameRect(dirty, m_bounds);
    if (whole) {
        // The first view of a class finds out whether the class draws at all; most do not, so
        // its picture starts as zeroed memory that the system maps only where it is drawn on.
        // A picture of the same size that nobody else holds is cleared where it is.
        if (known == classes.end())
            m_backing = zeroedImage(pixels);
        else if (m_backing.size() != pixels || !m_backing.isDetached())
            m_backing = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_backing.setDevicePixelRatio(scale);
        if (known != classes.end())
            m_backing.fill(Qt::transparent);
        m_backingBounds = m_bounds;
        dirty = m_bounds;
    }
    {
        QPainter painter(&m_backing);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(-m_bounds.topLeft());
        painter.setClipRect(dirty);
        if (!whole) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(dirty, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        m_baseDrawRectCalled = false;
        drawRect(painter, dirty);
    }
    if (known == classes.end()) {
        // An override that calls the base still counts as drawing if it left any paint behind.
        const bool draws = !m_baseDrawRectCalled || !fullyTransparent(m_backing);
        classes.emplace(key, draws);
        if (!draws)
            m_backing = QImage();
    }
    update();
}

void View::flushPendingWork()
{
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        struct Item {
            int depth;
            quint64 mark;
            QPointer<View> view;
        };
        std::vector<Item> work;
        for (View* v : layoutQueue())
            if (v->m_needsLayout && v->isInWindow())
                work.push_back({ depthOf(v), v->m_layoutMark, v });
        if (work.empty())
            break;
        std::sort(work.begin(), work.end(), [](const Item& a, const Item& b) {
            return std::tie(a.depth, a.mark) < std::tie(b.depth, b.mark);
        });
        for (const Item& item : work)
            if (item.view && item.view->m_needsLayout && item.view->isInWindow())
                layoutSubtree(item.view);
        if (pass == kMaxLayoutPasses - 1)
            qWarning("View: layout did not settle; views keep marking each other");
    }

    std::vector<std::pair<int, QPointer<View>>> display;
    for (View* v : displayQueue())
        if (v->m_needsDisplay && v->isInWindow())
            display.emplace_back(depthOf(v), v);
    std::stable_sort(
        display.begin(), display.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, view] : display)
        if (view)
            view->displayIfNeeded();

    auto& pool = releasePool();
    while (!pool.empty()) {
        auto released = std::move(pool);
        pool.clear();
        released.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Conversions

QTransform View::matrixToRoot(const View** root) const
{
    QTransform m;
    const View* v = this;
    while (v->m_superview) {
        m = m * v->matrixToSuperview(false);
        v = v->m_superview;
    }
    if (root)
        *root = v;
    return m;
}

QTransform View::matrixToView(const View* view) const
{
    const View* rootA = nullptr;
    QTransform m = matrixToRoot(&rootA);
    if (!view)
        return m;
    const View* rootB = nullptr;
    const QTransform toB = view->matrixToRoot(&rootB);
    if (rootA != rootB)
        m = m * rootA->matrixToSuperview(false) * rootB->matrixToSuperview(false).inverted();
    return m * toB.inverted();
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const
{
    return matrixToView(view).map(point);
}

QPointF View::convertPointFromView(const QPointF& point, const View* view) const
{
    if (view)
        return view->convertPointToView(point, this);
    return matrixToRoot(nullptr).inverted().map(point);
}

QRectF View::convertRectToView(const QRectF& rect, const View* view) const
{
    if (Geometry::isNull(rect))
        return rect;
    return matrixToView(view).mapRect(rect.normalized());
}

QRectF View::convertRectFromView(const QRectF& rect, const View* view) const
{
    if (Geometry::isNull(rect))
        return rect;
    if (view)
        return view->convertRectToView(rect, this);
    return matrixToRoot(nullptr).inverted().mapRect(rect.normalized());
}

// ---------------------------------------------------------------------------------------------
// Hit testing

View* View::hitTest(const QPointF& point, Event* event)
{
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01 || ViewTransition::isTransitioning(this))
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    // Front to back as drawn; a view's layer pointer keeps the view alive meanwhile.
    std::vector<std::shared_ptr<View>> front;
    for (Layer* layer : m_layer->sublayersInDrawingOrder(false))
        if (View* view = layer->view())
            front.push_back(view->shared_from_this());
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        View* sub = it->get();
        const QTransform toSuper = sub->matrixToSuperview(false);
        // Through a perspective: an edge-on view has no area, and no point behind the eye counts.
        if (!toSuper.isInvertible())
            continue;
        const QPointF local = toSuper.inverted().map(point);
        if (toSuper.m13() * local.x() + toSuper.m23() * local.y() + toSuper.m33() <= 0)
            continue;
        if (View* hit = sub->hitTest(local, event))
            return hit;
    }
    return this;
}

bool View::pointInside(const QPointF& point, Event*) const
{
    return Geometry::contains(m_bounds, point);
}

namespace {
int g_forcingEndEditing = 0;
}

bool View::endEditing(bool force)
{
    Window* w = window();
    if (!w)
        return true;
    auto* responder = dynamic_cast<View*>(w->firstResponder());
    if (!responder || !responder->isDescendantOfView(this))
        return true;
    if (!force)
        return responder->resignFirstResponder();
    ++g_forcingEndEditing;
    responder->resignFirstResponder();
    --g_forcingEndEditing;
    if (w->firstResponder() == responder)
        w->clearFirstResponder(responder);
    return true;
}

bool View::isForcingEndEditing()
{
    return g_forcingEndEditing > 0;
}

Responder* View::nextResponder() const
{
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

// ---------------------------------------------------------------------------------------------
// Painting

QRectF View::boundingRect() const
{
    return m_shownExtent;
}

QPainterPath View::shape() const
{
    // What clipsToBounds clips to: rounded by the layer's corner radius.
    return m_layer->shape(m_shownBounds, m_shownCornerRadius);
}

void View::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Views scrolled or moved out of a clipping ancestor's bounds cost nothing to draw (the
    // bounding box of the clip is computed in a plane; perspective is left to the clip).
    if (painter->hasClipping() && !m_shownExtent.isEmpty()
        && painter->worldTransform().type() != QTransform::TxProject
        && !painter->clipBoundingRect().intersects(m_shownExtent))
        return;
    paintContent(*painter, true);
}

void View::paintContent(QPainter& painter, bool presentation)
{
    const QRectF b = presentation ? m_shownBounds : m_bounds;
    // The background follows the layer's rounded corners, clipping or not.
    const double radius = presentation ? m_shownCornerRadius : m_layer->cornerRadius();
    const auto fill = [&](const QBrush& brush) {
        if (radius > 0) {
            painter.fillPath(m_layer->shape(b, radius), brush);
        } else if (painter.testRenderHint(QPainter::Antialiasing) && painter.deviceTransform().type() <= QTransform::TxScale
            && Geometry::onWholePixels(painter.deviceTransform().mapRect(b))) {
            // Whole pixels either way: without antialiasing the painter fills rows instead of
            // rasterising the edges.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(b, brush);
            painter.setRenderHint(QPainter::Antialiasing, true);
        } else {
            painter.fillRect(b, brush);
        }
    };
    if (!m_pattern.isNull()) {
        const QImage tile = patternTile(m_pattern);
        const double dpr = m_pattern.devicePixelRatio();
        QBrush brush(tile);
        QTransform anchor = QTransform::fromTranslate(b.x(), b.y());
        anchor.scale(1 / dpr, 1 / dpr);
        brush.setTransform(anchor);
        fill(brush);
    } else {
        const QColor color = presentation ? presentationBackgroundColor() : m_backgroundColor;
        if (color.isValid() && color.alpha() > 0)
            fill(color);
    }
    m_layer->drawContents(painter, b, presentation);
    if (!m_backing.isNull())
        painter.drawImage(b, m_backing);
    m_layer->paintBorder(painter, b, presentation);
}

void View::renderInContext(QPainter& painter)
{
    painter.save();
    painter.translate(-m_bounds.topLeft());
    renderSubtree(painter, painter.opacity());
    painter.restore();
}

QImage View::renderToImage(double scale)
{
    const QSize pixels(
        int(std::ceil(m_bounds.width() * scale - 1e-9)), int(std::ceil(m_bounds.height() * scale - 1e-9)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderInContext(painter);
    return image;
}

void View::renderSubtree(QPainter& painter, double opacity)
{
    displayIfNeeded();
    painter.setOpacity(opacity);
    if (m_clipsToBounds && m_layer->cornerRadius() > 0)
        painter.setClipPath(m_layer->clipShape(false), Qt::IntersectClip);
    else if (m_clipsToBounds)
        painter.setClipRect(m_bounds, Qt::IntersectClip);
    paintContent(painter, false);
    // Children come in the scene's stacking order, which follows shown values; the slots of views
    // and added layers are filled in the order of the model instead.
    const std::vector<Layer*> modelOrder = m_layer->sublayersInDrawingOrder(false);
    size_t next = 0;
    for (QGraphicsItem* child : childItems()) {
        const bool ours = viewFromItem(child) || layerFromItem(child);
        if (ours && next >= modelOrder.size())
            continue;
        Layer* const layer = ours ? modelOrder[next++] : nullptr;
        if (View* view = layer ? layer->view() : nullptr) {
            if (view->m_hidden)
                continue;
            painter.save();
            painter.setTransform(view->matrixToSuperview(false), true);
            view->renderSubtree(painter, opacity * std::clamp(view->m_alpha, 0.0, 1.0));
            painter.restore();
        } else if (layer) {
            if (layer->isHidden())
                continue;
            painter.save();
            painter.setTransform(layer->matrixToSuperlayer(false), true);
            layer->renderTree(painter, opacity * std::clamp(layer->opacity(), 0.0, 1.0));
            painter.restore();
        } else {
            renderForeignItem(child, painter, opacity);
        }
    }
}

namespace {

// Items that are not views (text items, the status strip) paint as Qt would, with their own
// transform and opacity; views below them go back through the view path.
void renderForeignItem(QGraphicsItem* item, QPainter& painter, double opacity)
{
    if (!item->isVisibleTo(item->parentItem()))
        return;
    painter.save();
    painter.setTransform(item->itemTransform(item->parentItem()), true);
    const double own = (item->flags() & QGraphicsItem::ItemIgnoresParentOpacity) ? item->opacity()
                                                                                 : opacity * item->opacity();
    painter.setOpacity(own);
    if (item->flags() & QGraphicsItem::ItemClipsToShape)
        painter.setClipPath(item->shape(), Qt::IntersectClip);
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(&painter, &option, nullptr);
    if (item->flags() & QGraphicsItem::ItemClipsChildrenToShape)
        painter.setClipPath(item->shape(), Qt::IntersectClip);
    for (QGraphicsItem* child : item->childItems()) {
        if (View* view = viewFromItem(child)) {
            if (view->isHidden())
                continue;
            // A view under a foreign item: render it as a root of its own at its place.
            painter.save();
            painter.setTransform(child->itemTransform(item), true);
            painter.translate(view->bounds().topLeft());
            painter.setOpacity(own * std::clamp(view->alpha(), 0.0, 1.0));
            view->renderInContext(painter);
            painter.restore();
        } else {
            renderForeignItem(child, painter, own);
        }
    }
    painter.restore();
}

} // namespace
