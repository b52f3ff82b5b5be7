/*
 * Tests the shelf controller against a ShelfScreen fixture that has a store of its own. Some tests
 * are pure ShelfGrid layout math for each orientation. The rest use a shown shelf: tile frames,
 * title search, adding and editing through the notebook sheet, the options popover, the level
 * limit, opening and closing through the app's hand-over values, passcodes, rotation, groups, and
 * saved pictures. Each test builds a fresh ShelfScreen, adds items (kind 2 makes a group that can
 * take children), then calls show() to build the controller. The driver's advance moves animation
 * time forward. Results are read back through shownTitles, levelTitles and the fixture's app
 * record.
 */
#include "ShelfScreenFixture.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ActionLabel.h"
#include "core/ui_common/LabeledButton.h"
#include "core/ui_common/SmartMessageView.h"
#include "shelf/BookOpenAnimationView.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewTransition.h"
#include "platform/ui/Window.h"
#include "shelf/AddNotebookView.h"
#include "shelf/CustomPaperFlow.h"
#include "shelf/InkwardenViewController.h"
#include "shelf/PINController.h"
#include "shelf/ShelfPasscodeController.h"
#include "shelf/ShelfAppDelegate.h"
#include "shelf/ShelfGrid.h"
#include "shelf/ShelfItemView.h"
#include "shelf/ShelfLevel.h"
#include "shelf/ShelfScrollView.h"
#include "shelf/ShelfSettingsViewController.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_InkwardenViewController {

// The shelf screen against a store of its own: the grid of both orientations, levels and the
// title search, the limit and order of new notebooks, opening and closing with the hand-over
// values, and the rotation rules.
class TestInkwardenViewController : public QObject {
    Q_OBJECT
private slots:
    // Portrait rows hold four tiles at x 51, 223, 395 and 567, with rows 240 apart (y 69, 309).
    // Landscape rows hold five tiles at x 59, 248 up to 814, with rows 234 apart (y 63, 297). So
    // landscape index 6 is the second tile of the second row. Orientation 2 lays out like 1, and 4
    // like 3.
    void gridOfEachOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("portrait first") << 1 << 0 << QRectF(51, 69, 150, 200);
        QTest::newRow("portrait last of row") << 1 << 3 << QRectF(567, 69, 150, 200);
        QTest::newRow("portrait second row") << 1 << 4 << QRectF(51, 309, 150, 200);
        QTest::newRow("upside down as portrait") << 2 << 5 << QRectF(223, 309, 150, 200);
        QTest::newRow("landscape first, widened") << 3 << 0 << QRectF(59, 63, 151, 200);
        QTest::newRow("landscape fifth") << 4 << 4 << QRectF(814, 63, 151, 200);
        QTest::newRow("landscape second row") << 3 << 6 << QRectF(248, 297, 151, 200);
    }

    void gridOfEachOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(int, index);
        QFETCH(QRectF, frame);
        // The grid is built for the screen width of the orientation: 1024 when ShelfGrid calls it
        // landscape, otherwise 768.
        const double width = ShelfGrid::isLandscape(orientation) ? 1024 : 768;
        QCOMPARE(ShelfGrid(orientation, width).frameForIndex(index), frame);
    }

    // The height is the number of rows times the row step, plus 30 and 44. Portrait, 17 items in
    // rows of four make 5 rows: 5 × 240 + 74 = 1274. Landscape, 15 items in rows of five make 3
    // rows: 3 × 234 + 74 = 776. A sixteenth item starts a fourth row: 1010. An empty portrait
    // shelf still gets 1004, a floor above the 74 that zero rows would give.
    void contentHeight_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("height");
        QTest::newRow("portrait empty") << 1 << 0 << 1004.0;
        QTest::newRow("portrait 17") << 1 << 17 << 5.0 * 240 + 30 + 44;
        QTest::newRow("landscape 15") << 3 << 15 << 776.0;
        QTest::newRow("landscape 16") << 3 << 16 << 4.0 * 234 + 30 + 44;
    }

    void contentHeight()
    {
        QFETCH(int, orientation);
        QFETCH(int, count);
        QFETCH(double, height);
        QCOMPARE(ShelfGrid(orientation, ShelfGrid::isLandscape(orientation) ? 1024 : 768).contentHeight(count), height);
    }

    void tilesStandOnTheGridOfTheScreen_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRectF>("sixth");
        QTest::newRow("portrait") << 1 << QRectF(223, 309, 150, 200);
        QTest::newRow("landscape") << 3 << QRectF(59, 297, 151, 200);
    }

    void tilesStandOnTheGridOfTheScreen()
    {
        QFETCH(int, orientation);
        QFETCH(QRectF, sixth);
        ShelfScreen shelf;
        for (int i = 1; i <= 7; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        InkwardenViewController& c = shelf.show(orientation);
        // Seven added books plus the fixture's sample notebook make eight tiles.
        QCOMPARE(int(c.shelfItems().size()), 8); // with the sample notebook
        // Index 5 is the sixth tile. In portrait it is the second of the second row (223, 309). In
        // landscape it is the first of the second row (59, 297), since a landscape row holds five.
        QCOMPARE(c.shelfItems()[5]->frame(), sixth);
        // The shelf opens scrolled down by 44 in both orientations. At the top level the title is
        // the app's localized name and the back button is hidden.
        QCOMPARE(c.shelfScrollView()->contentOffset(), QPointF(0, 44));
        QCOMPARE(c.titleLabel()->text(), localized("Inkwarden"));
        QVERIFY(c.backButton()->isHidden());
    }

    // Search folds case and accents and takes % and _ literally. At the top level it shows a group
    // when the group's own title or any child's title matches; "CAFE" shows Kitchen through its
    // child "café bills". Inside a group only the children are searched, and an empty search lists
    // them all in their order.
    void searchShowsGroupsOfMatchingChildren_data()
    {
        QTest::addColumn<bool>("insideGroup");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("child shows its group") << false << "recipe" << QStringList { "Kitchen" };
        QTest::newRow("accent and case folded") << false << "CAFE" << QStringList { "Café notes", "Kitchen" };
        QTest::newRow("group title itself") << false << "kitch" << QStringList { "Kitchen" };
        QTest::newRow("percent is no wildcard") << false << "%" << QStringList { "100% done" };
        QTest::newRow("underscore is no wildcard") << false << "a_b" << QStringList();
        QTest::newRow("inside: matching children only") << true << "recipe" << QStringList { "Recipes" };
        QTest::newRow("inside: empty shows all") << true << "" << QStringList { "Recipes", "Menus", "café bills" };
    }

    void searchShowsGroupsOfMatchingChildren()
    {
        QFETCH(bool, insideGroup);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        ShelfScreen shelf;
        shelf.add("Café notes");
        ShelfItem* group = shelf.add("Kitchen", 2);
        shelf.add("100% done");
        // Only an underscore read as a one-character wildcard would let "a_b" match this title.
        shelf.add("axb");
        shelf.add("Recipes", 0, group);
        shelf.add("Menus", 0, group);
        shelf.add("café bills", 0, group);
        if (insideGroup)
            shelf.fixture.settings()->setActiveParentShelfItem(group);
        InkwardenViewController& c = shelf.show();
        c.setSearchText(search);
        QCOMPARE(shelf.shownTitles(), shown);
        QCOMPARE(c.titleLabel()->text(), insideGroup ? QStringLiteral("Kitchen") : localized("Inkwarden"));
    }

    // A new notebook lands last, every item of the level (hidden by the search or not) numbered
    // 0..n-1 in the order the user had, and the search is cleared.
    void newNotebookLandsLastAndRenumbersTheLevel()
    {
        ShelfScreen shelf;
        // The last argument is the stored position: Alpha and Beta share 7, the group is at 12,
        // Gamma at 30, and Fresh is made at 5555. The expected order follows those numbers, with
        // Fresh last.
        shelf.add("Alpha", 0, nullptr, 7);
        shelf.add("Beta", 0, nullptr, 7); // a collision left by older data
        shelf.add("Gamma", 0, nullptr, 30);
        ShelfItem* group = shelf.add("Group", 2, nullptr, 12);
        shelf.add("Inside", 0, group, 4);
        InkwardenViewController& c = shelf.show();
        // Hides every item but Gamma, so the renumbering must also reach items the search does not
        // show.
        c.setSearchText("gamma");
        QCOMPARE(shelf.shownTitles(), QStringList { "Gamma" });
        ShelfItem* made = shelf.add("Fresh", 0, nullptr, 5555);
        // A sheet tagged as the notebook sheet is mounted by hand, so the callback has a sheet to
        // take down.
        auto sheet = std::make_shared<AddNotebookView>(c.view()->bounds(), nullptr);
        sheet->setTag(InkwardenViewController::kNotebookSheetTag);
        c.view()->addSubview(sheet);
        c.addNotebookViewShelfItemAdded(sheet.get(), made);
        QVERIFY(!sheet->superview());
        QCOMPARE(c.searchText(), QString());
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Alpha", "Beta", "Group", "Gamma", "Fresh" }));
        QCOMPARE(shelf.levelTitles(group), (QStringList { "(misnumbered)", "Inside" })); // other levels untouched
        QCOMPARE(c.shelfItems().back()->shelfItemManagedObject(), made);
        // The new tile's home is the grid slot for index 5, after the sample notebook and the four
        // older top-level items.
        QCOMPARE(c.shelfItems().back()->home(), c.frameForIndex(5));
        // Reopening reads the store afresh, so the new order must have been written there and not
        // only kept in memory.
        shelf.fixture.reopen();
        QCOMPARE(shelf.levelTitles().last(), QStringLiteral("Fresh")); // committed
    }

    void newInsideAGroupLandsInThatGroup()
    {
        ShelfScreen shelf;
        ShelfItem* group = shelf.add("Group", 2, nullptr, 2);
        shelf.add("One", 0, group, 1); // numbered apart from its place until the level is renumbered
        shelf.fixture.settings()->setActiveParentShelfItem(group);
        InkwardenViewController& c = shelf.show();
        ShelfItem* made = shelf.add("Two", 0, nullptr, 5555);
        // With the group active, a notebook created at the top level and reported with no sheet is
        // moved into the group and placed after One.
        c.addNotebookViewShelfItemAdded(nullptr, made);
        QCOMPARE(made->parentShelfItem(), group);
        QCOMPARE(shelf.levelTitles(group), (QStringList { "One", "Two" }));
    }

    // New lays the real sheet over the shelf; Create puts the notebook last on the shelf and
    // takes the sheet away.
    void newShowsTheSheetAndCreateAddsTheNotebookLast()
    {
        ShelfScreen shelf;
        shelf.add("Alpha", 0, nullptr, 2); // numbered apart from its place until the level is renumbered
        InkwardenViewController& c = shelf.show();
        // The tap goes through the real add button; the sheet must fill the controller's view and
        // report to the controller as its delegate.
        QVERIFY(shelf.driver.tapView(c.addButton()));
        shelf.driver.advance(1);
        AddNotebookView* sheet = c.notebookSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->superview(), c.view().get());
        QCOMPARE(sheet->frame(), c.view()->bounds());
        QCOMPARE(sheet->delegate(), static_cast<AddNotebookViewDelegate*>(&c));
        // Saving must give back a non-empty result for the rendered scene.
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-with-notebook-sheet.png").isEmpty());

        sheet->notebookTitleTextField()->setText(QStringLiteral("Biology"));
        QVERIFY(shelf.driver.tapView(sheet->createButton()));
        // Two seconds give the sheet time to leave after Create.
        shelf.driver.advance(2);
        QVERIFY(!c.notebookSheet());
        QCOMPARE(c.shelfItems().back()->shelfItemManagedObject()->title(), QStringLiteral("Biology"));
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Alpha", "Biology" }));
    }

    // A tile's edit action opens the sheet on that notebook.
    void editActionShowsTheSheetForTheNotebook()
    {
        ShelfScreen shelf;
        ShelfItem* alpha = shelf.add("Alpha");
        InkwardenViewController& c = shelf.show();
        // Calls the tile's edit action directly; the sheet must open on that notebook rather than
        // a new one, and Close must remove it.
        c.shelfItemEditSelected(c.tileForItem(alpha));
        QVERIFY(c.notebookSheet());
        QCOMPARE(c.notebookSheet()->shelfItemManagedObject(), alpha);
        c.notebookSheet()->closeButtonAction();
        QVERIFY(!c.notebookSheet());
    }

    // The sheet's create-paper tile of "CUSTOM" opens the photo-paper flow's sheet.
    void theSheetsCreatePaperTileReachesTheFlow()
    {
        ShelfScreen shelf;
        InkwardenViewController& c = shelf.show();
        c.addButtonAction();
        AddNotebookView* sheet = c.notebookSheet();
        QVERIFY(sheet);
        // Fills the sheet's paper tiles for the custom category; flush lays them out before the
        // last tile, the create-paper one, is tapped.
        sheet->populatePapersScrollView(QLatin1String(PaperThemes::kCustomCategory));
        shelf.driver.flush();
        View* create = sheet->papersArray().back().get();
        QVERIFY(shelf.driver.tapView(create));
        shelf.driver.advance(1);
        PopoverController* popover = sheet->customPaperFlow()->customPaperPopover();
        QVERIFY(popover);
        QVERIFY(popover->isPopoverVisible());
        QCOMPARE(sheet->customPaperFlow()->customPaperButton(), create);
        // Dismissing the sheet's popovers must also clear the flow's custom paper popover once the
        // animation has run.
        sheet->dismissPopovers();
        shelf.driver.advance(1);
        QVERIFY(!sheet->customPaperFlow()->customPaperPopover());
    }

    // Options shows the settings popover from the button; a theme change there redraws the shelf.
    void optionsShowTheSettingsAndAThemeChangeRedrawsTheShelf()
    {
        ShelfScreen shelf;
        InkwardenViewController& c = shelf.show();
        QVERIFY(shelf.driver.tapView(c.optionsButton()));
        shelf.driver.advance(1);
        PopoverController* popover = c.settingsPopover();
        QVERIFY(popover);
        QVERIFY(popover->isPopoverVisible());
        auto* navigation = dynamic_cast<NavigationController*>(popover->contentViewController());
        QVERIFY(navigation);
        auto* settings = dynamic_cast<ShelfSettingsViewController*>(navigation->topViewController());
        QVERIFY(settings);
        // The settings page reports back to the controller as its delegate.
        QCOMPARE(settings->delegate(), static_cast<ShelfSettingsViewControllerDelegate*>(&c));
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-with-options.png").isEmpty());

        const QImage before = c.toolbarImageView()->image();
        // The theme is changed in settings and committed before the picker callback runs. After
        // the callback, the shared theme object must read 1 and the toolbar image must have
        // changed.
        shelf.fixture.settings()->setShelfTheme(1);
        shelf.commit();
        settings->shelfThemePickerDelegateShelfThemeChanged();
        QCOMPARE(ShelfThemes::sharedShelfThemes().currentTheme(), 1);
        QVERIFY(c.toolbarImageView()->image() != before);
        // Puts the shared theme object back to 0, since it is not rebuilt with each fixture.
        ShelfThemes::sharedShelfThemes().setCurrentTheme(0);

        // Finishing a rotation must take the options popover away.
        c.didRotateFromInterfaceOrientation(1);
        QVERIFY(!c.settingsPopover());
    }

    // The limit counts the whole level, not only the tiles a search shows.
    void newIsRefusedOnAFullLevel_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("99, no search") << 99 << "" << true;
        QTest::newRow("100, no search") << 100 << "" << false;
        QTest::newRow("100, search shows 3") << 100 << "special" << false;
        QTest::newRow("99, search shows 3") << 99 << "special" << true;
    }

    void newIsRefusedOnAFullLevel()
    {
        QFETCH(int, items);
        QFETCH(QString, search);
        QFETCH(bool, sheet);
        ShelfScreen shelf;
        // Adds items − 1 books, and the sample notebook brings the level to exactly items. The
        // first three titles contain "Special", so the search "special" shows three tiles whatever
        // the count.
        for (int i = 1; i < items; ++i)
            shelf.add(i <= 3 ? QStringLiteral("Special %1").arg(i) : QStringLiteral("Book %1").arg(i));
        InkwardenViewController& c = shelf.show();
        c.setSearchText(search);
        int sheets = 0;
        // Replaces the real sheet with a counter, so the test only counts requests for a new sheet
        // (a null item).
        c.setNotebookSheetPresenter([&](InkwardenViewController&, ShelfItem* item) {
            QCOMPARE(item, nullptr);
            ++sheets;
        });
        QVERIFY(shelf.driver.tapView(c.addButton()));
        QCOMPARE(sheets, sheet ? 1 : 0);
        QList<SmartMessageView*> messages = shelf.driver.findViews<SmartMessageView>(c.view().get());
        QCOMPARE(messages.size(), sheet ? 0 : 1);
        if (sheet)
            return;
        // The refusal shows as a message view with the localized text, and no sheet is asked for.
        QCOMPARE(messages.first()->messageLabel()->text(), localized("CannotCreateNotebook"));
        // While the message shows, the view ignores touches; 2.1 seconds later the message is gone
        // and touches work again.
        QVERIFY(!c.view()->isUserInteractionEnabled());
        shelf.driver.advance(2.1);
        QVERIFY(c.view()->isUserInteractionEnabled());
        QVERIFY(shelf.driver.findViews<SmartMessageView>(c.view().get()).isEmpty());
    }

    // Opening hands the shelf's place over (under the page-storage lock) and switches on the next
    // turn; the shelf built when the notebook closes comes back to the same offset and frame.
    void openThenCloseRestoresOffsetAndFrame()
    {
        ShelfScreen shelf;
        for (int i = 1; i <= 30; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        InkwardenViewController& c = shelf.show();
        c.shelfScrollView()->setContentOffset(QPointF(0, 900));
        // Tile 21 lies in row 5 of the portrait grid (21 / 4), at y 69 + 5 × 240 = 1269. That is
        // on screen below an offset of 900.
        ShelfItemView* tile = c.shelfItems()[21].get();
        ShelfItem* item = tile->shelfItemManagedObject();
        // The cover rect in the controller's view coordinates is what the hand-over must record
        // and what the close animation must aim for.
        const QRectF cover = tile->convertRectToView(tile->shelfItemImage()->frame(), c.view().get());
        shelf.driver.tap(tile->convertPointToView(tile->shelfItemImage()->frame().center(), nullptr));
        // At the tap, before any animation, the offset, the cover frame and orientation 1 are
        // stored under the lock. The add button is blocked, but no desk is opened yet.
        QVERIFY(shelf.app.lockedWhileHandingOver);
        QVERIFY(shelf.app.values.hasShelfStateInfo);
        QCOMPARE(shelf.app.values.shelfContentOffset, QPointF(0, 900));
        QCOMPARE(shelf.app.values.activeShelfItemFrame, cover);
        QCOMPARE(shelf.app.values.pastShelfOrientation, 1);
        QVERIFY(c.bookOpenAnimationView());
        QVERIFY(!c.addButton()->isUserInteractionEnabled());
        QVERIFY(shelf.app.desks.isEmpty());
        // The book opens, then the next turn switches: the grid is gone, the loading message is
        // there but not yet drawn, so it does not flash over the opened page.
        shelf.driver.advance(BookOpenAnimationView::kDuration + BookOpenAnimationView::kToolbarSlideDuration + 0.05);
        QVERIFY(!c.shelfScrollView());
        const QList<SmartMessageView*> messages = shelf.driver.findViews<SmartMessageView>(c.view().get());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(shelf.app.desks, QList<ShelfItem*> { item });
        QVERIFY(messages.first()->presentationAlpha() < 0.01);
        // A screen that is still waiting a moment later shows it.
        shelf.driver.advance(1);
        QCOMPARE(messages.first()->presentationAlpha(), 1.0);

        // The desk closes the notebook: a new shelf.
        shelf.controller->view()->removeFromSuperview();
        InkwardenViewController& next = shelf.show();
        next.prepareForBookCloseAnimation(item);
        QVERIFY(!next.addButton()->isUserInteractionEnabled());
        QVERIFY(next.bookOpenAnimationView());
        next.bookCloseAnimationForShelfItem(item);
        // The new shelf starts from the stored offset of 900, and the close target equals the
        // cover rect recorded at opening.
        QCOMPARE(next.shelfScrollView()->contentOffset(), QPointF(0, 900));
        QCOMPARE(next.lastBookCloseTarget(), cover);
        shelf.driver.advance(1); // the book closes into the tile
        QVERIFY(next.addButton()->isUserInteractionEnabled());
        QVERIFY(!next.bookOpenAnimationView());
    }

    void openWithoutADeskKeepsTheShelf()
    {
        ShelfScreen shelf;
        // With no desk, the open request is still recorded, but the shelf must stay as it was. The
        // grid, the search text and the add button survive, and no loading message is left.
        shelf.app.hasDesk = false;
        InkwardenViewController& c = shelf.show();
        c.setSearchText("sample");
        c.shelfItemWasTapped(c.shelfItems().front().get());
        shelf.driver.advance(2);
        QCOMPARE(shelf.app.desks.size(), 1);
        QVERIFY(c.shelfScrollView());
        QCOMPARE(shelf.shownTitles(), QStringList { localized("SampleNotebook") });
        QCOMPARE(c.searchText(), QStringLiteral("sample"));
        QVERIFY(shelf.driver.findViews<SmartMessageView>(c.view().get()).isEmpty());
        QVERIFY(c.addButton()->isUserInteractionEnabled());
    }

    // A locked notebook never opens without its passcode; after a verified one it opens under
    // the same page-storage lock as an unlocked one.
    void lockedNotebookOpensOnlyAfterItsPasscode()
    {
        ShelfScreen shelf;
        ShelfItem* locked = shelf.add("Secret");
        locked->setPasscode(1234);
        InkwardenViewController& c = shelf.show();
        ShelfItemView* tile = c.tileForItem(locked);
        c.shelfItemWasTapped(tile);
        QVERIFY(c.pinPopover()); // the keypad asks
        // A second with the keypad up must neither open a desk nor write hand-over values.
        shelf.driver.advance(1);
        QVERIFY(shelf.app.desks.isEmpty());
        QVERIFY(!shelf.app.values.hasShelfStateInfo);
        // Called directly as the step after a verified passcode; from here the item opens like an
        // unlocked one.
        c.continueAfterPasscode(tile);
        QVERIFY(shelf.app.lockedWhileHandingOver);
        shelf.driver.advance(2);
        QCOMPARE(shelf.app.desks, QList<ShelfItem*> { locked });
    }

    // The keypad's answers reach the shelf through its passcode flow: a verified passcode opens
    // the keypad's notebook; the last wrong one closes the keypad with the notice, opening nothing.
    void keypadAnswersContinueOrRefuse_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::newRow("verified") << true;
        QTest::newRow("tries used up") << false;
    }
    void keypadAnswersContinueOrRefuse()
    {
        QFETCH(bool, verified);
        ShelfScreen shelf;
        ShelfItem* locked = shelf.add("Secret");
        locked->setPasscode(1234);
        InkwardenViewController& c = shelf.show();
        c.shelfItemWasTapped(c.tileForItem(locked));
        shelf.driver.advance(1);
        QVERIFY(c.pinPopover() && c.pinPopover()->isPopoverVisible());
        auto* navigation = dynamic_cast<NavigationController*>(c.pinPopover()->contentViewController());
        auto* keypad = navigation ? dynamic_cast<PINController*>(navigation->topViewController()) : nullptr;
        QVERIFY(keypad);
        // The keypad's delegate is the controller's passcode flow, not the controller itself.
        QCOMPARE(keypad->delegate(), static_cast<PINControllerDelegate*>(&c.passcodes()));
        if (verified)
            keypad->delegate()->pinVerified(keypad);
        else
            keypad->delegate()->pinReset(keypad);
        QVERIFY(!c.pinPopover());
        QCOMPARE(AlertView::visibleAlerts().size(), verified ? 0 : 1);
        shelf.driver.advance(2);
        QCOMPARE(shelf.app.desks, verified ? QList<ShelfItem*> { locked } : QList<ShelfItem*>());
        if (!verified)
            AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    }

    // After a rotation while the notebook was open the shelf scrolls to the notebook's tile; a
    // notebook without a tile still gets a landing place of a cover's size, never a zero one.
    void closeAfterRotationScrollsToTheTile_data()
    {
        QTest::addColumn<bool>("hasTile");
        QTest::newRow("tile shown") << true;
        QTest::newRow("no tile (search hides it)") << false;
    }

    void closeAfterRotationScrollsToTheTile()
    {
        QFETCH(bool, hasTile);
        ShelfScreen shelf;
        for (int i = 1; i <= 40; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        ShelfItem* item = shelf.add("Far down");
        // The hand-over says the shelf was last in orientation 1 at offset 2000, while the new
        // shelf is shown in 3. With "book 1" as the search, "Far down" is filtered out and has no
        // tile.
        shelf.app.values.hasShelfStateInfo = true;
        shelf.app.values.pastShelfOrientation = 1;
        shelf.app.values.shelfContentOffset = QPointF(0, 2000);
        shelf.app.values.activeShelfItemFrame = QRectF(60, 500, 132, 151);
        shelf.app.values.titleSearchKeyword = hasTile ? QString() : QStringLiteral("book 1");
        InkwardenViewController& c = shelf.show(3);
        c.prepareForBookCloseAnimation(item);
        c.bookCloseAnimationForShelfItem(item);
        const QRectF target = c.lastBookCloseTarget();
        QVERIFY(target.width() > 0 && target.height() > 0);
        if (!hasTile) {
            // Without a tile the target keeps the stored cover's 132 × 151 size instead of
            // collapsing to zero.
            QCOMPARE(target.size(), QSizeF(132, 151));
            return;
        }
        ShelfItemView* tile = c.tileForItem(item);
        const QRectF visible(c.shelfScrollView()->contentOffset(), c.shelfScrollView()->frame().size());
        // The shelf scrolls so the tile sits wholly inside the visible rect, and the target is its
        // cover image in view coordinates.
        QVERIFY(visible.contains(tile->frame()));
        QCOMPARE(target, tile->convertRectToView(tile->shelfItemImage()->frame(), c.view().get()));
    }

    void rotationRelaysAndHidesTheSearchNearTheTop_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("search");
        QTest::addColumn<double>("after");
        // Offsets of 10 and 54 end at 44, hiding the search bar, while 300 is kept. With a search
        // active, an offset of 0 stays at 0.
        QTest::newRow("near the top") << 10.0 << "" << 44.0;
        QTest::newRow("at 54") << 54.0 << "" << 44.0;
        QTest::newRow("further down") << 300.0 << "" << 300.0;
        QTest::newRow("with a search") << 0.0 << "Sam" << 0.0;
    }

    void rotationRelaysAndHidesTheSearchNearTheTop()
    {
        QFETCH(double, offset);
        QFETCH(QString, search);
        QFETCH(double, after);
        ShelfScreen shelf;
        for (int i = 1; i <= 30; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        InkwardenViewController& c = shelf.show();
        c.setSearchText(search);
        c.shelfScrollView()->setContentOffset(QPointF(0, offset));
        shelf.rotate(3);
        QCOMPARE(c.shelfScrollView()->contentOffset().y(), after);
        QCOMPARE(c.shelfItems()[0]->frame(), QRectF(59, 63, 151, 200));
        // Landscape bar layout: the title is 300 wide and centred in 1024, so x = (1024 − 300) / 2
        // = 362. Add ends 10 from the right edge (967 + 47 = 1014), and Edit ends 10 to its left
        // (910 + 47 = 957).
        QCOMPARE(c.titleLabel()->frame(), QRectF(362, 0, 300, 44));
        QCOMPARE(c.addButton()->frame(), QRectF(967, 8, 47, 30));
        QCOMPARE(c.editButton()->frame(), QRectF(910, 8, 47, 30));
        // The fixture's app records exactly one dismissal from the rotation.
        QCOMPARE(shelf.app.dismissals, 1);
    }

    void groupsOpenInPlaceAndBackReturns()
    {
        ShelfScreen shelf;
        // Twenty books plus the sample notebook put the group at index 21, in row 5 at y 1269,
        // below the first screen.
        for (int i = 1; i <= 20; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        ShelfItem* group = shelf.add("", 2);
        shelf.add("Inside", 0, group);
        InkwardenViewController& c = shelf.show();
        c.shelfItemWasTapped(c.tileForItem(group));
        QCOMPARE(c.parentShelfItem(), group);
        QCOMPARE(shelf.fixture.settings()->activeParentShelfItem(), group);
        // The group's title is empty, so the bar falls back to the app's name.
        QCOMPARE(c.titleLabel()->text(), localized("Inkwarden")); // untitled group
        QVERIFY(!c.backButton()->isHidden());
        QCOMPARE(shelf.shownTitles(), QStringList { "Inside" });
        shelf.driver.advance(0.5); // the flip into the group
        QVERIFY(shelf.driver.tapView(c.backButton()));
        QCOMPARE(c.parentShelfItem(), nullptr);
        QCOMPARE(shelf.fixture.settings()->activeParentShelfItem(), nullptr);
        ShelfItemView* tile = c.tileForItem(group);
        const QRectF visible(c.shelfScrollView()->contentOffset(), c.shelfScrollView()->frame().size());
        // Back must scroll the grid so the group's tile, far below the opening offset, is fully
        // visible.
        QVERIFY(visible.contains(tile->frame()));
    }

    void groupsFlipInFromTheRightAndOutFromTheLeft()
    {
        ShelfScreen shelf;
        shelf.addMany(3, "Book");
        ShelfItem* group = shelf.add("Garden", 2);
        shelf.add("Seeds", 0, group);
        InkwardenViewController& c = shelf.show();
        c.shelfItemWasTapped(c.tileForItem(group));
        // Entering a group flips from the right and caches the content; the group's children are
        // already loaded when the flip starts.
        ViewTransition* in = ViewTransition::transitionForView(c.view().get());
        QVERIFY(in);
        QCOMPARE(in->transition(), ViewAnimationTransition::FlipFromRight);
        QVERIFY(in->cachesContent());
        QCOMPARE(shelf.shownTitles(), QStringList { "Seeds" }); // loaded before the flip shows it
        QVERIFY(!shelf.driver.tapView(c.backButton())); // nothing on the shelf takes touches meanwhile
        const QImage flippedIn = in->newContent();
        shelf.driver.advance(0.5);
        QVERIFY(!ViewTransition::transitionForView(c.view().get()));
        QCOMPARE(c.titleLabel()->text(), QStringLiteral("Garden"));
        // Once the flip ends, a fresh render of the view at the same pixel ratio must equal the
        // image the transition ended on.
        QCOMPARE(c.view()->renderToImage(flippedIn.devicePixelRatio()), flippedIn);

        QVERIFY(shelf.driver.tapView(c.backButton()));
        ViewTransition* out = ViewTransition::transitionForView(c.view().get());
        QVERIFY(out);
        // Leaving flips from the left, and the parent is cleared at the tap rather than at the end
        // of the flip.
        QCOMPARE(out->transition(), ViewAnimationTransition::FlipFromLeft);
        QCOMPARE(c.parentShelfItem(), nullptr);
        const QImage flippedOut = out->newContent();
        shelf.driver.advance(0.5);
        QVERIFY(!ViewTransition::transitionForView(c.view().get()));
        QCOMPARE(c.titleLabel()->text(), localized("Inkwarden"));
        QVERIFY(c.backButton()->isHidden());
        QVERIFY(c.tileForItem(group));
        QCOMPARE(c.view()->renderToImage(flippedOut.devicePixelRatio()), flippedOut);
    }

    void picturesOfEnteringAGroup()
    {
        ShelfScreen shelf;
        const char* covers[] = { ThemeGUIDs::kCoverClassicRed, ThemeGUIDs::kCoverClassicBlack };
        const QStringList titles { "Lecture notes", "Garden plans", "Meeting notes", "Sketches", "Travel journal" };
        for (int i = 0; i < titles.size(); ++i)
            shelf.add(titles[i])->setCoverTheme(QString::fromLatin1(covers[i % 2]));
        ShelfItem* group = shelf.add("Work", 2);
        group->setGroupNapkinColor(1);
        for (int i = 0; i < 3; ++i)
            shelf.add(QStringLiteral("Project %1").arg(i + 1), 0, group)->setCoverTheme(QString::fromLatin1(covers[i % 2]));
        InkwardenViewController& c = shelf.show();
        // One second lets the shelf settle before the group is entered.
        shelf.driver.advance(1);
        c.shelfItemWasTapped(c.tileForItem(group));
        // Saves four frames of the flip into the group, 0.1 seconds apart.
        for (int frame = 1; frame <= 4; ++frame) {
            shelf.driver.advance(0.1);
            const QString name = QStringLiteral("shelf-group-flip-%1.png").arg(frame);
            QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), name).isEmpty());
        }
    }

    void editModeShowsTileButtonsAndTapEdits()
    {
        ShelfScreen shelf;
        InkwardenViewController& c = shelf.show();
        ShelfItemView* tile = c.shelfItems().front().get();
        QVERIFY(!tile->deleteButton()); // made when edit mode first needs it
        QVERIFY(shelf.driver.tapView(c.editButton()));
        QVERIFY(c.editButton()->isSelected());
        // In edit mode the Edit button is selected and its caption reads the localized Done.
        QCOMPARE(c.editButton()->captionLabel()->text(), localized("Done"));
        QVERIFY(!tile->deleteButton()->isHidden());
        c.shelfItemWasTapped(tile); // edit mode: the tile's edit action instead of opening
        shelf.driver.runUntilIdle();
        QVERIFY(shelf.app.desks.isEmpty());
        QVERIFY(c.notebookSheet()); // the tile's edit action shows the sheet over the shelf
        QCOMPARE(c.notebookSheet()->shelfItemManagedObject(), tile->shelfItemManagedObject());
        c.notebookSheet()->closeButtonAction();
        QVERIFY(shelf.driver.tapView(c.editButton()));
        // Leaving edit mode hides the delete button again but keeps it.
        QVERIFY(tile->deleteButton()->isHidden());
    }

    void picturesOfTheShelf_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("name");
        QTest::newRow("portrait") << 1 << "" << "shelf-portrait.png";
        QTest::newRow("landscape") << 3 << "" << "shelf-landscape.png";
        QTest::newRow("search") << 1 << "no" << "shelf-search.png";
        // "*edit" is a marker that taps Edit instead of searching.
        QTest::newRow("edit mode") << 1 << "*edit" << "shelf-edit.png";
    }

    void picturesOfTheShelf()
    {
        QFETCH(int, orientation);
        QFETCH(QString, search);
        QFETCH(QString, name);
        ShelfScreen shelf;
        shelf.fixture.settings()->setShowDateOnShelf(true);
        const char* covers[] = { ThemeGUIDs::kCoverClassicRed, ThemeGUIDs::kCoverClassicBlack };
        const QStringList titles { "Lecture notes", "Garden plans", "Meeting notes", "Sketches", "Travel journal",
            "Recipes", "Ideas" };
        for (int i = 0; i < titles.size(); ++i) {
            ShelfItem* item = shelf.add(titles[i]);
            item->setCoverTheme(QString::fromLatin1(covers[i % 2]));
        }
        ShelfItem* group = shelf.add("Work", 2);
        group->setGroupNapkinColor(1);
        for (int i = 0; i < 3; ++i)
            shelf.add(QStringLiteral("Project %1").arg(i + 1), 0, group)->setCoverTheme(QString::fromLatin1(covers[i % 2]));
        ShelfItem* plain = shelf.add("", 2);
        shelf.add("Notes", 0, plain);
        // A notebook with a passcode, so the picture includes a locked tile.
        shelf.add("Diary")->setPasscode(1111);
        InkwardenViewController& c = shelf.show(orientation);
        if (search == QLatin1String("*edit")) {
            QVERIFY(shelf.driver.tapView(c.editButton()));
        } else if (!search.isEmpty()) {
            c.setSearchText(search);
            // Scrolls to the very top after the search, so the search field appears in the
            // picture.
            c.shelfScrollView()->setContentOffset(QPointF(0, 0));
        }
        shelf.driver.advance(1);
        const QImage picture = shelf.driver.renderScene(2);
        QVERIFY(!TestPictures::save(picture, name).isEmpty());
    }

    void picturesOfABookOpeningAndClosing()
    {
        ShelfScreen shelf;
        for (int i = 1; i <= 6; ++i)
            shelf.add(QStringLiteral("Book %1").arg(i));
        InkwardenViewController& c = shelf.show();
        // Index 5 is the sixth tile; the same item is later closed into a new shelf.
        ShelfItemView* tile = c.shelfItems()[5].get();
        ShelfItem* item = tile->shelfItemManagedObject();
        c.shelfItemWasTapped(tile);
        shelf.driver.advance(0.2);
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-book-opening.png").isEmpty());
        shelf.driver.advance(2);
        shelf.controller->view()->removeFromSuperview();
        InkwardenViewController& next = shelf.show();
        next.prepareForBookCloseAnimation(item);
        next.bookCloseAnimationForShelfItem(item);
        // 0.3 seconds catches the close midway; two more seconds show the book back in its tile.
        shelf.driver.advance(0.3);
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-book-closing.png").isEmpty());
        shelf.driver.advance(2);
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-book-closed.png").isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestInkwardenViewController)

} // namespace test_InkwardenViewController

#include "test_InkwardenViewController.moc"
