/*
 * Drives PrintInteractionController through a stubbed print panel. Each test installs a callback
 * with TestAccess::setPrintPanel that fills in the QPrinter as a user would and returns whether
 * the user chose to print. The test then presents the controller and drains the main run loop so
 * the print and the dismissal happen. Printed PDFs are reopened with Poppler to check their title,
 * page count, paper size and the shape and place of each page's black block. A Closed delegate
 * counts dismissals, and the completion callback records success and any error text.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/PrintInteractionController.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <poppler-qt6.h>

namespace test_PrintInteractionController {

// Counts dismissal reports, so tests can check one arrives per presentation and none before the
// run loop runs.
struct Closed : PrintInteractionControllerDelegate {
    int count = 0;
    void printInteractionControllerDidDismissPrinterOptions(PrintInteractionController*) override { ++count; }
};

namespace {
// A document of `pages` pages of 619 x 777 points; page n is black in a block of 150 n x 388
// points at its top left, so the block's shape tells the pages apart.
QByteArray sourceDocument(int pages)
{
    // The PDF is written into memory, so the controller is handed bytes rather than a file path.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(619, 777), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    // At 72 dots per inch one painter unit is one point, so the rectangles below are in the page's
    // own points.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts on its first page, so calling newPage only between pages keeps the
        // count at exactly `pages`.
        if (i > 0)
            writer.newPage();
        // For example, page 3 (i = 2) gets a 450 x 388 block, whose width over height of about
        // 1.16 is what blockAspect later recovers.
        painter.fillRect(QRectF(0, 0, 150 * (i + 1), 388), Qt::black);
    }
    // The PDF is only complete in the buffer once the painter has ended.
    painter.end();
    return buffer.data();
}

// The dark block's width over its height.
double blockAspect(const QImage& image)
{
    // Greyscale gives one byte per pixel, and a pixel counts as dark when that byte is below 128.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QRect box;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    // A page with no dark pixel yields 0, which no expected ratio matches.
    return box.isEmpty() ? 0 : double(box.width()) / box.height();
}
} // namespace

// Printing a document into a PDF printer standing in for the user's choice in the dialog: its
// pages arrive fitted to the printer's paper, under the job name; closing the dialog is always
// reported, a print only when the user printed.
class TestPrintInteractionController : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // With the manual clock the controller's posted work waits for runUntilIdle, which is why a
    // test can see it presented but not yet closed.
    void init() { RunLoop::main().useManualClock(); }
    void cleanup()
    {
        // Clearing the stub keeps one test's callback, which captures that test's locals by
        // reference, from being called by the next.
        TestAccess::setPrintPanel({});
        RunLoop::main().useSystemClock();
    }

    void pagesAreRenderedIntoThePrinter_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("expected");
        // A range of 0 to 0 leaves the printer's range unset, so all three pages print, while 2 to
        // 3 prints the last two.
        QTest::newRow("all pages") << 0 << 0 << QList<int> { 1, 2, 3 };
        QTest::newRow("a range") << 2 << 3 << QList<int> { 2, 3 };
    }
    void pagesAreRenderedIntoThePrinter()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, expected);
        // The file name carries `from` so the two data rows write separate PDFs in the shared
        // folder.
        const QString output = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(from));
        TestAccess::setPrintPanel([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            // A4 has a different shape from the 619 x 777 source pages, so the checks below only
            // pass if each page is fitted to the paper.
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setFromTo(from, to);
            return true;
        });
        PrintInteractionController controller;
        Closed closed;
        controller.setDelegate(&closed);
        controller.setJobName(QStringLiteral("Trip@Inkwarden"));
        controller.setTwoSidedLongEdge(true);
        controller.setPrintingItem(sourceDocument(3));
        std::optional<bool> completed;
        controller.presentAnimated(nullptr, [&](bool ok, const QString&) { completed = ok; });
        QVERIFY(controller.isPresented());
        QCOMPARE(closed.count, 0);
        RunLoop::main().runUntilIdle();
        // The completion reports true because the panel returned true.
        QCOMPARE(completed, std::optional<bool>(true));
        QCOMPARE(closed.count, 1);
        QVERIFY(!controller.isPresented());

        std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(output);
        QVERIFY(printed);
        // The job name becomes the PDF's Title entry.
        QCOMPARE(printed->info(QStringLiteral("Title")), QStringLiteral("Trip@Inkwarden"));
        QCOMPARE(printed->numPages(), int(expected.size()));
        for (int i = 0; i < printed->numPages(); ++i) {
            std::unique_ptr<Poppler::Page> page = printed->page(i);
            // Compared in whole points, so rounding of fractional sizes cannot make the paper
            // sizes differ.
            QCOMPARE(page->pageSizeF().toSize(), QPageSize(QPageSize::A4).size(QPageSize::Point).toSize());
            // Each page's block, in order, keeps its shape (the page is fitted, not stretched)
            // and lies in the upper half of the paper.
            const QImage image = page->renderToImage(72, 72);
            // For the range row, i = 0 expects page 2: a 300 x 388 block with a ratio of 0.773.
            // Stretching 619 x 777 onto A4 would scale x against y by about 0.89 and give about
            // 0.69, well outside 0.02.
            QVERIFY(qAbs(blockAspect(image) - 150.0 * expected[i] / 388) < 0.02);
            // Source blocks reach only 388 of 777 points down, about half the page, so a fitted
            // page leaves the middle of its lower quarter white.
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() * 3 / 4), QColor(Qt::white));
        }
    }

    // Without a printer (as here) printing to a file proposes the given folder and the job name.
    void printingToAFileProposesTheFolder()
    {
        // With a configured printer the panel would not start out printing to a file, so the check
        // only holds without one.
        if (PrintInteractionController::hasConfiguredPrinter())
            QSKIP("a printer is set up on this computer");
        QString proposed;
        TestAccess::setPrintPanel([&](QPrinter& printer) {
            // The panel reads the output file the controller preset, then cancels.
            proposed = printer.outputFileName();
            return false;
        });
        PrintInteractionController controller;
        controller.setJobName(QStringLiteral("Week@Inkwarden"));
        controller.setDefaultOutputFolder(m_dir.path());
        controller.presentAnimated(nullptr, {});
        RunLoop::main().runUntilIdle();
        // The proposed name is the job name plus .pdf, inside the default folder.
        QCOMPARE(proposed, m_dir.filePath(QStringLiteral("Week@Inkwarden.pdf")));
    }

    void closingWithoutPrintingPrintsNothing()
    {
        const QString output = m_dir.filePath(QStringLiteral("never.pdf"));
        TestAccess::setPrintPanel([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            // Returning false stands for the user closing the dialog, even though a PDF output has
            // been set.
            return false;
        });
        PrintInteractionController controller;
        Closed closed;
        controller.setDelegate(&closed);
        controller.setPrintingItem(sourceDocument(1));
        int completions = 0;
        controller.presentAnimated(nullptr, [&](bool, const QString&) { ++completions; });
        RunLoop::main().runUntilIdle();
        // The dismissal is still reported, but the completion never runs and no file is created.
        QCOMPARE(closed.count, 1);
        QCOMPARE(completions, 0);
        QVERIFY(!QFile::exists(output));
    }

    void anUnreadableDocumentFailsWithAReason()
    {
        TestAccess::setPrintPanel([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_dir.filePath(QStringLiteral("broken.pdf")));
            return true;
        });
        PrintInteractionController controller;
        Closed closed;
        controller.setDelegate(&closed);
        // Loading a missing file returns false, and the bytes set next are what the controller
        // then tries to print.
        QVERIFY(!controller.setPrintingItemFromFile(m_dir.filePath(QStringLiteral("missing.pdf"))));
        // These bytes are not a PDF, so the failure only shows once printing starts.
        controller.setPrintingItem("not a document");
        std::optional<bool> completed;
        QString error;
        controller.presentAnimated(nullptr, [&](bool ok, const QString& e) {
            completed = ok;
            error = e;
        });
        // Declaring the warning as expected also makes the test fail if the failure is not logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FAILED! printing"));
        RunLoop::main().runUntilIdle();
        // Even on failure, the completion gets false with a non-empty reason, and the dismissal is
        // reported once.
        QCOMPARE(completed, std::optional<bool>(false));
        QVERIFY(!error.isEmpty());
        QCOMPARE(closed.count, 1);
    }
};

INKWARDEN_TEST_MAIN(TestPrintInteractionController)

} // namespace test_PrintInteractionController

#include "test_PrintInteractionController.moc"
