#pragma once
// The one way to read a page's ink image. A save of the page that is queued, running or has
// failed holds a newer image than the store, so its image is the answer; otherwise the stored
// image is read under the page-storage lock (DataServices), so that no save writes it meanwhile.
// The content row is turned back into a fault after the read: no context keeps a copy of the image.
#include "platform/objectstore/ManagedObjectID.h"

#include <QImage>
#include <atomic>
#include <optional>

class DataServices;
class Page;
class PersistentStoreCoordinator;

class PageInkReader {
public:
    explicit PageInkReader(DataServices& services) : m_services(services) { }

    // The ink of `page`, an object of a context of the calling thread (the main thread's, as a
    // rule). A null image when the page has no content row.
    QImage read(Page* page) const;

    // The same, for a page opening on screen: the image is also left for the next read() of the
    // page (DataServices::handOverInk), which then decodes nothing.
    QImage readForHandOver(Page* page) const;

    // For a thread of its own: reads through a context of its own on `coordinator`, waiting for
    // the lock while a background save or another reader holds it. Nothing when the page is not
    // stored, the read was cancelled, or the main thread holds the lock (it may be waiting for
    // this very read; it reads the page itself then).
    std::optional<QImage> readOnOwnThread(
        PersistentStoreCoordinator* coordinator, const ManagedObjectID& page, const std::atomic<bool>& cancelled) const;

private:
    std::optional<QImage> unsavedImage(const ManagedObjectID& page) const;
    static QImage storedImage(Page* page);

    DataServices& m_services;
};
