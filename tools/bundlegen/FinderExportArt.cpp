// The finder's export button: a tray with an arrow rising out of it, white on the toolbar, grey
// while pressed.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

void drawExportGlyph(QPainter& p, bool pressed)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = pressed ? QColor(170, 170, 170) : QColor(245, 245, 245);
    for (int pass = 0; pass < 2; ++pass) {
        // A soft shadow first, then the glyph.
        const QPointF shift = pass == 0 ? QPointF(0, 1.2) : QPointF();
        const QColor color = pass == 0 ? QColor(0, 0, 0, 110) : ink;
        p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tray;
        tray.moveTo(QPointF(9, 21) + shift);
        tray.lineTo(QPointF(9, 31) + shift);
        tray.lineTo(QPointF(26, 31) + shift);
        tray.lineTo(QPointF(26, 21) + shift);
        p.drawPath(tray);
        p.drawLine(QPointF(17.5, 25) + shift, QPointF(17.5, 9) + shift);
        QPainterPath head;
        head.moveTo(QPointF(12.5, 14) + shift);
        head.lineTo(QPointF(17.5, 9) + shift);
        head.lineTo(QPointF(22.5, 14) + shift);
        p.drawPath(head);
    }
}

const ArtRegistration registration("finder-export", [](const ArtContext& context) {
    context.writeImage("export-sel", QSizeF(35, 40), [](QPainter& p) { drawExportGlyph(p, false); });
    context.writeImage("export", QSizeF(35, 40), [](QPainter& p) { drawExportGlyph(p, true); });
});

} // namespace
