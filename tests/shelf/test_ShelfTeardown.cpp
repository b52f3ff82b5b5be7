/*
 * Builds a small shelf with a group holding one item, a passcode-locked item and a plain item.
 * Each data row brings up one overlay and, after only 0.1 of its fade-in, destroys the whole
 * shelf. The main run loop then runs on a manual clock so that anything queued during teardown
 * still fires. The test passes only if no action sheet is still listed as visible.
 */
#include "ShelfScreenFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PopoverController.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ShelfTeardown {

namespace {
// Which overlay a data row brings up. It is stored in the data table as an int and cast back with
// Shown(shown).
enum Shown { TileKeypad, OpeningKeypad, Options, GroupSettings, PasscodeSettings, DeleteSheet, NotebookSheet };
} // namespace

// The shelf's window going away (the application quitting) with one of the shelf's popovers,
// sheets or alerts up ends cleanly: the tiles and the controller let go of what they show while
// the window can still take it back. Run under the sanitizers, a use of the half-destroyed
// window fails the test.
class TestShelfTeardown : public QObject {
    Q_OBJECT
private slots:
    void quittingWithSomethingUpEndsCleanly_data()
    {
        QTest::addColumn<int>("shown");
        QTest::newRow("a tile's passcode keypad") << int(TileKeypad);
        QTest::newRow("the keypad before opening") << int(OpeningKeypad);
        QTest::newRow("options") << int(Options);
        QTest::newRow("group settings") << int(GroupSettings);
        QTest::newRow("passcode settings") << int(PasscodeSettings);
        QTest::newRow("delete confirmation") << int(DeleteSheet);
        QTest::newRow("notebook sheet") << int(NotebookSheet);
    }
    void quittingWithSomethingUpEndsCleanly()
    {
        QFETCH(int, shown);
        auto shelf = std::make_unique<ShelfScreen>();
        ShelfItem* group = shelf->add("Group", 2);
        shelf->add("Inside", 0, group);
        ShelfItem* locked = shelf->add("Locked");
        locked->setPasscode(1234);
        ShelfItem* open = shelf->add("Open");
        InkwardenViewController& c = shelf->show();
        // Rows that tap a tile's edit, passcode or delete button first put the shelf into editing.
        // The opening keypad, options and notebook sheet act on the shelf as it first shows.
        if (shown != OpeningKeypad && shown != Options && shown != NotebookSheet)
            c.editButtonAction();
        switch (Shown(shown)) {
        case TileKeypad:
            QVERIFY(shelf->driver.tapView(c.tileForItem(locked)->editButton()));
            QVERIFY(c.tileForItem(locked)->pinPopover());
            break;
        case OpeningKeypad:
            // A locked tile tapped outside editing asks for its passcode through the controller's
            // own keypad popover, not the tile's.
            c.shelfItemWasTapped(c.tileForItem(locked));
            QVERIFY(c.pinPopover());
            break;
        case Options:
            QVERIFY(shelf->driver.tapView(c.optionsButton()));
            QVERIFY(c.settingsPopover());
            break;
        case GroupSettings:
            QVERIFY(shelf->driver.tapView(c.tileForItem(group)->editButton()));
            QVERIFY(c.groupSettingsPopover());
            break;
        case PasscodeSettings:
            QVERIFY(shelf->driver.tapView(c.tileForItem(open)->passButton()));
            QVERIFY(c.passwordSettingPopover());
            break;
        case DeleteSheet:
            QVERIFY(shelf->driver.tapView(c.tileForItem(open)->deleteButton()));
            QVERIFY(c.tileForItem(open)->confirmationSheet());
            break;
        case NotebookSheet:
            QVERIFY(shelf->driver.tapView(c.addButton()));
            QVERIFY(c.notebookSheet());
            break;
        }
        shelf->driver.advance(0.1); // still fading in
        // Window, controller, tiles and driver all go at once while the overlay is still
        // animating.
        shelf.reset();
        // The shelf's driver is gone with it, so the main run loop gets a manual clock. The
        // one-second advance then fires timers and deferred work left by the teardown.
        TestDriver::useManualClock();
        RunLoop::main().advance(1);
        // A sheet still listed here would have outlived the shelf that showed it.
        QVERIFY(ActionSheet::visibleActionSheets().isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestShelfTeardown)

} // namespace test_ShelfTeardown

#include "test_ShelfTeardown.moc"
