#pragma once
// What an export asks of the finder about one page of the notebook, by its 0-based page index:
// the page's ink (its stored PNG bytes as they are, or the image of a save still pending), its
// footer texts, paper, text boxes and tags. A page that is not found gives no ink, the notebook's
// paper, the current date, no text and no tags. Stored images are read under the page-storage
// lock, and every page is turned back into a fault after it was read.
#include "export/ExportManagerDelegate.h"

#include <QString>
#include <QStringList>
#include <memory>

class DataServices;
class Page;
class ShelfItem;
class View;

class FinderExportPages {
public:
    FinderExportPages(DataServices& services, ShelfItem* notebook);

    // The one page with this index, or none (also when several claim it).
    Page* getPageManagedObject(unsigned pageIndex) const;
    ExportPageData getPageForExport(unsigned pageIndex, bool includeFooter) const;
    QString getPageTemplateGUIDForPage(unsigned pageIndex) const;
    // Seconds since 1 January 2001; now when the page is not found.
    double getCreationDateForPage(unsigned pageIndex) const;
    std::shared_ptr<View> getUIImageForTextLayer(unsigned pageIndex) const;
    QStringList exportManagerGetTagsForPage(unsigned pageIndex) const;

private:
    int numberOfPages() const;
    void readInk(Page* page, ExportPageData& data) const;
    void refault(Page* page) const;

    DataServices& m_services;
    ShelfItem* m_notebook;
};
