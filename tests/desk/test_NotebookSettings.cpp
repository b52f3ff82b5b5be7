// The notebook settings popover on the desk: its rows with and without a smart pen and in a
// read-only notebook, the held font-size arrow on the test clock, clearing a page (with and
// without text boxes) and applying a paper to one page or all of them; each popover rendered at
// scale 2 upright and turned.
#include "DeskScene.h"
#include "core/store/TextEntry.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/PaperThemes.h"
#include "desk/NotebookSettingsViewController.h"
#include "desk/PaperPickerViewController.h"
#include "ink/InkSurface.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

namespace test_NotebookSettings {

namespace {

using Settings = NotebookSettingsViewController;

// A page with ink: a stroke, then a turn forward so it is stored.
void storePageWithInk(DeskScene& scene)
{
    scene.write(QPointF(100, 200), QPointF(500, 260));
    scene.turnPage(true);
}

// Presses the desk's settings button, then lets one second of test clock pass so the popover can
// appear. It returns whatever controller the desk then holds, which may be null, so callers check
// it.
Settings* openSettings(DeskScene& scene)
{
    scene.desk->settingsButtonAction();
    scene.driver->advance(1);
    return scene.desk->notebookSettings();
}

// Taps the cell at the given section and row at (60, 22) inside it, converted to window
// coordinates, then advances one second. A missing cell fails the test, but QVERIFY only returns
// from this helper.
void tapRow(DeskScene& scene, Settings* settings, int section, int row)
{
    TableViewCell* cell = settings->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, section));
    QVERIFY(cell);
    scene.driver->tap(cell->convertPointToView(QPointF(60, 22), nullptr));
    scene.driver->advance(1);
}

// Taps the centre of the button at this index on the last visible action sheet. The index is the
// button's position in the sheet, so each test's answer numbers follow the order of that sheet's
// buttons.
void answerSheet(DeskScene& scene, int index)
{
    const QList<ActionSheet*> sheets = ActionSheet::visibleActionSheets();
    QVERIFY(!sheets.isEmpty());
    Button* button = sheets.last()->buttonAtIndex(index);
    QVERIFY(button);
    scene.driver->tap(button->convertPointToView(button->bounds().center(), nullptr));
    scene.driver->advance(1);
}

// inkBounds gives an empty rect for an image with no ink, so this is true only if some ink was
// found.
bool pageHasInk(const QImage& image)
{
    return !inkBounds(image).isEmpty();
}

// Inserts one text entry reading "hello" on the page and saves the context at once, so the page
// counts as holding text when the settings open.
void addTextEntry(Page* page)
{
    auto* entry = page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(page);
    entry->setText(QStringLiteral("hello"));
    page->managedObjectContext()->save();
}

} // namespace

// Every test runs on the test clock. Time moves only when the driver advances, so timers and
// popovers are checked at exact moments.
class TestNotebookSettings : public QObject {
    Q_OBJECT
private slots:
    // Animations finish at once during each test, so a one-second advance is enough for popovers
    // and sheets. cleanup turns this back off.
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void rowsWithAndWithoutPenAndReadOnly()
    {
        ThemeStoreFixture store;
        // One empty notebook is shared by every settings object built below.
        ShelfItem* notebook = store.store().managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        for (bool pen : { false, true }) {
            // No screens are given, so the paper and tags rows stay disabled. The pen flag decides
            // whether a third section exists.
            Settings settings(TableViewStyle::Grouped, pen, NotebookSettingsScreens {});
            settings.setShelfItemManagedObject(notebook);
            settings.view();
            settings.refreshValues();
            QCOMPARE(settings.sectionCount(), pen ? 3 : 2);
            QCOMPARE(settings.tableView()->numberOfSections(), pen ? 3 : 2);
            QVERIFY(settings.rowEnabled(Settings::PageSection, Settings::ClearPageRow));
            // Screens this build does not have say so and take no taps; sending is built in.
            QVERIFY(settings.rowEnabled(Settings::PageSection, Settings::SendPageRow));
            QVERIFY(!settings.rowEnabled(Settings::PageSection, Settings::ChoosePaperRow));
            QVERIFY(!settings.rowEnabled(Settings::PageSection, Settings::TagsRow));
        }
        // Only the category chooser is supplied, and that alone enables the paper row.
        Settings settings(TableViewStyle::Grouped, false,
            NotebookSettingsScreens { [](NotebookSettingsScreens::CategoryChosen) { return std::make_shared<ViewController>(); }, {}, {} });
        settings.setShelfItemManagedObject(notebook);
        settings.view();
        settings.refreshValues();
        QVERIFY(settings.rowEnabled(Settings::PageSection, Settings::ChoosePaperRow));
        settings.readonlySwitch()->setOn(true);
        settings.readOnlyChangedAction();
        QCOMPARE(notebook->readOnly().value_or(false), true);
        QVERIFY(!settings.rowEnabled(Settings::PageSection, Settings::ChoosePaperRow));
        QVERIFY(!settings.rowEnabled(Settings::PageSection, Settings::ClearPageRow));
        // Once the notebook is read-only, asking for the clear sheet shows nothing.
        settings.showClearPageSheet();
        QVERIFY(!settings.visibleSheet());
    }

    // Held at 30: 29 at once, 24 after 1.0 s, then 19, 14, 10, 10 every 0.1 s; let go, it stops.
    void heldArrowRepeatsOnOneTimer_data()
    {
        // The four ways a hold can end: release, drag out, the view hiding, or the controller
        // being destroyed.
        QTest::addColumn<QString>("endBy");
        QTest::newRow("release") << "release";
        QTest::newRow("drag exit") << "dragExit";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("destroyed") << "destroyed";
    }
    void heldArrowRepeatsOnOneTimer()
    {
        QFETCH(QString, endBy);
        ThemeStoreFixture store;
        Window window;
        TestDriver driver(&window);
        driver.advance(0);
        ShelfItem* notebook = store.store().managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        notebook->setDefaultFontSize(30);
        // The controller is held by a shared pointer so that the "destroyed" case can drop it with
        // reset while a repeat is still pending.
        auto settings = std::make_shared<Settings>(TableViewStyle::Grouped, false);
        settings->setShelfItemManagedObject(notebook);
        settings->view();
        Control* left = settings->fontSizeButton(-1);
        // Touch down steps once at once, from 30 to 29, and the label follows.
        left->sendActionsForControlEvents(ControlEventTouchDown);
        QCOMPARE(notebook->defaultFontSize().value_or(0), 29.0);
        QCOMPARE(settings->fontSizeLabel()->text(), QStringLiteral("29"));
        // At 0.99 s the repeat has not fired yet.
        driver.advance(0.99);
        QCOMPARE(notebook->defaultFontSize().value_or(0), 29.0);
        QList<int> seen;
        // Samples are taken at 1.01, 1.11, 1.21, 1.31 and 1.41 s. They read 24, 19, 14, 10 and 10,
        // so the size steps by 5 and stops at 10.
        for (int i = 0; i < 5; ++i) {
            driver.advance(i == 0 ? 0.02 : 0.1);
            seen << int(notebook->defaultFontSize().value_or(0));
        }
        QCOMPARE(seen, (QList<int> { 24, 19, 14, 10, 10 }));
        if (endBy == "release")
            left->sendActionsForControlEvents(ControlEventTouchUpInside);
        else if (endBy == "dragExit")
            left->sendActionsForControlEvents(ControlEventTouchDragExit);
        else if (endBy == "hidden")
            settings->viewWillDisappear(false);
        else
            settings.reset();
        // After reset there is no controller left to ask. The check on the notebook below covers
        // that case.
        if (settings) {
            QVERIFY(!settings->repeatScheduled());
            QVERIFY(!settings->buttonDepressed());
        }
        // If any timer were still running, two seconds would step 200 down. The size staying at
        // 200 shows the hold really ended.
        notebook->setDefaultFontSize(200);
        driver.advance(2);
        QCOMPARE(notebook->defaultFontSize().value_or(0), 200.0);
        // The upper limit holds.
        if (settings) {
            // 500 lies above the limit. A right-arrow press, sent as down and up together, neither
            // raises it nor pulls it back.
            notebook->setDefaultFontSize(500);
            settings->fontSizeButton(1)->sendActionsForControlEvents(ControlEventTouchDown | ControlEventTouchUpInside);
            QCOMPARE(notebook->defaultFontSize().value_or(0), 500.0);
        }
    }

    // Clearing a page: one undo step, saved at once; text boxes kept, deleted, or nothing done.
    void clearPage_data()
    {
        // answer is the sheet button index. The plain sheet takes 0 or 1, and the sheet for a page
        // with text takes 0, 1 or 2.
        QTest::addColumn<bool>("withText");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("inkCleared");
        QTest::addColumn<int>("textLeft");
        QTest::newRow("no text, clear") << false << 0 << true << 0;
        QTest::newRow("no text, cancel") << false << 1 << false << 0;
        QTest::newRow("text, clear all") << true << 0 << true << 0;
        QTest::newRow("text, keep text") << true << 1 << true << 1;
        QTest::newRow("text, cancel") << true << 2 << false << 1;
    }
    void clearPage()
    {
        QFETCH(bool, withText);
        QFETCH(int, answer);
        QFETCH(bool, inkCleared);
        QFETCH(int, textLeft);
        DeskScene scene;
        // Ink goes on page 0, a forward turn stores it, and a turn back shows page 0 again.
        storePageWithInk(scene);
        scene.turnPage(false);
        Page* page = scene.desk->pageStore()->getPageManagedObject(0);
        QVERIFY(page);
        if (withText)
            addTextEntry(page);
        Settings* settings = openSettings(scene);
        QVERIFY(settings);
        tapRow(scene, settings, Settings::PageSection, Settings::ClearPageRow);
        QVERIFY(settings->visibleSheet());
        // The sheet's tag tells which of the two sheets came up.
        QCOMPARE(settings->visibleSheet()->tag(), withText ? int(Settings::ClearPageWithTextSheet) : int(Settings::ClearPageSheet));
        answerSheet(scene, answer);
        // Runs until idle so that the clear and its save both finish before anything is checked.
        scene.driver->runUntilIdle();
        InkSurface& ink = scene.desk->writingView()->ink();
        QCOMPARE(pageHasInk(ink.getUIImage()), !inkCleared);
        QCOMPARE(scene.desk->pageStore()->getPageManagedObject(0)->textEntries().size(), qsizetype(textLeft));
        // A clear closes the popover and makes one undo step. Undo brings the ink back, and redo
        // clears it again, so the stored check below still expects no ink.
        if (inkCleared) {
            QVERIFY(!scene.desk->settingsPopover());
            QCOMPARE(ink.undoManager().undoCount(), 1);
            scene.desk->undoButtonAction();
            QVERIFY(pageHasInk(ink.getUIImage()));
            scene.desk->redoButtonAction();
        }
        // Saved like any stroke: a store opened afresh reads the page as shown.
        const QMap<int, DeskScene::StoredPage> pages = scene.storedPages();
        // Page 0 as read from the store must agree with what the surface showed.
        QCOMPARE(pageHasInk(pages.value(0).ink), !inkCleared);
    }

    // Tags: a page never stored cannot be tagged (an alert says so, nothing is pushed); a
    // stored page's tags screen comes from the application's maker, at the settings' size.
    void tagsRow()
    {
        DeskScene scene;
        QList<Page*> asked;
        // Only the tags maker is supplied, and it records each page it is asked for.
        scene.desk->setNotebookSettingsScreens(NotebookSettingsScreens { {}, {}, [&asked](Page* page) {
            asked << page;
            return std::make_shared<ViewController>();
        } });
        Settings* settings = openSettings(scene);
        // The row is enabled even though the desk's page has never been stored.
        QVERIFY(settings->rowEnabled(Settings::PageSection, Settings::TagsRow));
        tapRow(scene, settings, Settings::PageSection, Settings::TagsRow);
        // The unstored page gives exactly one alert, and the maker is never called.
        const QList<AlertView*> alerts = scene.driver->findViews<AlertView>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->message(), localized("CannotTagEmptyPage"));
        QVERIFY(asked.isEmpty());
        // The alert is dismissed and the popover closed without animation before the stored case
        // is tried.
        QVERIFY(scene.driver->tapAlertButton(alerts[0], 0));
        scene.driver->advance(1);
        scene.desk->settingsPopover()->dismissPopoverAnimated(false);
        scene.driver->advance(1);

        // Ink is stored on page 0, then the desk returns to it.
        storePageWithInk(scene);
        scene.turnPage(false);
        settings = openSettings(scene);
        tapRow(scene, settings, Settings::PageSection, Settings::TagsRow);
        // The maker was asked once, and only for the stored page 0.
        QCOMPARE(asked, QList<Page*> { scene.desk->pageStore()->getPageManagedObject(0) });
        NavigationController* navigation = settings->navigationController();
        // The tags screen is pushed above the settings, making the stack two deep.
        QCOMPARE(navigation->viewControllers().size(), size_t(2));
        QCOMPARE(navigation->topViewController()->contentSizeForViewInPopover(), QSizeF(400, 600));
    }

    // A paper on a notebook of three stored pages: this page, this and new pages, all, cancel.
    void applyPaper_data()
    {
        // answer is the index of the apply sheet's button, from 0 to 3. changed says which of
        // pages 0, 1 and 2 end up with the paper. notebookChanged says whether the notebook's own
        // paper is set.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<bool>>("changed");
        QTest::addColumn<bool>("notebookChanged");
        QTest::newRow("all pages") << 0 << QList<bool> { true, true, true } << true;
        QTest::newRow("just this page") << 1 << QList<bool> { false, true, false } << false;
        QTest::newRow("this page and new ones") << 2 << QList<bool> { false, true, false } << true;
        QTest::newRow("cancel") << 3 << QList<bool> { false, false, false } << false;
    }
    void applyPaper()
    {
        QFETCH(int, answer);
        QFETCH(QList<bool>, changed);
        QFETCH(bool, notebookChanged);
        DeskScene scene;
        // After three stores the current index is 3. The two turns back land on page 1, the middle
        // one.
        for (int i = 0; i < 3; ++i)
            storePageWithInk(scene);
        scene.turnPage(false);
        scene.turnPage(false);
        QCOMPARE(int(scene.desk->pageCurlView()->currentPageIndex()), 1);
        const QString before = scene.notebook->paperTheme();
        const QString chosen = QString::fromLatin1(ThemeGUIDs::kPaperLegalPadYellow);
        // The chosen paper must differ from the current one, or an unchanged notebook could not be
        // told apart from a changed one.
        QVERIFY(before != chosen);
        Settings* settings = openSettings(scene);
        // Choosing the lined category pushes the paper picker.
        settings->categoryPickerCategorySelected(nullptr, QString::fromLatin1(ThemeGUIDs::kPaperCategoryLined));
        scene.driver->advance(1);
        auto* picker = dynamic_cast<PaperPickerViewController*>(settings->navigationController()->topViewController());
        QVERIFY(picker);
        // The paper's row is found by its position in the picker's list. It is scrolled to the top
        // so that its cell exists before the tap.
        const int row = int(picker->themesArray().indexOf(chosen));
        QVERIFY(row >= 0);
        picker->tableView()->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, 0), TableViewScrollPosition::Top, false);
        scene.driver->advance(0.1);
        TableViewCell* cell = picker->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0));
        QVERIFY(cell);
        scene.driver->tap(cell->convertPointToView(QPointF(200, 150), nullptr));
        scene.driver->advance(1);
        // Picking a paper raises the apply sheet rather than applying it straight away.
        QCOMPARE(settings->visibleSheet()->tag(), int(Settings::ApplyPaperSheet));
        answerSheet(scene, answer);
        scene.driver->runUntilIdle();
        QCOMPARE(scene.notebook->paperTheme() == chosen, notebookChanged);
        const QMap<int, DeskScene::StoredPage> pages = scene.storedPages();
        // All three pages remain stored whichever answer was given.
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pages.value(i).paper == chosen, changed[i]);
    }

    // For looking at: the settings and the paper list, upright and turned, at scale 2.
    void gallery_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << 1;
        QTest::newRow("landscape") << 3;
    }
    void gallery()
    {
        QFETCH(int, orientation);
        DeskScene scene(2, {}, orientation);
        // A category chooser is supplied so the picker can be opened for the second picture.
        scene.desk->setNotebookSettingsScreens(NotebookSettingsScreens {
            [](NotebookSettingsScreens::CategoryChosen) { return std::make_shared<ViewController>(); }, {}, {} });
        Settings* settings = openSettings(scene);
        QVERIFY(settings);
        const QString suffix = orientation == 1 ? QStringLiteral("portrait") : QStringLiteral("landscape");
        QImage shot = scene.driver->renderScene(2);
        TestPictures::save(shot, QStringLiteral("notebook-settings-%1.png").arg(suffix));
        // The controller is driven directly instead of by taps, because only the pictures are
        // kept.
        settings->categoryPickerCategorySelected(nullptr, QString::fromLatin1(ThemeGUIDs::kPaperCategoryLined));
        scene.driver->advance(1);
        TestPictures::save(scene.driver->renderScene(2), QStringLiteral("paper-picker-%1.png").arg(suffix));
        // Selecting the paper brings up the apply sheet for the third picture.
        settings->paperTemplateSelected(QString::fromLatin1(ThemeGUIDs::kPaperLegalPadYellow));
        scene.driver->advance(1);
        TestPictures::save(scene.driver->renderScene(2), QStringLiteral("apply-paper-%1.png").arg(suffix));
        // Button 3 is cancel, as in applyPaper, so no paper is applied when the test ends.
        settings->visibleSheet()->dismissWithClickedButtonIndex(3, false);
        scene.driver->advance(1);
    }
};

// Gives the test program its entry point, which runs TestNotebookSettings.
INKWARDEN_TEST_MAIN(TestNotebookSettings)

} // namespace test_NotebookSettings
#include "test_NotebookSettings.moc"
