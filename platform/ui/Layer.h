#pragma once
// A flat picture element with the platform's layer geometry: the point anchorPoint (unit
// coordinates of the bounds) sits at `position` in the superlayer, `transform` (a 4x4) applies
// about it, and the superlayer's `sublayerTransform` (typically perspective, m34 = -1/d) applies
// about the superlayer's anchor. Each layer flattens its sublayers into its own plane, so a layer
// tree draws as a chain of 3x3 homographies (Transform3D::layerTransform).
//
// Two kinds:
// - Standalone layers (make_shared<Layer>()), held by std::shared_ptr; a superlayer owns its
//   sublayers. On screen each is a Qt item below its superlayer's item.
// - The layer of a View (View::layer()), owned by the view. Its bounds, position (the view's
//   center), transform (the view's, as one value: View::transform() is its affine part),
//   opacity (alpha), hidden, backgroundColor and masksToBounds (clipsToBounds) are the view's.
//   A view's layer moves with its view: it cannot be added to or removed from a layer by hand.
//
// Order: sublayers() is back to front, and a view's subviews are among its layer's sublayers, so
// added layers and subviews share one z-order (a subview added later lies above the layers added
// before it). Siblings are drawn by depth first: the z of each one's anchor point after its
// transform, zPosition and the superlayer's sublayerTransform; equal depths keep array order.
//
// Animation: setters store the model value, which getters return. A standalone layer in a window
// animates the properties listed below implicitly as the open Transaction says (0.25 s unless
// set; none with actions disabled). A view's layer never animates implicitly: inside a
// view-animation block its animatable properties (the view's and the ones below) animate with
// the block, otherwise they apply at once. Animatable: bounds, position, anchorPoint, zPosition,
// transform, sublayerTransform, opacity, backgroundColor, cornerRadius, borderWidth,
// borderColor, contentsRect (and a gradient's startPoint and endPoint). Contents, gravity,
// contentsScale, hidden, masksToBounds and the sublayer order apply at once.
//
// Drawing, back to front: the background colour (rounded by cornerRadius, with or without
// masksToBounds), the contents (clipped to the rounded bounds with masksToBounds), the border
// (inset, rounded), then the sublayers (clipped with masksToBounds). The border lies below the
// sublayers. Contents are the stored pixels (an orientation flag is not applied), their size in
// points is pixels / contentsScale; gravities name edges as seen on screen (top is up). The
// scene shows presentation values; renderInContext draws model values; both go through the same
// painting code.
#include "platform/ui/Animatable.h"
#include "platform/ui/Transform3D.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>
#include <memory>
#include <vector>

class LayerItem;
class QGraphicsItem;
class QPainter;
class View;

class Layer : public Animatable, public std::enable_shared_from_this<Layer> {
public:
    enum class ContentsGravity {
        Resize, // stretched over the bounds (the default)
        ResizeAspect, // fitted inside, proportions kept, centred
        ResizeAspectFill, // filling the bounds, proportions kept, centred (may overhang)
        Center,
        Top,
        Bottom,
        Left,
        Right,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
    };

    Layer();
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The view this layer belongs to, or null for a standalone layer.
    View* view() const { return m_view; }

    // Geometry.
    QRectF bounds() const;
    void setBounds(const QRectF& bounds);
    QPointF position() const;
    void setPosition(const QPointF& position);
    // Unit coordinates of the bounds; (0.5, 0.5) by default.
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const QPointF& anchorPoint);
    double zPosition() const { return m_zPosition; }
    void setZPosition(double z);
    // The bounding box of the bounds under the layer's own transform (projected), in the
    // superlayer's coordinates before its sublayerTransform. Setting it keeps the transform and
    // the bounds origin, and sizes the bounds by the transform's affine part.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    Transform3D transform() const;
    void setTransform(const Transform3D& transform);
    // The affine part of transform; setting it sets transform.
    QTransform affineTransform() const { return Transform3D::GetAffineTransform(transform()); }
    void setAffineTransform(const QTransform& transform);
    // Applies to the sublayers (and the subviews) about this layer's anchor point.
    Transform3D sublayerTransform() const { return m_sublayerTransform; }
    void setSublayerTransform(const Transform3D& transform);

    // Appearance.
    // Transparent by default; an invalid colour means transparent.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    double opacity() const;
    void setOpacity(double opacity);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool masksToBounds() const;
    void setMasksToBounds(bool masks);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    // Opaque black by default.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    // Contents.
    QImage contents() const { return m_contents; }
    void setContents(const QImage& image);
    ContentsGravity contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(ContentsGravity gravity);
    // Pixels per point of the contents; 1 by default.
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);
    // The part of the contents shown, in unit coordinates of the image; (0, 0, 1, 1) by default.
    QRectF contentsRect() const { return m_contentsRect; }
    void setContentsRect(const QRectF& rect);

    // Hierarchy. Adding a layer that has a superlayer moves it (to the front when it is already
    // a sublayer here). A sibling that is not a sublayer here puts the layer at the front.
    Layer* superlayer() const { return m_superlayer; }
    std::vector<std::shared_ptr<Layer>> sublayers() const { return m_sublayers; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, int index);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, Layer* sibling);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, Layer* sibling);
    void removeFromSuperlayer();
    // Sublayers back to front as drawn: by depth, ties in array order. Model or shown values.
    std::vector<Layer*> sublayersInDrawingOrder(bool presentation = false) const;
    // The z of the anchor point in the superlayer's space (after zPosition, transform and the
    // superlayer's sublayerTransform): what orders siblings.
    double depth(bool presentation = false) const;

    // Shown values (what the screen shows while an animation runs).
    QRectF presentationBounds() const;
    QPointF presentationPosition() const;
    QPointF presentationAnchorPoint() const;
    Transform3D presentationTransform() const;
    Transform3D presentationSublayerTransform() const;
    double presentationOpacity() const;
    QColor presentationBackgroundColor() const;
    double presentationCornerRadius() const;
    QRectF presentationFrame() const;

    // Maps this layer's (bounds) coordinates to its superlayer's, through the transform and the
    // superlayer's sublayerTransform: a 3x3 homography.
    QTransform matrixToSuperlayer(bool presentation = false) const;

    // Draws the layer tree (model values) with the bounds' top-left corner at the painter's
    // origin. The layer's own position, transform, opacity and hidden flag are ignored. A view's
    // layer renders its view (View::renderInContext).
    void renderInContext(QPainter& painter);
    QImage renderToImage(double scale);

    // Animatable.
    void presentationDidChange() override;
    bool isInWindow() const override;

protected:
    // The layer's own picture above the background and below the border, in bounds
    // coordinates. The base draws the contents image by its gravity.
    virtual void drawContents(QPainter& painter, const QRectF& bounds, bool presentation);
    // Whether drawContents would draw anything (the base: when there are contents). A subclass
    // that overrides drawContents overrides this too, or its picture is skipped.
    virtual bool hasContentsToDraw() const { return !m_contents.isNull(); }
    // Whether this layer's repaints count among the views' (View::drawingChanges); a layer that
    // shows a picture of views does not.
    virtual bool countsAsDrawingChange() const { return true; }
    // A property change to report: implicit for standalone layers, by view blocks for a view's.
    void report(const char* property, const QVariant& from, const QVariant& to);
    // A change that is never animated: repaint at once.
    void changedAtOnce();
    // The value shown for a property of this layer.
    QVariant shown(const char* property, const QVariant& model) const;

private:
    friend class View;
    friend class LayerItem;

    // A view's own layer.
    explicit Layer(View* view);

    struct Geometry3D {
        QRectF bounds;
        QPointF anchorPoint;
        QPointF position;
        double zPosition;
        Transform3D transform;
    };
    Geometry3D geometry(bool presentation) const;
    // The anchor point in bounds coordinates.
    static QPointF anchorIn(const QRectF& bounds, const QPointF& anchorPoint);
    // This layer's 4x4 into the superlayer's space, without (or with) its sublayerTransform.
    Transform3D ownMatrix3D(bool presentation) const;
    Transform3D matrix3DToSuperlayer(bool presentation) const;

    void place(std::shared_ptr<Layer> layer, Layer* sibling, bool above, int index);
    // Sublayer list edits for View's hierarchy code (a view's layer among the others).
    int indexOfSublayer(const Layer* layer) const;
    void insertEntry(std::shared_ptr<Layer> layer, int index);
    void removeEntry(const Layer* layer);
    void attachItem(Layer* sublayer);
    void detachItem(Layer* sublayer);
    QGraphicsItem* graphicsItem() const;
    // Drops every sublayer (standalone ones are detached); for destruction.
    void releaseSublayers();

    // Applies shown values to the Qt item (standalone) and keeps sublayers and siblings right.
    void syncItem();
    void syncSublayerSpace();
    void syncDepth();
    // Orders the sublayers' items by depth, measuring every sublayer (after a change of the
    // sublayer space), or only the one that moved (null: none; one left).
    void restack();
    void restackAfterMoving(Layer* moved);
    void applyStacking();
    void stopAnimationsInTree();

    QPainterPath shape(const QRectF& bounds, double radius) const;
    QPainterPath clipShape(bool presentation) const;
    QRectF paintedRect(bool presentation) const;
    // Where the contents (the given unit part of them) go in the bounds, by the gravity.
    QRectF contentsFrame(const QRectF& bounds, const QRectF& part) const;
    QRectF presentationContentsRect() const;
    // The layer's own picture: background, contents, border.
    void paintSelf(QPainter& painter, bool presentation);
    void drawClippedContents(QPainter& painter, const QRectF& bounds, double radius, bool presentation);
    // For a view's layer: what the view draws around its own content.
    void paintBorder(QPainter& painter, const QRectF& bounds, bool presentation) const;
    void renderTree(QPainter& painter, double opacity);

    View* m_view = nullptr;
    std::unique_ptr<LayerItem> m_item;
    Layer* m_superlayer = nullptr;
    std::vector<std::shared_ptr<Layer>> m_sublayers;

    // Model values (those of a view's layer that the view holds are not used).
    QRectF m_bounds;
    QPointF m_position;
    QPointF m_anchorPoint { 0.5, 0.5 };
    double m_zPosition = 0;
    Transform3D m_transform;
    Transform3D m_sublayerTransform;
    QColor m_backgroundColor = Qt::transparent;
    double m_opacity = 1;
    bool m_hidden = false;
    bool m_masksToBounds = false;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    QImage m_contents;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    double m_contentsScale = 1;
    QRectF m_contentsRect { 0, 0, 1, 1 };

    // What the screen was last given.
    double m_shownDepth = 0;
    Transform3D m_shownSublayerTransform;
    QPointF m_shownSublayerAnchor;
};
