#include "ShelfScreenFixture.h"

#include "core/ui_common/SmartMessageView.h"
#include "core/ui_common/AdjustableLabel.h"
#include "platform/foundation/Timer.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shelf/ShelfAutoscroller.h"
#include "shelf/ShelfDragLayout.h"
#include "shelf/ShelfScrollView.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>
#include <cmath>

namespace test_ShelfReorder {

// Dragging tiles on the shelf with real touches: the others move aside, the order a drop leaves
// is stored 0..n-1 and survives a restart, holding a tile over another forms a group (on the main
// shelf, never for a group), drops into a group respect its limit, and the shelf scrolls near its
// edges in steps of the run loop's clock.
class TestShelfReorder : public QObject {
    Q_OBJECT

private slots:
    void positionEstimate_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("estimate");
        // Home is the second tile of row 3 of the portrait grid (223, 789), 40 tiles. Along its
        // own row the side it went to decides, whichever way the hand drifted.
        QTest::newRow("down one row") << 223.0 << 1029.0 << 20;
        QTest::newRow("down past the last") << 223.0 << 50000.0 << 39;
        QTest::newRow("a little up") << 223.0 << 780.0 << 7;
        QTest::newRow("up one row") << 223.0 << 549.0 << 3;
        QTest::newRow("up to the top row") << 223.0 << 309.0 << 0;
        QTest::newRow("above the content") << 223.0 << -300.0 << 0;
        QTest::newRow("left along the row") << 51.0 << 789.0 << 7;
        QTest::newRow("left, a little down") << 51.0 << 798.0 << 7;
        QTest::newRow("right, a little up") << 395.0 << 780.0 << 16;
        QTest::newRow("left and down most of a row") << 51.0 << 1000.0 << 20;
        QTest::newRow("right and up most of a row") << 395.0 << 580.0 << 3;
    }

    void positionEstimate()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, estimate);
        const QRectF home(223, 789, 150, 200);
        QCOMPARE(ShelfDragLayout::newPositionEstimate(QRectF(x, y, 150, 200), home, 40, ShelfGrid(1, 768)), estimate);
    }

    // Four tiles in a portrait row; the third is dragged to x (y 66, a little up).
    void walkOverTheRow_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("estimate");
        QTest::addColumn<bool>("groupingAllowed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        using D = ShelfDragLayout::Decision;
        QTest::newRow("back over the second's probe") << 2 << 150.0 << 0 << true << int(D::Reorder) << 1;
        QTest::newRow("forward over the last's probe") << 1 << 480.0 << 3 << true << int(D::Reorder) << 3;
        QTest::newRow("held over the second") << 2 << 223.0 << 0 << true << int(D::Grouping) << 1;
        QTest::newRow("held there, no groups here") << 2 << 223.0 << 0 << false << int(D::None) << -1;
        QTest::newRow("outside the walked range") << 2 << 150.0 << 2 << true << int(D::None) << -1;
    }

    void walkOverTheRow()
    {
        QFETCH(int, dragged);
        QFETCH(double, x);
        QFETCH(int, estimate);
        QFETCH(bool, groupingAllowed);
        QFETCH(int, kind);
        QFETCH(int, index);
        QList<QRectF> frames;
        for (int i = 0; i < 4; ++i)
            frames << ShelfGrid(1, 768).frameForIndex(i);
        frames[dragged].moveTo(x, 66);
        const ShelfDragLayout::Decision decision = ShelfDragLayout::walk(frames, dragged, estimate, groupingAllowed);
        QCOMPARE(int(decision.kind), kind);
        QCOMPARE(decision.index, index);
    }

    // Forward past two tiles: the others fly aside during the drag; the drop stores 0..n-1 in
    // the new order, and a restart shows the same order.
    void dragForwardPastTwoStoresTheOrder()
    {
        ShelfScreen shelf;
        shelf.addMany(5, "Book");
        InkwardenViewController& c = shelf.show();
        ShelfItemView* dragged = c.shelfItems()[1].get(); // "Book 1"
        const int touch = shelf.drag(dragged, QPointF(2 * 172 + 20, 0));
        shelf.driver.advance(0.5);
        QVERIFY(dragged->dragging());
        const QStringList order { localized("SampleNotebook"), "Book 2", "Book 3", "Book 1", "Book 4", "Book 5" };
        QCOMPARE(shelf.shownTitles(), order);
        QCOMPARE(c.shelfItems()[1]->frame(), c.frameForIndex(1)); // "Book 2" moved aside
        QVERIFY(!c.groupingMode());
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-drag-reorder.png").isEmpty());

        shelf.drop(touch);
        QVERIFY(!dragged->dragging());
        QCOMPARE(dragged->frame(), c.frameForIndex(3));
        QCOMPARE(shelf.levelTitles(), order);
        shelf.fixture.reopen();
        QCOMPARE(shelf.levelTitles(), order);
        shelf.show();
        QCOMPARE(shelf.shownTitles(), order);
    }

    // Holding a tile over another offers a group only on the main shelf and never for a group.
    void groupingIsOfferedOnlyWhereGroupsMayForm_data()
    {
        QTest::addColumn<bool>("insideGroup");
        QTest::addColumn<bool>("draggedIsGroup");
        QTest::addColumn<bool>("offered");
        QTest::newRow("notebook on the main shelf") << false << false << true;
        QTest::newRow("notebook inside a group") << true << false << false;
        QTest::newRow("a group dragged") << false << true << false;
    }

    void groupingIsOfferedOnlyWhereGroupsMayForm()
    {
        QFETCH(bool, insideGroup);
        QFETCH(bool, draggedIsGroup);
        QFETCH(bool, offered);
        ShelfScreen shelf;
        ShelfItem* outer = shelf.add("Outer", 2);
        shelf.add("Kept", 0, outer);
        ShelfItem* level = insideGroup ? outer : nullptr;
        ShelfItem* targetItem = shelf.add("Target", 0, level);
        ShelfItem* first = shelf.add(draggedIsGroup ? "Moving group" : "Moving", draggedIsGroup ? 2 : 0, level);
        if (draggedIsGroup)
            shelf.add("Its child", 0, first);
        shelf.add("After", 0, level);
        shelf.fixture.settings()->setActiveParentShelfItem(level);
        InkwardenViewController& c = shelf.show();
        ShelfItemView* dragged = c.tileForItem(first);
        ShelfItemView* target = c.tileForItem(targetItem);
        // From the right, a little higher: the dragged tile's middle over the target's middle.
        const int touch = shelf.drag(dragged, target->frame().topLeft() - dragged->frame().topLeft() + QPointF(0, -3));
        shelf.driver.advance(0.5);
        QCOMPARE(c.groupingMode(), offered);
        QCOMPARE(c.groupingModeTarget() == target, offered);
        QCOMPARE(dragged->shelfItemImage()->transform().m11(), offered ? 0.7 : 1.2);
        if (target->groupingBackgroundImage())
            QCOMPARE(target->groupingBackgroundImage()->alpha(), offered ? 1.0 : 0.0);
        else
            QVERIFY(!offered);
        if (offered)
            QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-drag-grouping.png").isEmpty());
        shelf.drop(touch);
        QVERIFY(!c.groupingMode());
        QCOMPARE(first->parentShelfItem() != level, offered); // grouped only where offered
    }

    // Dropping a notebook on a notebook makes an untitled red group where the target stood, the
    // target first and the dragged notebook on top.
    void dropOnANotebookMakesAGroup()
    {
        ShelfScreen shelf;
        shelf.addMany(4, "Book");
        InkwardenViewController& c = shelf.show();
        ShelfItem* target = c.shelfItems()[2]->shelfItemManagedObject(); // "Book 2"
        ShelfItemView* dragged = c.shelfItems()[3].get(); // "Book 3"
        ShelfItem* draggedItem = dragged->shelfItemManagedObject();
        const int touch = shelf.drag(dragged, c.shelfItems()[2]->frame().topLeft() - dragged->frame().topLeft() + QPointF(0, -3));
        QVERIFY(c.groupingMode());
        shelf.drop(touch);

        QCOMPARE(int(c.shelfItems().size()), 4);
        ShelfItem* group = c.shelfItems()[2]->shelfItemManagedObject();
        QCOMPARE(group->type(), std::optional<int>(2));
        QCOMPARE(group->title(), QString(""));
        QCOMPARE(group->groupNapkinColor(), std::optional<int>(1));
        QCOMPARE(group->parentShelfItem(), nullptr);
        QCOMPARE(shelf.levelTitles(group), (QStringList { "Book 2", "Book 3" }));
        QCOMPARE(target->parentShelfItem(), group);
        QCOMPARE(draggedItem->parentShelfItem(), group);
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Book 1", "", "Book 4" }));
        QCOMPARE(c.shelfItems()[2]->titleLabel()->text(), QStringLiteral("Book 3")); // on top of the stack
        shelf.fixture.reopen();
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Book 1", "", "Book 4" }));
    }

    // The mouse and the pen, through the window's view: resting a moment on a book and dragging it
    // over a neighbour on the main shelf makes a group, whichever side the neighbour stands on
    // and whether the hand drifts a little up or down on the way. Towards the neighbour on its
    // right the book passes its left edge first, so that one steps aside instead. Dragged at
    // once, the pointer scrolls the shelf and moves no book.
    void pointerDropOnANeighbourMakesAGroup_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("drift");
        QTest::addColumn<double>("rest");
        QTest::addColumn<bool>("grouped");
        const int mouse = int(TestDriver::Pointer::Mouse), pen = int(TestDriver::Pointer::Pen);
        // Tiles: the sample notebook, Book 1 .. Book 5; four to a row.
        QTest::newRow("mouse, onto the left neighbour") << mouse << 2 << 1 << 0.0 << 0.2 << true;
        QTest::newRow("mouse, left and a little down") << mouse << 2 << 1 << 4.0 << 0.2 << true;
        QTest::newRow("mouse, left and a little up") << mouse << 2 << 1 << -4.0 << 0.2 << true;
        QTest::newRow("pen, onto the left neighbour") << pen << 3 << 2 << 0.0 << 0.2 << true;
        QTest::newRow("mouse, up onto the book above") << mouse << 4 << 0 << 0.0 << 0.2 << true;
        QTest::newRow("mouse, down onto the book below") << mouse << 1 << 5 << 0.0 << 0.2 << true;
        QTest::newRow("mouse, towards the right neighbour") << mouse << 1 << 2 << 0.0 << 0.2 << false;
        QTest::newRow("mouse, dragged at once") << mouse << 4 << 0 << 0.0 << 0.0 << false;
    }

    void pointerDropOnANeighbourMakesAGroup()
    {
        QFETCH(int, pointer);
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(double, drift);
        QFETCH(double, rest);
        QFETCH(bool, grouped);
        ShelfScreen shelf;
        shelf.addMany(5, "Book");
        InkwardenViewController& c = shelf.show();
        ShelfItemView* tile = c.shelfItems()[size_t(dragged)].get();
        ShelfItemView* targetTile = c.shelfItems()[size_t(target)].get();
        ShelfItem* draggedItem = tile->shelfItemManagedObject();
        ShelfItem* targetItem = targetTile->shelfItemManagedObject();
        const auto kind = TestDriver::Pointer(pointer);
        const QPointF offset = shelf.grabPoint(targetTile) - shelf.grabPoint(tile) + QPointF(0, drift);
        const double scrolledFrom = c.shelfScrollView()->contentOffset().y();
        const QPointF at = shelf.pointerDrag(tile, offset, kind, rest);
        QCOMPARE(c.shelfScrollView()->contentOffset().y() != scrolledFrom, rest == 0);
        QCOMPARE(tile->dragging(), rest > 0);
        QCOMPARE(c.groupingMode(), grouped);
        QCOMPARE(c.groupingModeTarget() == targetTile, grouped);
        shelf.driver.pointerReleased(at, kind);
        shelf.driver.advance(1);

        ShelfItem* group = draggedItem->parentShelfItem();
        QCOMPARE(group != nullptr, grouped);
        QCOMPARE(targetItem->parentShelfItem(), group);
        if (grouped)
            QCOMPARE(shelf.levelTitles(group), (QStringList { targetItem->title(), draggedItem->title() }));
        QVERIFY(!shelf.levelTitles().contains("(misnumbered)"));
    }

    // A group takes a dropped notebook while it holds at most 99; the notebook becomes its last
    // child with a finite number. A full group refuses and nothing moves.
    void dropIntoAGroupRespectsItsLimit_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("taken");
        QTest::newRow("99 children") << 99 << true;
        QTest::newRow("100 children") << 100 << false;
    }

    void dropIntoAGroupRespectsItsLimit()
    {
        QFETCH(int, children);
        QFETCH(bool, taken);
        ShelfScreen shelf;
        ShelfItem* group = shelf.add("Full", 2);
        shelf.addMany(children, "Child", group);
        ShelfItem* moving = shelf.add("Moving");
        shelf.add("Last");
        InkwardenViewController& c = shelf.show();
        ShelfItemView* dragged = c.tileForItem(moving);
        const int touch = shelf.drag(dragged, c.tileForItem(group)->frame().topLeft() - dragged->frame().topLeft() + QPointF(0, -3));
        QVERIFY(c.groupingMode());
        shelf.driver.ended(touch);
        shelf.driver.advance(0.1);

        const QList<SmartMessageView*> messages = shelf.driver.findViews<SmartMessageView>(c.view().get());
        QCOMPARE(messages.size(), taken ? 0 : 1);
        if (!taken)
            QCOMPARE(messages.first()->messageLabel()->text(), localized("GroupMaxLimitError"));
        shelf.driver.advance(3);
        QCOMPARE(moving->parentShelfItem(), taken ? group : nullptr);
        const QList<ShelfItem*> inside = ShelfLevel(shelf.fixture.store(), group).allItems();
        QCOMPARE(int(inside.size()), children + (taken ? 1 : 0));
        QCOMPARE(inside.last() == moving, taken);
        for (ShelfItem* child : inside)
            QVERIFY(std::isfinite(*child->orderOnShelf()));
        QVERIFY(!shelf.levelTitles(group).contains("(misnumbered)"));
        const QStringList main = taken ? QStringList { localized("SampleNotebook"), "Full", "Last" }
                                       : QStringList { localized("SampleNotebook"), "Full", "Moving", "Last" };
        QCOMPARE(shelf.levelTitles(), main);
        QCOMPARE(shelf.shownTitles(), main);
        if (taken)
            QCOMPARE(c.tileForItem(group)->titleLabel()->text(), QStringLiteral("Moving")); // on top
    }

    // Near the bottom the shelf scrolls a step per 0.01 s of the clock, faster nearer the edge,
    // carrying the tile along, until the end of the content; 60 points away nothing scrolls.
    void autoscrollStepsOnTheClock_data()
    {
        QTest::addColumn<double>("fromBottom");
        QTest::addColumn<double>("perTick");
        QTest::newRow("20 points from the bottom") << 20.0 << 8.0;
        QTest::newRow("just inside the zone") << 59.5 << 1.0;
        QTest::newRow("at the edge") << 0.0 << 12.0;
        QTest::newRow("60 points away") << 60.0 << 0.0;
    }

    void autoscrollStepsOnTheClock()
    {
        QFETCH(double, fromBottom);
        QFETCH(double, perTick);
        ShelfScreen shelf;
        shelf.addMany(30, "Book");
        InkwardenViewController& c = shelf.show();
        ShelfScrollView* scroll = c.shelfScrollView();
        ShelfItemView* dragged = c.shelfItems()[0].get();
        const QPointF grab = shelf.grabPoint(dragged);
        const double bottom = scroll->convertPointToView(QPointF(0, scroll->bounds().bottom()), nullptr).y();
        const int touch = shelf.drag(dragged, QPointF(0, bottom - fromBottom - grab.y()), 4);
        const double offset = scroll->contentOffset().y();
        const QPointF tileAt = dragged->frame().topLeft();
        QCOMPARE(c.autoscroller().autoscrollDistance(), float(perTick));
        QCOMPARE(c.autoscroller().autoscrollTimer() != nullptr, perTick != 0);

        shelf.driver.advance(0.01);
        QCOMPARE(scroll->contentOffset().y(), offset + perTick);
        QCOMPARE(dragged->frame().topLeft(), tileAt + QPointF(0, perTick));
        shelf.driver.advance(0.035);
        QCOMPARE(scroll->contentOffset().y(), offset + 4 * perTick);

        const double end = scroll->contentSize().height() - scroll->frame().height();
        shelf.driver.advance(12);
        QCOMPARE(scroll->contentOffset().y(), perTick != 0 ? end : offset);
        shelf.drop(touch);
        QVERIFY(!c.autoscroller().autoscrollTimer());
        QVERIFY(!shelf.levelTitles().contains("(misnumbered)"));
    }

    // Near the top it scrolls up and stops at offset 0.
    void autoscrollUpStopsAtTheTop()
    {
        ShelfScreen shelf;
        shelf.addMany(30, "Book");
        InkwardenViewController& c = shelf.show();
        ShelfScrollView* scroll = c.shelfScrollView();
        scroll->setContentOffset(QPointF(0, 300));
        ShelfItemView* dragged = c.shelfItems()[8].get();
        const QPointF grab = shelf.grabPoint(dragged);
        const double top = scroll->convertPointToView(QPointF(0, scroll->bounds().top()), nullptr).y();
        const int touch = shelf.drag(dragged, QPointF(0, top + 10 - grab.y()), 4);
        QCOMPARE(c.autoscroller().autoscrollDistance(), -10.0f);
        shelf.driver.advance(0.01);
        QCOMPARE(scroll->contentOffset().y(), 290.0);
        shelf.driver.advance(10);
        QCOMPARE(scroll->contentOffset().y(), 0.0);
        shelf.drop(touch);
    }
};

INKWARDEN_TEST_MAIN(TestShelfReorder)

} // namespace test_ShelfReorder

#include "test_ShelfReorder.moc"
