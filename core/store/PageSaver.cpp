#include "core/store/PageSaver.h"

#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/PageThumbnail.h"
#include "platform/objectstore/ManagedObjectContext.h"

PageSaveResult PageSaver::save(PersistentStoreCoordinator* coordinator, const PageSaveRequest& request)
{
    PageSaveResult result;
    result.objectID = request.objectID;
    if (!coordinator) {
        result.error = StoreError(StoreError::NoStore, "There is no store to save the page in.");
        return result;
    }
    if (request.objectID.entityName() != Page::kEntityName || request.objectID.isTemporaryID()) {
        result.error = StoreError(StoreError::ObjectNotFound, "The page to save was never stored.",
            request.objectID.URIRepresentation().toString());
        return result;
    }
    ManagedObjectContext context(coordinator);
    auto* page = static_cast<Page*>(context.existingObjectWithID(request.objectID, &result.error));
    if (!page)
        return result;
    if (request.savePage) {
        DrawingContent* content = page->drawingContent();
        if (!content) {
            content = context.insertNewObject<DrawingContent>(DrawingContent::kEntityName);
            page->setDrawingContent(content);
        }
        QImage image = request.imageToSave;
        if (request.journal)
            image.setText(QString::fromLatin1(PageJournal::kMarkKey),
                PageJournal::markText(request.journal->generation(), request.journalSequence));
        content->setDrawingContentImage(image);
    }
    if (request.saveThumbnail) {
        const QImage textLayer = page->textEntries().isEmpty() ? QImage() : request.textLayerImage;
        DrawingThumbnail* thumbnail = page->drawingThumbnail();
        if (!thumbnail) {
            thumbnail = context.insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName);
            page->setDrawingThumbnail(thumbnail);
        }
        thumbnail->setDrawingThumbnailImage(
            PageThumbnail::thumbnailForPageImage(request.imageToSave, textLayer));
    }
    result.saved = context.save(&result.error);
    return result;
}
