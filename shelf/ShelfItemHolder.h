#pragma once
// What shows one shelf item and can name it: the shelf tile. The passcode keypad reaches the
// item whose passcode it sets or checks only through this, so it needs nothing else of the tile.
class ShelfItem;

class ShelfItemHolder {
public:
    virtual ~ShelfItemHolder() = default;
    virtual ShelfItem* shelfItemManagedObject() const = 0;
};
