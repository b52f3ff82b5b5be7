/*
 * Lays out the shelf's tiles for one orientation. The constructor fixes row size, row height, rows
 * per screen and cell width from the scroll view's width; frameForIndex and contentHeight derive
 * positions and height from those values alone.
 */
#include "shelf/ShelfGrid.h"

#include <algorithm>
#include <cmath>

ShelfGrid::ShelfGrid(int orientation, double scrollViewWidth)
{
    const bool landscape = isLandscape(orientation);
    m_maxItemsInRow = landscape ? 5 : 4;
    m_rowHeight = landscape ? 234.0f : 240.0f;
    m_numOnScreenRows = landscape ? 3.0f : 4.0f;
    // A portrait width of 768 gives (768 - 80) / 4 = 172; a landscape width of 1024 gives 944 / 5
    // = 188.8.
    m_fixedItemWidth = (float(scrollViewWidth) - 80.0f) / float(m_maxItemsInRow);
}

QRectF ShelfGrid::frameForIndex(int index) const
{
    const int column = index % m_maxItemsInRow;
    const int row = index / m_maxItemsInRow;
    const float w = m_fixedItemWidth;
    const float h = m_rowHeight;
    const float x = w * 0.5f + 40.0f - 75.0f + w * float(column);
    // Portrait, w = 172: index 0 sits at x = 86 + 40 - 75 = 51 and y = 240 - 215 + 44 = 69, so its
    // frame is (51, 69, 150, 200).
    const float y = h - 215.0f + 44.0f + h * float(row);
    // Integral: origin down, far edge up.
    const double left = std::floor(double(x));
    const double top = std::floor(double(y));
    const double right = std::ceil(double(x + float(kTileWidth)));
    const double bottom = std::ceil(double(y + float(kTileHeight)));
    return QRectF(left, top, right - left, bottom - top);
}

double ShelfGrid::contentHeight(int count) const
{
    // Rows round up, so 9 tiles in portrait take 3 rows. 0 tiles take no rows, and the screenful
    // minimum decides.
    const int rows = count / m_maxItemsInRow + (count % m_maxItemsInRow ? 1 : 0);
    const double used = double(rows) * m_rowHeight + 30.0;
    return std::max(used, double(m_rowHeight * m_numOnScreenRows)) + 44.0;
}
