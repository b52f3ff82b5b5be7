#pragma once
// A rectangle of the screen with the tablet platform's geometry and behaviour, on a QGraphicsObject.
//
// Geometry (model values, what getters return): `bounds` is the view's own coordinate space (its
// origin is honoured: a subview's frame is in it), `center` the bounds' midpoint in the superview,
// `transform` an affine transform about the center. `frame` is derived: the bounding box of the
// bounds transformed about the center. Setting the frame under a transform keeps the transform and
// picks the center and bounds size whose transformed box is the frame (quarter turns swap the
// sides, scales divide them out).
//
// Ownership: views are held by std::shared_ptr. A superview owns its subviews; anyone else may
// share them. A view dropped by its superview is released at the end of the run-loop turn, so a
// view may remove itself (or its superview) inside its own handlers. Back-pointers (superview,
// window, a touch's view) never own; observe with QPointer<View>.
//
// Layout and drawing are deferred: setNeedsLayout / setNeedsDisplay mark, and the end-of-turn
// flush (RunLoop) runs layoutSubviews once per marked view, top-down, then drawRect for views in a
// window. A bounds-size change resizes the subviews by their autoresizing masks at once and marks
// the view for layout.
//
// Animation: setters of center, bounds, transform, alpha and backgroundColor report the old and new
// model values to ViewAnimation (also when unchanged); what is painted on screen is the
// presentation value. Hit testing, conversions and renderInContext use model values.
//
// Layer: every view has one (layer()), which shares the view's geometry and appearance and adds
// the layer-only ones (3-D transform, anchor point, zPosition, sublayerTransform, corner radius,
// border, contents). The affine `transform` here and the layer's 3-D transform are one value:
// transform() is its affine part. Layers added to the view's layer and the subviews share one
// z-order (see Layer.h), which drawing and hit testing follow. Under a 3-D transform with
// perspective, hit testing and conversions go through the projection (an edge-on view takes no
// touches); setting the frame sizes the bounds by the transform's affine part.
//
// The Qt item's own transform, opacity and visibility are driven by the view; do not set them
// directly. transform()/setTransform() here are the view's; QGraphicsItem's are hidden on purpose.
#include "platform/ui/Animatable.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transform3D.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <vector>

class Layer;
class Window;

class View : public QGraphicsObject,
             public Responder,
             public Animatable,
             public std::enable_shared_from_this<View> {
    Q_OBJECT
public:
    // Autoresizing mask bits.
    enum : int {
        AutoresizingNone = 0,
        FlexibleLeftMargin = 1,
        FlexibleWidth = 2,
        FlexibleRightMargin = 4,
        FlexibleTopMargin = 8,
        FlexibleHeight = 16,
        FlexibleBottomMargin = 32,
    };

    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // Geometry.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds);
    QPointF center() const { return m_center; }
    void setCenter(const QPointF& center);
    // The affine part of the layer's transform; setting it replaces the whole 3-D transform.
    QTransform transform() const;
    void setTransform(const QTransform& transform);

    // The view's layer (owned by the view).
    Layer* layer() const { return m_layer.get(); }

    // Appearance.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Transparent by default; an invalid colour means transparent.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    // A pattern colour: the image tiled from the top-left corner of the bounds, at its own scale
    // (devicePixelRatio). Replaces the background colour until a colour is set again; then
    // backgroundColor() answers an invalid QColor.
    QImage backgroundPattern() const { return m_pattern; }
    void setBackgroundPattern(const QImage& image);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    // Pixels per point of the drawRect backing store; the screen's scale by default.
    double contentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(double scale);

    // Interaction.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Depth-first, pre-order, the receiver first.
    View* viewWithTag(int tag);

    // Autoresizing.
    int autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(int mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }

    // Hierarchy. Subview order is z-order: the last one is in front (among subviews at one depth,
    // see Layer.h). A subview's layer goes among the layer's sublayers: added last, it lies above
    // them; inserted at an index or below a sibling, just below that subview's layer; above a
    // sibling, just above it; sent to the back, below every sublayer.
    View* superview() const { return m_superview; }
    std::vector<std::shared_ptr<View>> subviews() const { return m_subviews; }
    int indexOfSubview(const View* view) const;
    Window* window() const;
    bool isDescendantOfView(const View* view) const;
    // Adding a view that is already a subview moves it to the front.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, int index);
    void insertSubviewBelowSubview(std::shared_ptr<View> view, View* sibling);
    void insertSubviewAboveSubview(std::shared_ptr<View> view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();

    // Hierarchy notifications, in the platform's order: willMoveToSuperview, willMoveToWindow (each
    // view of the moving subtree whose window changes), the move, didMoveToWindow, didMoveToSuperview,
    // then the new superview's didAddSubview. willRemoveSubview precedes a removal.
    virtual void willMoveToSuperview(View* newSuperview) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(Window* newWindow) { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(View* subview) { }
    virtual void willRemoveSubview(View* subview) { }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out now: from the highest ancestor that needs layout, down through this subtree.
    void layoutIfNeeded();
    virtual void layoutSubviews() { }
    // The size that fits the given one; the current bounds size by default.
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    // Keeps the frame's origin and takes sizeThatFits(bounds size).
    void sizeToFit();

    // Drawing. drawRect draws the view's content in bounds coordinates into its backing store (at
    // contentScaleFactor); rect is the area to redraw (the whole bounds after setNeedsDisplay). It
    // runs in the flush (and when the view is rendered), not at every repaint. The content is
    // stretched over the bounds when they change size, until the next drawRect. The base version
    // draws nothing and marks the view's class as drawing nothing: overrides must not call it.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const QRectF& rect);
    bool needsDisplay() const { return m_needsDisplay; }
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    // Counts every repaint asked of any view or layer (a picture of views taken at one count is
    // still right while the count stays). update() is hidden so that every view's call counts.
    static quint64 drawingChanges();
    static void countDrawingChange();
    void update(const QRectF& rect = QRectF());
    using QGraphicsItem::update;

    // Conversions between views (nullptr: the window's coordinates, or the root view's when this view
    // is in no window), through every transform. Rects become bounding boxes; a null rect stays null.
    QPointF convertPointToView(const QPointF& point, const View* view) const;
    QPointF convertPointFromView(const QPointF& point, const View* view) const;
    QRectF convertRectToView(const QRectF& rect, const View* view) const;
    QRectF convertRectFromView(const QRectF& rect, const View* view) const;

    // Hit testing in this view's coordinates. None when hidden, with interaction off or alpha below
    // 0.01, or when pointInside is false (then subviews are not asked); else the frontmost subview's
    // answer (in drawing order), else this view.
    virtual View* hitTest(const QPointF& point, Event* event);
    virtual bool pointInside(const QPointF& point, Event* event) const;

    // Draws the view and its subtree (model values) into painter, in this view's bounds coordinates
    // with the bounds' top-left corner at the painter's origin. The view's own position, transform,
    // alpha and hidden flag are ignored; those of its subviews apply (hidden subviews stay hidden).
    void renderInContext(QPainter& painter);
    // The same into a transparent image of the bounds size at the given scale (devicePixelRatio).
    QImage renderToImage(double scale);

    // Presentation values (what is shown while an animation runs).
    QPointF presentationCenter() const;
    QRectF presentationBounds() const;
    // The affine part; layer()->presentationTransform() has the whole.
    QTransform presentationTransform() const;
    double presentationAlpha() const;
    QColor presentationBackgroundColor() const;

    // Makes the first responder resign if it is this view or lies below it; with force also when
    // it would refuse. True when no first responder is left below this view.
    bool endEditing(bool force);
    // True while endEditing(true) runs: text inputs then resign without asking their delegates.
    static bool isForcingEndEditing();

    // Responder.
    Responder* nextResponder() const override;
    Window* responderWindow() const override { return window(); }
    // The controller whose root view this is: it comes between the view and its superview in the
    // responder chain. Non-owning; the controller clears it before it goes away.
    void setViewController(Responder* controller) { m_viewController = controller; }
    Responder* viewController() const { return m_viewController; }

    // Animatable.
    void presentationDidChange() override;
    bool isInWindow() const override { return window() != nullptr; }

    // QGraphicsItem.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // What the end-of-turn flush does: layout of marked views in windows, top-down, then drawing,
    // then releasing views dropped during the turn. Installed on the main run loop with the first view.
    static void flushPendingWork();

signals:
    // Sent on every setHidden, also when the value does not change.
    void hiddenDidSet(bool hidden);

protected:
    // The one place a view paints itself (background, drawn content), in its bounds coordinates.
    // The scene and renderInContext both come here; presentation picks shown or model values.
    virtual void paintContent(QPainter& painter, bool presentation);
    // Maps this view's coordinates to its superview's: the layer's anchor point (the bounds'
    // midpoint unless changed) goes to the center, turned by the transform on the way, then the
    // superview's sublayerTransform applies. Projective when a transform has perspective.
    QTransform matrixToSuperview(bool presentation) const;
    virtual Window* asWindow() { return nullptr; }
    // Detaches every subview and added layer without the hierarchy's notifications and lets go of
    // them (subviews nothing else holds go now). For destructors.
    void releaseSubviewsQuietly();

private:
    friend class Window;
    friend class Layer;
    friend class WindowOcclusion;
    friend class TestAccess;
    void moveToSuperview(std::shared_ptr<View> self, View* newSuperview, int index, View* above = nullptr);
    // Where a subview's layer goes among the sublayers when the subview goes to `index` (or just
    // above the subview `above`).
    int sublayerIndexForSubview(int index, const View* above) const;
    void setTransform3D(const Transform3D& transform);
    void placeSubview(std::shared_ptr<View> view, View* sibling, bool above, int index);
    // After `moved` (or none) came, went or changed places among the subviews.
    void restackSubviews(View* moved);
    void resizeSubviews(const QSizeF& oldSize);
    void autoresize(const QSizeF& oldSuperSize, const QSizeF& newSuperSize);
    void willMoveToWindowRecursive(Window* newWindow);
    void didMoveToWindowRecursive();
    void leftWindow(Window* oldWindow);
    void stopAnimationsInSubtree();
    void syncPresentation();
    // Whether the Qt item is painted: not hidden, not replaced by a flip, not wholly under an
    // opaque view (see WindowOcclusion).
    void syncItemVisibility();
    void setCoveredInWindow(bool covered);
    // Whether what it paints first (its shown background) fills its shown bounds opaquely.
    bool fillsShownBoundsOpaquely() const;
    void displayIfNeeded();
    void renderSubtree(QPainter& painter, double opacity);
    QTransform matrixToRoot(const View** root) const;
    QTransform matrixToView(const View* view) const;
    static void layoutSubtree(View* view);
    static void ensureFlushHandler();

    QRectF m_bounds;
    QPointF m_center;
    Transform3D m_transform3D;
    double m_alpha = 1.0;
    bool m_hidden = false;
    bool m_coveredInWindow = false; // left out of the scene's painting while covered
    QColor m_backgroundColor = Qt::transparent;
    QImage m_pattern;
    bool m_clipsToBounds = false;
    double m_contentScaleFactor;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouchEnabled = false;
    bool m_exclusiveTouch = false;
    int m_tag = 0;
    int m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;

    View* m_superview = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    Responder* m_viewController = nullptr;

    bool m_needsLayout = true;
    quint64 m_layoutMark = 0;
    bool m_needsDisplay = true;
    QRectF m_dirtyRect;
    QImage m_backing;
    QRectF m_backingBounds; // bounds when the backing store was drawn
    bool m_baseDrawRectCalled = false;
    QRectF m_shownBounds; // presentation bounds the Qt item currently reports
    QRectF m_shownExtent; // what it may paint (contents of the layer may overhang the bounds)
    double m_shownCornerRadius = 0;

    std::unique_ptr<Layer> m_layer; // last: destroyed first, while the view is whole
};
