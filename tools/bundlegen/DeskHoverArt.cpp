// The smart pen's hover dot on the desk: a small soft grey disc with a lighter rim, so it reads
// on white, yellow and dark papers alike without hiding the line under it.
#include "ArtRegistry.h"

namespace {

const ArtRegistration registration("gray-dot", [](const ArtContext& context) {
    context.writeImage("gray-dot", QSizeF(5, 5), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 170), 0.6));
        p.setBrush(QColor(96, 96, 96, 200));
        p.drawEllipse(QRectF(0.4, 0.4, 4.2, 4.2));
    });
});

} // namespace
