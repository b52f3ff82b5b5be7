#pragma once
// A page's images handed to the background save. The page must have been committed, so that
// the save's own context finds it by ID. The completion runs on the main thread when the save
// has ended, stored or not; until a save of the page succeeds, its latest request (image
// included) stays with DataServices, so the page is never taken for clean without its image.
#include "core/store/PageSaveResult.h"

#include <QImage>
#include <functional>
#include <memory>

class PageJournal;

class PageSaveRequest {
public:
    ManagedObjectID objectID;
    QImage imageToSave; // the page's ink image, one image point per screen pixel
    QImage textLayerImage; // its text boxes, drawn over the thumbnail when the page has any
    bool savePage = false;
    bool saveThumbnail = false;
    std::function<void(const PageSaveResult&)> completion;
    // The page's change journal, when it has one: the image holds every entry of it up to
    // `journalSequence` for page `journalPage`; the stored image says so (its mark), and once it
    // is stored the journal forgets those entries.
    std::shared_ptr<PageJournal> journal;
    int journalPage = -1;
    quint64 journalSequence = 0;
};
