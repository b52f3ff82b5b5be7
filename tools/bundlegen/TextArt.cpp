// Text boxes and their keyboard bar: the box's delete badge, the bar's keys (dark plates with
// white glyphs that sit on the black bar), the font plate that stretches between its caps, the
// alignment glyphs, and the colour picker's swatch gloss and marker ring.
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kGlyph(250, 250, 250);

// A key plate of the bar: a rounded dark gradient with a light top edge and a dark rim.
void drawPlate(QPainter& p, const QRectF& rect, bool pressed = false)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    if (pressed) {
        fill.setColorAt(0, QColor(38, 84, 170));
        fill.setColorAt(1, QColor(70, 128, 230));
    } else {
        fill.setColorAt(0, QColor(92, 92, 96));
        fill.setColorAt(0.5, QColor(52, 52, 56));
        fill.setColorAt(1, QColor(30, 30, 33));
    }
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    const QRectF inner = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    p.drawLine(QPointF(inner.left() + 4, inner.top()), QPointF(inner.right() - 4, inner.top()));
}

// Keys are 30 x 40 with a 26 x 30 plate in the middle.
const QSizeF kKey(30, 40);
const QRectF kPlate(2, 5, 26, 30);

void drawKey(QPainter& p, const std::function<void(QPainter&, QPointF)>& glyph)
{
    drawPlate(p, kPlate);
    p.setPen(QPen(kGlyph, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p, kPlate.center());
}

void drawArrow(QPainter& p, QPointF c, int direction)
{
    QPainterPath path;
    path.moveTo(c.x() - 4 * direction, c.y());
    path.lineTo(c.x() + 3 * direction, c.y() - 6.5);
    path.lineTo(c.x() + 3 * direction, c.y() + 6.5);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(path);
}

void drawAlignment(QPainter& p, QSizeF size, int alignment)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGlyph, 2, Qt::SolidLine, Qt::RoundCap));
    const double widths[] = { 16, 10, 14, 8 };
    for (int i = 0; i < 4; ++i) {
        const double w = widths[i];
        const double y = 3 + i * 4;
        double x = 2;
        if (alignment == 1)
            x = (size.width() - w) / 2;
        else if (alignment == 2)
            x = size.width() - 2 - w;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

const ArtRegistration registration("text-boxes", [](const ArtContext& context) {
    // The close badge of a selected text box.
    context.writeImage("box-delete", QSizeF(22, 22), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(11, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(c + QPointF(0, 0.6), 10, 10);
        QRadialGradient fill(c - QPointF(3, 4), 13);
        fill.setColorAt(0, QColor(236, 88, 78));
        fill.setColorAt(1, QColor(176, 28, 24));
        p.setBrush(fill);
        p.setPen(QPen(Qt::white, 1.8));
        p.drawEllipse(c, 9.2, 9.2);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3.6, -3.6), c + QPointF(3.6, 3.6));
        p.drawLine(c + QPointF(3.6, -3.6), c + QPointF(-3.6, 3.6));
    });

    // The colour key: a plate the swatch shows through (at 5, 11, 19 x 18), and its gloss.
    const QRectF colorPlate(1, 6, 27, 28);
    context.writeImage("color", QSizeF(29, 40), [&](QPainter& p) { drawPlate(p, colorPlate); });
    context.writeImage("color-sel", QSizeF(29, 40), [&](QPainter& p) { drawPlate(p, colorPlate, true); });
    context.writeImage("color-gloss", QSizeF(27, 28), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF swatch(4, 5, 19, 18); // the swatch in the gloss's coordinates
        p.setPen(QPen(QColor(255, 255, 255, 210), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(swatch.adjusted(-0.6, -0.6, 0.6, 0.6), 3, 3);
        QPainterPath shine;
        shine.addRoundedRect(swatch.adjusted(0.8, 0.8, -0.8, -swatch.height() / 2), 2.5, 2.5);
        QLinearGradient light(swatch.topLeft(), QPointF(swatch.left(), swatch.center().y()));
        light.setColorAt(0, QColor(255, 255, 255, 120));
        light.setColorAt(1, QColor(255, 255, 255, 20));
        p.fillPath(shine, light);
    });

    // Line height: two ruled lines with an arrow spanning them.
    context.writeImage("line", kKey, [](QPainter& p) {
        drawKey(p, [](QPainter& q, QPointF c) {
            q.setPen(QPen(kGlyph, 1.6, Qt::SolidLine, Qt::RoundCap));
            q.drawLine(QPointF(c.x() - 9, c.y() - 7), QPointF(c.x() + 9, c.y() - 7));
            q.drawLine(QPointF(c.x() - 9, c.y() + 7), QPointF(c.x() + 9, c.y() + 7));
            q.setPen(QPen(kGlyph, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            q.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 4));
            q.drawPolyline(QPolygonF { QPointF(c.x() - 2.5, c.y() - 1.5), QPointF(c.x(), c.y() - 4.5),
                QPointF(c.x() + 2.5, c.y() - 1.5) });
            q.drawPolyline(QPolygonF { QPointF(c.x() - 2.5, c.y() + 1.5), QPointF(c.x(), c.y() + 4.5),
                QPointF(c.x() + 2.5, c.y() + 1.5) });
        });
    });

    // The font plate: stretched to 200 x 30 between caps of 20 points.
    context.writeImage("font", QSizeF(50, 30), [](QPainter& p) {
        drawPlate(p, QRectF(0, 0, 50, 30));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        QPainterPath chevron; // the drop-down hint in the right cap
        chevron.moveTo(38, 13);
        chevron.lineTo(44, 13);
        chevron.lineTo(41, 17);
        chevron.closeSubpath();
        p.drawPath(chevron);
    });

    context.writeImage("minus", kKey, [](QPainter& p) {
        drawKey(p, [](QPainter& q, QPointF c) { q.drawLine(c - QPointF(6, 0), c + QPointF(6, 0)); });
    });
    context.writeImage("plus", kKey, [](QPainter& p) {
        drawKey(p, [](QPainter& q, QPointF c) {
            q.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
            q.drawLine(c - QPointF(0, 6), c + QPointF(0, 6));
        });
    });
    context.writeImage("left", kKey, [](QPainter& p) {
        drawKey(p, [](QPainter& q, QPointF c) { drawArrow(q, c, 1); });
    });
    context.writeImage("right", kKey, [](QPainter& p) {
        drawKey(p, [](QPainter& q, QPointF c) { drawArrow(q, c, -1); });
    });

    const QSizeF align(20, 16);
    context.writeImage("align-left", align, [&](QPainter& p) { drawAlignment(p, align, 0); });
    context.writeImage("align-center", align, [&](QPainter& p) { drawAlignment(p, align, 1); });
    context.writeImage("align-right", align, [&](QPainter& p) { drawAlignment(p, align, 2); });

    // Over every swatch: a soft highlight on the top half and a fine inner rim.
    context.writeImage("swatch-gloss", QSizeF(48, 48), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, 48, 48);
        QPainterPath shine;
        shine.addRoundedRect(box.adjusted(2, 2, -2, -26), 6, 6);
        QLinearGradient light(0, 2, 0, 22);
        light.setColorAt(0, QColor(255, 255, 255, 90));
        light.setColorAt(1, QColor(255, 255, 255, 8));
        p.fillPath(shine, light);
        p.setPen(QPen(QColor(0, 0, 0, 70), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    });

    // The marker around the chosen swatch: a white ring with a dark rim, readable on any colour.
    context.writeImage("swatch-marker", QSizeF(60, 60), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring(3, 3, 54, 54);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 110), 5));
        p.drawRoundedRect(ring, 11, 11);
        p.setPen(QPen(Qt::white, 3));
        p.drawRoundedRect(ring, 11, 11);
    });
});

} // namespace
