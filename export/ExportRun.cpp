/*
 * Carries out one export on the main thread. start settles format, scale and destination, waits
 * for a service connection when one is needed, and beginFiles makes a hidden work folder. pump
 * gathers pages one at a time from the delegate, while encoding and image work run on the pool and
 * each job's result is applied on the main thread in jobFinished. When every page is gathered and
 * no job is pending, finishFiles moves the result to a free name and deliver hands it on; fail
 * removes everything made.
 */
#include "export/ExportRun.h"

#include "export/ExportBuffers.h"
#include "export/ExportManager.h"
#include "export/ExportServiceDestination.h"
#include "export/PdfDocument.h"
#include "export/PdfPageRecorder.h"
#include "page_objects/PageContent.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/PhotoLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cmath>
#include <unistd.h>

namespace {

// A PDF page is 0.84 of the page in points, in the smallest whole box around it.
constexpr double kPdfScale = 0.84;
const QSizeF kPdfPageBox(619, 777);
const QSizeF kPagePoints(PageRenderer::kWidth, PageRenderer::kHeight);
constexpr const char* kPdfWorkName = "export.pdf";

void preparePainter(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

ExportRun::ExportRun(ExportManager& engine)
    : m_engine(engine)
    , m_buffers(std::make_unique<ExportBuffers>())
{
    // At least one worker, so pump allows at least two pages in flight.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ExportRun::~ExportRun()
{
    // Queued jobs are dropped and running ones awaited before any file is removed, so no worker
    // still writes into the work folder.
    m_pool.clear();
    m_pool.waitForDone();
    if (!m_generationComplete)
        m_files.removeAll();
}

int ExportRun::pagesInFlight() const
{
    return m_nextPage - m_pagesDone;
}

QString ExportRun::pageFileName(unsigned page) const
{
    // Page indexes are 0-based and file numbers 1-based: page 0 of "Trip" becomes "Trip P1.png".
    return StringFormat::format(QStringLiteral("%@ P%d.png"), m_engine.exportFilename(), int(page) + 1);
}

void ExportRun::start()
{
    const qint32 mode = m_engine.exportMode();
    // Print always needs a PDF and the photo album PNG files, so the chosen format is overwritten.
    if (mode == ExportManager::ExportModePrint)
        m_engine.setExportFormat(ExportManager::ExportFormatPDF);
    else if (mode == ExportManager::ExportModePhotoAlbum)
        m_engine.setExportFormat(ExportManager::ExportFormatPNG);
    m_pdf = m_engine.exportFormat() == ExportManager::ExportFormatPDF;
    m_scale = m_engine.hdExport() ? Screen::mainScale() : 1.0;
    // Only Documents exports are written to the Documents folder; every other destination uses the
    // caches folder.
    m_destination = mode == ExportManager::ExportModeDocuments ? Paths::documentsDirectory() : Paths::cachesDirectory();

    if (mode != ExportManager::ExportModeDropbox && mode != ExportManager::ExportModeEvernote)
        return beginFiles();
    ExportServiceDestination* service = m_engine.serviceDestination();
    if (!service)
        return fail(QStringLiteral("ExportServiceNotSetUp"));
    m_engine.setExportMessage(
        localized(mode == ExportManager::ExportModeDropbox ? QStringLiteral("ConnectingToDropbox") : QStringLiteral("ConnectingToEvernote")));
    if (ExportManagerDelegate* delegate = m_engine.delegate())
        delegate->exportManagerStatusUpdate(0);
    // The callback holds only a weak copy of m_alive, so an answer that arrives after the run is
    // destroyed is ignored. An empty key leaves the current message as it is.
    std::weak_ptr<int> alive = m_alive;
    service->connect(m_engine, [this, alive](bool ready) {
        if (alive.expired())
            return;
        if (ready)
            beginFiles();
        else
            fail(QString());
    });
}

void ExportRun::beginFiles()
{
    m_work = m_files.makeWorkFolder(m_destination);
    if (m_work.isEmpty())
        return fail();
    if (m_pdf) {
        const QString path = QDir(m_work).filePath(QLatin1String(kPdfWorkName));
        m_files.expect(path);
        m_pdfFile = std::make_unique<QFile>(path);
        // The path is expected before opening so that fail's clean-up covers it; NewOnly fails
        // rather than truncate an existing file.
        if (!m_pdfFile->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail();
        m_document = std::make_unique<PdfDocument>(*m_pdfFile, kPdfPageBox, kPagePoints, kPdfScale);
    }
    showProgress();
    RunLoop::main().performAfterDelay(guard(), 0, [this] { pump(); });
    m_pumpScheduled = true;
}

void ExportRun::showProgress()
{
    const int count = int(m_engine.pagesArray().size());
    m_engine.m_currentExportPage = m_pagesDone;
    // Reported while pages remain: the last page's end is the files' end, not a page to come.
    if (m_pagesDone >= count)
        return;
    m_engine.setExportMessage(
        StringFormat::format(localized(QStringLiteral("GeneratingPageNofN")), m_pagesDone + 1, count));
    if (ExportManagerDelegate* delegate = m_engine.delegate())
        delegate->exportManagerStatusUpdate(float(m_pagesDone) / float(count));
}

void ExportRun::pump()
{
    m_pumpScheduled = false;
    if (m_failed || m_generationComplete)
        return;
    const int count = int(m_engine.pagesArray().size());
    // One page is gathered per turn, and gathering waits while the worker count plus one pages (5
    // with 4 workers) still have pending jobs.
    const int limit = m_pool.maxThreadCount() + 1;
    if (m_nextPage < count && pagesInFlight() < limit)
        gatherPage(m_nextPage++);
    if (m_failed)
        return;
    // Otherwise the next pump is queued by jobFinished once a job frees room.
    if (m_nextPage < count && pagesInFlight() < limit && !m_pumpScheduled) {
        m_pumpScheduled = true;
        RunLoop::main().performAfterDelay(guard(), 0, [this] { pump(); });
    }
    // The files are finished only after the last page is handed out and its jobs are done.
    if (m_nextPage == count && m_jobsPending == 0)
        finishFiles();
}

PageContent ExportRun::contentFor(unsigned page, const ExportPageData& data) const
{
    PageContent content;
    content.paper = m_engine.includePageLayout();
    ExportManagerDelegate* delegate = m_engine.delegate();
    if (content.paper && delegate)
        content.paperGUID = delegate->getPageTemplateGUIDForPage(page);
    if (m_engine.includePageFooter()) {
        content.pageNumber = data.pageNumber;
        content.notebookTitle = data.notebookTitle;
        content.date = data.date;
    }
    return content;
}

void ExportRun::gatherPage(int position)
{
    const unsigned page = m_engine.pagesArray()[size_t(position)];
    ExportManagerDelegate* delegate = m_engine.delegate();
    const ExportPageData data = delegate ? delegate->getPageForExport(page, m_engine.includePageFooter()) : ExportPageData();
    // submit raises this count for each job. A PDF page that needs no image has none and counts as
    // done right here.
    m_jobsOfPage[position] = 0;
    if (m_pdf)
        gatherPDFPage(position, page, data);
    else
        gatherPNGPage(position, page, data);
    if (!m_failed && m_jobsOfPage[position] == 0) {
        m_jobsOfPage.erase(position);
        ++m_pagesDone;
        showProgress();
    }
}

void ExportRun::gatherPDFPage(int position, unsigned page, const ExportPageData& data)
{
    PageContent content = contentFor(page, data);
    const PageInk ink { data.inkPNG, data.ink };
    const bool hasInk = !ink.png.isEmpty() || !ink.image.isNull();
    // The ink is decoded on a worker: the page is laid out around a stand-in picture.
    QImage standIn;
    if (hasInk) {
        standIn = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        standIn.fill(Qt::transparent);
        content.ink = standIn;
    }
    PdfPageRecorder recorder(kPagePoints, m_scale);
    {
        QPainter painter(&recorder);
        preparePainter(painter);
        m_renderer.render(painter, QRectF(QPointF(), kPagePoints), content);
        if (ExportManagerDelegate* delegate = m_engine.delegate())
            delegate->drawTextInContext(painter, page);
    }
    // addPage returns the images still to be written, each with its object number and pixel size.
    // A document error stops the export.
    const std::vector<PdfDocument::ImageRequest> requests = m_document->addPage(recorder.takeItems(), m_scale);
    if (!m_document->ok())
        return fail();
    for (const PdfDocument::ImageRequest& request : requests) {
        // The request sharing the 1x1 image's cacheKey marks where the ink goes, so its job
        // encodes data.inkPNG or data.ink; every other request is encoded from its own image.
        if (hasInk && request.image.cacheKey() == standIn.cacheKey())
            submitImage(position, request.object, ink, QImage(), request.pixels);
        else
            submitImage(position, request.object, PageInk(), request.image, request.pixels);
    }
}

void ExportRun::submitImage(int position, int object, PageInk ink, QImage image, QSize pixels)
{
    // The outer function runs on a worker and builds the image data. The function it returns runs
    // on the main thread, so m_document is only touched there.
    submit(position, [this, object, ink = std::move(ink), image = std::move(image), pixels]() -> std::function<bool()> {
        const PdfImageData data = m_buffers->pdfImage(ink.png, ink.image.isNull() ? image : ink.image, pixels);
        return [this, object, data] {
            m_document->writeImage(object, data);
            return m_document->ok();
        };
    });
}

void ExportRun::gatherPNGPage(int position, unsigned page, const ExportPageData& data)
{
    PageContent content = contentFor(page, data);
    // data.ink is used as given. PNG bytes are decoded here into a buffer from m_buffers, which
    // goes back once the page is drawn.
    content.ink = !data.ink.isNull() ? data.ink : data.inkPNG.isEmpty() ? QImage() : m_buffers->decodeInk(data.inkPNG);
    if (ExportManagerDelegate* delegate = m_engine.delegate())
        content.text = delegate->getUIImageForTextLayer(page);
    drawPNGPage(position, page, content);
    if (data.ink.isNull())
        m_buffers->giveBackInk(std::move(content.ink));
}

void ExportRun::drawPNGPage(int position, unsigned page, const PageContent& content)
{
    QImage picture = m_buffers->takePicture(
        QSize(int(std::ceil(kPagePoints.width() * m_scale)), int(std::ceil(kPagePoints.height() * m_scale))));
    picture.fill(Qt::white);
    picture.setDevicePixelRatio(m_scale);
    {
        QPainter painter(&picture);
        preparePainter(painter);
        m_renderer.render(painter, QRectF(QPointF(), kPagePoints), content);
    }
    const QString path = QDir(m_work).filePath(pageFileName(page));
    m_files.expect(path);
    submit(position, [this, picture = std::move(picture), path]() mutable -> std::function<bool()> {
        const QByteArray bytes = m_buffers->encodePicture(std::move(picture));
        const bool ok = !bytes.isEmpty() && ExportFiles::writeNewFile(path, bytes);
        return [ok] { return ok; };
    });
}

void ExportRun::submit(int position, std::function<std::function<bool()>()> job)
{
    // Both counts rise on the main thread before the job is queued, so no page looks finished
    // while its job is pending.
    ++m_jobsPending;
    ++m_jobsOfPage[position];
    std::weak_ptr<int> alive = m_alive;
    m_pool.start([this, alive, position, job = std::move(job)] {
        std::function<bool()> then = job();
        RunLoop::main().runOnMain(
            [this, alive, position, then = std::move(then)] {
                if (alive.expired() || m_failed)
                    return;
                jobFinished(position, then());
            },
            false);
    });
}

void ExportRun::jobFinished(int position, bool ok)
{
    --m_jobsPending;
    if (!ok)
        return fail();
    auto found = m_jobsOfPage.find(position);
    if (found != m_jobsOfPage.end() && --found->second == 0) {
        m_jobsOfPage.erase(found);
        ++m_pagesDone;
        showProgress();
    }
    // A finished job can make room below pump's limit or be the last one, so a pump is queued to
    // gather more pages or to finish.
    if (!m_pumpScheduled) {
        m_pumpScheduled = true;
        RunLoop::main().performAfterDelay(guard(), 0, [this] { pump(); });
    }
}

bool ExportRun::closePDF()
{
    // Every step runs even after an earlier failure, so the file is always closed; ok collects
    // each failure.
    bool ok = m_document->finish();
    m_document.reset();
    ok = m_pdfFile->flush() && ok;
    ok = ::fsync(m_pdfFile->handle()) == 0 && ok;
    m_pdfFile->close();
    return ok && m_pdfFile->error() == QFileDevice::NoError;
}

void ExportRun::finishFiles()
{
    // Every page is done: what the workers kept goes now, not when the engine is released.
    m_pool.waitForDone();
    m_buffers.reset();
    const QString name = m_engine.exportFilename();
    QString final;
    QStringList files;
    if (m_pdf) {
        if (!closePDF())
            return fail();
        // The PDF is moved out as "Name.pdf" or a numbered variant and the emptied work folder
        // removed; PNG pages keep their folder, renamed whole to "Name" or "Name (k)".
        final = m_files.moveToFreeName(QDir(m_work).filePath(QLatin1String(kPdfWorkName)), m_destination, name + ".pdf");
        if (final.isEmpty())
            return fail();
        m_files.removeUnder(m_work);
        files.append(final);
    } else {
        final = m_files.moveToFreeName(m_work, m_destination, name);
        if (final.isEmpty())
            return fail();
        for (unsigned page : m_engine.pagesArray())
            files.append(QDir(final).filePath(pageFileName(page)));
    }
    if (m_engine.exportMode() == ExportManager::ExportModeDocuments)
        m_files.keep(final);
    m_engine.m_filePath = final;
    m_engine.m_exportedFiles = files;
    m_generationComplete = true;
    m_engine.m_exportFilesGenerationComplete = true;
    deliver();
}

void ExportRun::deliver()
{
    ExportManagerDelegate* delegate = m_engine.delegate();
    switch (m_engine.exportMode()) {
    case ExportManager::ExportModeDropbox:
    case ExportManager::ExportModeEvernote: {
        std::weak_ptr<int> alive = m_alive;
        // start already failed a service mode that has no service, so this pointer is set.
        m_engine.serviceDestination()->upload(m_engine, [this, alive](bool ok) {
            if (alive.expired())
                return;
            if (ok)
                done();
            else
                fail(QString());
        });
        return;
    }
    case ExportManager::ExportModePhotoAlbum:
        m_photo = 0;
        // The photo album gets copies, so m_exportedFiles is refilled with each copy's path.
        m_photoSources = m_engine.m_exportedFiles;
        m_engine.m_exportedFiles.clear();
        return photoStep();
    case ExportManager::ExportModePrint:
        if (delegate)
            delegate->printPages();
        return;
    default:
        return done();
    }
}

void ExportRun::photoStep()
{
    const int count = int(m_photoSources.size());
    if (m_photo < count) {
        m_engine.m_currentExportPage = m_photo;
        m_engine.setExportMessage(
            StringFormat::format(localized(QStringLiteral("UploadingPageNToPhotosApp")), m_photo + 1, count));
        if (ExportManagerDelegate* delegate = m_engine.delegate())
            delegate->exportManagerStatusUpdate(float(m_photo) / float(count));
        // One picture per turn of the main loop, with progress shown between copies. A failed
        // folder or copy fails the export, which removes the copies made so far.
        RunLoop::main().performAfterDelay(guard(), 0, [this] {
            const QString folder = QDir(PhotoLibrary::picturesFolder()).filePath(QStringLiteral("Inkwarden"));
            const QString source = m_photoSources.at(m_photo);
            const QString picture = QDir().mkpath(folder)
                ? m_files.copyToFreeName(source, folder, QFileInfo(source).fileName())
                : QString();
            if (picture.isEmpty())
                return fail();
            m_engine.m_exportedFiles.append(picture);
            ++m_photo;
            photoStep();
        });
        return;
    }
    // The pictures are kept only after every copy succeeded.
    for (const QString& picture : m_engine.m_exportedFiles)
        m_files.keep(picture);
    done();
}

void ExportRun::done()
{
    if (ExportManagerDelegate* delegate = m_engine.delegate())
        delegate->exportManagerDone();
}

void ExportRun::fail(const QString& messageKey)
{
    if (m_failed)
        return;
    // Set first so that later calls and job results are ignored. The workers are stopped before
    // the buffers, document and files they use are released.
    m_failed = true;
    m_pool.clear();
    m_pool.waitForDone();
    m_buffers.reset();
    m_document.reset();
    if (m_pdfFile)
        m_pdfFile->close();
    // This also removes a cached result already at its final name, for example when an upload
    // fails.
    m_files.removeAll();
    m_generationComplete = false;
    m_engine.m_exportFilesGenerationComplete = false;
    m_engine.m_exportedFiles.clear();
    if (!messageKey.isEmpty())
        m_engine.setExportMessage(localized(messageKey));
    if (ExportManagerDelegate* delegate = m_engine.delegate())
        delegate->exportStoppedInError();
}

void ExportRun::removeScratch()
{
    m_pool.clear();
    m_pool.waitForDone();
    // A run stopped before its files were complete is marked failed, so queued pumps and job
    // results do nothing more.
    if (!m_generationComplete)
        m_failed = true;
    m_files.removeAll();
}
