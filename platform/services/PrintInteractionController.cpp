/*
 * Shows a print dialog for an in-memory PDF and, once the user accepts, renders its pages with
 * Poppler into the chosen QPrinter. presentAnimated makes a new printer, applies the job name and
 * duplex setting, and either opens a QPrintDialog or, when a test panel is set, calls the panel;
 * both paths reach dialogFinished on a later main-loop turn. dialogFinished prints when accepted
 * and reports through the completion, then clears m_presented and tells the delegate. The printer
 * is owned by the controller and replaced on the next presentation.
 */
#include "platform/services/PrintInteractionController.h"

#include "platform/foundation/RunLoop.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <poppler-qt6.h>

PrintInteractionController::PrintInteractionController() = default;

PrintInteractionController::~PrintInteractionController()
{
    // The dialog deletes itself on close, which nulls the QPointer, so only a dialog still open is
    // scheduled for deletion here.
    if (m_dialog)
        m_dialog->deleteLater();
}

bool PrintInteractionController::isPrintingAvailable()
{
    return true;
}

bool PrintInteractionController::hasConfiguredPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PrintInteractionController::Panel& PrintInteractionController::panelForTesting()
{
    // One function shared by every controller; while it is empty, presentAnimated opens the real
    // dialog.
    static Panel panel;
    return panel;
}

bool PrintInteractionController::setPrintingItemFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read at once; whether it is a readable PDF is checked only in
    // printToPrinter.
    m_pdf = file.readAll();
    return file.error() == QFileDevice::NoError;
}

void PrintInteractionController::prepare(QPrinter& printer) const
{
    printer.setDocName(m_jobName);
    // Also called from printToPrinter, so a printer passed in directly gets the same settings; a
    // duplex choice made in the dialog is overwritten by m_twoSidedLongEdge.
    printer.setDuplex(m_twoSidedLongEdge ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

void PrintInteractionController::presentAnimated(QWidget* parent, Completion completion)
{
    // While a presentation is under way further calls are ignored; dialogFinished clears the flag.
    if (m_presented)
        return;
    m_presented = true;
    m_completion = std::move(completion);
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    prepare(*m_printer);
    // The output file is preset only when no printer is configured, e.g. folder /out and job
    // "Notes" give /out/Notes.pdf.
    if (!m_outputFolder.isEmpty() && !hasConfiguredPrinter())
        m_printer->setOutputFileName(QDir(m_outputFolder).filePath(m_jobName + QStringLiteral(".pdf")));
    if (const Panel& panel = panelForTesting()) {
        // The same order as the dialog: closing is reported on a turn of its own.
        const bool accepted = panel(*m_printer);
        RunLoop::main().performAfterDelay(this, 0, [this, accepted] { dialogFinished(*m_printer, accepted); });
        return;
    }
    m_dialog = new QPrintDialog(m_printer.get(), parent);
    m_dialog->setWindowTitle(m_jobName);
    // PrintToFile stays enabled so the user can print to a PDF file even when no printer exists.
    m_dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::finished, this, [this](int result) {
        RunLoop::main().performTurn([&] { dialogFinished(*m_printer, result == QDialog::Accepted); });
    });
    m_dialog->open();
}

void PrintInteractionController::dialogFinished(QPrinter& printer, bool accepted)
{
    if (accepted) {
        QString error;
        // Only an accepted dialog prints and calls the completion; a cancel goes straight to the
        // delegate.
        const bool printed = printToPrinter(printer, &error);
        if (!printed)
            qWarning().noquote() << "FAILED! printing" << m_jobName << ":" << error;
        if (m_completion)
            m_completion(printed, error);
    }
    // Cleared before the delegate is told, so the delegate may present again from its callback.
    m_presented = false;
    if (PrintInteractionControllerDelegate* delegate = m_delegate)
        delegate->printInteractionControllerDidDismissPrinterOptions(this);
}

bool PrintInteractionController::printToPrinter(QPrinter& printer, QString* error) const
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(m_pdf);
    // A locked, unreadable or empty PDF fails before the printer is opened, so no blank job is
    // started.
    if (!document || document->isLocked() || document->numPages() < 1) {
        *error = QStringLiteral("the document to print cannot be read");
        return false;
    }
    document->setRenderBackend(Poppler::Document::QPainterBackend);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    prepare(printer);
    const int count = document->numPages();
    // A page number of 0 means no range was chosen; otherwise the range is clamped to the
    // document, e.g. 3 to 9 on a 5-page document prints pages 3 to 5, and last never falls below
    // first.
    const int first = printer.fromPage() > 0 ? std::clamp(printer.fromPage(), 1, count) : 1;
    const int last = printer.toPage() > 0 ? std::clamp(printer.toPage(), first, count) : count;
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("the printer could not be opened");
        return false;
    }
    for (int number = first; number <= last; ++number) {
        // Poppler numbers pages from zero while the printer's range starts at one.
        std::unique_ptr<Poppler::Page> page = document->page(number - 1);
        if (!page)
            continue;
        // The first page goes on the sheet begin() opened; each later one asks for a new sheet.
        if (number > first && !printer.newPage()) {
            *error = QStringLiteral("the printer took no further page");
            return false;
        }
        // The page fitted into the printable area, its aspect kept, centred.
        const QSizeF size = page->pageSizeF(); // points
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        // Scale from points to device pixels: a 612 × 792 page in a 4800 × 6400 area gives
        // min(7.84, 8.08) = 7.84, so the width fills the area and the height is centred with about
        // 94 pixels above.
        const double scale = std::min(area.width() / size.width(), area.height() / size.height());
        painter.save();
        painter.translate((area.width() - size.width() * scale) / 2, (area.height() - size.height() * scale) / 2);
        painter.scale(scale, scale);
        // At 72 dpi one rendered unit is one point, so the painter's scale alone maps the page
        // onto the printer.
        page->renderToPainter(&painter, 72.0, 72.0);
        painter.restore();
    }
    // end() reports whether the job was finished.
    return painter.end();
}
