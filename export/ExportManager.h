#pragma once
// The engine of one export: turns pages of one notebook into one PNG file per page or one PDF
// document and hands them to one destination (mail, the Documents folder, an online service, the
// Pictures folder, a printer). Every page comes from the delegate; the engine never reads or
// writes the store. Pages are drawn by PageRenderer, so an exported page looks as the desk shows
// it; in a PDF the text boxes and the footer stay real, selectable text over the page's images.
//
// Files are written under temporary names and renamed when complete; nothing that lies at the
// destination already is replaced ("Name (2)" instead), and the clean-up removes only what this
// export wrote. Any failed write stops the export with an error.
#include "export/ExportManagerDelegate.h"
#include "platform/foundation/DelegatePointer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

class ExportRun;
class ExportServiceDestination;
class ShelfItem;

class ExportManager : public QObject {
    Q_OBJECT
public:
    enum ExportMode : qint32 {
        ExportModeEmail = 0,
        ExportModeDocuments = 1,
        ExportModeDropbox = 2,
        ExportModeEvernote = 3,
        ExportModePhotoAlbum = 4, // always PNG
        ExportModePrint = 5, // always PDF
    };
    enum ExportFormat : qint32 {
        ExportFormatPNG = 0,
        ExportFormatPDF = 1,
    };
    // Longest accepted export name, in UTF-8 bytes (file names get " P999.png" or ".pdf" added).
    static constexpr int kMaxFilenameBytes = 200;

    ExportManager();
    ~ExportManager() override;

    // Options, set before performExport().
    QString exportFilename() const { return m_exportFilename; }
    void setExportFilename(const QString& name) { m_exportFilename = name; }
    bool includePageLayout() const { return m_includePageLayout; }
    void setIncludePageLayout(bool on) { m_includePageLayout = on; }
    bool includePageFooter() const { return m_includePageFooter; }
    void setIncludePageFooter(bool on) { m_includePageFooter = on; }
    // Pages at the screen's scale (2 on this desktop by default) instead of 1 pixel a point.
    bool hdExport() const { return m_hdExport; }
    void setHdExport(bool on) { m_hdExport = on; }
    qint32 exportFormat() const { return m_exportFormat; }
    void setExportFormat(qint32 format) { m_exportFormat = format; }
    qint32 exportMode() const { return m_exportMode; }
    void setExportMode(qint32 mode) { m_exportMode = mode; }
    // 0-based page indexes to export.
    const std::set<unsigned>& selectedPageNumbersSet() const { return m_selectedPageNumbersSet; }
    void setSelectedPageNumbersSet(const std::set<unsigned>& pages) { m_selectedPageNumbersSet = pages; }
    // The notebook, kept for the host; the engine does not read it.
    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    ExportManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ExportManagerDelegate* delegate) { m_delegate = delegate; }
    // Destinations 2 and 3; without one they stop with "ExportServiceNotSetUp".
    void setServiceDestination(std::shared_ptr<ExportServiceDestination> destination);
    ExportServiceDestination* serviceDestination() const { return m_service.get(); }

    // Why `name` (after the sheet's clean-up) cannot name an export: a message key, or "" when
    // it can. Refused: "", ".", "..", a leading dot, "/", "\", control characters, more than
    // kMaxFilenameBytes bytes.
    static QString filenameProblem(const QString& name);

    // Starts the run; progress and the outcome reach the delegate on later turns. A name that
    // filenameProblem() refuses, or no page selected, stops it before anything is written.
    void performExport();
    // Once the export is over, whatever its outcome: removes what this export wrote to the caches
    // folder (files kept in Documents and the Pictures folder stay).
    void clearCacheAsNeeded();

    // Run state.
    QString exportMessage() const { return m_exportMessage; }
    void setExportMessage(const QString& message) { m_exportMessage = message; }
    // The PDF file, or the folder that holds the PNG files (its final name once written).
    QString filePath() const { return m_filePath; }
    // The selected page numbers in ascending order.
    const std::vector<unsigned>& pagesArray() const { return m_pagesArray; }
    qint32 currentExportPage() const { return m_currentExportPage; }
    bool exportFilesGenerationComplete() const { return m_exportFilesGenerationComplete; }
    // Every file the export delivered, in page order: the PDF, or the PNG files (for the Pictures
    // folder, the pictures as named there).
    QStringList exportedFiles() const { return m_exportedFiles; }

private:
    friend class ExportRun;
    void stop(const QString& messageKey);

    QString m_exportFilename;
    bool m_includePageLayout = false;
    bool m_includePageFooter = false;
    bool m_hdExport = false;
    qint32 m_exportFormat = ExportFormatPNG;
    qint32 m_exportMode = ExportModeEmail;
    std::set<unsigned> m_selectedPageNumbersSet;
    ShelfItem* m_shelfItem = nullptr;
    DelegatePointer<ExportManagerDelegate> m_delegate;
    std::shared_ptr<ExportServiceDestination> m_service;

    QString m_exportMessage;
    QString m_filePath;
    std::vector<unsigned> m_pagesArray;
    qint32 m_currentExportPage = 0;
    bool m_exportFilesGenerationComplete = false;
    QStringList m_exportedFiles;
    std::unique_ptr<ExportRun> m_run;
};
