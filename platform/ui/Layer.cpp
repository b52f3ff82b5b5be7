/*
 * Implements the layer model: setters check their input, store the model value or hand it to the
 * owning view, and report the change to ViewAnimation, whose shown values the presentation getters
 * read back through shown(). Geometry is built as 4x4 matrices: anchor to origin, own transform,
 * then position and zPosition, then the superlayer's sublayerTransform about its anchor;
 * matrixToSuperlayer flattens this to the 3x3 the Qt item uses. syncItem pushes shown values into
 * the LayerItem, resyncs sublayers when the sublayer space changed, and has the superlayer restack
 * when depth changed. place keeps the sublayer array, item parents and z values in step, and
 * paintSelf and renderTree draw background, contents, border, then sublayers by depth.
 */
#include "platform/ui/Layer.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Image.h"
#include "platform/ui/LayerItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

bool isFinite(double v)
{
    return std::isfinite(v);
}

// True only when all 16 entries are finite; setTransform and setSublayerTransform use it so a NaN
// or infinite entry never reaches the model or the item matrix.
bool finiteTransform(const Transform3D& t)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!isFinite(t.at(r, c)))
                return false;
    return true;
}

// An invalid QColor (such as a default-constructed one) becomes transparent, so every stored
// colour is a valid one.
QColor orClear(const QColor& color)
{
    return color.isValid() ? color : QColor(Qt::transparent);
}

// Entries within 1e-12 of 0 set to 0, so quarter and half turns built from radians give exact
// frames and conversions, and an edge-on layer is exactly flat.
Transform3D snapped(Transform3D t)
{
    // Works on its own copy, taken by value, so the caller's matrix is unchanged.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(t.at(r, c)) < 1e-12)
                t.set(r, c, 0);
    return t;
}

// The bounds size whose box under the linear part `lin` is `frame`; for frames set under a
// transform. Without a single answer (odd multiples of 45 degrees, zero scales) the current
// proportions are kept and the frame's width (or height) matched.
QSizeF sizeForFrame(const QSizeF& frame, const QTransform& lin, const QSizeF& current)
{
    if (lin.isIdentity())
        return frame;
    // Only magnitudes matter: the box of a w by h rect under lin is (a*w + c*h) by (b*w + d*h),
    // whatever the signs or the quadrant.
    const double a = std::abs(lin.m11()), b = std::abs(lin.m12());
    const double c = std::abs(lin.m21()), d = std::abs(lin.m22());
    const double W = frame.width(), H = frame.height();
    const double det = a * d - b * c;
    double w, h;
    // Cramer's rule on W = a*w + c*h, H = b*w + d*h. A quarter turn gives a=d=0, b=c=1, det=-1; a
    // 100x50 frame gives w=(0-50)/-1=50, h=(0-100)/-1=100, the upright 50x100 bounds. Scale 2
    // gives det=4 and 100x50 becomes 50x25.
    if (std::abs(det) > 1e-12) {
        w = (d * W - c * H) / det;
        h = (a * H - b * W) / det;
    } else {
        const double w0 = current.width(), h0 = current.height();
        // Singular case: scale the current size by k so its box has the frame's width. At 45
        // degrees a=b=c=d=0.707; a current 40x20 has bw=42.4, so a frame 84.85 wide gives k=2 and
        // 80x40. A zero box width falls back to height, then to k=1.
        const double bw = a * w0 + c * h0, bh = b * w0 + d * h0;
        const double k = bw > 0 ? W / bw : (bh > 0 ? H / bh : 1.0);
        w = w0 * k;
        h = h0 * k;
    }
    // A frame the transform cannot reach can solve to a negative side, which is clamped to 0.
    return QSizeF(std::max(0.0, w), std::max(0.0, h));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Layer::Layer()
    : m_item(std::make_unique<LayerItem>(this))
{
    // The new item starts from the default model values.
    syncItem();
}

// A view's layer gets no LayerItem: graphicsItem returns the view, and syncItem returns at once.
Layer::Layer(View* view)
    : m_view(view)
{
}

Layer::~Layer()
{
    // Animations for this layer are stopped before the sublayers are let go.
    ViewAnimation::stopAnimations(this);
    releaseSublayers();
}

void Layer::releaseSublayers()
{
    // The array is moved out and cleared first, so m_sublayers is empty while each sublayer is
    // handled; sublayers with no other owner are destroyed when the local vector goes out of
    // scope.
    auto sublayers = std::move(m_sublayers);
    m_sublayers.clear();
    for (const auto& sub : sublayers) {
        sub->m_superlayer = nullptr;
        // Only standalone sublayers have their items taken out of this layer's item and the scene.
        if (!sub->m_view)
            detachItem(sub.get());
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

QPointF Layer::anchorIn(const QRectF& bounds, const QPointF& anchorPoint)
{
    // Unit anchor to bounds coordinates: bounds (10, 10, 100, 50) with anchor (0.5, 0.5) gives
    // (60, 35).
    return { bounds.x() + anchorPoint.x() * bounds.width(), bounds.y() + anchorPoint.y() * bounds.height() };
}

// Gathers model or shown values in one place so that each matrix is built from one consistent set;
// the transform is snapped either way.
Layer::Geometry3D Layer::geometry(bool presentation) const
{
    Geometry3D g;
    if (!presentation) {
        g.bounds = bounds();
        g.anchorPoint = m_anchorPoint;
        g.position = position();
        g.zPosition = m_zPosition;
        g.transform = snapped(transform());
        return g;
    }
    g.bounds = presentationBounds();
    g.anchorPoint = presentationAnchorPoint();
    g.position = presentationPosition();
    g.zPosition = shown("zPosition", m_zPosition).toDouble();
    g.transform = snapped(presentationTransform());
    return g;
}

Transform3D Layer::ownMatrix3D(bool presentation) const
{
    const Geometry3D g = geometry(presentation);
    const QPointF a = anchorIn(g.bounds, g.anchorPoint);
    // Reading left to right: move the anchor to the origin, apply the transform, then move to
    // position and zPosition. With an identity transform, anchor (50, 25) and position (200, 100),
    // the anchor lands on (200, 100).
    return Transform3D::MakeTranslation(-a.x(), -a.y(), 0) * g.transform
        * Transform3D::MakeTranslation(g.position.x(), g.position.y(), g.zPosition);
}

Transform3D Layer::matrix3DToSuperlayer(bool presentation) const
{
    Transform3D m = ownMatrix3D(presentation);
    if (!m_superlayer)
        return m;
    // The superlayer's sublayerTransform is snapped like the own transform, so a quarter-turn
    // perspective tilt gives exact zeros.
    const Transform3D sub = snapped(
        presentation ? m_superlayer->presentationSublayerTransform() : m_superlayer->m_sublayerTransform);
    // An identity sublayer transform would only add three matrix products that change nothing.
    if (Transform3D::IsIdentity(sub))
        return m;
    const Geometry3D s = m_superlayer->geometry(presentation);
    const QPointF a = anchorIn(s.bounds, s.anchorPoint);
    // The sublayer transform applies about the superlayer's anchor: move that anchor to the
    // origin, apply, move it back.
    return m * Transform3D::MakeTranslation(-a.x(), -a.y(), 0) * sub
        * Transform3D::MakeTranslation(a.x(), a.y(), 0);
}

QTransform Layer::matrixToSuperlayer(bool presentation) const
{
    const Geometry3D g = geometry(presentation);
    // zPosition moves the anchor along z before any perspective of the superlayer.
    const Transform3D t
        = g.zPosition == 0 ? g.transform : g.transform * Transform3D::MakeTranslation(0, 0, g.zPosition);
    // A layer with no superlayer has no sublayer space, so only its own geometry is flattened.
    if (!m_superlayer)
        return Transform3D::layerTransform(g.bounds, g.anchorPoint, g.position, t);
    const Transform3D sub = snapped(
        presentation ? m_superlayer->presentationSublayerTransform() : m_superlayer->m_sublayerTransform);
    const Geometry3D s = m_superlayer->geometry(presentation);
    // Unlike matrix3DToSuperlayer there is no identity shortcut here; the sublayer transform and
    // its anchor are always passed to layerTransform.
    return Transform3D::layerTransform(
        g.bounds, g.anchorPoint, g.position, t, sub, anchorIn(s.bounds, s.anchorPoint));
}

double Layer::depth(bool presentation) const
{
    const Geometry3D g = geometry(presentation);
    const QPointF a = anchorIn(g.bounds, g.anchorPoint);
    // The z of the anchor after the full 4x4. With identity transforms it is just zPosition:
    // zPosition 5 gives depth 5.
    return matrix3DToSuperlayer(presentation).map(a.x(), a.y(), 0)[2];
}

QRectF Layer::bounds() const
{
    return m_view ? m_view->bounds() : m_bounds;
}

void Layer::setBounds(const QRectF& bounds)
{
    if (m_view) {
        m_view->setBounds(bounds);
        return;
    }
    // A null or non-finite rect is refused and the model keeps its old bounds.
    if (Geometry::isNull(bounds) || !Geometry::isFinite(bounds)) {
        qWarning("Layer::setBounds: ignoring a null or infinite rect");
        return;
    }
    const QRectF old = m_bounds;
    // Normalised so a negative width or height is flipped before storing and reporting: (0, 0,
    // -10, 5) becomes (-10, 0, 10, 5).
    m_bounds = bounds.normalized();
    report("bounds", old, m_bounds);
}

QPointF Layer::position() const
{
    return m_view ? m_view->center() : m_position;
}

void Layer::setPosition(const QPointF& position)
{
    if (m_view) {
        m_view->setCenter(position);
        return;
    }
    if (!Geometry::isFinite(position)) {
        qWarning("Layer::setPosition: ignoring an infinite point");
        return;
    }
    const QPointF old = m_position;
    m_position = position;
    report("position", old, position);
}

void Layer::setAnchorPoint(const QPointF& anchorPoint)
{
    // Stored on the layer even for a view's layer; no range is imposed, so values outside 0..1 put
    // the anchor outside the bounds.
    if (!Geometry::isFinite(anchorPoint)) {
        qWarning("Layer::setAnchorPoint: ignoring an infinite point");
        return;
    }
    const QPointF old = m_anchorPoint;
    m_anchorPoint = anchorPoint;
    report("anchorPoint", old, anchorPoint);
}

void Layer::setZPosition(double z)
{
    if (!isFinite(z)) {
        qWarning("Layer::setZPosition: ignoring an infinite value");
        return;
    }
    const double old = m_zPosition;
    m_zPosition = z;
    report("zPosition", old, z);
}

QRectF Layer::frame() const
{
    if (m_view)
        return m_view->frame();
    // The box of the bounds under the own 4x4 only; the superlayer's sublayerTransform is left
    // out.
    return Geometry::apply(m_bounds, ownMatrix3D(false).toFlatTransform());
}

QRectF Layer::presentationFrame() const
{
    return Geometry::apply(presentationBounds(), ownMatrix3D(true).toFlatTransform());
}

void Layer::setFrame(const QRectF& frameIn)
{
    if (m_view) {
        m_view->setFrame(frameIn);
        return;
    }
    if (Geometry::isNull(frameIn) || !Geometry::isFinite(frameIn)) {
        qWarning("Layer::setFrame: ignoring a null or infinite frame");
        return;
    }
    // Example with an identity transform, frame (10, 20, 100, 50): size 100x50 and midpoint (60,
    // 45). With anchor (0.5, 0.5) the offset is 0 and position is (60, 45); with anchor (0, 0) the
    // offset is (50, 25) and position is (10, 20).
    const QRectF f = frameIn.normalized();
    const QTransform affine = affineTransform();
    const QTransform lin = Geometry::linearPart(affine);
    const QSizeF size = sizeForFrame(f.size(), lin, m_bounds.size());
    // The bounds' midpoint lands on the frame's; the anchor sits off it by the transformed offset.
    const QPointF offset = lin.map(
        QPointF((0.5 - m_anchorPoint.x()) * size.width(), (0.5 - m_anchorPoint.y()) * size.height()));
    // The transform's translation moves the layer as well, so it is taken off the target position.
    setPosition(Geometry::mid(f) - QPointF(affine.dx(), affine.dy()) - offset);
    // The bounds keep their origin; only the size changes.
    setBounds(QRectF(m_bounds.topLeft(), size));
}

Transform3D Layer::transform() const
{
    return m_view ? m_view->m_transform3D : m_transform;
}

void Layer::setTransform(const Transform3D& transform)
{
    // Checked before the view branch, so a view is never handed a non-finite matrix.
    if (!finiteTransform(transform)) {
        qWarning("Layer::setTransform: ignoring a transform with infinite entries");
        return;
    }
    if (m_view) {
        m_view->setTransform3D(transform);
        return;
    }
    const Transform3D old = m_transform;
    m_transform = transform;
    report("transform", QVariant::fromValue(old), QVariant::fromValue(transform));
}

void Layer::setAffineTransform(const QTransform& transform)
{
    setTransform(Transform3D::MakeAffineTransform(transform));
}

void Layer::setSublayerTransform(const Transform3D& transform)
{
    if (!finiteTransform(transform)) {
        qWarning("Layer::setSublayerTransform: ignoring a transform with infinite entries");
        return;
    }
    // Kept on the layer even for a view's layer: there is no view branch.
    const Transform3D old = m_sublayerTransform;
    m_sublayerTransform = transform;
    report("sublayerTransform", QVariant::fromValue(old), QVariant::fromValue(transform));
}

// ---------------------------------------------------------------------------------------------
// Appearance

QColor Layer::backgroundColor() const
{
    // A view's colour goes through orClear too, so an invalid colour reads as transparent here as
    // well.
    return m_view ? orClear(m_view->backgroundColor()) : m_backgroundColor;
}

void Layer::setBackgroundColor(const QColor& color)
{
    if (m_view) {
        m_view->setBackgroundColor(color);
        return;
    }
    const QColor old = m_backgroundColor;
    m_backgroundColor = orClear(color);
    report("backgroundColor", old, m_backgroundColor);
}

double Layer::opacity() const
{
    return m_view ? m_view->alpha() : m_opacity;
}

void Layer::setOpacity(double opacity)
{
    if (m_view) {
        m_view->setAlpha(opacity);
        return;
    }
    if (!isFinite(opacity)) {
        qWarning("Layer::setOpacity: ignoring an infinite value");
        return;
    }
    const double old = m_opacity;
    // Stored unclamped; the item and renderTree clamp to 0..1 when applying, so 1.5 shows as 1.
    m_opacity = opacity;
    report("opacity", old, opacity);
}

bool Layer::isHidden() const
{
    return m_view ? m_view->isHidden() : m_hidden;
}

void Layer::setHidden(bool hidden)
{
    if (m_view) {
        m_view->setHidden(hidden);
        return;
    }
    // Hidden and masksToBounds are not reported, so they never animate and repaint at once.
    m_hidden = hidden;
    changedAtOnce();
}

bool Layer::masksToBounds() const
{
    return m_view ? m_view->clipsToBounds() : m_masksToBounds;
}

void Layer::setMasksToBounds(bool masks)
{
    if (m_view) {
        m_view->setClipsToBounds(masks);
        return;
    }
    m_masksToBounds = masks;
    changedAtOnce();
}

void Layer::setCornerRadius(double radius)
{
    if (!isFinite(radius)) {
        qWarning("Layer::setCornerRadius: ignoring an infinite value");
        return;
    }
    const double old = m_cornerRadius;
    // Negative radii and widths become 0, and the clamped value is what gets reported.
    m_cornerRadius = std::max(0.0, radius);
    report("cornerRadius", old, m_cornerRadius);
}

void Layer::setBorderWidth(double width)
{
    if (!isFinite(width)) {
        qWarning("Layer::setBorderWidth: ignoring an infinite value");
        return;
    }
    const double old = m_borderWidth;
    m_borderWidth = std::max(0.0, width);
    report("borderWidth", old, m_borderWidth);
}

void Layer::setBorderColor(const QColor& color)
{
    const QColor old = m_borderColor;
    m_borderColor = orClear(color);
    report("borderColor", old, m_borderColor);
}

void Layer::setContents(const QImage& image)
{
    m_contents = image;
    changedAtOnce();
}

void Layer::setContentsGravity(ContentsGravity gravity)
{
    m_contentsGravity = gravity;
    changedAtOnce();
}

void Layer::setContentsScale(double scale)
{
    // The negated comparison also refuses NaN, since any comparison with NaN is false; isFinite
    // refuses positive infinity.
    if (!(scale > 0) || !isFinite(scale)) {
        qWarning("Layer::setContentsScale: ignoring a scale that is not positive");
        return;
    }
    m_contentsScale = scale;
    changedAtOnce();
}

void Layer::setContentsRect(const QRectF& rect)
{
    if (Geometry::isNull(rect) || !Geometry::isFinite(rect)) {
        qWarning("Layer::setContentsRect: ignoring a null or infinite rect");
        return;
    }
    const QRectF old = m_contentsRect;
    // Normalised but not limited to the unit square.
    m_contentsRect = rect.normalized();
    report("contentsRect", old, m_contentsRect);
}

// ---------------------------------------------------------------------------------------------
// Shown values

QVariant Layer::shown(const char* property, const QVariant& model) const
{
    // Most layers animate nothing most of the time: skip the lookup by name.
    if (!ViewAnimation::isAnimating(this))
        return model;
    // Only reached while an animation for this layer runs; the model value is handed along with
    // the name.
    return ViewAnimation::presentationValue(this, property, model);
}

QRectF Layer::presentationBounds() const
{
    return m_view ? m_view->presentationBounds() : shown("bounds", m_bounds).toRectF();
}

QPointF Layer::presentationPosition() const
{
    return m_view ? m_view->presentationCenter() : shown("position", m_position).toPointF();
}

QPointF Layer::presentationAnchorPoint() const
{
    // No view branch: the anchor point lives on the layer for both kinds.
    return shown("anchorPoint", m_anchorPoint).toPointF();
}

Transform3D Layer::presentationTransform() const
{
    // A view's transform animates on the view, so its shown value is asked for under the view
    // object.
    if (m_view)
        return Transform3D::fromVariant(ViewAnimation::presentationValue(
            m_view, "transform", QVariant::fromValue(m_view->m_transform3D)));
    return Transform3D::fromVariant(shown("transform", QVariant::fromValue(m_transform)));
}

Transform3D Layer::presentationSublayerTransform() const
{
    return Transform3D::fromVariant(shown("sublayerTransform", QVariant::fromValue(m_sublayerTransform)));
}

double Layer::presentationOpacity() const
{
    return m_view ? m_view->presentationAlpha() : shown("opacity", m_opacity).toDouble();
}

QColor Layer::presentationBackgroundColor() const
{
    if (m_view)
        return orClear(m_view->presentationBackgroundColor());
    return shown("backgroundColor", m_backgroundColor).value<QColor>();
}

QRectF Layer::presentationContentsRect() const
{
    return shown("contentsRect", m_contentsRect).toRectF();
}

double Layer::presentationCornerRadius() const
{
    return shown("cornerRadius", m_cornerRadius).toDouble();
}

// ---------------------------------------------------------------------------------------------
// Change reporting and the scene

void Layer::report(const char* property, const QVariant& from, const QVariant& to)
{
    // A view's layer reports through propertyChanged (view-animation blocks), a standalone one
    // through layerPropertyChanged (implicit animation).
    if (m_view)
        ViewAnimation::propertyChanged(this, property, from, to);
    else
        ViewAnimation::layerPropertyChanged(this, property, from, to);
}

void Layer::changedAtOnce()
{
    presentationDidChange();
}

void Layer::presentationDidChange()
{
    // A view redraws itself and its layer; a standalone layer updates its own item.
    if (m_view)
        m_view->syncPresentation();
    else
        syncItem();
}

bool Layer::isInWindow() const
{
    const Layer* root = this;
    // Climbs through standalone ancestors to the first layer that belongs to a view, or to the
    // root; a tree with no view above it is never in a window.
    while (!root->m_view && root->m_superlayer)
        root = root->m_superlayer;
    return root->m_view && root->m_view->isInWindow();
}

QGraphicsItem* Layer::graphicsItem() const
{
    // A view's layer is drawn by the view, so the view itself is the item.
    if (m_view)
        return m_view;
    return m_item.get();
}

void Layer::syncItem()
{
    if (m_view)
        return;
    // paintedRect can be larger than the bounds when contents overhang without masking, so the
    // item covers them.
    m_item->setGeometry(paintedRect(true), clipShape(true));
    m_item->setTransform(matrixToSuperlayer(true));
    // Opacity is clamped here, not when stored.
    m_item->setOpacity(std::clamp(presentationOpacity(), 0.0, 1.0));
    m_item->setVisible(!m_hidden);
    m_item->setFlag(QGraphicsItem::ItemClipsChildrenToShape, m_masksToBounds);
    m_item->update();
    if (countsAsDrawingChange())
        View::countDrawingChange();
    // After this layer's own item: sublayers first, if the sublayer space changed, then this
    // layer's place among its siblings.
    syncSublayerSpace();
    syncDepth();
}

void Layer::syncSublayerSpace()
{
    // Sublayers depend on this layer only through the sublayer transform and its anchor.
    const Transform3D sub = presentationSublayerTransform();
    const QPointF anchor = anchorIn(presentationBounds(), presentationAnchorPoint());
    // When both the new and the last shown transforms are identity, the anchor does not matter,
    // since identity about any point is identity.
    const bool none = Transform3D::IsIdentity(sub) && Transform3D::IsIdentity(m_shownSublayerTransform);
    if (none || (sub == m_shownSublayerTransform && anchor == m_shownSublayerAnchor))
        return;
    m_shownSublayerTransform = sub;
    m_shownSublayerAnchor = anchor;
    // A new sublayer transform changes every sublayer's depth, so all are measured again, and each
    // sublayer's matrix includes it, so each is resynced.
    restack();
    for (const auto& layer : sublayers()) {
        if (layer->m_view)
            layer->m_view->syncPresentation();
        else
            layer->syncItem();
    }
}

void Layer::syncDepth()
{
    if (!m_superlayer)
        return;
    // Compared exactly with the last shown depth; only a change makes the superlayer restack,
    // measuring just this layer.
    if (depth(true) != m_shownDepth)
        m_superlayer->restackAfterMoving(this);
}

std::vector<Layer*> Layer::sublayersInDrawingOrder(bool presentation) const
{
    std::vector<std::pair<double, Layer*>> keyed;
    keyed.reserve(m_sublayers.size());
    // Depths are computed fresh here rather than taken from m_shownDepth. Depths [0, -1, 0] give
    // the order [1, 0, 2]: the stable sort keeps the two zeros in array order.
    for (const auto& layer : m_sublayers)
        keyed.emplace_back(layer->depth(presentation), layer.get());
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Layer*> out;
    out.reserve(keyed.size());
    for (const auto& [depth, layer] : keyed)
        out.push_back(layer);
    return out;
}

void Layer::restack()
{
    for (const auto& layer : m_sublayers)
        layer->m_shownDepth = layer->depth(true);
    applyStacking();
}

void Layer::restackAfterMoving(Layer* moved)
{
    // The others' depths are what they were last shown at (a change of one goes through
    // syncDepth), so only the moved layer is measured: adding n layers stays linear each.
    if (moved && moved->m_superlayer == this)
        moved->m_shownDepth = moved->depth(true);
    applyStacking();
}

void Layer::applyStacking()
{
    // Back to front by the shown depths, ties in array order; z values are the positions.
    const auto byDepth = [](const std::shared_ptr<Layer>& a, const std::shared_ptr<Layer>& b) {
        return a->m_shownDepth < b->m_shownDepth;
    };
    // Common case, array already in depth order: the z values are just the array indices.
    if (std::is_sorted(m_sublayers.begin(), m_sublayers.end(), byDepth)) {
        for (size_t i = 0; i < m_sublayers.size(); ++i)
            m_sublayers[i]->graphicsItem()->setZValue(double(i));
        return;
    }
    std::vector<Layer*> order;
    order.reserve(m_sublayers.size());
    for (const auto& layer : m_sublayers)
        order.push_back(layer.get());
    // Only a copy of pointers is sorted, so m_sublayers keeps its array order and only the z
    // values change. Depths [2, 0, 1] give z values 2, 0 and 1.
    std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) { return a->m_shownDepth < b->m_shownDepth; });
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->graphicsItem()->setZValue(double(i));
}

void Layer::stopAnimationsInTree()
{
    ViewAnimation::stopAnimations(this);
    for (const auto& layer : m_sublayers)
        if (!layer->m_view) // a view stops its own
            layer->stopAnimationsInTree();
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

int Layer::indexOfSublayer(const Layer* layer) const
{
    for (size_t i = 0; i < m_sublayers.size(); ++i)
        if (m_sublayers[i].get() == layer)
            return int(i);
    // -1 means not a sublayer of this layer.
    return -1;
}

void Layer::insertEntry(std::shared_ptr<Layer> layer, int index)
{
    // An out-of-range index appends at the front. Only the entry and back pointer change; item
    // work is left to the caller.
    if (index < 0 || index > int(m_sublayers.size()))
        index = int(m_sublayers.size());
    layer->m_superlayer = this;
    m_sublayers.insert(m_sublayers.begin() + index, std::move(layer));
}

void Layer::removeEntry(const Layer* layer)
{
    const int i = indexOfSublayer(layer);
    if (i < 0)
        return;
    // The back pointer is cleared before the erase, because erasing may drop the last owner and
    // destroy the layer.
    m_sublayers[size_t(i)]->m_superlayer = nullptr;
    m_sublayers.erase(m_sublayers.begin() + i);
}

void Layer::attachItem(Layer* sublayer)
{
    QGraphicsItem* item = sublayer->graphicsItem();
    // Reparenting only when needed avoids needless Qt item moves.
    if (item->parentItem() != graphicsItem())
        item->setParentItem(graphicsItem());
}

void Layer::detachItem(Layer* sublayer)
{
    QGraphicsItem* item = sublayer->graphicsItem();
    item->setParentItem(nullptr);
    // An item unparented in Qt stays in its scene as a top-level item, so it is also removed from
    // the scene.
    if (QGraphicsScene* scene = item->scene())
        scene->removeItem(item);
}

void Layer::addSublayer(std::shared_ptr<Layer> layer)
{
    place(std::move(layer), nullptr, true, -1);
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, int index)
{
    // Negative indices become 0, because place reads -1 as "append"; insertSublayer(layer, -5)
    // puts it at the back of the order.
    place(std::move(layer), nullptr, false, std::max(0, index));
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, Layer* sibling)
{
    place(std::move(layer), sibling, false, -1);
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, Layer* sibling)
{
    place(std::move(layer), sibling, true, -1);
}

void Layer::place(std::shared_ptr<Layer> layer, Layer* sibling, bool above, int index)
{
    if (!layer || layer.get() == this || layer.get() == sibling)
        return;
    if (layer->m_view) {
        qWarning("Layer: a view's layer moves with its view; add the view instead");
        return;
    }
    // Walking up from this layer refuses any ancestor, so the tree stays free of cycles.
    for (const Layer* l = this; l; l = l->m_superlayer)
        if (l == layer.get()) {
            qWarning("Layer: refusing to add an ancestor as a sublayer");
            return;
        }
    if (layer->m_superlayer == this) {
        // A move within this layer only edits the array; the item stays attached.
        removeEntry(layer.get());
    } else if (Layer* old = layer->m_superlayer) {
        old->detachItem(layer.get());
        old->removeEntry(layer.get());
        // The old superlayer restacks without measuring anyone, since only a layer left it.
        old->restackAfterMoving(nullptr);
    }
    int at = int(m_sublayers.size());
    // The sibling's index is taken after the removal above, so it is right. With [A, B, C],
    // insertSublayerBelow(X, B) gives at 1 and [A, X, B, C].
    if (sibling && sibling->m_superlayer == this)
        at = indexOfSublayer(sibling) + (above ? 1 : 0);
    else if (!sibling && index >= 0)
        at = std::min(index, int(m_sublayers.size()));
    // A raw pointer is kept because the shared_ptr is moved into the array.
    Layer* const added = layer.get();
    insertEntry(std::move(layer), at);
    attachItem(added);
    // Synced after attaching so its matrix is computed against the new superlayer.
    added->syncItem();
    restackAfterMoving(added);
    // Implicit animation only runs in a window, so animations of a layer placed outside one are
    // stopped for the whole subtree.
    if (!added->isInWindow())
        added->stopAnimationsInTree();
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    if (m_view) {
        qWarning("Layer: a view's layer leaves with its view (View::removeFromSuperview)");
        return;
    }
    // Holds an owner while removeEntry erases this layer's entry, so the object outlives the rest
    // of the method; shared_from_this works because a sublayer is owned by its superlayer's
    // shared_ptr.
    const std::shared_ptr<Layer> keep = shared_from_this();
    Layer* const old = m_superlayer;
    old->detachItem(this);
    old->removeEntry(this);
    old->restackAfterMoving(nullptr);
    stopAnimationsInTree();
}

// ---------------------------------------------------------------------------------------------
// Drawing

QPainterPath Layer::shape(const QRectF& bounds, double radius) const
{
    QPainterPath path;
    // The radius is capped at half the shorter side: 100x40 with radius 30 gives 20, a pill;
    // radius 0 or less gives a plain rect.
    const double r = std::min({ radius, bounds.width() / 2, bounds.height() / 2 });
    if (r > 0)
        path.addRoundedRect(bounds, r, r);
    else
        path.addRect(bounds);
    return path;
}

QPainterPath Layer::clipShape(bool presentation) const
{
    return presentation ? shape(presentationBounds(), presentationCornerRadius())
                        : shape(bounds(), m_cornerRadius);
}

QRectF Layer::contentsFrame(const QRectF& b, const QRectF& part) const
{
    if (m_contents.isNull())
        return b;
    // Size in points is part times pixels over contentsScale: a 200x100 pixel image at scale 2
    // with the full part is 100x50.
    const QSizeF size(part.width() * m_contents.width() / m_contentsScale,
        part.height() * m_contents.height() / m_contentsScale);
    if (size.isEmpty())
        return b;
    using G = ContentsGravity;
    const G g = m_contentsGravity;
    if (g == G::Resize)
        return b;
    // For that 100x50 in 80x80 bounds, sx=0.8, sy=1.6: ResizeAspect takes 0.8 (80x40, centred),
    // ResizeAspectFill takes 1.6 (160x80, overhanging 40 on each side).
    if (g == G::ResizeAspect || g == G::ResizeAspectFill) {
        const double sx = b.width() / size.width(), sy = b.height() / size.height();
        const double k = g == G::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const QSizeF fitted(size.width() * k, size.height() * k);
        return QRectF(Geometry::mid(b) - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    // Start centred, then edge gravities move x or y; the corner gravities match two of the tests,
    // and Center matches none.
    double x = b.x() + (b.width() - size.width()) / 2;
    double y = b.y() + (b.height() - size.height()) / 2;
    if (g == G::Left || g == G::TopLeft || g == G::BottomLeft)
        x = b.x();
    if (g == G::Right || g == G::TopRight || g == G::BottomRight)
        x = b.right() - size.width();
    if (g == G::Top || g == G::TopLeft || g == G::TopRight)
        y = b.y();
    if (g == G::Bottom || g == G::BottomLeft || g == G::BottomRight)
        y = b.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

QRectF Layer::paintedRect(bool presentation) const
{
    const QRectF b = presentation ? presentationBounds() : bounds();
    // With masking nothing can spill past the bounds, so the bounds alone cover the picture.
    if (m_contents.isNull() || masksToBounds())
        return b;
    return b.united(contentsFrame(b, presentation ? presentationContentsRect() : m_contentsRect));
}

void Layer::drawContents(QPainter& painter, const QRectF& b, bool presentation)
{
    if (m_contents.isNull())
        return;
    const QRectF part = presentation ? presentationContentsRect() : m_contentsRect;
    const QRectF frame = contentsFrame(b, part);
    if (frame.isEmpty())
        return;
    // Only the whole image goes through drawImageIgnoringOrientation; a part is drawn from a pixel
    // source rect.
    if (part == QRectF(0, 0, 1, 1)) {
        Image::drawImageIgnoringOrientation(painter, m_contents, frame);
        return;
    }
    // Unit part to pixels: part (0.5, 0, 0.5, 1) of a 200x100 image is the source (100, 0, 100,
    // 100).
    const QRectF source(part.x() * m_contents.width(), part.y() * m_contents.height(),
        part.width() * m_contents.width(), part.height() * m_contents.height());
    if (!source.isEmpty())
        painter.drawImage(frame, m_contents, source);
}

void Layer::paintBorder(QPainter& painter, const QRectF& b, bool presentation) const
{
    const double width = presentation ? shown("borderWidth", m_borderWidth).toDouble() : m_borderWidth;
    const QColor color = presentation ? shown("borderColor", m_borderColor).value<QColor>() : m_borderColor;
    // The negated test also skips a NaN width; a fully transparent or invalid colour and empty
    // bounds draw nothing.
    if (!(width > 0) || !color.isValid() || color.alpha() == 0 || b.isEmpty())
        return;
    const double radius = presentation ? presentationCornerRadius() : m_cornerRadius;
    // The ring between the rounded bounds and the same shape inset by the width.
    QPainterPath ring = shape(b, radius);
    const QRectF inner = b.adjusted(width, width, -width, -width);
    // A width of half the shorter side or more leaves no inner rect, so the whole shape is filled.
    if (!inner.isValid() || inner.isEmpty()) {
        painter.fillPath(ring, color);
        return;
    }
    const double r = std::min({ radius, b.width() / 2, b.height() / 2 });
    // The inner radius shrinks by the width to keep the curves concentric: radius 10, width 4
    // gives 6.
    ring = ring.subtracted(shape(inner, std::max(0.0, r - width)));
    if (painter.worldTransform().type() != QTransform::TxProject) {
        painter.fillPath(ring, color);
        return;
    }
    // Under a perspective the painter fills a path with a hole as if it had none; a path mapped
    // beforehand keeps it.
    const QPainterPath mapped = painter.worldTransform().map(ring);
    // save and restore put the perspective back for whatever is drawn next.
    painter.save();
    painter.resetTransform();
    painter.fillPath(mapped, color);
    painter.restore();
}

void Layer::paintSelf(QPainter& painter, bool presentation)
{
    const QRectF b = presentation ? presentationBounds() : m_bounds;
    const double radius = presentation ? presentationCornerRadius() : m_cornerRadius;
    const QColor background = presentation ? presentationBackgroundColor() : m_backgroundColor;
    if (background.isValid() && background.alpha() > 0) {
        // fillRect is used when there is no rounding; the rounded background is shaped rather than
        // clipped.
        if (radius > 0)
            painter.fillPath(shape(b, radius), background);
        else
            painter.fillRect(b, background);
    }
    // Without a picture there is nothing to clip (a rounded clip is costly to set up).
    if (hasContentsToDraw())
        drawClippedContents(painter, b, radius, presentation);
    paintBorder(painter, b, presentation);
}

void Layer::drawClippedContents(QPainter& painter, const QRectF& b, double radius, bool presentation)
{
    painter.save();
    // The clip lives between save and restore, so it covers the contents only and not the border
    // drawn next.
    if (m_masksToBounds) {
        // A plain rectangle clips on the rasteriser's fast path.
        if (radius > 0)
            painter.setClipPath(shape(b, radius), Qt::IntersectClip);
        else
            painter.setClipRect(b, Qt::IntersectClip);
    }
    drawContents(painter, b, presentation);
    painter.restore();
}

void Layer::renderTree(QPainter& painter, double opacity)
{
    // opacity is the product along the path from the root; the painter's opacity is replaced, not
    // multiplied.
    painter.setOpacity(opacity);
    paintSelf(painter, false);
    if (m_masksToBounds)
        painter.setClipPath(clipShape(false), Qt::IntersectClip);
    for (Layer* layer : sublayersInDrawingOrder(false)) {
        // A hidden sublayer is skipped along with its whole subtree.
        if (layer->m_hidden)
            continue;
        painter.save();
        // true combines with the current transform, so matrices chain down the tree.
        painter.setTransform(layer->matrixToSuperlayer(false), true);
        // Opacities multiply: 0.5 under 0.5 draws at 0.25.
        layer->renderTree(painter, opacity * std::clamp(layer->m_opacity, 0.0, 1.0));
        painter.restore();
    }
}

void Layer::renderInContext(QPainter& painter)
{
    if (m_view) {
        m_view->renderInContext(painter);
        return;
    }
    painter.save();
    // Bounds (10, 10, 100, 50) puts point (10, 10) at the painter's origin; the layer's own
    // opacity is not applied, only the painter's.
    painter.translate(-m_bounds.topLeft());
    renderTree(painter, painter.opacity());
    painter.restore();
}

QImage Layer::renderToImage(double scale)
{
    if (m_view)
        return m_view->renderToImage(scale);
    const QSize pixels(
        int(std::ceil(m_bounds.width() * scale - 1e-9)), int(std::ceil(m_bounds.height() * scale - 1e-9)));
    // At least 1x1, so a zero-sized layer still yields a valid image.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // With the device pixel ratio set to scale, the painter works in points.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderInContext(painter);
    return image;
}
