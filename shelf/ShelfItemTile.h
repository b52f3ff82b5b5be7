#pragma once
// What the settings popovers need of the shelf tile they were opened from: the record it shows
// and a way to restyle it after they changed that record. The shelf's tile view implements it.
class ShelfItem;

class ShelfItemTile {
public:
    virtual ~ShelfItemTile() = default;
    virtual ShelfItem* shelfItemManagedObject() const = 0;
    // Restyles the tile from its record (lock badge, title, colour label).
    virtual void applySettings() = 0;
};
