// The racks' tools: 17 felt-tip pens and 8 highlighters in their ink colours, three erasers, the
// soft shadows at the row ends and under the toolbar's edge, and the little pointer under the
// chosen eraser. Tools hang tip down; their tops hide under the toolbar when the drawer is open.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The ink colours of the pens and highlighters, in the order of their stored colour indices.
const unsigned kPenInks[17] = { 0xED1C24, 0x9E0B0F, 0xF7941D, 0xA3620A, 0xFFF200, 0x8DC63F, 0x00A651,
    0x007236, 0x00AEEF, 0x0054A6, 0x003471, 0x440E62, 0xEC008C, 0x9E005D, 0xFFFFFF, 0x959595, 0x000000 };
const unsigned kHighlighterInks[8]
    = { 0xFFFF00, 0xFFA800, 0xFF11E8, 0xFF0042, 0xDE00FF, 0x185FFF, 0x00FFFC, 0x2AFF00 };

// A horizontal cylinder shading across `rect`: dark edges, the colour, a highlight left of centre.
void fillCylinder(QPainter& p, const QPainterPath& path, const QRectF& rect, const QColor& c)
{
    QLinearGradient g(rect.left(), 0, rect.right(), 0);
    g.setColorAt(0.0, art::shade(c, 0.55));
    g.setColorAt(0.18, c);
    g.setColorAt(0.34, art::shade(c, 1.45));
    g.setColorAt(0.5, c);
    g.setColorAt(0.85, art::shade(c, 0.72));
    g.setColorAt(1.0, art::shade(c, 0.5));
    p.fillPath(path, g);
}

// The shadow a tool casts on the felt: its outline, offset and softened.
void castShadow(QPainter& p, const QPainterPath& outline)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawPath(outline.translated(1.5 + i * 0.4, 2 + i * 0.6));
    }
    p.restore();
}

QColor outlineFor(const QColor& c)
{
    return QColor(0, 0, 0, c.lightness() > 200 ? 120 : 90);
}

// A felt-tip pen, 40 x 167: barrel in the ink colour, a silver grip ring, a light cone and the tip.
void drawPen(QPainter& p, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barrel(9.5, -12, 21, 118);
    const QRectF ring(10.5, 104, 19, 9);
    QPainterPath cone;
    cone.moveTo(11.5, 112);
    cone.lineTo(28.5, 112);
    cone.cubicTo(27, 122, 24, 129, 23, 134);
    cone.lineTo(17, 134);
    cone.cubicTo(16, 129, 13, 122, 11.5, 112);
    QPainterPath tip;
    tip.moveTo(17.2, 133);
    tip.lineTo(22.8, 133);
    tip.cubicTo(22.6, 139, 21.5, 143, 20, 143);
    tip.cubicTo(18.5, 143, 17.4, 139, 17.2, 133);

    QPainterPath body;
    body.addRoundedRect(barrel, 4, 4);
    QPainterPath whole = body.united(cone).united(tip);
    castShadow(p, whole);

    fillCylinder(p, body, barrel, ink);
    // A printed band near the grip.
    QPainterPath band;
    band.addRect(QRectF(barrel.left(), 84, barrel.width(), 6));
    fillCylinder(p, band, barrel,
        art::mix(ink, ink.lightness() > 160 ? QColor(60, 60, 60) : QColor(255, 255, 255), 0.45));
    QPainterPath ringPath;
    ringPath.addRoundedRect(ring, 1.5, 1.5);
    fillCylinder(p, ringPath, ring, art::rgb(0xc9ccd1));
    fillCylinder(p, cone, QRectF(11.5, 112, 17, 22), art::rgb(0xe9e2d3));
    fillCylinder(p, tip, QRectF(17.2, 133, 5.6, 10), ink.lightness() > 235 ? art::rgb(0xe8e8e8) : ink);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineFor(ink), 0.8));
    p.drawPath(whole);
    p.setPen(QPen(QColor(0, 0, 0, 60), 0.6));
    p.drawLine(QPointF(ring.left(), ring.top()), QPointF(ring.right(), ring.top()));
    p.drawLine(QPointF(11.5, 112), QPointF(28.5, 112));
}

// A highlighter, 48 x 162: a broad barrel in its fluorescent colour, a dark grip and a chisel tip.
void drawHighlighter(QPainter& p, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF barrel(8.5, -12, 31, 112);
    const QRectF collar(9.5, 98, 29, 12);
    QPainterPath nose;
    nose.moveTo(12, 109);
    nose.lineTo(36, 109);
    nose.cubicTo(34, 118, 31, 122, 30, 126);
    nose.lineTo(18, 126);
    nose.cubicTo(17, 122, 14, 118, 12, 109);
    QPainterPath chisel;
    chisel.moveTo(18.5, 125);
    chisel.lineTo(29.5, 125);
    chisel.lineTo(29.5, 132);
    chisel.lineTo(18.5, 138);
    chisel.closeSubpath();

    QPainterPath body;
    body.addRoundedRect(barrel, 7, 7);
    QPainterPath whole = body.united(nose).united(chisel);
    castShadow(p, whole);

    fillCylinder(p, body, barrel, art::shade(ink, 0.93));
    // A clear window showing the ink reservoir.
    QPainterPath window;
    window.addRoundedRect(QRectF(15, 40, 18, 38), 3, 3);
    p.fillPath(window, QColor(255, 255, 255, 70));
    p.setPen(QPen(QColor(0, 0, 0, 45), 0.7));
    p.drawPath(window);
    QPainterPath collarPath;
    collarPath.addRoundedRect(collar, 2, 2);
    fillCylinder(p, collarPath, collar, art::rgb(0x3a3d42));
    fillCylinder(p, nose, QRectF(12, 109, 24, 17), art::rgb(0x50545b));
    fillCylinder(p, chisel, QRectF(18.5, 125, 11, 13), art::shade(ink, 1.15));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 100), 0.8));
    p.drawPath(whole);
}

// A hanging eraser `width` points wide in a 159-point high button: a paper sleeve and the worn
// rubber below it. `pencil` draws a slim eraser stick in a metal ferrule instead.
void drawEraser(QPainter& p, double buttonWidth, double width, bool pencil)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double left = (buttonWidth - width) / 2;
    const QColor rubber = art::rgb(0xf3b8b4);
    if (pencil) {
        const QRectF stick(left, -12, width, 128);
        const QRectF ferrule(left - 1, 110, width + 2, 16);
        QPainterPath end;
        end.addRoundedRect(QRectF(left + 1, 122, width - 2, 30), 6, 6);
        QPainterPath body;
        body.addRect(stick);
        QPainterPath whole = body.united(end);
        castShadow(p, whole);
        // Painted wooden body with facets.
        fillCylinder(p, body, stick, art::rgb(0x2f6b4f));
        for (double x : { left + width / 3, left + 2 * width / 3 })
            p.fillRect(QRectF(x, -12, 0.8, 122), QColor(0, 0, 0, 40));
        fillCylinder(p, end, QRectF(left + 1, 122, width - 2, 30), rubber);
        QPainterPath ferrulePath;
        ferrulePath.addRect(ferrule);
        fillCylinder(p, ferrulePath, ferrule, art::rgb(0xc7c2b6));
        for (double y : { 114.0, 118.0, 122.0 })
            p.fillRect(QRectF(ferrule.left(), y, ferrule.width(), 0.8), QColor(0, 0, 0, 55));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 100), 0.8));
        p.drawPath(whole.united(ferrulePath));
        return;
    }
    const QRectF block(left, -12, width, 164);
    QPainterPath rubberPath;
    rubberPath.addRoundedRect(block, 8, 8);
    castShadow(p, rubberPath);
    QLinearGradient g(block.left(), 0, block.right(), 0);
    g.setColorAt(0, art::shade(rubber, 0.82));
    g.setColorAt(0.25, art::shade(rubber, 1.08));
    g.setColorAt(0.7, rubber);
    g.setColorAt(1, art::shade(rubber, 0.8));
    p.fillPath(rubberPath, g);
    // Crumbs of wear along the bottom edge.
    p.save();
    p.setClipPath(rubberPath);
    QLinearGradient wear(0, block.bottom() - 18, 0, block.bottom());
    wear.setColorAt(0, QColor(0, 0, 0, 0));
    wear.setColorAt(1, QColor(80, 40, 40, 50));
    p.fillRect(QRectF(block.left(), block.bottom() - 18, width, 18), wear);
    // The paper sleeve with a stripe.
    const QRectF sleeve(block.left() - 1, -12, width + 2, 120);
    QLinearGradient s(sleeve.left(), 0, sleeve.right(), 0);
    s.setColorAt(0, art::rgb(0x1f4f8f));
    s.setColorAt(0.3, art::rgb(0x3d78c2));
    s.setColorAt(1, art::rgb(0x1c4580));
    p.fillRect(sleeve, s);
    p.fillRect(QRectF(sleeve.left(), 84, sleeve.width(), 12), QColor(250, 248, 240));
    p.fillRect(QRectF(sleeve.left(), 84, sleeve.width(), 0.8), QColor(0, 0, 0, 60));
    p.fillRect(QRectF(sleeve.left(), 95.2, sleeve.width(), 0.8), QColor(0, 0, 0, 60));
    p.fillRect(QRectF(sleeve.left(), 107, sleeve.width(), 1), QColor(0, 0, 0, 70));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 100), 0.8));
    p.drawPath(rubberPath);
}

// A soft side shadow beside the first and last tool of a row.
void drawShadowFill(QPainter& p, QSizeF size)
{
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.5, QColor(0, 0, 0, 36));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    QLinearGradient fade(0, 0, 0, size.height());
    p.fillRect(QRectF(QPointF(), size), g);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    fade.setColorAt(0, QColor(0, 0, 0, 255));
    fade.setColorAt(0.75, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(QPointF(), size), fade);
}

// The shade the toolbar's edge casts into the drawer, over the tools' tops.
void drawTopShadow(QPainter& p, QSizeF size)
{
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0, 0, 0, 150));
    g.setColorAt(0.45, QColor(0, 0, 0, 60));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(QPointF(), size), g);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient ends(0, 0, size.width(), 0);
    const double edge = 14 / size.width();
    ends.setColorAt(0, QColor(0, 0, 0, 0));
    ends.setColorAt(edge, QColor(0, 0, 0, 255));
    ends.setColorAt(1 - edge, QColor(0, 0, 0, 255));
    ends.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(QPointF(), size), ends);
}

// A small pointer under the chosen eraser, pointing up at it.
void drawEraserIndicator(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(6, 1.5);
    arrow.lineTo(11, 10.5);
    arrow.lineTo(1, 10.5);
    arrow.closeSubpath();
    p.fillPath(arrow.translated(0, 1), QColor(0, 0, 0, 90));
    QLinearGradient g(0, 1.5, 0, 10.5);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 210, 200));
    p.fillPath(arrow, g);
    p.setPen(QPen(QColor(0, 0, 0, 80), 0.6));
    p.drawPath(arrow);
}

const ArtRegistration registration("racks", [](const ArtContext& context) {
    std::vector<std::function<void()>> jobs;
    auto add = [&](const QString& name, QSizeF size, std::function<void(QPainter&)> draw) {
        jobs.emplace_back([&context, name, size, draw] { context.writeImage(name, size, draw); });
    };
    for (int i = 0; i < 17; ++i) {
        const QColor ink = art::rgb(kPenInks[i]);
        add(QString("%1-pen").arg(i), QSizeF(40, 167), [ink](QPainter& p) { drawPen(p, ink); });
    }
    for (int i = 0; i < 8; ++i) {
        const QColor ink = art::rgb(kHighlighterInks[i]);
        add(QString("%1-marker").arg(i), QSizeF(48, 162), [ink](QPainter& p) { drawHighlighter(p, ink); });
    }
    add("eraser-pencil", QSizeF(64, 159), [](QPainter& p) { drawEraser(p, 64, 22, true); });
    add("eraser-mid", QSizeF(85, 159), [](QPainter& p) { drawEraser(p, 85, 52, false); });
    add("eraser-big", QSizeF(110, 159), [](QPainter& p) { drawEraser(p, 110, 78, false); });
    add("shadowfill-pen", QSizeF(4, 167), [](QPainter& p) { drawShadowFill(p, QSizeF(4, 167)); });
    add("shadowfill-marker", QSizeF(6, 162), [](QPainter& p) { drawShadowFill(p, QSizeF(6, 162)); });
    add("drawer-shadow-pens", QSizeF(688, 39), [](QPainter& p) { drawTopShadow(p, QSizeF(688, 39)); });
    add("drawer-shadow-marker", QSizeF(396, 39), [](QPainter& p) { drawTopShadow(p, QSizeF(396, 39)); });
    add("drawer-shadow-eraser", QSizeF(292, 39), [](QPainter& p) { drawTopShadow(p, QSizeF(292, 39)); });
    add("eraser-indicator", QSizeF(12, 13), [](QPainter& p) { drawEraserIndicator(p); });
    art::runInParallel(jobs);
});

} // namespace
