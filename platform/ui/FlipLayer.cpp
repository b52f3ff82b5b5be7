#include "platform/ui/FlipLayer.h"

void FlipLayer::drawContents(QPainter& painter, const QRectF& bounds, bool presentation)
{
    const bool whole = contentsGravity() == ContentsGravity::Resize && contentsRect() == QRectF(0, 0, 1, 1);
    if (whole && m_drawing.draw(painter, contents(), bounds))
        return;
    Layer::drawContents(painter, bounds, presentation);
}
