/*
 * Keeps the recently used sticker codes as store rows ordered by usageOrder, and the last chosen
 * code in the application defaults. fetchRecentRows gives reading and updating the same ascending
 * order. addStickerToMostRecent renumbers the rows, writes the defaults and commits.
 * mostRecentSticker reads the defaults back, falling back to the seeded list.
 */
#include "page_objects/stickers/RecentStickerList.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/RecentStickers.h"
#include "core/store/StoreStack.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "platform/objectstore/SortDescriptor.h"

namespace {

QList<RecentStickers*> fetchRecentRows(StoreStack& store)
{
    FetchRequest request(RecentStickers::kEntityName);
    request.setSortDescriptors({ SortDescriptor(RecentStickers::Keys::usageOrder, true) });
    return store.fetchObjects<RecentStickers>(request);
}

} // namespace

QList<int> RecentStickerList::recentCodes()
{
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    if (!store)
        return {};
    QList<int> codes;
    for (RecentStickers* row : fetchRecentRows(*store))
        codes.append(row->stickerHexCode().value_or(0));
    return codes;
}

void RecentStickerList::addStickerToMostRecent(int code)
{
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    ManagedObjectContext* context = store ? store->managedObjectContext() : nullptr;
    if (!context)
        return;
    // The rows are fetched before the new row is inserted, so the loop never sees that row.
    const QList<RecentStickers*> rows = fetchRecentRows(*store);
    auto* fresh = context->insertNewObject<RecentStickers>(RecentStickers::kEntityName);
    fresh->setStickerHexCode(code);
    fresh->setUsageOrder(0);
    // With rows A0 B1 C2, choosing B adds B0, makes A 1, deletes the old B row and leaves C at 2.
    // Choosing D bumps A, B and C to 1, 2 and 3, then deletes C.
    bool met = false;
    for (RecentStickers* row : rows) {
        if (row->stickerHexCode() == code) {
            context->deleteObject(row);
            met = true;
            break;
        }
        row->setUsageOrder(row->usageOrder().value_or(0) + 1);
    }
    if (!met && !rows.isEmpty())
        context->deleteObject(rows.last());
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setMostRecentSticker(code);
    store->commitDataChanges();
}

int RecentStickerList::mostRecentSticker()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    const std::optional<int> stored = defaults ? defaults->mostRecentSticker() : std::nullopt;
    if (stored && StickerCatalogue::isKnownCode(*stored))
        return *stored;
    // An empty seeded list yields 0 through QList::value.
    return DataServices::seededRecentStickers().value(0);
}
