/*
 * Keeps each notebook's finder filter in an in-memory hash keyed by string. save records the
 * keyword, the tags' object IDs and a time stamp. load turns those IDs back into live tags through
 * the given context and drops an entry older than kLifetime.
 */
#include "finder/FinderSearchCache.h"

#include "core/store/Tag.h"
#include "finder/FinderFilter.h"
#include "platform/objectstore/ManagedObjectContext.h"

bool FinderSearchCache::load(const QString& key, double now, ManagedObjectContext& context, FinderFilter& filter)
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return false;
    // An entry exactly kLifetime old is still served; only an age strictly above it is removed.
    if (now - found->timeStamp > kLifetime) {
        m_entries.erase(found);
        return false;
    }
    filter.keyword = found->keyword;
    filter.tags.clear();
    for (const ManagedObjectID& id : found->tags) {
        ManagedObject* object = context.existingObjectWithID(id);
        // Tags that no longer exist or are marked deleted are skipped, so the restored filter may
        // hold fewer tags than were saved.
        if (object && !object->isDeleted())
            filter.tags.append(static_cast<Tag*>(object));
    }
    return true;
}

void FinderSearchCache::save(const QString& key, const FinderFilter& filter, double now)
{
    // Removing first means an empty filter erases any earlier entry instead of leaving it in
    // place.
    m_entries.remove(key);
    if (filter.isEmpty())
        return;
    Entry entry { filter.keyword, {}, now };
    for (Tag* tag : filter.tags)
        entry.tags.append(tag->objectID());
    m_entries.insert(key, entry);
}
