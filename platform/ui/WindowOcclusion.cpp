#include "platform/ui/WindowOcclusion.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QList>
#include <cmath>

namespace {

// Far below what a painter can tell apart; transforms of quarter turns carry rounding of this size.
constexpr double kOcclusionSlack = 1e-6;

// Upright or turned by quarter turns, without perspective: rectangles stay rectangles.
bool keepsRectangles(const QTransform& t)
{
    if (!t.isAffine())
        return false;
    const auto zero = [](double v) { return std::abs(v) < kOcclusionSlack; };
    return (zero(t.m12()) && zero(t.m21())) || (zero(t.m11()) && zero(t.m22()));
}

bool holds(const QRectF& outer, const QRectF& inner)
{
    return outer.adjusted(-kOcclusionSlack, -kOcclusionSlack, kOcclusionSlack, kOcclusionSlack).contains(inner);
}

View* viewOf(QGraphicsItem* item)
{
    return qobject_cast<View*>(item->toGraphicsObject());
}

} // namespace

WindowOcclusion::WindowOcclusion(Window* window)
    : m_window(window)
{
}

void WindowOcclusion::update(const QRectF& area)
{
    // Back to front, as the scene paints them.
    const QList<QGraphicsItem*> items = m_window->childItems();
    qsizetype cover = -1;
    for (qsizetype i = items.size() - 1; i >= 0 && cover < 0; --i)
        if (viewOf(items[i]) && covers(items[i], area, 2))
            cover = i;
    m_areaCovered = cover >= 0;
    m_cover = m_areaCovered ? viewOf(items[cover]) : nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        View* view = viewOf(items[i]);
        if (!view)
            continue;
        const bool covered = i < cover;
        // A flip that ended meanwhile may have shown a covered view's item again.
        if (view->m_coveredInWindow != covered || (covered && view->isVisible()))
            view->setCoveredInWindow(covered);
    }
}

void WindowOcclusion::subviewWillLeave(View* view)
{
    if (view && view == m_cover)
        uncoverAll();
}

void WindowOcclusion::uncoverAll()
{
    m_areaCovered = false;
    m_cover = nullptr;
    for (QGraphicsItem* item : m_window->childItems())
        if (View* view = viewOf(item); view && view->m_coveredInWindow)
            view->setCoveredInWindow(false);
}

bool WindowOcclusion::covers(QGraphicsItem* item, const QRectF& area, int levels) const
{
    View* const view = viewOf(item);
    if (!view || !view->isVisible() || view->effectiveOpacity() < 1)
        return false;
    bool invertible = true;
    const QTransform toWindow = item->itemTransform(m_window, &invertible);
    if (!invertible || !keepsRectangles(toWindow))
        return false;
    const QRectF shown = toWindow.mapRect(view->m_shownBounds);
    if (!holds(shown, area))
        return false;
    if (view->fillsShownBoundsOpaquely())
        return true;
    // What lies inside is cut to the shown bounds when the view clips, to the rounded ones too.
    if (levels == 0 || (view->m_clipsToBounds && view->m_shownCornerRadius > 0))
        return false;
    const QList<QGraphicsItem*> children = item->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (covers(*it, area, levels - 1))
            return true;
    return false;
}
