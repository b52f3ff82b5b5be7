#pragma once
// The layer that shows a view transition's turning picture. Its contents fill its bounds; while
// it turns about its vertical axis they are drawn line by line (TurnedPictureDrawing) rather
// than by the rasteriser's perspective fill.
#include "platform/ui/Layer.h"
#include "platform/ui/TurnedPictureDrawing.h"

class FlipLayer : public Layer {
public:
    FlipLayer() = default;

protected:
    void drawContents(QPainter& painter, const QRectF& bounds, bool presentation) override;
    bool countsAsDrawingChange() const override { return false; }

private:
    TurnedPictureDrawing m_drawing;
};
