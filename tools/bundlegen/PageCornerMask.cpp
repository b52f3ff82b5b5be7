// The mask that rounds the corners of a page picture: a white page whose alpha is the coverage,
// opaque inside and transparent beyond the rounded corners. Stretched over page images.
#include "ArtRegistry.h"

namespace {

const ArtRegistration registration("paper-corner-clipping-mask", [](const ArtContext& context) {
    const QSizeF page(736, 924);
    const double radius = 8;
    context.writeImage("paper-corner-clipping-mask", page, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(QPointF(), page), radius, radius);
    });
});

} // namespace
