/*
 * Derives the cell sizes once from the scroll view's size and orientation, then maps thumbnail
 * indexes to frames and scroll offsets to row ranges from those fixed values.
 */
#include "finder/FinderGrid.h"

#include <algorithm>
#include <cmath>

FinderGrid::FinderGrid(const QSizeF& viewSize, bool landscape)
    : m_viewSize(viewSize)
{
    m_maxItemsInRow = landscape ? 4 : 3;
    m_numOnScreenRows = landscape ? 2 : 3;
    // For example, a portrait height of 1004 gives rows 1004 / 3 - 10 ≈ 324.7 high, and a
    // landscape height of 748 gives 748 / 2 - 25 = 349.
    m_rowHeight = landscape ? viewSize.height() / 2 - 25 : viewSize.height() / 3 - 10;
    // 20 points are kept at each side; for example, a width of 768 in portrait gives (768 - 40) /
    // 3 ≈ 242.7 per cell.
    m_fixedItemWidth = (viewSize.width() - 40) / m_maxItemsInRow;
}

QRectF FinderGrid::frameForIndex(int index) const
{
    const int col = index % m_maxItemsInRow, row = index / m_maxItemsInRow;
    const double w = m_fixedItemWidth, h = m_rowHeight;
    // x centres the 224-wide thumbnail in its cell after the 20-point margin, and y puts its
    // bottom on the row's bottom edge at row * h + h.
    const QRectF exact(w / 2 + 20 - kThumbnailWidth / 2 + w * col, h - kThumbnailHeight + row * h, kThumbnailWidth,
        kThumbnailHeight);
    // Integral: the origin down, the far edges up to whole points.
    const double left = std::floor(exact.left()), top = std::floor(exact.top());
    // For example, a left edge of 29.3 becomes 29 and a right edge of 253.3 becomes 254, giving
    // width 225, so the result covers the exact frame.
    return QRectF(left, top, std::ceil(exact.right()) - left, std::ceil(exact.bottom()) - top);
}

double FinderGrid::contentHeight(int count) const
{
    if (count <= 0)
        return 0;
    // Rows are rounded up: 7 items in 3 columns take 3 rows.
    return std::ceil(double(count) / m_maxItemsInRow) * m_rowHeight;
}

FinderGrid::Rows FinderGrid::visibleRows(double offsetY, double viewHeight, double contentHeight) const
{
    Rows rows;
    // A zero row height returns the default, where lastVisible is -1 and no row is visible.
    if (m_rowHeight <= 0)
        return rows;
    rows.last = int(std::floor(contentHeight / m_rowHeight));
    // first is clamped to 0 when the offset is negative above the top; lastVisible never goes past
    // last.
    rows.first = std::max(0, int(std::floor(offsetY / m_rowHeight)));
    rows.lastVisible = std::min(rows.last, int(std::floor((offsetY + viewHeight) / m_rowHeight)));
    return rows;
}
