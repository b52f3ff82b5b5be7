/*
 * Decides where a tile being dragged across the shelf grid should go, using stateless geometry
 * only. newPositionEstimate turns the dragged frame into a rough list index, with movedBack
 * choosing between the row above and the row below. walk then checks each tile between that
 * estimate and the dragged tile's index, testing the dragged tile's shrunken core (coreOf) against
 * the other tile's probe (probeOf) and frame.
 */
#include "shelf/ShelfDragLayout.h"

#include <algorithm>
#include <cmath>

// Portrait example, n = 4, h = 240, frame.y 600: going back gives int(316 / 240) = 1, so 4 * 1 - 1
// = 3. Going on with a 200-high frame gives int(996 / 240) = 4, so 16, then capped at count - 1.
// The backward result is only floored at 0; walk clamps it into the list.
int ShelfDragLayout::newPositionEstimate(const QRectF& frame, const QRectF& home, int count, const ShelfGrid& grid)
{
    const int n = grid.maxItemsInRow();
    const double h = grid.rowHeight();
    if (movedBack(frame, home, h))
        return std::max(0, n * int((frame.y() - h - kTopInset) / h) - 1);
    return std::max(0, std::min(count - 1, int((frame.y() + frame.height() + h - kTopInset) / h) * n));
}

bool ShelfDragLayout::movedBack(const QRectF& frame, const QRectF& home, double rowHeight)
{
    // Within half a row of its home the tile can only meet tiles of its own row, and those lie
    // behind it in the list when it went left, however little the hand drifted down.
    const QPointF moved = frame.center() - home.center();
    // Example: a move of (-30, 50) with 240-high rows counts as back, since 50 < 120 and x
    // changed. With no sideways movement, the vertical sign decides.
    if (std::abs(moved.y()) < rowHeight * 0.5 && moved.x() != 0)
        return moved.x() < 0;
    return moved.y() < 0;
}

QRectF ShelfDragLayout::probeOf(const QRectF& frame)
{
    return QRectF(frame.x() - 5, frame.y() + frame.height() * 0.5 - 1, 2, 2);
}

QRectF ShelfDragLayout::coreOf(const QRectF& frame)
{
    return frame.adjusted(kCoreInset, kCoreInset, -kCoreInset, -kCoreInset);
}

ShelfDragLayout::Decision ShelfDragLayout::walk(
    const QList<QRectF>& frames, int dragged, int estimate, bool groupingAllowed)
{
    Decision decision;
    if (dragged < 0 || dragged >= frames.size())
        return decision;
    const QRectF core = coreOf(frames[dragged]);
    const int last = int(frames.size()) - 1;
    const int from = std::clamp(std::min(estimate, dragged), 0, last);
    const int to = std::clamp(std::max(estimate, dragged), 0, last);
    for (int i = from; i <= to; ++i) {
        if (i == dragged)
            continue;
        const QRectF other = frames[i];
        // The probe test runs before the containment test, so a tile that passes both becomes a
        // reorder. The first hit in ascending index order wins.
        if (core.intersects(probeOf(other))) {
            decision.kind = Decision::Reorder;
            decision.index = i;
            return decision;
        }
        if (other.contains(core)) {
            if (groupingAllowed) {
                decision.kind = Decision::Grouping;
                decision.index = i;
                return decision;
            }
            continue;
        }
        decision.passed << i;
    }
    return decision;
}
