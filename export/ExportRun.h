#pragma once
// One run of an export: the pages, the files, the delivery. The main thread asks the delegate for
// each page and lays it out with PageRenderer (a PNG page as pixels, a PDF page as a recording of
// pictures and text); the costly part of each page (decoding its ink, encoding and writing its
// pictures) runs on worker threads, pages side by side, and their results come back to the main
// thread in later turns. A bounded number of pages is under way at once, so memory holds a few
// pages whatever their number.
#include "export/ExportFiles.h"
#include "export/ExportManagerDelegate.h"
#include "export/PdfImageData.h"
#include "page_objects/PageRenderer.h"
#include "platform/foundation/Guard.h"

#include <QFile>
#include <QImage>
#include <QThreadPool>
#include <functional>
#include <map>
#include <memory>

class ExportBuffers;
class ExportManager;
class PageContent;
class PdfDocument;

class ExportRun {
public:
    explicit ExportRun(ExportManager& engine);
    ~ExportRun();

    // Checks what the run needs, then writes the files (after the online destination's check).
    void start();
    // What this run wrote that is not the user's now (Caches); waits for its workers first.
    void removeScratch();
    bool generationComplete() const { return m_generationComplete; }

    // Pages under way at once.
    int pagesInFlight() const;

private:
    struct PageInk {
        QByteArray png;
        QImage image;
    };

    void beginFiles();
    void pump();
    void gatherPage(int position);
    PageContent contentFor(unsigned page, const ExportPageData& data) const;
    void gatherPDFPage(int position, unsigned page, const ExportPageData& data);
    void gatherPNGPage(int position, unsigned page, const ExportPageData& data);
    void drawPNGPage(int position, unsigned page, const PageContent& content);
    // `job` runs on a worker; what it returns runs on the main thread and says whether it worked.
    void submit(int position, std::function<std::function<bool()>()> job);
    void submitImage(int position, int object, PageInk ink, QImage image, QSize pixels);
    void jobFinished(int position, bool ok);
    void showProgress();
    void finishFiles();
    bool closePDF();
    void deliver();
    void photoStep();
    void fail(const QString& messageKey = QStringLiteral("ExportWriteFailed"));
    void done();
    QString pageFileName(unsigned page) const;
    Guard guard() const { return Guard(m_alive); }

    ExportManager& m_engine;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    PageRenderer m_renderer;
    ExportFiles m_files;
    bool m_pdf = false;
    double m_scale = 1;
    QString m_destination; // the folder the files are for
    QString m_work; // the hidden folder they are written in
    std::unique_ptr<QFile> m_pdfFile;
    std::unique_ptr<PdfDocument> m_document;
    int m_nextPage = 0;
    int m_pagesDone = 0;
    int m_jobsPending = 0;
    std::map<int, int> m_jobsOfPage; // position -> jobs still running
    bool m_failed = false;
    bool m_generationComplete = false;
    bool m_pumpScheduled = false;
    int m_photo = 0;
    QStringList m_photoSources;
    // The encoders, the decoder and the pictures kept from page to page until the files are complete.
    std::unique_ptr<ExportBuffers> m_buffers;
    QThreadPool m_pool; // last: waits for the workers before the rest goes
};
