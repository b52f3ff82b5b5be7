/*
 * Reads a page's ink from the freshest source it can find. It tries a pending save's image first,
 * then an image handed over by an earlier on-screen read, and only then the stored drawing
 * content, read under the DataServices lock. After a stored read the content row is refreshed, so
 * it lets go of its copy of the image.
 */
#include "core/store/PageInkReader.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <mutex>

std::optional<QImage> PageInkReader::unsavedImage(const ManagedObjectID& page) const
{
    const std::optional<PageSaveRequest> unsaved = m_services.unsavedPageSave(page);
    // A pending request that does not save the page carries no image to go by.
    if (!unsaved || !unsaved->savePage)
        return std::nullopt;
    return unsaved->imageToSave;
}

QImage PageInkReader::storedImage(Page* page)
{
    DrawingContent* content = page->drawingContent();
    if (!content)
        return {};
    QImage image = content->drawingContentImage();
    // The row lets go of its copy (changes not yet stored stay), so the caller holds the only one.
    if (ManagedObjectContext* context = content->managedObjectContext())
        context->refreshObject(content, true);
    return image;
}

QImage PageInkReader::read(Page* page) const
{
    if (!page)
        return {};
    // Checked before the handed-over image, so a save queued since the hand-over wins.
    if (std::optional<QImage> pending = unsavedImage(page->objectID()))
        return *pending;
    // Taken, not peeked at: the next read of the same page goes to the store again.
    if (std::optional<QImage> handedOver = m_services.takeHandedOverInk(page->objectID()))
        return *handedOver;
    std::lock_guard guard(m_services);
    return storedImage(page);
}

QImage PageInkReader::readForHandOver(Page* page) const
{
    const QImage image = read(page);
    if (page)
        m_services.handOverInk(page->objectID(), image);
    return image;
}

std::optional<QImage> PageInkReader::readOnOwnThread(
    PersistentStoreCoordinator* coordinator, const ManagedObjectID& page, const std::atomic<bool>& cancelled) const
{
    if (std::optional<QImage> pending = unsavedImage(page))
        return pending;
    if (!coordinator || cancelled.load() || !m_services.lockOffMainThread(cancelled))
        return std::nullopt;
    // adopt_lock because a true return from lockOffMainThread means the lock is already held; this
    // guard only releases it.
    std::lock_guard guard(m_services, std::adopt_lock);
    // A context of this thread's own, so no object of the main thread's context is touched here.
    ManagedObjectContext context(coordinator);
    // A page that is no longer stored gives null here, and so no image.
    auto* stored = static_cast<Page*>(context.existingObjectWithID(page));
    if (!stored)
        return std::nullopt;
    return storedImage(stored);
}
