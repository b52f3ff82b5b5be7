#pragma once
// Prints a PDF document through Qt's print dialog: the user picks a printer set up in CUPS (or
// Qt's print to a PDF file), and the document's pages are rendered into that printer, each fitted
// to the printer's page. The document is read into memory when it is handed in.
#include "platform/foundation/DelegatePointer.h"
#include "platform/services/PrintInteractionControllerDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>

class QPrinter;
class QPrintDialog;
class QWidget;

class PrintInteractionController : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(bool completed, const QString& error)>;

    PrintInteractionController();
    ~PrintInteractionController() override;

    // The print service itself (Qt's print support) is there; printing to a PDF file works
    // even without a printer.
    static bool isPrintingAvailable();
    // A printer is set up on this computer (CUPS knows one).
    static bool hasConfiguredPrinter();

    void setDelegate(PrintInteractionControllerDelegate* delegate) { m_delegate = delegate; }
    QString jobName() const { return m_jobName; }
    void setJobName(const QString& name) { m_jobName = name; }
    bool isTwoSidedLongEdge() const { return m_twoSidedLongEdge; }
    void setTwoSidedLongEdge(bool on) { m_twoSidedLongEdge = on; }
    // Where printing to a PDF file puts its file when no printer is set up: this folder, under the
    // job name (the dialog still lets the user choose, and asks before replacing a file).
    void setDefaultOutputFolder(const QString& folder) { m_outputFolder = folder; }
    // The document to print; false when the file cannot be read.
    bool setPrintingItemFromFile(const QString& path);
    void setPrintingItem(const QByteArray& pdf) { m_pdf = pdf; }

    // Shows the print dialog over `parent` (may be null). When the user prints, the pages go to
    // the chosen printer and `completion` hears how it went; then, printed or not, the delegate
    // hears that the dialog closed.
    void presentAnimated(QWidget* parent, Completion completion);
    bool isPresented() const { return m_presented; }
    // Renders the document's pages into `printer` (its page range applies), after giving it the
    // job name and the two-sided setting. False, with the reason, when the document cannot be
    // read or the printer does not open.
    bool printToPrinter(QPrinter& printer, QString* error) const;

private:
    friend class TestAccess;
    // Tests stand in for the dialog: the function sets up the printer and says whether the user
    // printed.
    using Panel = std::function<bool(QPrinter& printer)>;
    static Panel& panelForTesting();

    void prepare(QPrinter& printer) const;
    void dialogFinished(QPrinter& printer, bool accepted);

    DelegatePointer<PrintInteractionControllerDelegate> m_delegate;
    QString m_jobName;
    QString m_outputFolder;
    bool m_twoSidedLongEdge = false;
    QByteArray m_pdf;
    Completion m_completion;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QPrintDialog> m_dialog;
    bool m_presented = false;
};
