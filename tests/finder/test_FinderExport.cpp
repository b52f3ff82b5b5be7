// Exporting from the finder: the export selection in the toolbar with real taps, the options
// popover, the export's message box, and each local destination's hand-over: the Documents folder
// shown in the file manager, mail with the files attached, printing into a PDF printer.
#include "FinderScene.h"
#include "core/store/ThemeGUIDs.h"
#include "core/ui_common/LabeledButton.h"
#include "core/ui_common/SmartMessageView.h"
#include "export/ExportFileName.h"
#include "export/ExportManager.h"
#include "export/ExportViewController.h"
#include "finder/FinderExportHost.h"
#include "finder/FinderExportSelection.h"
#include "page_objects/PageContent.h"
#include "page_objects/PageRenderer.h"
#include "platform/services/MailComposer.h"
#include "platform/services/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ProgressView.h"
#include "sharing/CloudExportDestination.h"
#include "sharing/CloudFileSession.h"
#include "sharing/SecretSlot.h"
#include "support/FakeCloudService.h"
#include "support/FakeDesktopTools.h"
#include "support/NotebookTitles.h"
#include "support/ServiceSettingsFixture.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QDir>
#include <QPrinter>
#include <poppler-qt6.h>

namespace test_FinderExport {

class TestFinderExport : public QObject {
    Q_OBJECT

    static FinderExportSelection& selection(FinderScene& s) { return s.finder->exportSelection(); }
    static FinderExportHost& host(FinderScene& s) { return *s.finder->exportHost(); }

    // Checks the pages at these grid positions (the current page, position 0, starts checked).
    static void select(FinderScene& s, const QList<int>& positions)
    {
        QVERIFY(s.driver->tapView(selection(s).exportButton()));
        s.driver->advance(0.1);
        if (!positions.contains(0))
            QVERIFY(s.driver->tapView(s.thumb(0)->pageBackgroundImageView()));
        for (int position : positions) {
            if (position != 0)
                QVERIFY(s.driver->tapView(s.thumb(position)->pageBackgroundImageView()));
        }
        s.driver->advance(0.1);
    }

    // Opens the options from the toolbar and picks a destination with the given name (a null one
    // keeps the name the sheet proposes), format and switches.
    static ExportViewController* startExport(FinderScene& s, int mode, const QString& name, int format,
        const std::function<void(ExportViewController&)>& setSwitches = {})
    {
        if (!s.driver->tapView(selection(s).exportToButton()))
            return nullptr;
        s.driver->advance(1);
        auto* sheet = dynamic_cast<ExportViewController*>(
            static_cast<NavigationController*>(host(s).exportPopover()->contentViewController())->topViewController());
        if (!name.isNull())
            sheet->exportFilenameTextField()->setText(name);
        sheet->formatSegmentedControl()->setSelectedSegmentIndex(format);
        if (setSwitches)
            setSwitches(*sheet);
        s.driver->tapView(sheet->destinationButton(mode));
        return sheet;
    }

private slots:
    void init()
    {
        TestAccess::setInstantAnimations(true);
        qputenv("INKWARDEN_PICTURES", QFile::encodeName(QDir::temp().filePath("inkwarden-test-pictures")));
    }
    void cleanup()
    {
        TestAccess::setPrintPanel({});
        TestAccess::setInstantAnimations(false);
        RunLoop::main().runUntilIdle();
    }

    // The toolbar in selection: the current page starts checked, taps check and uncheck, Select
    // All and Deselect All take turns, Cancel goes back to browsing.
    void theExportSelection()
    {
        FinderScene s(4, true);
        s.open();
        QVERIFY(!selection(s).exportButton()->isHidden());
        QVERIFY(selection(s).exportToButton()->isHidden());
        QVERIFY(s.driver->tapView(selection(s).exportButton()));
        QVERIFY(selection(s).exportMode());
        QVERIFY(s.thumb(0)->isChecked());
        QCOMPARE(selection(s).selectedPagesCount(), 1);
        QCOMPARE(s.finder->titleLabel()->text(), StringFormat::format(localized("SelectPagesToExportN"), 1));
        QVERIFY(s.finder->backButton()->isHidden());
        QVERIFY(s.finder->filterButton()->isHidden());
        QVERIFY(!selection(s).exportToButton()->isHidden());
        QVERIFY(!selection(s).selectAllButton()->isHidden());
        QVERIFY(selection(s).deselectAllButton()->isHidden());

        QVERIFY(s.driver->tapView(s.thumb(2)->pageBackgroundImageView()));
        QVERIFY(s.driver->tapView(s.thumb(0)->pageBackgroundImageView()));
        QCOMPARE(selection(s).checkedPageIndexes(), (std::set<unsigned> { 2 }));
        QVERIFY(s.presented()); // a tap in selection does not leave the finder
        QVERIFY(s.driver->tapView(selection(s).selectAllButton()));
        QCOMPARE(selection(s).selectedPagesCount(), 4);
        QVERIFY(selection(s).selectAllButton()->isHidden());
        QVERIFY(s.driver->tapView(selection(s).deselectAllButton()));
        QCOMPARE(selection(s).selectedPagesCount(), 0);

        QVERIFY(s.driver->tapView(selection(s).exportToButton()));
        QVERIFY(!host(s).exportPopover());
        QVERIFY(!s.finder->view()->isUserInteractionEnabled());
        s.driver->advance(FinderExportHost::kEndDelay + 0.1);
        QVERIFY(s.finder->view()->isUserInteractionEnabled());

        QVERIFY(s.driver->tapView(selection(s).exportCancelButton()));
        QVERIFY(!selection(s).exportMode());
        QVERIFY(!s.thumb(0)->checkmarkVisible());
        QVERIFY(!s.finder->backButton()->isHidden());
    }

    // To the Documents folder as one PDF: the box shows progress with touches held, the file stays,
    // the file manager is asked to show the folder, and a second later the box and the selection go.
    void toTheDocumentsFolder()
    {
        FakeDesktopTools tools;
        FinderScene s(3, true);
        s.open();
        select(s, { 0, 2 });
        QVERIFY(startExport(s, ExportManager::ExportModeDocuments, "Field notes", 1));
        QVERIFY(!host(s).exportPopover());
        SmartMessageView* box = host(s).exportMessageView();
        QVERIFY(box);
        QVERIFY(!s.finder->view()->isUserInteractionEnabled());
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-export-progress.png").isEmpty());
        for (int i = 0; i < 200 && host(s).isExporting(); ++i) {
            s.driver->advance(0.01);
            RunLoop::main().waitForCrossThreadCalls(100);
        }
        QVERIFY(!host(s).isExporting());
        QCOMPARE(box->messageLabel()->text(), localized("ExportComplete"));
        QCOMPARE(box->progressIndicator()->progress(), 1.0f);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-export-complete.png").isEmpty());
        const QString pdf = QDir(Paths::documentsDirectory()).filePath("Field notes.pdf");
        QVERIFY(QFile::exists(pdf));
        std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
        QVERIFY(document);
        QCOMPARE(document->numPages(), 2);
        QVERIFY(FakeDesktopTools::spinUntil([&] { return tools.calls("xdg-open").size() == 1; }));
        QCOMPARE(tools.calls("xdg-open")[0], QStringList { QFileInfo(Paths::documentsDirectory()).absoluteFilePath() });
        s.driver->advance(FinderExportHost::kEndDelay + 0.1);
        QVERIFY(!host(s).exportMessageView());
        QVERIFY(!selection(s).exportMode());
        QVERIFY(s.finder->view()->isUserInteractionEnabled());
    }

    // By mail as PNG: pages 3 and 1 (by index) go as the files numbered 2 and then 4, under the
    // export name as subject; the caches keep nothing; a failed mail client says so.
    void byMail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("handed over") << 0 << "ExportComplete";
        QTest::newRow("client fails") << 3 << "ExportMailFailed";
    }
    void byMail()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        FakeDesktopTools tools;
        tools.setMailtoHandler("mail.desktop");
        tools.setExitStatus("xdg-email", status);
        FinderScene s(5, true);
        s.open();
        select(s, { 3, 1 });
        QVERIFY(startExport(s, ExportManager::ExportModeEmail, "Trip", 0));
        SmartMessageView* box = host(s).exportMessageView();
        QVERIFY(box);
        QVERIFY(FakeDesktopTools::spinUntil([&] {
            s.driver->advance(0.01);
            return host(s).mailComposer() && host(s).mailComposer()->isPresented();
        }));
        // The clock stands while the client runs: its answer, not the hand-over time, counts.
        QVERIFY(FakeDesktopTools::spinUntil([&] { return !host(s).isExporting(); }));
        QCOMPARE(box->messageLabel()->text(), localized(message));
        const QList<QStringList> calls = tools.calls("xdg-email");
        QCOMPARE(calls.size(), 1);
        const QStringList& arguments = calls[0];
        QCOMPARE(arguments.mid(0, 3), (QStringList { "--utf8", "--subject", "Trip" }));
        QCOMPARE(arguments.size(), 7);
        QCOMPARE(arguments[3], QString("--attach"));
        QCOMPARE(QFileInfo(arguments[4]).fileName(), QString("Trip P2.png"));
        QCOMPARE(QFileInfo(arguments[6]).fileName(), QString("Trip P4.png"));
        QVERIFY(Paths::isInside(arguments[4], MailComposer::outboxDirectory()));
        QVERIFY(!QImage(arguments[4]).isNull());
        QVERIFY(QDir(Paths::cachesDirectory()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).filter("Trip").isEmpty());
        s.driver->advance(FinderExportHost::kEndDelay + 0.1);
        QVERIFY(!selection(s).exportMode());
    }

    // Whatever the notebook's title, the sheet proposes a name that mail, the Documents folder,
    // Pictures and the cloud all take: each export of the page ends complete, under that name.
    void anyTitleNamesAnExportEveryDestinationTakes_data() { NotebookTitles::addRows(); }
    void anyTitleNamesAnExportEveryDestinationTakes()
    {
        QFETCH(QString, title);
        FakeDesktopTools tools;
        tools.setMailtoHandler("mail.desktop");
        QTemporaryDir pictures;
        PhotoLibrary::setPicturesFolderForTesting(pictures.path());
        FakeCloudService cloud;
        auto* token = new MemorySecretSlot;
        token->write("TOKEN-1");
        CloudFileSession session(ServiceSettingsFixture::loopback(cloud.address(), {}), std::unique_ptr<SecretSlot>(token));
        FinderScene s(1, true);
        s.notebook->setTitle(title);
        s.store().commitDataChanges();
        s.open();
        host(s).setServiceEntries(ExportServiceEntry { [] { return true; }, [] { return std::make_shared<ViewController>(); },
                                      [&session] { return std::make_shared<CloudExportDestination>(&session); } },
            {});
        const QString name = ExportFileName::fromTitle(title);
        const QString file = name + " P1.png";
        for (int mode : { ExportManager::ExportModeEmail, ExportManager::ExportModeDocuments,
                 ExportManager::ExportModePhotoAlbum, ExportManager::ExportModeDropbox }) {
            select(s, { 0 });
            ExportViewController* sheet = startExport(s, mode, QString(), 0);
            QVERIFY(sheet);
            QVERIFY(!host(s).exportPopover());
            SmartMessageView* box = host(s).exportMessageView();
            QVERIFY(box);
            QVERIFY(FakeDesktopTools::spinUntil([&] {
                s.driver->advance(0.01);
                return !host(s).isExporting();
            }));
            QVERIFY2(box->messageLabel()->text() == localized("ExportComplete"), qPrintable(box->messageLabel()->text()));
            s.driver->advance(FinderExportHost::kEndDelay + 0.1);
        }
        QCOMPARE(tools.calls("xdg-email").size(), 1);
        const QStringList mail = tools.calls("xdg-email")[0];
        QCOMPARE(QFileInfo(mail.value(mail.indexOf("--attach") + 1)).fileName(), file);
        QVERIFY(QFile::exists(QDir(Paths::documentsDirectory()).filePath(name + "/" + file)));
        QVERIFY(QFile::exists(QDir(pictures.path()).filePath("Inkwarden/" + file)));
        QCOMPARE(cloud.uploadOrder, QStringList { "/" + name + "/" + file });
        PhotoLibrary::setPicturesFolderForTesting({});
    }

    // Printing: the box hides while the dialog is up; the pages go into a PDF printer under the job
    // name "<name>@Inkwarden"; the PDF in the caches goes; closing without printing ends the export too.
    void toAPrinter_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::newRow("printed") << true;
        QTest::newRow("dialog closed") << false;
    }
    void toAPrinter()
    {
        QFETCH(bool, printed);
        QTemporaryDir out;
        const QString output = out.filePath("printed.pdf");
        bool boxHidden = false;
        FinderScene* scene = nullptr;
        TestAccess::setPrintPanel([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            SmartMessageView* box = scene->finder->exportHost()->exportMessageView();
            boxHidden = box && box->isHidden();
            return printed;
        });
        FinderScene s(4, true);
        scene = &s;
        s.open();
        select(s, { 0, 1, 3 });
        QVERIFY(startExport(s, ExportManager::ExportModePrint, "Week", 0));
        QVERIFY(FakeDesktopTools::spinUntil([&] {
            s.driver->advance(0.01);
            return !host(s).isExporting();
        }));
        QVERIFY(boxHidden);
        QCOMPARE(QFile::exists(output), printed);
        if (printed) {
            std::unique_ptr<Poppler::Document> document = Poppler::Document::load(output);
            QVERIFY(document);
            QCOMPARE(document->numPages(), 3);
            QCOMPARE(document->info("Title"), QString("Week@Inkwarden"));
        }
        QVERIFY(!QFile::exists(QDir(Paths::cachesDirectory()).filePath("Week.pdf")));
        s.driver->advance(FinderExportHost::kEndDelay + 0.1);
        QVERIFY(!selection(s).exportMode());
        QVERIFY(s.finder->view()->isUserInteractionEnabled());
    }

    // With its layout, a page exports on the paper it lies on in the finder and on the desk: its
    // own when the catalogue knows it, else its notebook's (the strip below the writing shows it).
    void aPageExportsOnThePaperItLiesOn_data()
    {
        QTest::addColumn<QString>("pagePaper");
        QTest::addColumn<bool>("itsOwn");
        QTest::newRow("none of its own") << QString() << false;
        QTest::newRow("one the catalogue does not know") << "no-such-paper" << false;
        QTest::newRow("its own") << QString(ThemeGUIDs::kPaperCollegeRuledBlue) << true;
    }
    void aPageExportsOnThePaperItLiesOn()
    {
        QFETCH(QString, pagePaper);
        QFETCH(bool, itsOwn);
        FakeDesktopTools tools;
        FinderScene s(1, true, 1);
        s.notebook->setPaperTheme(ThemeGUIDs::kPaperLegalPadYellow);
        s.page(0)->setPaperTheme(pagePaper);
        s.store().commitDataChanges();
        s.open();
        const QString paper = itsOwn ? pagePaper : QString(ThemeGUIDs::kPaperLegalPadYellow);
        QCOMPARE(host(s).pages().getPageTemplateGUIDForPage(0), paper);
        select(s, { 0 });
        QVERIFY(startExport(s, ExportManager::ExportModeDocuments, "Paper", 0, [](ExportViewController& sheet) {
            sheet.includePageLayoutSwitch()->setOn(true);
            sheet.includePageFooterSwitch()->setOn(false);
        }));
        QVERIFY(FakeDesktopTools::spinUntil([&] {
            s.driver->advance(0.01);
            return !host(s).isExporting();
        }));
        const QImage exported = QImage(QDir(Paths::documentsDirectory()).filePath("Paper/Paper P1.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(exported.size(), QSize(736, 924));
        QImage expected(736, 924, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            PageContent content;
            content.paperGUID = paper;
            PageRenderer().render(painter, QRectF(0, 0, 736, 924), content);
        }
        const QRect strip(0, 864, 736, 60);
        QCOMPARE(exported.copy(strip), expected.copy(strip));
        s.driver->advance(FinderExportHost::kEndDelay + 0.1);
    }

    // Page data: the footer counts against the notebook's pages; a page that is not there gives
    // the notebook's paper, no tags and no ink.
    void pageData()
    {
        FinderScene s(3, true);
        s.addTag("trip", { s.page(1) });
        s.open();
        const FinderExportPages& pages = host(s).pages();
        const ExportPageData second = pages.getPageForExport(1, true);
        QVERIFY(second.found);
        QVERIFY(!second.inkPNG.isEmpty());
        QCOMPARE(second.pageNumber, StringFormat::format(localized("NofN"), 2, 3));
        QCOMPARE(pages.exportManagerGetTagsForPage(1), QStringList { "trip" });
        const ExportPageData missing = pages.getPageForExport(7, true);
        QVERIFY(!missing.found);
        QVERIFY(missing.inkPNG.isEmpty() && missing.ink.isNull());
        QCOMPARE(pages.getPageTemplateGUIDForPage(7), s.notebook->paperTheme());
        QVERIFY(pages.exportManagerGetTagsForPage(7).isEmpty());
        QVERIFY(!pages.getUIImageForTextLayer(0));
    }
};

INKWARDEN_TEST_MAIN(TestFinderExport)

} // namespace test_FinderExport

#include "test_FinderExport.moc"
