#pragma once
// Where a tile dragged over the shelf's grid belongs: the grid position its frame suggests, and
// what the other tiles between there and its present place make of it: the list position it
// moves to (reorder) or the tile it hovers over closely enough to form a group with.
#include "shelf/ShelfGrid.h"

#include <QList>
#include <QRectF>

class ShelfDragLayout {
public:
    // The dragged tile's frame shrunk by this much on every side must meet another tile's probe
    // (just left of its left edge) to reorder, or lie wholly inside its frame to group.
    static constexpr double kCoreInset = 40;
    // The search field's height above the first row.
    static constexpr double kTopInset = 44;

    // The list position the frame suggests (truncation toward zero), between 0 and count - 1:
    // from the row above when the tile went back in the list, to the row below when it went on.
    static int newPositionEstimate(const QRectF& frame, const QRectF& home, int count, const ShelfGrid& grid);
    // Whether the tile went back in the list: on its own row, to the left; else upwards.
    static bool movedBack(const QRectF& frame, const QRectF& home, double rowHeight);

    struct Decision {
        enum Kind { None, Reorder, Grouping };
        Kind kind = None;
        int index = -1; // the position to move to, or the grouping target's position
        QList<int> passed; // tiles looked at that are neither: their grouping highlight goes
    };
    // Walks the positions between the estimate and the dragged tile's index (both included,
    // skipping the dragged tile). `frames` are the tiles' frames in list order. Grouping is only
    // offered when `groupingAllowed`; otherwise such a tile is passed over.
    static Decision walk(const QList<QRectF>& frames, int dragged, int estimate, bool groupingAllowed);

    static QRectF probeOf(const QRectF& frame);
    static QRectF coreOf(const QRectF& frame);
};
