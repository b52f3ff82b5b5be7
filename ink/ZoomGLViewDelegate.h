#pragma once
// What the magnified writing view asks of the page it magnifies (the writing surface).
#include "ink/VertexType.h"

#include <QPointF>

class ZoomGLViewDelegate {
public:
    virtual ~ZoomGLViewDelegate() = default;
    // A stroke point in page points relative to the zoom rectangle's origin.
    virtual void pushPointFromZoomPanel(QPointF point, VertexType vertexType) = 0;
    // Abandons the stroke in progress.
    virtual void cancelCurrentDrawing() = 0;
};
