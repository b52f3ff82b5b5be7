// The pictures of page tags and the finder's filter: the filter button of the finder's toolbar (a
// funnel; filled in blue while a filter is on) and the tag icon beside the tag entry field.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

// The funnel in the 35 x 44 image's points: a 20-point rim at y 12 centred on x 17.5, narrowing to
// a neck from x 15 to 20 at y 22, whose spout ends slanted at y 31 on the right and 34 on the
// left.
QPainterPath funnelPath()
{
    QPainterPath funnel;
    funnel.moveTo(7.5, 12);
    funnel.lineTo(27.5, 12);
    funnel.lineTo(20, 22);
    funnel.lineTo(20, 31);
    funnel.lineTo(15, 34);
    funnel.lineTo(15, 22);
    funnel.closeSubpath();
    return funnel;
}

// The path is drawn twice: first a dark copy offset by (0.8, 1.5) as a shadow, then the funnel
// itself with a light outline; on fills it with a gradient spanning its full height, y 12 to 34,
// and off with faint white.
void drawFilterButton(QPainter& p, bool on)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath funnel = funnelPath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(funnel.translated(0.8, 1.5));
    QPen outline(QColor(245, 245, 245), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    if (on) {
        QLinearGradient fill(0, 12, 0, 34);
        fill.setColorAt(0, QColor(120, 190, 255));
        fill.setColorAt(1, QColor(30, 110, 230));
        p.setBrush(fill);
    } else {
        p.setBrush(QColor(255, 255, 255, 40));
    }
    p.drawPath(funnel);
}

// Points scale with size but the insets stay fixed, so at 29 x 29 the tag runs from (15.1, 2.5) to
// (26, 13.9), tapers to (13.1, 26.5) and ends at (2.5, 16.0); the hole at (20.5, 8.5) keeps the
// dark pen.
void drawTagIcon(QPainter& p, QSizeF size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath tag;
    tag.moveTo(w * 0.52, 2.5);
    tag.lineTo(w - 3, 2.5);
    tag.lineTo(w - 3, h * 0.48);
    tag.lineTo(w * 0.45, h - 2.5);
    tag.lineTo(2.5, h * 0.55);
    tag.closeSubpath();
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(130, 165, 232));
    fill.setColorAt(1, QColor(70, 115, 210));
    p.setPen(QPen(QColor(50, 85, 170), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w - 8.5, 8.5), 2.3, 2.3);
}

const ArtRegistration registration("tags", [](const ArtContext& context) {
    context.writeImage("filter", QSizeF(35, 44), [](QPainter& p) { drawFilterButton(p, false); });
    context.writeImage("filter-sel", QSizeF(35, 44), [](QPainter& p) { drawFilterButton(p, true); });
    context.writeImage("icon-tags", QSizeF(29, 29), [](QPainter& p) { drawTagIcon(p, QSizeF(29, 29)); });
});

} // namespace
