#pragma once
// The geometry of the finder's grid: 3 columns of rows a third of the scroll view high (less 10)
// in portrait, 4 columns of rows half as high (less 25) in landscape; each 224 x 284 thumbnail
// centred in its cell and standing on the bottom of its row, cells starting 20 points in.
#include <QRectF>
#include <QSizeF>

class FinderGrid {
public:
    static constexpr double kThumbnailWidth = 224;
    static constexpr double kThumbnailHeight = 284;

    FinderGrid() = default;
    // `viewSize` is the scroll view's size; landscape is interface orientation 3 or 4.
    FinderGrid(const QSizeF& viewSize, bool landscape);
    static bool isLandscape(int interfaceOrientation) { return interfaceOrientation == 3 || interfaceOrientation == 4; }

    int maxItemsInRow() const { return m_maxItemsInRow; }
    double numOnScreenRows() const { return m_numOnScreenRows; }
    double rowHeight() const { return m_rowHeight; }
    double fixedItemWidth() const { return m_fixedItemWidth; }

    QRectF frameForIndex(int index) const;
    int rowOfIndex(int index) const { return index / m_maxItemsInRow; }
    double contentHeight(int count) const;

    // The rows to hold images for a scroll offset: first..lastVisible (inclusive), and `last`,
    // the last row that may exist for the content height.
    struct Rows {
        int first = 0;
        int lastVisible = -1;
        int last = -1;
    };
    Rows visibleRows(double offsetY, double viewHeight, double contentHeight) const;

private:
    QSizeF m_viewSize;
    int m_maxItemsInRow = 3;
    double m_numOnScreenRows = 3;
    double m_rowHeight = 310;
    double m_fixedItemWidth = 0;
};
