#pragma once
// The Qt item that shows a standalone Layer in the scene: a child of its superlayer's item (the
// view's item for a view's layer). The layer drives its transform, opacity, visibility, stacking
// and clipping; the item only paints the layer's own picture with the shown values.
#include <QGraphicsItem>
#include <QPainterPath>

class Layer;

class LayerItem : public QGraphicsItem {
public:
    enum { Type = UserType + 0x1a7 };

    explicit LayerItem(Layer* layer);

    Layer* layer() const { return m_layer; }
    // What the item may paint and what masksToBounds clips the sublayers to, in the layer's
    // bounds coordinates.
    void setGeometry(const QRectF& extent, const QPainterPath& shape);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return m_extent; }
    QPainterPath shape() const override { return m_shape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Layer* m_layer;
    QRectF m_extent;
    QPainterPath m_shape;
};
