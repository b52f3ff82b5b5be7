#pragma once
// How a background page save ended, reported on the main thread.
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/StoreError.h"

class PageSaveResult {
public:
    ManagedObjectID objectID;
    bool saved = false;
    StoreError error;
};
