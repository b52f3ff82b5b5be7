#pragma once
// The finder's side of an export: the options popover with a fresh engine, the export's message
// box (tag 999) over the page grid with the finder's touches held off, the engine's page data
// (FinderExportPages), and the hand-over at the end: the mail client with the files attached,
// the print dialog, or the Documents folder opened in the desktop's file manager. Whatever the
// outcome, the engine cleans up, the box goes after a second and the finder leaves its export
// selection.
#include "core/ui_common/SmartMessageDelegate.h"
#include "export/ExportControllerDelegate.h"
#include "export/ExportManagerDelegate.h"
#include "export/ExportServiceEntry.h"
#include "finder/FinderExportPages.h"
#include "platform/services/MailComposerDelegate.h"
#include "platform/services/PrintInteractionControllerDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"

#include <QObject>
#include <functional>
#include <memory>
#include <set>

class Button;
class DataServices;
class ExportManager;
class MailComposer;
class PopoverController;
class PrintInteractionController;
class ShelfItem;
class SmartMessageView;
class View;

class FinderExportHost : public QObject,
                         public ExportControllerDelegate,
                         public ExportManagerDelegate,
                         public MailComposerDelegate,
                         public PrintInteractionControllerDelegate,
                         public PopoverControllerDelegate,
                         public SmartMessageDelegate {
    Q_OBJECT
public:
    static constexpr int kExportMessageTag = 999;
    static constexpr double kEndDelay = 1.0;

    // `finderView` takes the message boxes; `gridFrame` says where; `leaveSelection` ends the
    // finder's export selection.
    FinderExportHost(DataServices& services, ShelfItem* notebook, View* finderView,
        std::function<QRectF()> gridFrame, std::function<void()> leaveSelection);
    ~FinderExportHost() override;

    // The online destinations, from the layer that has them (none: their rows say so).
    void setServiceEntries(ExportServiceEntry cloud, ExportServiceEntry note);

    // Opens the options for the pages (0-based indexes) from `anchor`; none: a short message.
    void showExportPopover(const std::set<unsigned>& pages, Button* anchor);
    // After a rotation: the popover shows again from the anchor.
    void presentPopoverAgain();
    bool isExporting() const { return m_running; }
    ExportManager* exportManager() const { return m_exportManager.get(); }
    PopoverController* exportPopover() const { return m_exportPopover.get(); }
    SmartMessageView* exportMessageView() const;
    MailComposer* mailComposer() const { return m_mail.get(); }
    PrintInteractionController* printController() const { return m_print.get(); }
    const FinderExportPages& pages() const { return m_pages; }

    void completeExport();

    // ExportControllerDelegate.
    void performExport() override;
    // ExportManagerDelegate.
    void exportManagerStatusUpdate(float progress) override;
    void exportManagerStartNonProgressTask() override;
    void exportManagerEndNonProgressTask() override;
    void printPages() override;
    void exportManagerDone() override;
    void exportStoppedInError() override;
    ExportPageData getPageForExport(unsigned page, bool includeFooter) override;
    QString getPageTemplateGUIDForPage(unsigned page) override;
    std::shared_ptr<View> getUIImageForTextLayer(unsigned page) override;
    QStringList exportManagerGetTagsForPage(unsigned page) override;
    // MailComposerDelegate.
    void mailComposeControllerDidFinishWithResult(MailComposer* composer, MailComposeResult result, const QString& error) override;
    // PrintInteractionControllerDelegate.
    void printInteractionControllerDidDismissPrinterOptions(PrintInteractionController* controller) override;
    // PopoverControllerDelegate.
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    // SmartMessageDelegate.
    void smartMessageDismissed(SmartMessageView* messageView) override;

private:
    void showShortMessage(const QString& key);
    void composeMail();
    void finishWithMessage(const QString& text, bool hidden);
    void openInFileManager();
    void setTouchesHeld(bool held);
    void dropPopover(bool animated);

    DataServices& m_services;
    ShelfItem* m_notebook;
    View* m_view;
    std::function<QRectF()> m_gridFrame;
    std::function<void()> m_leaveSelection;
    FinderExportPages m_pages;
    ExportServiceEntry m_cloud;
    ExportServiceEntry m_note;
    std::shared_ptr<ExportManager> m_exportManager;
    std::unique_ptr<PopoverController> m_exportPopover;
    Button* m_anchor = nullptr;
    std::shared_ptr<SmartMessageView> m_message;
    std::unique_ptr<MailComposer> m_mail;
    std::unique_ptr<PrintInteractionController> m_print;
    bool m_running = false;
};
