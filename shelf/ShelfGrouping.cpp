/*
 * Changes how notebooks are grouped in the store. Each operation reads a level's items in order
 * through ShelfLevel and edits that list in memory into the order wanted. It then writes the order
 * back with ShelfLevel::renumber and commits once at the end, so nothing is committed before the
 * list is settled.
 */
#include "shelf/ShelfGrouping.h"

#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "shelf/ShelfLevel.h"

ShelfGrouping::ShelfGrouping(StoreStack& store)
    : m_store(store)
{
}

QList<ShelfItem*> ShelfGrouping::children(ShelfItem* group) const
{
    return ShelfLevel(m_store, group).allItems();
}

bool ShelfGrouping::groupAcceptsDrop(ShelfItem* group)
{
    // A null group refuses the drop. A group with 99 children still accepts, which brings it to
    // 100.
    return group && group->childShelfItems().size() <= kMaxChildrenBeforeDrop;
}

bool ShelfGrouping::ungroupFits(ShelfItem* group) const
{
    const int tiles = ShelfLevel(m_store, group->parentShelfItem()).count();
    // The group's own tile is counted in `tiles`. With 95 tiles, a group of 6 children gives 101
    // and fits, leaving 100 after the ungroup; 7 children give 102 and are refused.
    return tiles + int(group->childShelfItems().size()) <= kMaxTilesWithUngroupedChildren;
}

ShelfItem* ShelfGrouping::makeGroup(ShelfItem* target, ShelfItem* dragged, double now)
{
    ManagedObjectContext* context = m_store.managedObjectContext();
    auto* group = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    group->setTitle(QString(""));
    group->setPasscode(std::nullopt);
    group->setTheme(0);
    group->setGroupNapkinColor(1);
    group->setPaperTheme(QString(""));
    group->setCoverTheme(QString(""));
    // Type 2 is what the tile view styles as a group, and napkin colour 1 shows the red label.
    group->setType(2);
    // Only a starting value: the renumbering below replaces it with the group's place in the list.
    group->setOrderOnShelf(target->orderOnShelf());
    group->setLastUpdated(now);
    ShelfItem* level = target->parentShelfItem();
    group->setParentShelfItem(level);

    // The group takes the target's place; the level keeps its order otherwise.
    QList<ShelfItem*> items = ShelfLevel(m_store, level).allItems();
    // The group already names `level` as its parent, so the fetch may list it. It is removed
    // first, then inserted exactly once in front of the target, and only then is the target taken
    // out. If the target is not found, the group goes last.
    items.removeAll(group);
    items.removeAll(dragged);
    const qsizetype at = items.indexOf(target);
    items.insert(at < 0 ? items.size() : at, group);
    items.removeAll(target);

    group->addChildShelfItemsObject(target);
    group->addChildShelfItemsObject(dragged);
    // Orders inside the new group are set directly, since its two children are exactly these.
    target->setOrderOnShelf(0.0);
    dragged->setOrderOnShelf(1.0);
    ShelfLevel::renumber(items);
    m_store.commitDataChanges();
    return group;
}

void ShelfGrouping::addToGroup(ShelfItem* group, ShelfItem* item)
{
    ShelfItem* from = item->parentShelfItem();
    // Read before the item joins, so its own order is not counted. An empty group gives 0.
    const std::optional<double> highest = ShelfLevel(m_store, group).highestOrder();
    group->addChildShelfItemsObject(item);
    item->setOrderOnShelf(highest ? *highest + 1 : 0.0);
    ShelfLevel(m_store, group).appendAndRenumber(item);
    // Closes the gap the item left on its former level.
    ShelfLevel::renumber(ShelfLevel(m_store, from).allItems());
    m_store.commitDataChanges();
}

bool ShelfGrouping::moveToMainShelf(ShelfItem* item)
{
    ShelfItem* group = item->parentShelfItem();
    // An item already on the main shelf is left unchanged.
    if (!group)
        return false;
    item->setParentShelfItem(nullptr);
    QList<ShelfItem*> main = ShelfLevel(m_store, nullptr).allItems();
    main.removeAll(item);
    const qsizetype at = main.indexOf(group);
    // The item goes right after the group. If the group is not on the main shelf, the item goes
    // last.
    main.insert(at < 0 ? main.size() : at + 1, item);
    // Checked after the item's parent has been cleared.
    const bool empty = group->childShelfItems().isEmpty();
    if (empty) {
        // Taken out of the list before deletion, so the renumbering skips it.
        main.removeAll(group);
        m_store.managedObjectContext()->deleteObject(group);
    } else {
        ShelfLevel::renumber(ShelfLevel(m_store, group).allItems());
    }
    ShelfLevel::renumber(main);
    m_store.commitDataChanges();
    return empty;
}

QList<ShelfItem*> ShelfGrouping::ungroup(ShelfItem* group)
{
    if (!ungroupFits(group))
        return {};
    ShelfItem* level = group->parentShelfItem();
    const QList<ShelfItem*> members = children(group);
    QList<ShelfItem*> items = ShelfLevel(m_store, level).allItems();
    // The position is taken before the group leaves the list, so the first child lands in the
    // group's slot: [A, G, B] with children [x, y] becomes [A, x, y, B]. If the group is not
    // found, the children go last, in their order.
    const qsizetype at = items.indexOf(group);
    items.removeAll(group);
    for (qsizetype i = 0; i < members.size(); ++i) {
        members[i]->setParentShelfItem(level);
        items.insert(at < 0 ? items.size() : at + i, members[i]);
    }
    m_store.managedObjectContext()->deleteObject(group);
    ShelfLevel::renumber(items);
    m_store.commitDataChanges();
    return members;
}
