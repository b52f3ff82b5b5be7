// The message box's square: translucent near-black with rounded corners and a faint light rim,
// so the white text and spinner read on any screen behind it.
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

const ArtRegistration registration("bg-smartmsg", [](const ArtContext& context) {
    const QSizeF size(147, 147);
    context.writeImage("bg-smartmsg", size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p.fillPath(path, QColor(12, 12, 14, 200));
        p.setPen(QPen(QColor(255, 255, 255, 38), 1));
        p.drawPath(path);
    });
});

} // namespace
