#pragma once
// What a shelf tile tells the shelf. Methods whose answer is optional say so with std::nullopt
// ("not implemented"); the rest have empty defaults.
#include <optional>

class ShelfItemView;

class ShelfItemViewDelegate {
public:
    virtual ~ShelfItemViewDelegate() = default;

    // A touch ended as a single tap without a drag.
    virtual void shelfItemWasTapped(ShelfItemView*) { }
    // A touch began on the tile.
    virtual void shelfItemStartedTracking(ShelfItemView*) { }
    // The tile moved during a drag, by the finger or by autoscroll.
    virtual void shelfItemMoved(ShelfItemView*) { }
    // A drag ended, or a touch was cancelled.
    virtual void shelfItemStoppedTracking(ShelfItemView*) { }
    // The finger rested 1.0 s without starting a drag.
    virtual void shelfItemTouchedForLong(ShelfItemView*) { }
    // Asked at every touch start; false forbids dragging for that touch; none: not implemented.
    virtual std::optional<bool> shelfItemCanMove(ShelfItemView*) { return std::nullopt; }
    // Confirmed edit actions.
    virtual void shelfItemMoveToMainShelfSelected(ShelfItemView*) { }
    virtual void shelfItemEditSelected(ShelfItemView*) { }
    virtual void shelfItemDeleteSelected(ShelfItemView*) { }
    virtual void shelfItemPasscodeSelected(ShelfItemView*) { }
};
