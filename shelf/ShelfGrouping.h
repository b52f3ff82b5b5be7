#pragma once
// The store side of grouping on the shelf: making a group of two notebooks, dropping a notebook
// into a group, moving one out onto the main shelf and dissolving a group. Every change renumbers
// each level it touches 0..n-1 in the user's order (items a search hides included) and commits.
// Groups are one level deep, so a group never holds a group.
#include <QList>

class ShelfItem;
class StoreStack;

class ShelfGrouping {
public:
    // A drop is refused onto a group that already holds more than this many children.
    static constexpr int kMaxChildrenBeforeDrop = 99;
    // Ungrouping is refused when the level would hold more than this many tiles with the
    // group's own tile still counted.
    static constexpr int kMaxTilesWithUngroupedChildren = 101;

    explicit ShelfGrouping(StoreStack& store); // not owned

    static bool groupAcceptsDrop(ShelfItem* group);
    // Whether the group's children fit on the level it stands on.
    bool ungroupFits(ShelfItem* group) const;

    // A new untitled red group standing where `target` stood, holding `target` (0) and then
    // `dragged` (1), so the dragged notebook tops the group's cover stack.
    ShelfItem* makeGroup(ShelfItem* target, ShelfItem* dragged, double now);
    // `item` becomes the last child of `group` (highest order + 1, never an infinite number).
    void addToGroup(ShelfItem* group, ShelfItem* item);
    // Moves `item` out of its group onto the main shelf, just after the group; a group left
    // without children is deleted. Returns whether the group was deleted.
    bool moveToMainShelf(ShelfItem* item);
    // The group's children, in their order, take the group's place on its level; the group
    // record goes. Nothing changes (an empty list) when they do not fit. No cascade: only the
    // group record is deleted.
    QList<ShelfItem*> ungroup(ShelfItem* group);

    // The children in their order (ties keep the stored order).
    QList<ShelfItem*> children(ShelfItem* group) const;

private:
    StoreStack& m_store;
};
