#pragma once
// Writes one save request through a fresh context of the calling thread: the ink image into the
// page's DrawingContent and its thumbnail into its DrawingThumbnail (made when the page lacks
// them), in one save. The PNG encoding happens here, before the store's write lock is taken.
#include "core/store/PageSaveRequest.h"

class PersistentStoreCoordinator;

class PageSaver {
public:
    static PageSaveResult save(PersistentStoreCoordinator* coordinator, const PageSaveRequest& request);
};
