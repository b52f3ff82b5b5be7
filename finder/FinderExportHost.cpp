/*
 * Runs an export from the finder's page grid. showExportPopover builds an ExportManager for the
 * chosen pages and shows its options in a popover. performExport swaps the popover for a progress
 * message over the grid, holds touches and keeps the device awake. The manager then reports
 * through the delegate calls, and at exportManagerDone the result goes out by mail, print or the
 * file manager. completeExport releases the manager, dismisses the message after kEndDelay and
 * calls leaveSelection. The message's dismissal gives touches back, and page data questions pass
 * to m_pages.
 */
#include "finder/FinderExportHost.h"

#include "core/store/ShelfItem.h"
#include "core/ui_common/SmartMessageView.h"
#include "export/ExportManager.h"
#include "export/ExportViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/DesktopCommand.h"
#include "platform/services/MailComposer.h"
#include "platform/services/Paths.h"
#include "platform/services/PrintInteractionController.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QDebug>
#include <QFileInfo>
#include <QGraphicsView>

namespace {
void keepAwake(bool awake)
{
    // The idle timer stays off while an export runs; without an application nothing changes.
    if (Application* application = Application::instance())
        application->setIdleTimerDisabled(awake);
}

QString mimeTypeOf(const QString& path)
{
    // Any name not ending in .pdf, in any case, is attached as a PNG.
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QStringLiteral("application/pdf")
                                                                       : QStringLiteral("image/png");
}
} // namespace

FinderExportHost::FinderExportHost(DataServices& services, ShelfItem* notebook, View* finderView,
    std::function<QRectF()> gridFrame, std::function<void()> leaveSelection)
    : m_services(services)
    , m_notebook(notebook)
    , m_view(finderView)
    , m_gridFrame(std::move(gridFrame))
    , m_leaveSelection(std::move(leaveSelection))
    , m_pages(services, notebook)
{
}

FinderExportHost::~FinderExportHost()
{
    // Callbacks are detached so neither the manager nor the message reaches a destroyed host, and
    // the device may sleep again if an export was running.
    dropPopover(false);
    if (m_exportManager)
        m_exportManager->setDelegate(nullptr);
    if (m_message)
        m_message->setDelegate(nullptr);
    if (m_running)
        keepAwake(false);
}

void FinderExportHost::setServiceEntries(ExportServiceEntry cloud, ExportServiceEntry note)
{
    m_cloud = std::move(cloud);
    m_note = std::move(note);
}

SmartMessageView* FinderExportHost::exportMessageView() const
{
    // Null when there is no view, no view with that tag, or it is not a SmartMessageView.
    return m_view ? dynamic_cast<SmartMessageView*>(m_view->viewWithTag(kExportMessageTag)) : nullptr;
}

void FinderExportHost::setTouchesHeld(bool held)
{
    if (m_view)
        m_view->setUserInteractionEnabled(!held);
}

// Opening the options.
void FinderExportHost::showExportPopover(const std::set<unsigned>& pages, Button* anchor)
{
    // One export at a time: the options do not open while one runs.
    if (m_running)
        return;
    if (pages.empty()) {
        showShortMessage(QStringLiteral("NoPagesSelectedForExport"));
        return;
    }
    auto sheet = std::make_shared<ExportViewController>();
    sheet->setDelegate(this);
    sheet->setShelfItemManagedObject(m_notebook);
    sheet->setCloudService(m_cloud);
    sheet->setNoteService(m_note);
    // The earlier manager is detached before being replaced, so its late callbacks do not reach
    // this host.
    if (m_exportManager)
        m_exportManager->setDelegate(nullptr);
    m_exportManager = std::make_shared<ExportManager>();
    m_exportManager->setShelfItemManagedObject(m_notebook);
    m_exportManager->setDelegate(this);
    m_exportManager->setSelectedPageNumbersSet(pages);
    sheet->setExportManager(m_exportManager);
    dropPopover(false);
    m_anchor = anchor;
    m_exportPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(sheet));
    m_exportPopover->setDelegate(this);
    presentPopoverAgain();
}

void FinderExportHost::presentPopoverAgain()
{
    // Needs the popover, the anchor and the view; the anchor's bounds are converted into the
    // finder view's coordinates.
    if (m_exportPopover && m_anchor && m_view)
        m_exportPopover->presentPopoverFromRect(
            m_anchor->convertRectToView(m_anchor->bounds(), m_view), m_view, PopoverArrowDirectionUp, true);
}

void FinderExportHost::dropPopover(bool animated)
{
    if (!m_exportPopover)
        return;
    // The delegate is cleared first, so this dismissal does not come back through
    // popoverControllerDidDismissPopover; the release waits for the end of the turn.
    m_exportPopover->setDelegate(nullptr);
    m_exportPopover->dismissPopoverAnimated(animated);
    PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_exportPopover));
}

void FinderExportHost::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // Only the host's own popover is released.
    if (popover == m_exportPopover.get())
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_exportPopover));
}

void FinderExportHost::showShortMessage(const QString& key)
{
    if (!m_view)
        return;
    auto message = std::make_shared<SmartMessageView>(m_gridFrame(), localized(key), SmartMessageView::TextOnlyStyle);
    m_view->addSubview(message);
    // Touches stay held until smartMessageDismissed, when the message goes.
    setTouchesHeld(true);
    message->dismissAfterInterval(kEndDelay, this);
}

// Starting.
void FinderExportHost::performExport()
{
    if (!m_exportManager || !m_view)
        return;
    dropPopover(true);
    // The label starts blank; status updates fill it in.
    m_message = std::make_shared<SmartMessageView>(m_gridFrame(), QStringLiteral(" "), SmartMessageView::ProgressStyle);
    m_message->setTag(kExportMessageTag);
    m_view->addSubview(m_message);
    setTouchesHeld(true);
    // Marking the host running before the manager starts makes showExportPopover refuse a second
    // export meanwhile.
    m_running = true;
    keepAwake(true);
    m_exportManager->performExport();
}

// Progress.
void FinderExportHost::exportManagerStatusUpdate(float progress)
{
    if (!m_message || !m_exportManager)
        return;
    // Text and progress come from the manager at each update.
    m_message->messageLabel()->setText(m_exportManager->exportMessage());
    m_message->progressIndicator()->setProgress(progress);
}

void FinderExportHost::exportManagerStartNonProgressTask()
{
    // Steps without a measure show a spinner until exportManagerEndNonProgressTask restores the
    // bar.
    if (m_message)
        m_message->switchStyle(SmartMessageView::SpinnerStyle);
}

void FinderExportHost::exportManagerEndNonProgressTask()
{
    if (m_message)
        m_message->switchStyle(SmartMessageView::ProgressStyle);
}

// Page data.
ExportPageData FinderExportHost::getPageForExport(unsigned page, bool includeFooter)
{
    return m_pages.getPageForExport(page, includeFooter);
}

QString FinderExportHost::getPageTemplateGUIDForPage(unsigned page)
{
    return m_pages.getPageTemplateGUIDForPage(page);
}

std::shared_ptr<View> FinderExportHost::getUIImageForTextLayer(unsigned page)
{
    return m_pages.getUIImageForTextLayer(page);
}

QStringList FinderExportHost::exportManagerGetTagsForPage(unsigned page)
{
    return m_pages.exportManagerGetTagsForPage(page);
}

// Handing over.
void FinderExportHost::exportManagerDone()
{
    if (!m_exportManager)
        return;
    // Mail finishes only when the composer reports back. Print finishes with the message hidden.
    // The documents mode opens the folder, and then it and every other mode finish with the
    // message shown.
    switch (m_exportManager->exportMode()) {
    case ExportManager::ExportModeEmail:
        composeMail();
        return;
    case ExportManager::ExportModePrint:
        finishWithMessage(localized(QStringLiteral("ExportComplete")), true);
        return;
    case ExportManager::ExportModeDocuments:
        openInFileManager();
        break;
    default:
        break;
    }
    finishWithMessage(localized(QStringLiteral("ExportComplete")), false);
}

void FinderExportHost::composeMail()
{
    // One attachment per exported file, named by its file name.
    m_mail = std::make_unique<MailComposer>();
    m_mail->setMailComposeDelegate(this);
    m_mail->setSubject(m_exportManager->exportFilename());
    for (const QString& path : m_exportManager->exportedFiles())
        m_mail->addAttachmentFile(path, mimeTypeOf(path), QFileInfo(path).fileName());
    m_mail->present();
}

void FinderExportHost::mailComposeControllerDidFinishWithResult(MailComposer*, MailComposeResult result, const QString&)
{
    // Anything but a handover counts as failure.
    const bool handedOver = result == MailComposeResult::MailComposeResultHandedOver;
    finishWithMessage(localized(handedOver ? QStringLiteral("ExportComplete") : QStringLiteral("ExportMailFailed")), false);
}

void FinderExportHost::printPages()
{
    if (!m_exportManager)
        return;
    m_print = std::make_unique<PrintInteractionController>();
    m_print->setDelegate(this);
    m_print->setJobName(StringFormat::format(QStringLiteral("%@@Inkwarden"), m_exportManager->exportFilename()));
    m_print->setTwoSidedLongEdge(true);
    m_print->setDefaultOutputFolder(Paths::documentsDirectory());
    m_print->setPrintingItemFromFile(m_exportManager->filePath());
    // The progress message is hidden while the print dialog is up.
    if (m_message)
        m_message->setHidden(true);
    Window* window = m_view ? m_view->window() : nullptr;
    m_print->presentAnimated(window ? window->graphicsView() : nullptr, [](bool completed, const QString& error) {
        // The completion only logs a failure that carries an error.
        if (!completed && !error.isEmpty())
            qWarning().noquote() << "FAILED! due to error:" << error;
    });
}

void FinderExportHost::printInteractionControllerDidDismissPrinterOptions(PrintInteractionController*)
{
    // In print mode this finishes the export with the message hidden.
    exportManagerDone();
}

// The files stay in the Documents folder: the desktop's file manager shows them.
void FinderExportHost::openInFileManager()
{
    const QString path = m_exportManager->filePath();
    // A path that is a folder opens itself; a file opens the folder holding it.
    const QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
    DesktopCommand::launch(QStringLiteral("xdg-open"), { QFileInfo(folder).absoluteFilePath() },
        MailComposer::kHandOverSeconds, [](bool ok, const QString& error) {
            if (!ok)
                qWarning().noquote() << "the Documents folder could not be shown:" << error;
        });
}

void FinderExportHost::finishWithMessage(const QString& text, bool hidden)
{
    if (m_message) {
        m_message->setHidden(hidden);
        m_message->messageLabel()->setText(text);
        m_message->switchStyle(SmartMessageView::ProgressStyle);
        m_message->progressIndicator()->setProgress(1);
    }
    // Completion is queued on the main loop with no delay rather than run inside this call.
    RunLoop::main().performAfterDelay(this, 0, [this] { completeExport(); });
}

void FinderExportHost::exportStoppedInError()
{
    if (m_message && m_exportManager) {
        // The error is shown even if printing hid the message.
        m_message->setHidden(false);
        m_message->messageLabel()->setText(m_exportManager->exportMessage());
    }
    RunLoop::main().performAfterDelay(this, 0, [this] { completeExport(); });
    keepAwake(false);
}

// Ending.
void FinderExportHost::completeExport()
{
    if (m_exportManager) {
        // The manager clears its cache and is detached before release, so nothing calls back
        // afterwards.
        m_exportManager->clearCacheAsNeeded();
        m_exportManager->setDelegate(nullptr);
        m_exportManager.reset();
    }
    if (m_message) {
        // The message is raised over anything added since, so it stays visible until its
        // dismissal.
        if (View* parent = m_message->superview())
            parent->bringSubviewToFront(m_message.get());
        m_message->dismissAfterInterval(kEndDelay, this);
    }
    // The selection is left after the same delay as the message's dismissal.
    RunLoop::main().performAfterDelay(this, kEndDelay, [this] {
        if (m_leaveSelection)
            m_leaveSelection();
    });
    m_running = false;
    keepAwake(false);
}

void FinderExportHost::smartMessageDismissed(SmartMessageView* messageView)
{
    // Any dismissed message gives touches back, the short ones too; only the export message is
    // forgotten.
    if (messageView == m_message.get())
        m_message.reset();
    setTouchesHeld(false);
}
