#pragma once
// What the export engine asks of its host (the finder): progress and outcome to show, the hand-over
// to printing, and every page's data. The engine knows nothing of the store. Every call comes on
// the main thread; page numbers are 0-based page indexes.
#include "platform/ui/View.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <memory>


// One page as the host hands it to the engine.
struct ExportPageData {
    bool found = false; // false: the page does not exist; it exports as its paper alone
    // The page's ink over the writing area (736 x 864 points), one of the two: the stored PNG
    // bytes as the store holds them (decoded by the engine off the main thread), or an image
    // already in memory (a page whose save is still pending). Both empty: no ink.
    QByteArray inkPNG;
    QImage ink;
    // Footer texts, as the desk shows them: "NofN" against the notebook's page count, the
    // notebook's title, the page's creation date in the user's short style.
    QString pageNumber;
    QString notebookTitle;
    QString date;
};

class ExportManagerDelegate {
public:
    virtual ~ExportManagerDelegate() = default;

    // Show the engine's exportMessage() and this progress (0 to 1).
    virtual void exportManagerStatusUpdate(float progress) = 0;
    // An indefinite activity indicator instead of the progress bar, and back.
    virtual void exportManagerStartNonProgressTask() = 0;
    virtual void exportManagerEndNonProgressTask() = 0;
    // Print the PDF at the engine's filePath() (destination ExportModePrint).
    virtual void printPages() = 0;
    // The delivery is complete (for mail: compose it now with the engine's exportedFiles()).
    virtual void exportManagerDone() = 0;
    // The run stopped; the engine's exportMessage() says why. Nothing it wrote is left behind.
    virtual void exportStoppedInError() = 0;

    // The page's ink and footer texts. `includeFooter` says whether the footer will be drawn.
    virtual ExportPageData getPageForExport(unsigned page, bool includeFooter) = 0;
    // The page's paper GUID; the notebook's when the page is not found.
    virtual QString getPageTemplateGUIDForPage(unsigned page) = 0;
    // The page's text boxes as a read-only layer of 736 x 864 points
    // (OffscreenTextLayerView::layerForPage), or none when the page has no text box.
    virtual std::shared_ptr<View> getUIImageForTextLayer(unsigned page) = 0;
    // Draws the page's text boxes into a PDF page (origin at the writing area's top left, in
    // points); what is drawn as text there stays real, selectable text. By default the layer above.
    virtual void drawTextInContext(QPainter& painter, unsigned page)
    {
        if (const std::shared_ptr<View> layer = getUIImageForTextLayer(page))
            layer->renderInContext(painter);
    }
    // The page's tag names; empty when the page is not found.
    virtual QStringList exportManagerGetTagsForPage(unsigned page) = 0;
};
