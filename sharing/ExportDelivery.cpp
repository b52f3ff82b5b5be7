/*
 * Copies one export's format, name, written files, page order and delegate out of the engine, and
 * names each page's PNG after its page number.
 */
#include "sharing/ExportDelivery.h"

#include "export/ExportManager.h"

ExportDelivery ExportDelivery::from(ExportManager& engine)
{
    ExportDelivery delivery;
    delivery.pdf = engine.exportFormat() == ExportManager::ExportFormatPDF;
    delivery.filename = engine.exportFilename();
    delivery.files = engine.exportedFiles();
    delivery.pages = engine.pagesArray();
    delivery.delegate = engine.delegate();
    // The lambda holds a reference to the engine, so setMessage may only be called while that
    // engine still exists.
    delivery.setMessage = [&engine](const QString& message) { engine.setExportMessage(message); };
    return delivery;
}

QString ExportDelivery::pageFileName(int k) const
{
    // With filename "Notes" and pages {0, 2}, k = 1 gives page index 2 and so "Notes P3.png".
    return QStringLiteral("%1 P%2.png").arg(filename).arg(pageIndex(k) + 1);
}
