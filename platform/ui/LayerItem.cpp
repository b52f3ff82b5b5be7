#include "platform/ui/LayerItem.h"

#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Layer.h"

#include <QPainter>

LayerItem::LayerItem(Layer* layer)
    : m_layer(layer)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void LayerItem::setGeometry(const QRectF& extent, const QPainterPath& shape)
{
    if (extent == m_extent && shape == m_shape)
        return;
    // Qt caches the bounding rect and the clip path until told.
    prepareGeometryChange();
    m_extent = extent;
    m_shape = shape;
}

void LayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const AnimationEngine::PaintingAtFrame atFrame;
    m_layer->paintSelf(*painter, true);
}
