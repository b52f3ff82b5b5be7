#pragma once
// The shelf's grid for one orientation: how many tiles a row holds, how high a row is, how many
// rows a screen shows, and where tile i stands in the scroll view's content. Widths are computed
// in single precision, so a landscape cell is 188.8 points wide and a tile at a fractional x
// becomes one point wider when made integral.
#include <QRectF>

class ShelfGrid {
public:
    static constexpr double kTileWidth = 150;
    static constexpr double kTileHeight = 200;

    // Orientations 3 and 4 are landscape; every other value is portrait.
    ShelfGrid(int orientation, double scrollViewWidth);

    static bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

    int maxItemsInRow() const { return m_maxItemsInRow; }
    float rowHeight() const { return m_rowHeight; }
    float numOnScreenRows() const { return m_numOnScreenRows; }
    float fixedItemWidth() const { return m_fixedItemWidth; }

    // The frame of grid cell i in the content, widened to whole points.
    QRectF frameForIndex(int index) const;
    // The content height for `count` tiles: room for their rows (at least a screenful) and the
    // 44 points of the search field above them.
    double contentHeight(int count) const;

private:
    int m_maxItemsInRow;
    float m_rowHeight;
    float m_numOnScreenRows;
    float m_fixedItemWidth;
};
