// The export options sheet in a popover: what it shows at each screen scale, the options stored
// as they change, the checks before an export starts, and the online destinations' rows.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/LabeledButton.h"
#include "export/ExportManager.h"
#include "export/ExportServiceDestination.h"
#include "export/ExportViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/PrintInteractionController.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/FakeDesktopTools.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_ExportViewController {

// Counts the sheet's calls to performExport. The tests expect 1 after an accepted export, and 0
// after a refusal, a disabled row or a settings screen.
struct Handed : ExportControllerDelegate {
    int count = 0;
    void performExport() override { ++count; }
};

// A destination whose connect and upload return without calling their completion callback. The
// signed-in case can then check that the engine got a destination without any upload finishing.
struct NoDestination : ExportServiceDestination {
    void connect(ExportManager&, std::function<void(bool)>) override { }
    void upload(ExportManager&, std::function<void(bool)>) override { }
};

// The sheet on the sample notebook, in a popover over a plain screen.
struct SheetScene {
    // Declared first, so it is destroyed last among the members: the store, and so the notebook
    // the sheet points at, outlives everything else in the scene.
    ThemeStoreFixture fixture;
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<ViewController> presenter;
    std::shared_ptr<ExportViewController> sheet;
    // One engine for the whole scene, so each open() hands the same manager to the new sheet. The
    // options a refused export wrote stay readable here.
    std::shared_ptr<ExportManager> engine = std::make_shared<ExportManager>();
    std::unique_ptr<PopoverController> popover;
    // Handed to the sheet as a raw pointer. The destructor drops the popover and the sheet in its
    // body, before any member is destroyed, so the sheet never outlives it.
    Handed handed;
    // The first stored item of type 0. It is nullptr when the store has none, because QList::value
    // returns a default value out of range.
    ShelfItem* notebook = nullptr;

    // The scale is set before the window is made, so everything built afterwards lays out at it.
    // With the default of 2 the HD row is present; at 1 the table has one row fewer.
    explicit SheetScene(int scale = 2)
    {
        Screen::setMainScale(scale);
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        presenter = std::make_shared<ViewController>();
        window->addSubview(presenter->view());
        // Fetches every item of type 0 and keeps the first as the notebook the sheet exports.
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        notebook = fixture.store().fetchObjects<ShelfItem>(request).value(0);
    }
    // The teardown order matters: the popover is dismissed without animation, then the popover and
    // sheet are dropped and the presenter's view is detached. The main loop then runs until idle
    // while the driver and window still exist. The driver goes before the window it was built on.
    ~SheetScene()
    {
        if (popover)
            popover->dismissPopoverAnimated(false);
        popover.reset();
        sheet.reset();
        presenter->view()->removeFromSuperview();
        RunLoop::main().runUntilIdle();
        driver.reset();
        window.reset();
    }

    // Each call builds a new sheet and popover, replacing the previous ones. The selected pages go
    // to the engine and the setters run before the popover presents. An empty cloud entry leaves
    // the Dropbox and Evernote rows disabled.
    void open(const std::set<unsigned>& pages = { 0 }, ExportServiceEntry cloud = {})
    {
        engine->setSelectedPageNumbersSet(pages);
        sheet = std::make_shared<ExportViewController>();
        sheet->setShelfItemManagedObject(notebook);
        sheet->setExportManager(engine);
        sheet->setDelegate(&handed);
        sheet->setCloudService(std::move(cloud));
        popover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(sheet));
        // The popover is anchored to a rect in the presenter's view with its arrow up and no
        // animation; one time unit of driving lets it settle.
        popover->presentPopoverFromRect(QRectF(600, 8, 61, 31), presenter->view().get(), PopoverArrowDirectionUp, false);
        driver->advance(1);
    }
    // Returns whether the driver's touch hit the view. Half a time unit of driving follows, so any
    // alert, pushed screen or stored option is in place before the test checks it.
    bool tap(View* view)
    {
        const bool tapped = driver->tapView(view);
        driver->advance(0.5);
        return tapped;
    }
    // Gives an empty string when the sheet holds no refusal, so accepted cases compare equal to an
    // empty expected message.
    QString alertMessage() const { return sheet->refusal() ? sheet->refusal()->message() : QString(); }
};

class TestExportViewController : public QObject {
    Q_OBJECT

private slots:
    // Each test runs with instant animations, and cleanup turns them off again.
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    // The buttons container starts where the table ends, so buttonsTop is both the table's height
    // and the container's top. Both it and the popover height grow by 45 between scale 1 and 2
    // (152 to 197, 495 to 540).
    void theSheetFollowsTheScreenScale_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("buttonsTop"); // the table's height: the HD row adds 45 points
        QTest::newRow("scale 1") << 1 << 3 << 495.0 << 152.0;
        QTest::newRow("scale 2") << 2 << 4 << 540.0 << 197.0;
    }
    void theSheetFollowsTheScreenScale()
    {
        QFETCH(int, scale);
        QFETCH(int, rows);
        QFETCH(double, height);
        QFETCH(double, buttonsTop);
        SheetScene s(scale);
        // The slashes in the title must come out as dashes in the proposed file name,
        // "Trips-2026-May".
        s.notebook->setTitle("Trips/2026/May");
        s.fixture.settings()->setIncludeFooterInExport(true);
        s.fixture.settings()->setIncludeLayoutInExport(false);
        s.fixture.settings()->setDefaultExportFormat(1);
        s.open();
        QCOMPARE(s.sheet->cells().size(), rows);
        QCOMPARE(s.sheet->tableView()->numberOfRowsInSection(0), rows);
        QCOMPARE(s.sheet->contentSizeForViewInPopover(), QSizeF(320, height));
        QCOMPARE(s.sheet->tableView()->frame().height(), buttonsTop);
        QCOMPARE(s.sheet->buttonsContainerView()->frame().top(), buttonsTop);
        // The HD switch exists only at scale 2.
        QCOMPARE(s.sheet->hdExportSwitch() != nullptr, scale == 2);
        QCOMPARE(s.sheet->exportFilenameTextField()->text(), QString("Trips-2026-May"));
        QVERIFY(s.sheet->includePageFooterSwitch()->isOn());
        QVERIFY(!s.sheet->includePageLayoutSwitch()->isOn());
        QCOMPARE(s.sheet->formatSegmentedControl()->selectedSegmentIndex(), 1);
        QCOMPARE(s.sheet->title(), localized("Export"));
    }

    // A switch turned on with a real touch is stored at once and is on when the sheet opens again,
    // even though no export ran.
    void optionsAreStoredAsTheyChange()
    {
        SheetScene s;
        s.fixture.settings()->setIncludeLayoutInExport(false);
        s.fixture.settings()->setHdExport(false);
        s.fixture.settings()->setDefaultExportFormat(0);
        // The store is committed first, so hasChanges later shows only what the sheet itself left
        // unsaved.
        s.fixture.store().commitDataChanges();
        s.open();
        QVERIFY(s.tap(s.sheet->includePageLayoutSwitch()));
        QVERIFY(s.tap(s.sheet->hdExportSwitch()));
        // After the index is set in code, the ValueChanged action is sent by hand, as a user's
        // change would send it.
        s.sheet->formatSegmentedControl()->setSelectedSegmentIndex(1);
        s.sheet->formatSegmentedControl()->sendActionsForControlEvents(ControlEventValueChanged);
        QCOMPARE(s.fixture.settings()->includeLayoutInExport(), std::optional<bool>(true));
        QCOMPARE(s.fixture.settings()->hdExport(), std::optional<bool>(true));
        QCOMPARE(s.fixture.settings()->defaultExportFormat(), std::optional<int>(1));
        // The context holds no unsaved changes, so each change was saved as it was made.
        QVERIFY(!s.fixture.store().managedObjectContext()->hasChanges());
        QCOMPARE(s.handed.count, 0);
        // Dismissing and reopening builds a new sheet, which can only read the options back from
        // the stored settings.
        s.popover->dismissPopoverAnimated(false);
        s.driver->advance(1);
        s.open();
        QVERIFY(s.sheet->includePageLayoutSwitch()->isOn());
        QVERIFY(s.sheet->hdExportSwitch()->isOn());
        QCOMPARE(s.sheet->formatSegmentedControl()->selectedSegmentIndex(), 1);
    }

    // The checks in order: the name first, then whether mail is set up, then mail's page limits;
    // other destinations take any number of pages. A refusal leaves the sheet open with the
    // options in the engine.
    void theChecksBeforeAnExport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("mailSetUp");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("engineName");
        const int mail = ExportManager::ExportModeEmail, documents = ExportManager::ExportModeDocuments;
        const int png = 0, pdf = 1;
        // In these rows, "  a/b\t" is trimmed to "a/b" and then becomes "a-b". The refused
        // ".profile" still reaches the engine unchanged, and a blank-only name reaches it empty.
        // Mail with 9 PNG pages and no mail set up gives EmailNotSetup, so the setup check comes
        // before the limits: 5 PNG pass, 6 fail, 20 PDF pass, 21 fail.
        QTest::newRow("blanks only") << " \t " << documents << pdf << 1 << true << "ExportFilenameCannotBeBlank" << "";
        QTest::newRow("trimmed, slashes made dashes") << "  a/b\t" << documents << pdf << 1 << true << "" << "a-b";
        QTest::newRow("backslashes made dashes") << "a\\b\\c" << documents << pdf << 1 << true << "" << "a-b-c";
        QTest::newRow("a leading dot") << ".profile" << documents << pdf << 1 << true << "ExportFilenameNotAllowed" << ".profile";
        QTest::newRow("a line break") << "two\nlines" << documents << pdf << 1 << true << "ExportFilenameNotAllowed" << "two\nlines";
        QTest::newRow("mail not set up, before limits") << "N" << mail << png << 9 << false << "EmailNotSetup" << "N";
        QTest::newRow("mail, 5 PNG pages") << "N" << mail << png << 5 << true << "" << "N";
        QTest::newRow("mail, 6 PNG pages") << "N" << mail << png << 6 << true << "EmailImageLimitExceeded" << "N";
        QTest::newRow("mail, 20 PDF pages") << "N" << mail << pdf << 20 << true << "" << "N";
        QTest::newRow("mail, 21 PDF pages") << "N" << mail << pdf << 21 << true << "EmailPDFPageLimitExceeded" << "N";
        QTest::newRow("documents, 21 PNG pages") << "N" << documents << png << 21 << false << "" << "N";
    }
    void theChecksBeforeAnExport()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(int, format);
        QFETCH(int, pages);
        QFETCH(bool, mailSetUp);
        QFETCH(QString, refusal);
        QFETCH(QString, engineName);
        // An empty mailto handler stands for mail not set up. The tools are made before the scene,
        // so they are in place while the sheet runs its checks.
        FakeDesktopTools tools;
        tools.setMailtoHandler(mailSetUp ? "mail.desktop" : "");
        SheetScene s;
        // Selects pages 0 to pages-1, so the count drives the mail limits.
        std::set<unsigned> selected;
        for (int i = 0; i < pages; ++i)
            selected.insert(unsigned(i));
        s.open(selected);
        s.sheet->exportFilenameTextField()->setText(name);
        s.sheet->formatSegmentedControl()->setSelectedSegmentIndex(format);
        QVERIFY(s.tap(s.sheet->destinationButton(mode)));
        // The engine holds the mode, name and format whether or not the export was refused.
        QCOMPARE(s.engine->exportMode(), mode);
        QCOMPARE(s.engine->exportFilename(), engineName);
        QCOMPARE(s.engine->exportFormat(), format);
        QCOMPARE(s.alertMessage(), refusal.isEmpty() ? QString() : localized(refusal));
        QCOMPARE(s.handed.count, refusal.isEmpty() ? 1 : 0);
        QVERIFY(s.popover->isPopoverVisible());
    }

    // Without the services, their rows stay but say so and take no taps; with one that is not
    // signed in, its settings screen comes instead of an export; signed in, it exports.
    void theOnlineDestinations()
    {
        {
            SheetScene s;
            s.open();
            for (int mode : { ExportManager::ExportModeDropbox, ExportManager::ExportModeEvernote }) {
                QVERIFY(!s.sheet->destinationButton(mode)->isEnabled());
                QCOMPARE(s.sheet->destinationCaption(mode)->text(), localized("ExportServiceNotSetUp"));
            }
            // The tap on the disabled row is not expected to hit; the test checks only that no
            // export was handed on.
            s.tap(s.sheet->destinationButton(ExportManager::ExportModeDropbox));
            QCOMPARE(s.handed.count, 0);
        }
        // The three callables answer whether the service is signed in, give its settings screen,
        // and make its destination. The lambdas capture signedIn and settings by reference, so
        // flipping signedIn later changes the answer without reopening the sheet.
        bool signedIn = false;
        auto settings = std::make_shared<ViewController>();
        ExportServiceEntry cloud { [&] { return signedIn; }, [&] { return settings; },
            [] { return std::make_shared<NoDestination>(); } };
        SheetScene s;
        s.open({ 0 }, cloud);
        QVERIFY(s.sheet->destinationButton(ExportManager::ExportModeDropbox)->isEnabled());
        QVERIFY(s.tap(s.sheet->destinationButton(ExportManager::ExportModeDropbox)));
        // When not signed in, the settings screen is pushed onto the sheet's own navigation
        // controller.
        QCOMPARE(s.sheet->navigationController()->topViewController(), settings.get());
        QCOMPARE(s.handed.count, 0);
        // Pops back to the sheet before trying again signed in.
        s.sheet->navigationController()->popViewControllerAnimated(false);
        s.driver->advance(1);
        signedIn = true;
        QVERIFY(s.tap(s.sheet->destinationButton(ExportManager::ExportModeDropbox)));
        QCOMPARE(s.handed.count, 1);
        QCOMPARE(s.engine->exportMode(), int(ExportManager::ExportModeDropbox));
        // The engine was given a destination made by the entry's third callable.
        QVERIFY(s.engine->serviceDestination());
    }

    // With no printer set up (as here) the print row says that it prints to a PDF file.
    void thePrintRowSaysWhenNoPrinterIsSetUp()
    {
        if (PrintInteractionController::hasConfiguredPrinter())
            QSKIP("a printer is set up on this computer");
        SheetScene s;
        s.open();
        QVERIFY(!s.sheet->printButton()->isHidden());
        QCOMPARE(s.sheet->printLabel()->text(), localized("NoPrinterSetUp"));
    }

    // Saves two renderings at scale 2: the sheet as it opens, and the sheet after a blank name was
    // refused at the Documents row.
    void gallery()
    {
        SheetScene s;
        s.notebook->setTitle("Field notes");
        s.open();
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/export-sheet.png").isEmpty());
        s.sheet->exportFilenameTextField()->setText("  ");
        s.tap(s.sheet->destinationButton(ExportManager::ExportModeDocuments));
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/export-sheet-refusal.png").isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestExportViewController)

} // namespace test_ExportViewController

#include "test_ExportViewController.moc"
