/*
 * Answers the export engine's per-page questions for one notebook, turning a 0-based index into
 * its page through FinderPageOperations' fetch and falling back to notebook-level values when no
 * page is found. getPageForExport fills the footer texts first, so even a missing page gets its
 * number, title and date, then reads the ink and refaults the page. The ink, paper and date
 * lookups turn each page they read back into a fault once its values are copied out; the
 * text-layer and tag lookups do not.
 */
#include "finder/FinderExportPages.h"

#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/PageSaveRequest.h"
#include "core/store/ShelfItem.h"
#include "core/store/Tag.h"
#include "core/themes/PaperThemes.h"
#include "finder/FinderPageOperations.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <mutex>

FinderExportPages::FinderExportPages(DataServices& services, ShelfItem* notebook)
    : m_services(services)
    , m_notebook(notebook)
{
}

int FinderExportPages::numberOfPages() const
{
    // A null notebook counts as empty, so the index checks in getPageForExport and
    // getPageTemplateGUIDForPage treat every index as out of range.
    return m_notebook ? int(m_notebook->pages().size()) : 0;
}

Page* FinderExportPages::getPageManagedObject(unsigned pageIndex) const
{
    // The FinderPageOperations built below dereferences the store stack, so this check has to come
    // first.
    if (!m_services.storeStack() || !m_notebook)
        return nullptr;
    // A fresh FinderPageOperations is built for each lookup; it gives null unless exactly one page
    // of this notebook has this index.
    return FinderPageOperations(m_services, m_notebook).pageAtIndex(int(pageIndex));
}

void FinderExportPages::refault(Page* page) const
{
    // A page outside any context is left as it is.
    if (ManagedObjectContext* context = page->managedObjectContext())
        context->refreshObject(page, false);
}

// The stored PNG goes to the engine as it is (it decodes off the main thread); a save still
// pending holds the newer picture.
void FinderExportPages::readInk(Page* page, ExportPageData& data) const
{
    // The pending save is found by object ID and used only when its savePage flag is set; its
    // image goes out as an image rather than PNG bytes, and the stored data is then not read at
    // all.
    if (const std::optional<PageSaveRequest> unsaved = m_services.unsavedPageSave(page->objectID());
        unsaved && unsaved->savePage) {
        data.ink = unsaved->imageToSave;
        return;
    }
    // The lock is taken only on the stored-data path and held to the end, so it covers both the
    // read and the content's refresh.
    std::lock_guard guard(m_services);
    if (DrawingContent* content = page->drawingContent()) {
        // A missing stored image leaves inkPNG as an empty byte array.
        data.inkPNG = content->storedDataForKey(QString::fromLatin1(DrawingContent::Keys::drawingContentImage)).value_or(QByteArray());
        if (ManagedObjectContext* context = content->managedObjectContext())
            context->refreshObject(content, false);
    }
}

ExportPageData FinderExportPages::getPageForExport(unsigned pageIndex, bool) const
{
    ExportPageData data;
    // The index is not checked here, so an index past the end still gets a number; for example,
    // index 0 in a 12-page notebook formats "NofN" with 1 and 12.
    data.pageNumber = StringFormat::format(localized(QStringLiteral("NofN")), int(pageIndex) + 1, numberOfPages());
    data.notebookTitle = m_notebook ? m_notebook->title() : QString();
    // getCreationDateForPage falls back to now, so the footer always has a date.
    data.date = m_services.formatDateForShelfItem(getCreationDateForPage(pageIndex));
    // The count check skips the fetch for indexes past the end; an index in range can still give
    // null when no page or several pages claim it.
    Page* page = int(pageIndex) < numberOfPages() ? getPageManagedObject(pageIndex) : nullptr;
    if (!page)
        return data;
    // found is set only for a real page, so footer-only data can be told apart.
    data.found = true;
    readInk(page, data);
    // The refault comes after readInk, which still needs the page's object ID and drawing content.
    refault(page);
    return data;
}

// A page without a paper of its own, or with one the catalogue does not know, lies on its
// notebook's, as on the desk and in the thumbnails.
QString FinderExportPages::getPageTemplateGUIDForPage(unsigned pageIndex) const
{
    const QString notebookPaper = m_notebook ? m_notebook->paperTheme() : QString();
    if (int(pageIndex) < numberOfPages()) {
        if (Page* page = getPageManagedObject(pageIndex)) {
            const QString paper = PaperThemes::sharedPaperThemes().paperThemeForPage(page->paperTheme(), notebookPaper);
            // The paper string is copied out before the page is refaulted.
            refault(page);
            return paper;
        }
    }
    // Also reached when the index is past the end or the lookup finds no single page.
    return notebookPaper;
}

double FinderExportPages::getCreationDateForPage(unsigned pageIndex) const
{
    if (Page* page = getPageManagedObject(pageIndex)) {
        const std::optional<double> date = page->creationDate();
        // The page is refaulted before the date is checked, so it is refaulted even when it has no
        // creation date.
        refault(page);
        if (date)
            return *date;
    }
    // A missing page and a page without a creation date both give the main run loop's current
    // time.
    return RunLoop::main().now();
}

std::shared_ptr<View> FinderExportPages::getUIImageForTextLayer(unsigned pageIndex) const
{
    Page* page = getPageManagedObject(pageIndex);
    // Unlike the ink, paper and date lookups, this one does not refault the page.
    return page ? OffscreenTextLayerView::layerForPage(page) : nullptr;
}

QStringList FinderExportPages::exportManagerGetTagsForPage(unsigned pageIndex) const
{
    QStringList names;
    if (Page* page = getPageManagedObject(pageIndex)) {
        // Names come in the order page->tags() yields them; a missing page gives an empty list.
        for (Tag* tag : page->tags())
            names << tag->tagName();
    }
    return names;
}
