// The filter button of the finder's toolbar: a funnel, filled in blue while a filter is on.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

// One shape for shadow and glyph: a rim from x 7.5 to 27.5 at y 12 narrowing to a stem 5 wide
// whose foot slopes from y 31 down to 34.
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

void drawFilterButton(QPainter& p, bool on)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath funnel = funnelPath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is the same path shifted 0.8 right and 1.5 down, drawn first so the funnel covers
    // it.
    p.drawPath(funnel.translated(0.8, 1.5));
    QPen outline(QColor(245, 245, 245), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    if (on) {
        // Spanning y 12 to 34, the funnel's top and foot, puts the whole blue range on the shape.
        QLinearGradient fill(0, 12, 0, 34);
        fill.setColorAt(0, QColor(120, 190, 255));
        fill.setColorAt(1, QColor(30, 110, 230));
        p.setBrush(fill);
    } else {
        p.setBrush(QColor(255, 255, 255, 40));
    }
    p.drawPath(funnel);
}

const ArtRegistration registration("filter", [](const ArtContext& context) {
    context.writeImage("filter", QSizeF(35, 44), [](QPainter& p) { drawFilterButton(p, false); });
    context.writeImage("filter-sel", QSizeF(35, 44), [](QPainter& p) { drawFilterButton(p, true); });
});

} // namespace
