/*
 * Drives a single ShelfItemView with a test driver on a manual clock. Tile stores one item,
 * optionally inside a type-2 parent, puts the tile at (100, 100) in a root view under a key
 * window, sets its home to that frame, and makes Log its delegate. Log turns each delegate
 * callback into a word and answers shelfItemCanMove from canMove, so every test compares the
 * recorded words with an expected sequence. The tests cover the tap, long-touch and drag
 * thresholds with the return home, which edit buttons each kind of item shows, the passcode gate
 * in front of edit and delete, keypad cleanup when the tile goes, and a group's cover stack.
 */
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/ThemeGUIDs.h"
#include "platform/ui/ActionSheet.h"
#include "core/ui_common/AdjustableLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PopoverView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/ShelfItemView.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_ShelfItemView {

// One shelf tile: taps, long touches and drags from their thresholds, and the edit buttons each
// kind of item shows.
namespace {

class Log : public ShelfItemViewDelegate {
public:
    void shelfItemWasTapped(ShelfItemView*) override { events << "tap"; }
    void shelfItemStartedTracking(ShelfItemView*) override { events << "start"; }
    void shelfItemMoved(ShelfItemView*) override { events << "moved"; }
    void shelfItemStoppedTracking(ShelfItemView*) override { events << "stop"; }
    void shelfItemTouchedForLong(ShelfItemView*) override { events << "long"; }
    // Returns canMove unchanged, so a data row can forbid the drag.
    std::optional<bool> shelfItemCanMove(ShelfItemView*) override { return canMove; }
    void shelfItemEditSelected(ShelfItemView*) override { events << "edit"; }
    void shelfItemDeleteSelected(ShelfItemView*) override { events << "delete"; }
    void shelfItemPasscodeSelected(ShelfItemView*) override { events << "passcode"; }
    void shelfItemMoveToMainShelfSelected(ShelfItemView*) override { events << "move"; }
    QStringList events;
    std::optional<bool> canMove = true;
};

struct Tile {
    Tile(int type = 0, bool inGroup = false)
    {
        // The clock starts at 1000 and moves only when the test calls advance(), so long-touch
        // timing depends on the rest values alone.
        driver.useManualClock(1000);
        window.makeKeyWindow();
        ManagedObjectContext* context = fixture.store().managedObjectContext();
        ShelfItem* group = nullptr;
        if (inGroup) {
            group = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
            // Type 2 is the group kind, as the buttonsPerKind rows label it.
            group->setType(2);
        }
        item = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setType(type);
        item->setTitle("Tile");
        item->setCoverTheme(QString::fromLatin1(ThemeGUIDs::kCoverClassicRed));
        item->setParentShelfItem(group);
        // The item is committed before the tile is built from it.
        fixture.store().commitDataChanges();
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        window.addSubview(root);
        tile = std::make_shared<ShelfItemView>(QRectF(0, 0, 150, 200), item);
        tile->setFrame(QRectF(100, 100, 150, 200));
        // Home must equal the placed frame, because the touch tests expect the tile back at (100,
        // 100) once a touch ends.
        tile->setHome(tile->frame());
        tile->setDelegate(&log);
        root->addSubview(tile);
        driver.flush();
    }
    // Point (75, 120) on the cover, converted to window coordinates for the driver: with root at y
    // 20 and the tile at (100, 100), this gives (175, 240).
    QPointF cover() const { return tile->convertPointToView(QPointF(75, 120), nullptr); }

    ThemeStoreFixture fixture;
    Window window;
    // The driver takes &window, so window must be declared, and therefore constructed, before it.
    TestDriver driver { &window };
    Log log;
    ShelfItem* item = nullptr;
    std::shared_ptr<View> root;
    std::shared_ptr<ShelfItemView> tile;
};

} // namespace

class TestShelfItemView : public QObject {
    Q_OBJECT
private slots:
    void touchThresholds_data()
    {
        QTest::addColumn<double>("rest");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("canMove");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("quick tap") << 0.1 << QPointF() << true << QStringList { "start", "tap" } << false;
        // (6, 8) is exactly 10 points away, which is not yet a drag; (7, 8) is √113 ≈ 10.6 and
        // drags.
        QTest::newRow("10 points is no drag") << 0.1 << QPointF(6, 8) << true << QStringList { "start", "tap" } << false;
        QTest::newRow("just over 10 drags") << 0.1 << QPointF(7, 8) << true
                                            << QStringList { "start", "moved", "stop" } << true;
        // After a full second the long touch fires, and later movement then ends as a tap, not a
        // drag; at 0.99 s the same move still drags.
        QTest::newRow("long touch, then moving") << 1.0 << QPointF(40, 0) << true
                                                 << QStringList { "start", "long", "tap" } << false;
        QTest::newRow("just under a long touch") << 0.99 << QPointF(40, 0) << true
                                                 << QStringList { "start", "moved", "stop" } << true;
        // When the delegate refuses moving, even a 40-point move ends as a tap.
        QTest::newRow("moving forbidden") << 0.1 << QPointF(40, 0) << false << QStringList { "start", "tap" } << false;
    }

    void touchThresholds()
    {
        QFETCH(double, rest);
        QFETCH(QPointF, move);
        QFETCH(bool, canMove);
        QFETCH(QStringList, events);
        QFETCH(bool, dragged);
        Tile t;
        t.log.canMove = canMove;
        const QPointF start = t.cover();
        const int id = t.driver.began(start);
        t.driver.advance(rest);
        if (!move.isNull()) {
            t.driver.moved(id, start + move); // starts the drag, does not move the tile
            QCOMPARE(t.tile->frame().topLeft(), QPointF(100, 100));
            // The first move past the threshold only starts the drag, so the second move's extra
            // (5, 5) is what puts the tile at (105, 105).
            if (dragged)
                t.driver.moved(id, start + move + QPointF(5, 5)); // follows the finger from here
        }
        if (dragged) {
            QVERIFY(t.tile->dragging());
            QCOMPARE(t.tile->frame().topLeft(), QPointF(105, 105));
            // While dragged, the cover image is scaled by 1.2.
            QCOMPARE(t.tile->shelfItemImage()->transform(), QTransform::fromScale(1.2, 1.2));
        }
        t.driver.ended(id);
        QCOMPARE(t.log.events, events);
        QVERIFY(!t.tile->dragging());
        // After a second the tile is back at home and the image scale is undone, whatever the row
        // did.
        t.driver.advance(1);
        QCOMPARE(t.tile->frame().topLeft(), QPointF(100, 100)); // home again
        QCOMPARE(t.tile->shelfItemImage()->transform(), QTransform());
    }

    void cancelledTouchStopsTracking()
    {
        Tile t;
        t.driver.began(t.cover());
        t.driver.cancelAllTouches();
        // A cancel reports stop right away, without a tap.
        QCOMPARE(t.log.events, (QStringList { "start", "stop" }));
        t.driver.advance(2);
        QCOMPARE(t.log.events, (QStringList { "start", "stop" })); // no long touch after the cancel
    }

    void buttonsPerKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("shown"); // delete, edit, passcode, move
        QTest::newRow("notebook") << 0 << false << "dep-";
        QTest::newRow("notebook in a group") << 0 << true << "depm";
        QTest::newRow("group") << 2 << false << "-ep-";
        QTest::newRow("user guide") << 1 << false << "----";
        QTest::newRow("user guide in a group") << 1 << true << "---m";
    }

    void buttonsPerKind()
    {
        QFETCH(int, type);
        QFETCH(bool, inGroup);
        QFETCH(QString, shown);
        Tile t(type, inGroup);
        auto shows = [](Button* b) { return b && !b->isHidden(); }; // made only for edit mode
        auto pattern = [&] {
            QString s;
            s += shows(t.tile->deleteButton()) ? 'd' : '-';
            s += shows(t.tile->editButton()) ? 'e' : '-';
            s += shows(t.tile->passButton()) ? 'p' : '-';
            s += shows(t.tile->moveButton()) ? 'm' : '-';
            return s;
        };
        // Before edit mode no button shows, and the buttons may not exist at all.
        QCOMPARE(pattern(), QStringLiteral("----"));
        t.tile->setEditMode(true);
        QCOMPARE(pattern(), shown);
        t.tile->setEditMode(false);
        QCOMPARE(pattern(), QStringLiteral("----"));
    }

    // Edit, delete and move wait for the passcode of a locked item; the passcode button never does.
    void buttonActionsAndThePasscodeGate_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("open") << false;
        QTest::newRow("locked") << true;
    }

    void buttonActionsAndThePasscodeGate()
    {
        QFETCH(bool, locked);
        // A notebook in a group shows all four buttons, so every button can be tapped here.
        Tile t(0, true);
        if (locked)
            t.item->setPasscode(4321);
        // applySettings re-reads the item, which makes the lock image appear for the new passcode.
        t.tile->applySettings();
        QCOMPARE(t.tile->passcodeImage() && !t.tile->passcodeImage()->isHidden(), locked);
        t.tile->setEditMode(true);
        t.driver.flush();
        // The passcode button reports even on a locked item, while the edit that follows waits
        // behind the keypad.
        QVERIFY(t.driver.tapView(t.tile->passButton()));
        QVERIFY(t.driver.tapView(t.tile->editButton()));
        QCOMPARE(t.log.events, locked ? QStringList { "passcode" } : (QStringList { "passcode", "edit" }));
        if (locked) {
            QVERIFY(t.tile->pinPopover()); // the keypad asks first
            // The tile keeps the name of the waiting action until the keypad is answered.
            QCOMPARE(t.tile->postAuthenticationAction(), QStringLiteral("edit"));
            t.tile->pinVerified(nullptr); // its answer runs the waiting action
            QVERIFY(!t.tile->pinPopover());
            QCOMPARE(t.log.events, (QStringList { "passcode", "edit" }));
            t.driver.advance(1);
        }
        // On a locked item, delete shows no confirmation until the passcode is verified; after
        // that, the sheet appears as it does for an open item.
        QVERIFY(t.driver.tapView(t.tile->deleteButton()));
        if (locked) {
            QVERIFY(!t.tile->confirmationSheet());
            QCOMPARE(t.tile->postAuthenticationAction(), QStringLiteral("delete"));
            t.tile->pinVerified(nullptr);
        }
        QVERIFY(t.tile->confirmationSheet());
        ActionSheet* sheet = t.tile->confirmationSheet();
        QCOMPARE(sheet->tag(), ShelfItemView::kDeleteSheetTag);
        t.driver.advance(1);
        // Only the destructive button of the confirmation sheet reaches the delegate as delete.
        QVERIFY(t.driver.tapActionSheetButton(sheet, sheet->destructiveButtonIndex()));
        t.driver.advance(1);
        QCOMPARE(t.log.events.last(), QStringLiteral("delete"));
    }

    // A tile that goes while its keypad shows takes the keypad with it.
    void tileGoingAwayClosesItsKeypad()
    {
        Tile t;
        t.item->setPasscode(1234);
        t.tile->setEditMode(true);
        t.driver.flush();
        QVERIFY(t.driver.tapView(t.tile->editButton()));
        QVERIFY(t.tile->pinPopover() && t.tile->pinPopover()->isPopoverVisible());
        // The tile is both detached and released while its keypad is visible; a second later no
        // popover view is left in the window.
        t.tile->removeFromSuperview();
        t.tile.reset();
        t.driver.advance(1);
        QVERIFY(t.driver.findViews<PopoverView>().isEmpty());
    }

    void groupShowsItsTopThreeCovers()
    {
        // A group tile whose five children get orders 4 down to 0, so Child 0 ranks highest.
        Tile t(2);
        ManagedObjectContext* context = t.fixture.store().managedObjectContext();
        for (int i = 0; i < 5; ++i) {
            auto* child = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
            child->setType(0);
            child->setTitle(QStringLiteral("Child %1").arg(i));
            child->setOrderOnShelf(double(4 - i));
            child->setCoverTheme(QString::fromLatin1(ThemeGUIDs::kCoverClassicRed));
            child->setParentShelfItem(t.item);
        }
        // With its own title empty, the group tile is expected to show the title of its top child.
        t.item->setTitle(QString());
        t.tile->applySettings();
        QCOMPARE(t.tile->titleLabel()->text(), QStringLiteral("Child 0")); // the highest order on top
        QVERIFY(!t.tile->cover1()->image().isNull());
        QVERIFY(!t.tile->cover2()->image().isNull());
        // With children present, the napkin image stays hidden and the subtitle shows.
        QVERIFY(t.tile->groupNapkinImage()->isHidden());
        QVERIFY(!t.tile->subTitleLabel()->isHidden());
    }
};

INKWARDEN_TEST_MAIN(TestShelfItemView)

} // namespace test_ShelfItemView

#include "test_ShelfItemView.moc"
