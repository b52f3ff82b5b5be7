#include "shelf/NotebookDeletion.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "shelf/ShelfLevel.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace {
// Tags no page carries once this notebook's pages are gone: those only it used, and those no page
// carried before.
QList<Tag*> tagsLeftUnused(StoreStack& store, ShelfItem* notebook)
{
    const QList<Page*> pages = notebook->pages();
    const QSet<Page*> own(pages.begin(), pages.end());
    QList<Tag*> tags;
    for (Tag* tag : store.fetchObjects<Tag>(FetchRequest(Tag::kEntityName))) {
        const QList<Page*> carriers = tag->pages();
        if (std::all_of(carriers.begin(), carriers.end(), [&](Page* carrier) { return own.contains(carrier); }))
            tags << tag;
    }
    return tags;
}
} // namespace

NotebookDeletion::Result NotebookDeletion::deleteNotebook(StoreStack& store, ShelfItem* notebook)
{
    Result result;
    ManagedObjectContext* context = store.managedObjectContext();
    if (!context || !notebook || notebook->type().value_or(0) != 0)
        return result;
    DataServices& services = DataServices::sharedDataServices();
    // Saves still queued for its pages would land after the pages are gone.
    services.waitForPendingSaves();
    std::lock_guard<DataServices> lock(services);
    // Changes made before belong to their own commit, not to this one's fate.
    store.commitDataChanges();

    // Everything is read before the first deletion: a fetch would write the pending deletions
    // into a transaction of its own.
    ShelfItem* group = notebook->parentShelfItem();
    const QList<Tag*> tags = tagsLeftUnused(store, notebook);
    result.groupDeleted = group && group->childShelfItems() == QList<ShelfItem*> { notebook };
    ShelfItem* level = result.groupDeleted ? group->parentShelfItem() : group;
    QList<ShelfItem*> remaining = ShelfLevel(store, level).allItems();
    remaining.removeAll(notebook);
    if (result.groupDeleted)
        remaining.removeAll(group);

    for (Page* page : notebook->pages())
        context->deleteObject(page);
    context->deleteObject(notebook);
    for (Tag* tag : tags)
        context->deleteObject(tag);
    if (result.groupDeleted)
        context->deleteObject(group);
    ShelfLevel::renumber(remaining);

    StoreError error;
    if (!context->save(&error)) {
        context->rollback();
        result.groupDeleted = false;
        result.error = error.description();
        qWarning().noquote() << "Deleting a notebook failed; it is kept:" << result.error;
        return result;
    }
    result.deleted = true;
    return result;
}
