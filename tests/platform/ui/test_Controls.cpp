/*
 * Tests controls through simulated touches: button event sequences and highlighting, adding and
 * removing actions, state fallbacks for titles and images, image adjustments and layout, and how
 * switches, segmented controls, page controls and sliders report value changes, plus toolbar
 * layout. Stage builds a window with a touch-logging container 100 points down and a TestDriver
 * over it. Touches are given in window points, so a control's window rectangle is its frame moved
 * 100 down. logEvents hooks every event name so a test can compare one string list. Each test
 * starts with a manual clock and instant animations, and cleanup turns instant animations off
 * again.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TouchLog.h"
#include "support/TestAccess.h"

#include <QTest>

namespace test_Controls {

namespace {

// Each event is registered on its own, so a touch that sends several events logs one name for
// each.
const QList<std::pair<int, QString>> kEventNames = {
    { ControlEventTouchDown, "down" },
    { ControlEventTouchDownRepeat, "downRepeat" },
    { ControlEventTouchDragInside, "dragInside" },
    { ControlEventTouchDragOutside, "dragOutside" },
    { ControlEventTouchDragEnter, "dragEnter" },
    { ControlEventTouchDragExit, "dragExit" },
    { ControlEventTouchUpInside, "upInside" },
    { ControlEventTouchUpOutside, "upOutside" },
    { ControlEventTouchCancel, "cancel" },
    { ControlEventValueChanged, "valueChanged" },
};

// Records every event a control sends, by name.
void logEvents(Control* control, QStringList* log)
{
    for (const auto& [event, name] : kEventNames)
        control->addTarget(
            Guard(), [log, name = name](Control*) { *log << name; }, event);
}

// A window with a touch-logging container at (0, 100) and a control added to it.
struct Stage {
    Window window;
    // Offset 100 down, so a control framed at (100, 100) in the container lies at (100, 200) in
    // the window.
    std::shared_ptr<TouchLog> container = std::make_shared<TouchLog>(QRectF(0, 100, 768, 900));
    // Declared after the window, so the window is already built when the driver is constructed.
    TestDriver driver { &window };
    Stage() { window.addSubview(container); }
};

QColor shownColor(ImageView* view)
{
    const QImage image = view->image();
    // Reads the centre pixel of the image the view currently shows; with no image it returns an
    // invalid colour, which fails any comparison with a real one.
    return image.isNull() ? QColor() : ImageFixtures::pixel(image, image.width() / 2, image.height() / 2);
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        TestAccess::setInstantAnimations(true);
    }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    // Steps: "down x y", "move x y", "up x y", "cancel", one per event, at window points. The
    // button lies at (100, 200)-(200, 250) in the window.
    void buttonEvents_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("events");
        // One character per step: '1' if the button is highlighted after that step, '0' if not.
        QTest::addColumn<QString>("highlights"); // after each step

        QTest::newRow("tap") << QStringList { "down 150 225", "up 150 225" } << true
                             << QStringList { "down", "upInside" } << "10";
        QTest::newRow("drag inside") << QStringList { "down 150 225", "move 160 230", "up 160 230" } << true
                                     << QStringList { "down", "dragInside", "upInside" } << "110";
        // The button's right edge is at window x 200, so 269 is 69 points past it and still counts
        // as inside, while 270 is at the 70-point limit and counts as outside.
        QTest::newRow("within the 70-point margin is inside")
            << QStringList { "down 150 225", "move 269 225", "up 269 225" } << true
            << QStringList { "down", "dragInside", "upInside" } << "110";
        QTest::newRow("at the margin's far edge is outside")
            << QStringList { "down 150 225", "move 270 225", "up 270 225" } << true
            << QStringList { "down", "dragExit", "upOutside" } << "100";
        // y 120 is 80 points above the top at 200, so the touch leaves; staying out gives
        // dragOutside, and coming back to 240 gives dragEnter and a highlight.
        QTest::newRow("out above and back")
            << QStringList { "down 150 225", "move 150 120", "move 150 110", "move 150 240", "up 150 240" }
            << true << QStringList { "down", "dragExit", "dragOutside", "dragEnter", "upInside" } << "10010";
        QTest::newRow("released outside after leaving")
            << QStringList { "down 150 225", "move 300 225", "up 320 300" } << true
            << QStringList { "down", "dragExit", "upOutside" } << "100";
        QTest::newRow("cancelled") << QStringList { "down 150 225", "move 300 225", "cancel" } << true
                                   << QStringList { "down", "dragExit", "cancel" } << "100";
        // With no clock advance between them, the second press sends down followed by downRepeat.
        QTest::newRow("second tap repeats")
            << QStringList { "down 150 225", "up 150 225", "down 152 226", "up 152 226" } << true
            << QStringList { "down", "upInside", "down", "downRepeat", "upInside" } << "1010";
        // Disabled: no events and no highlight, though the container still sees no touch phases.
        QTest::newRow("disabled sends nothing")
            << QStringList { "down 150 225", "move 300 225", "move 150 225", "up 150 225" } << false
            << QStringList {} << "0000";
    }
    void buttonEvents()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        QFETCH(QStringList, events);
        QFETCH(QString, highlights);
        Stage stage;
        auto button = std::make_shared<Button>(QRectF(100, 100, 100, 50));
        button->setEnabled(enabled);
        stage.container->addSubview(button);
        QStringList log;
        logEvents(button.get(), &log);

        QString seen;
        int id = -1;
        for (const QString& step : steps) {
            const QStringList parts = step.split(' ');
            const QPointF p
                = parts.size() == 3 ? QPointF(parts[1].toDouble(), parts[2].toDouble()) : QPointF();
            if (parts[0] == "down")
                id = stage.driver.began(p);
            else if (parts[0] == "move")
                stage.driver.moved(id, p);
            else if (parts[0] == "up")
                stage.driver.ended(id, p);
            else
                stage.driver.cancelled(id);
            seen += button->isHighlighted() ? '1' : '0';
        }
        QCOMPARE(log, events);
        QCOMPARE(seen, highlights);
        QVERIFY(!button->isTracking());
        // Controls keep their touches, enabled or not.
        QCOMPARE(stage.container->phases, QStringList());
    }

    void actionsTakeTheSenderAndCanBeRemoved()
    {
        Stage stage;
        auto button = std::make_shared<Button>(QRectF(100, 100, 100, 50));
        button->setTag(42);
        stage.container->addSubview(button);
        QList<int> tags;
        auto target = std::make_shared<View>();
        button->addTarget(
            target, [&](Control* sender) { tags << sender->tag(); }, ControlEventTouchUpInside);
        // addTarget returns a handle that removeAction takes.
        const auto other = button->addTarget(
            Guard(), [&] { tags << -1; }, ControlEventTouchUpInside);
        stage.driver.tap(QPointF(150, 225));
        QCOMPARE(tags, (QList<int> { 42, -1 }));

        button->removeAction(other);
        // Destroying the only owner kills the target; the unchanged tags show neither the removed
        // action nor the dead target's action ran, while the dead entry still counts in
        // allControlEvents.
        target.reset(); // a dead target's action is skipped
        stage.driver.tap(QPointF(150, 225));
        QCOMPARE(tags, (QList<int> { 42, -1 }));
        QCOMPARE(button->allControlEvents(), int(ControlEventTouchUpInside));

        // Taking an event off a target keeps its other events.
        auto keeper = std::make_shared<View>();
        button->addTarget(
            keeper, [&](Control*) { tags << 7; }, ControlEventTouchDown | ControlEventTouchUpInside);
        // Removing only TouchUpInside keeps keeper's TouchDown action, so the next tap logs 7
        // once.
        button->removeTarget(keeper.get(), ControlEventTouchUpInside);
        stage.driver.tap(QPointF(150, 225));
        QCOMPARE(tags, (QList<int> { 42, -1, 7 }));
        // A null target removes every remaining action, leaving no events registered.
        button->removeTarget(nullptr);
        QCOMPARE(button->allControlEvents(), 0);
    }

    // The action removes its own button (the last owner) and drops its target's last owner, then
    // uses both: they must live until it returns (run under AddressSanitizer).
    void controlRemovesItselfInItsOwnAction()
    {
        Stage stage;
        // QPointer tracks destruction without owning, so the final checks can see both objects
        // gone.
        QPointer<Button> button;
        QPointer<View> target;
        {
            auto b = std::make_shared<Button>(QRectF(100, 100, 100, 50));
            stage.container->addSubview(b);
            // The local shared pointer ends with this block, leaving the container as the button's
            // only owner.
            button = b.get();
        }
        auto holder = std::make_shared<View>();
        target = holder.get();
        bool ran = false;
        button->addTarget(
            holder,
            [&](Control* sender) {
                sender->removeFromSuperview();
                holder.reset();
                sender->setTag(9); // still alive
                target->setTag(9);
                ran = true;
            },
            ControlEventTouchUpInside);
        stage.driver.tap(QPointF(150, 225));
        QVERIFY(ran);
        // Both objects stay alive through the action and are destroyed only once the run loop has
        // run until idle.
        stage.driver.runUntilIdle();
        QVERIFY(!button);
        QVERIFY(!target);
        QCOMPARE(stage.container->subviews().size(), size_t(0));
    }

    // Images are solid colours: normal red, highlighted green, selected blue; titles likewise.
    void buttonStateFallbacks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("image");
        // Titles, images and background images are set only for normal, highlighted and selected;
        // a disabled one is never set.
        QTest::newRow("normal") << int(ControlStateNormal) << "n" << QColor(Qt::red);
        QTest::newRow("highlighted") << int(ControlStateHighlighted) << "h" << QColor(Qt::green);
        QTest::newRow("selected") << int(ControlStateSelected) << "s" << QColor(Qt::blue);
        // With no disabled title or image, the normal ones are used.
        QTest::newRow("disabled falls back") << int(ControlStateDisabled) << "n" << QColor(Qt::red);
        // A combined state with no value of its own falls back to normal, not to highlighted or
        // selected.
        QTest::newRow("highlighted and selected fall back")
            << int(ControlStateHighlighted | ControlStateSelected) << "n" << QColor(Qt::red);
        QTest::newRow("disabled and selected fall back")
            << int(ControlStateDisabled | ControlStateSelected) << "n" << QColor(Qt::red);
    }
    void buttonStateFallbacks()
    {
        QFETCH(int, state);
        QFETCH(QString, title);
        QFETCH(QColor, image);
        Button button(QRectF(0, 0, 100, 40));
        button.setTitle("n", ControlStateNormal);
        button.setTitle("h", ControlStateHighlighted);
        button.setTitle("s", ControlStateSelected);
        button.setImage(ImageFixtures::solid(8, 8, Qt::red), ControlStateNormal);
        button.setImage(ImageFixtures::solid(8, 8, Qt::green), ControlStateHighlighted);
        button.setImage(ImageFixtures::solid(8, 8, Qt::blue), ControlStateSelected);
        button.setBackgroundImage(ImageFixtures::solid(8, 8, Qt::red), ControlStateNormal);
        button.setBackgroundImage(ImageFixtures::solid(8, 8, Qt::green), ControlStateHighlighted);
        QCOMPARE(button.titleForState(state), title);
        QCOMPARE(ImageFixtures::pixel(button.imageForState(state), 4, 4), image);
        // Only normal and highlighted backgrounds are set, so every state except pure highlighted
        // shows red.
        const QColor background = state == ControlStateHighlighted ? QColor(Qt::green) : QColor(Qt::red);
        QCOMPARE(ImageFixtures::pixel(button.backgroundImageForState(state).image(), 4, 4), background);

        // The same state reached through the control's flags shows those values.
        button.setAdjustsImageWhenHighlighted(false);
        button.setAdjustsImageWhenDisabled(false);
        button.setHighlighted(state & ControlStateHighlighted);
        button.setSelected(state & ControlStateSelected);
        button.setEnabled(!(state & ControlStateDisabled));
        // The flags must combine into the same bitmask as the data row.
        QCOMPARE(button.state(), state);
        QCOMPARE(button.titleLabel()->text(), title);
        QCOMPARE(shownColor(button.imageView()), image);
    }

    void buttonImageAdjustments_data()
    {
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("ownImage"); // an image set for that state
        QTest::addColumn<bool>("adjusts");
        QTest::addColumn<QString>("expected"); // same, darker or fainter than the normal image
        QTest::newRow("pressed darkens") << true << true << false << true << "darker";
        QTest::newRow("pressed, adjusting off") << true << true << false << false << "same";
        QTest::newRow("pressed with its own image") << true << true << true << true << "own";
        QTest::newRow("disabled fades") << false << false << false << true << "fainter";
        QTest::newRow("disabled, adjusting off") << false << false << false << false << "same";
        QTest::newRow("disabled with its own image") << false << false << true << true << "own";
    }
    void buttonImageAdjustments()
    {
        QFETCH(bool, highlighted);
        QFETCH(bool, enabled);
        QFETCH(bool, ownImage);
        QFETCH(bool, adjusts);
        QFETCH(QString, expected);
        const QColor normal(200, 160, 120);
        const QColor own(10, 220, 30);
        Button button(QRectF(0, 0, 100, 40));
        button.setImage(ImageFixtures::solid(8, 8, normal), ControlStateNormal);
        // Rows that are not highlighted test the disabled state.
        const int state = highlighted ? ControlStateHighlighted : ControlStateDisabled;
        if (ownImage)
            button.setImage(ImageFixtures::solid(8, 8, own), state);
        button.setAdjustsImageWhenHighlighted(adjusts);
        button.setAdjustsImageWhenDisabled(adjusts);
        button.setHighlighted(highlighted);
        button.setEnabled(enabled);
        const QColor shown = shownColor(button.imageView());
        if (expected == "same")
            QCOMPARE(shown, normal);
        else if (expected == "own")
            QCOMPARE(shown, own);
        else if (expected == "darker")
            QVERIFY(shown.alpha() == 255 && shown.red() < normal.red() - 30
                && shown.green() < normal.green() - 30);
        else
            QVERIFY(shown.alpha() < 150);
    }

    void buttonLaysOutImageAndTitleSideBySide()
    {
        Button button(QRectF(0, 0, 200, 50));
        // 40 pixels at scale 2 is 20 points.
        button.setImage(ImageFixtures::solid(40, 40, Qt::red, 2), ControlStateNormal); // 20 x 20 points
        button.setTitle("Go", ControlStateNormal);
        button.layoutIfNeeded();
        const QRectF image = button.imageView()->frame();
        const QRectF title = button.titleLabel()->frame();
        QCOMPARE(image.size(), QSizeF(20, 20));
        QCOMPARE(title.left(), image.right());
        // Centred as a group, each centred vertically.
        QVERIFY(qAbs((image.left() - 0) - (200 - title.right())) <= 1);
        QVERIFY(qAbs(image.center().y() - 25) <= 0.5);
        QVERIFY(qAbs(title.center().y() - 25) <= 0.5);

        button.setContentHorizontalAlignment(ControlContentHorizontalAlignment::Left);
        button.setContentEdgeInsets(QMarginsF(8, 0, 0, 0));
        button.layoutIfNeeded();
        // Left alignment with an 8-point left inset puts the image 8 points in.
        QCOMPARE(button.imageView()->frame().left(), 8.0);
        // Title and image views take no touches: the button does.
        QVERIFY(!button.titleLabel()->isUserInteractionEnabled());
        QVERIFY(!button.imageView()->isUserInteractionEnabled());
    }

    void glowShowsOnlyWhilePressed()
    {
        Stage stage;
        auto button = std::make_shared<Button>(QRectF(100, 100, 20, 20));
        button->setShowsTouchWhenHighlighted(true);
        stage.container->addSubview(button);
        stage.driver.flush();
        const QImage before = stage.driver.renderView(button.get(), 1);
        // The button covers window (100, 200) to (120, 220), so (110, 210) is its centre, which is
        // pixel (10, 10) in a scale-1 render of the button.
        const int id = stage.driver.began(QPointF(110, 210));
        const QImage pressed = stage.driver.renderView(button.get(), 1);
        stage.driver.ended(id, QPointF(110, 210));
        QCOMPARE(ImageFixtures::pixel(before, 10, 10).alpha(), 0);
        const QColor glow = ImageFixtures::pixel(pressed, 10, 10);
        // While pressed, the glow is a bright, nearly opaque spot at the centre.
        QVERIFY(glow.alpha() > 200 && glow.red() > 240);
        // Once released, the centre is transparent again.
        QCOMPARE(ImageFixtures::pixel(stage.driver.renderView(button.get(), 1), 10, 10).alpha(), 0);
    }

    void switchValueChangesOnlyByTheUser()
    {
        Stage stage;
        auto sw = std::make_shared<Switch>(QRectF(100, 100, 300, 300));
        // Any requested size is replaced by the fixed 79 x 27, while the origin is kept.
        QCOMPARE(sw->frame(), QRectF(100, 100, 79, 27)); // fixed size
        sw->setFrame(QRectF(50, 100, 10, 10));
        QCOMPARE(sw->frame(), QRectF(50, 100, 79, 27));
        stage.container->addSubview(sw);
        QStringList log;
        sw->addTarget(
            Guard(), [&](Control* s) { log << (static_cast<Switch*>(s)->isOn() ? "on" : "off"); },
            ControlEventValueChanged);

        // Setting the value in code, animated or not, sends no ValueChanged.
        sw->setOn(true, true);
        sw->setOn(false, false);
        QVERIFY(log.isEmpty());

        // The switch covers window (50, 200) to (129, 227); after the last setOn it is off, so
        // this tap turns it on.
        stage.driver.tap(QPointF(90, 213)); // a tap anywhere on it toggles
        QCOMPARE(log, QStringList { "on" });
        // Dragging the knob only part way back and letting go nearer the on side keeps it on.
        int id = stage.driver.began(QPointF(115, 213));
        stage.driver.moved(id, QPointF(105, 213));
        stage.driver.ended(id, QPointF(105, 213));
        QVERIFY(sw->isOn());
        QCOMPARE(log, QStringList { "on" });
        // Dragged all the way: off.
        id = stage.driver.began(QPointF(115, 213));
        // A 55-point drag to x 60 turns it off.
        stage.driver.moved(id, QPointF(60, 213));
        stage.driver.ended(id, QPointF(60, 213));
        QCOMPARE(log, (QStringList { "on", "off" }));
        // A tap let go far outside changes nothing.
        id = stage.driver.began(QPointF(90, 213));
        stage.driver.ended(id, QPointF(400, 600));
        QCOMPARE(log, (QStringList { "on", "off" }));
        // Once disabled, taps are ignored and it stays off.
        sw->setEnabled(false);
        stage.driver.tap(QPointF(90, 213));
        QCOMPARE(log, (QStringList { "on", "off" }));
        QVERIFY(!sw->isOn());
    }

    void segmentedValueChangesOnlyByTheUser()
    {
        Stage stage;
        auto seg = std::make_shared<SegmentedControl>(QRectF(100, 100, 300, 30),
            QList<QVariant> { "One", "Two", ImageFixtures::solid(10, 10, Qt::red) });
        stage.container->addSubview(seg);
        QList<int> changes;
        seg->addTarget(
            Guard(),
            [&](Control* c) { changes << static_cast<SegmentedControl*>(c)->selectedSegmentIndex(); },
            ControlEventValueChanged);
        // -1 means no segment is selected.
        QCOMPARE(seg->selectedSegmentIndex(), -1);
        seg->setSelectedSegmentIndex(1);
        // An index past the three segments leaves the selection at 1.
        seg->setSelectedSegmentIndex(7); // ignored
        QCOMPARE(seg->selectedSegmentIndex(), 1);
        QVERIFY(changes.isEmpty());

        // Three equal 100-point segments span window x 100 to 400 and y 200 to 230: x 120 is
        // segment 0 and x 390 is segment 2.
        stage.driver.tap(QPointF(120, 215)); // segment 0
        stage.driver.tap(QPointF(130, 215)); // segment 0 again: no change
        stage.driver.tap(QPointF(390, 215)); // segment 2
        QCOMPARE(changes, (QList<int> { 0, 2 }));
        QCOMPARE(seg->imageForSegmentAtIndex(2).isNull(), false);

        // Momentary: the touched segment is selected while the action runs, none afterwards.
        seg->setMomentary(true);
        seg->setSelectedSegmentIndex(-1);
        // x 250 is segment 1. Both taps report 1 because it is selected while the action runs and
        // cleared to -1 afterwards, so the second tap is a change again.
        stage.driver.tap(QPointF(250, 215));
        stage.driver.tap(QPointF(250, 215));
        QCOMPARE(changes, (QList<int> { 0, 2, 1, 1 }));
        QCOMPARE(seg->selectedSegmentIndex(), -1);
    }

    void segmentWidths()
    {
        SegmentedControl seg(QRectF(0, 0, 300, 30), { "A", "B", "C" });
        // Segment 0 gets a fixed 100 points, and the other two split the remaining 200 equally.
        seg.setWidth(100, 0);
        QCOMPARE(seg.rectForSegmentAtIndex(0), QRectF(0, 0, 100, 30));
        QCOMPARE(seg.rectForSegmentAtIndex(1), QRectF(100, 0, 100, 30));
        QCOMPARE(seg.rectForSegmentAtIndex(2), QRectF(200, 0, 100, 30));
        seg.insertSegmentWithTitle("D", 0);
        seg.setSelectedSegmentIndex(1);
        // Inserting "D" at 0 moved "A" to index 1, which was then selected; removing index 0
        // leaves "A" selected at 0, keeping its 100-point width.
        seg.removeSegmentAtIndex(0);
        QCOMPARE(seg.selectedSegmentIndex(), 0);
        QCOMPARE(seg.titleForSegmentAtIndex(0), QString("A"));
        QCOMPARE(seg.widthForSegmentAtIndex(0), 100.0);
    }

    void pageControlStepsByHalves_data()
    {
        QTest::addColumn<bool>("turned");
        QTest::newRow("upright") << false;
        QTest::newRow("turned +90 degrees") << true;
    }
    void pageControlStepsByHalves()
    {
        QFETCH(bool, turned);
        Stage stage;
        auto pages = std::make_shared<PageControl>(QRectF(0, 0, 360, 15));
        if (turned) {
            // With the +90 degree rotation, the frame set afterwards is 15 wide and 360 tall,
            // while bounds stays 360 x 15.
            pages->setTransform(Geometry::makeRotation(M_PI / 2));
            pages->setFrame(QRectF(20, 25, 15, 360)); // window x 20..35, y 125..485
        } else {
            pages->setFrame(QRectF(20, 25, 360, 15)); // window x 20..380, y 125..140
        }
        QCOMPARE(pages->bounds().size(), QSizeF(360, 15));
        pages->setNumberOfPages(5);
        // Page 3 of 5, counted from 0, so the last page is 4.
        pages->setCurrentPage(3);
        stage.container->addSubview(pages);
        QList<int> changes;
        pages->addTarget(
            Guard(), [&](Control* c) { changes << static_cast<PageControl*>(c)->currentPage(); },
            ControlEventValueChanged);
        // Changing the page in code sends nothing.
        pages->setCurrentPage(2);
        QVERIFY(changes.isEmpty());

        // Points in the page control's own coordinates: its left and right halves.
        auto at = [&](double x) { return pages->convertPointToView(QPointF(x, 7), nullptr); };
        // x 40 is in the left half and x 320 in the right, each out of 360.
        stage.driver.tap(at(40)); // back
        stage.driver.advance(1);
        stage.driver.tap(at(320)); // forward
        stage.driver.advance(1);
        stage.driver.tap(at(320));
        stage.driver.advance(1);
        stage.driver.tap(at(320));
        stage.driver.advance(1);
        stage.driver.tap(at(320)); // already on the last page: nothing
        // From page 2: back to 1, then forward to 2, 3 and 4; the fifth tap at the last page
        // reports nothing.
        QCOMPARE(changes, (QList<int> { 1, 2, 3, 4 }));
        QCOMPARE(pages->currentPage(), 4);
        // Cutting the count to two clamps the current page to the new last page, 1.
        pages->setNumberOfPages(2);
        QCOMPARE(pages->currentPage(), 1);
    }

    void sliderTracksItsThumb()
    {
        Stage stage;
        // In the window the track runs from x 111.5 to 311.5, and the thumb's centre row is y
        // 211.5 (100 + 100 + 11.5).
        auto slider = std::make_shared<Slider>(QRectF(100, 100, 223, 23)); // track 200 long from x 111.5
        slider->setValue(0.25f);
        // Raising the maximum keeps 0.25, and the new minimum of 1 then pulls the value up to 1.
        slider->setMaximumValue(2); // value kept
        slider->setMinimumValue(1); // value clamped up
        QCOMPARE(slider->value(), 1.0f);
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setValue(0.5f);
        stage.container->addSubview(slider);
        QList<float> changes;
        slider->addTarget(
            Guard(), [&](Control* c) { changes << static_cast<Slider*>(c)->value(); },
            ControlEventValueChanged);
        QVERIFY(changes.isEmpty());

        // Thumb centre at window (211.5, 211.5).
        int id = stage.driver.began(QPointF(213.5, 211.5));
        stage.driver.moved(id, QPointF(263.5, 211.5));
        stage.driver.moved(id, QPointF(500, 211.5));
        stage.driver.ended(id, QPointF(500, 211.5));
        QCOMPARE(changes, (QList<float> { 0.75f, 1.0f }));

        // Not continuous: one change at the end.
        slider->setContinuous(false);
        // The thumb at 1.0 sits at x 311.5; dragging it back to 211.5 gives 0.5, reported once on
        // release.
        id = stage.driver.began(QPointF(311.5, 211.5));
        stage.driver.moved(id, QPointF(261.5, 211.5));
        stage.driver.moved(id, QPointF(211.5, 211.5));
        stage.driver.ended(id, QPointF(211.5, 211.5));
        QCOMPARE(changes, (QList<float> { 0.75f, 1.0f, 0.5f }));

        // A touch off the thumb moves nothing.
        id = stage.driver.began(QPointF(120, 211.5));
        stage.driver.moved(id, QPointF(300, 211.5));
        stage.driver.ended(id, QPointF(300, 211.5));
        QCOMPARE(slider->value(), 0.5f);
        QCOMPARE(changes.size(), 3);
    }

    void toolbarLayout()
    {
        Stage stage;
        auto bar = std::make_shared<Toolbar>(QRectF(0, 0, 768, 44));
        bar->setBarStyle(BarStyle::Black);
        auto a = std::make_shared<View>(QRectF(0, 0, 29, 40));
        auto b = std::make_shared<View>(QRectF(0, 0, 20, 40));
        auto itemB = BarButtonItem::withCustomView(b);
        itemB->setWidth(30); // a 30-point slot; the view keeps its 20 and is centred
        QList<BarButtonItem*> tapped;
        auto done = BarButtonItem::withSystemItem(
            BarButtonItem::SystemItem::Done, Guard(), [&](BarButtonItem* sender) { tapped << sender; });
        bar->setItems({ BarButtonItem::withCustomView(a), BarButtonItem::fixedSpace(30),
            BarButtonItem::flexibleSpace(), itemB, BarButtonItem::flexibleSpace(), done });
        stage.container->addSubview(bar);
        stage.driver.flush();

        // The first item starts at the 12-point edge margin and is centred vertically: (44 - 40) /
        // 2 = 2.
        QCOMPARE(a->frame(), QRectF(12, 2, 29, 40));
        View* doneView = bar->viewForItem(done.get());
        QVERIFY(doneView);
        QCOMPARE(done->view(), doneView);
        QCOMPARE(done->title(), QString("Done"));
        // Done ends 12 points from the right edge and is 30 tall, centred at (44 - 30) / 2 = 7.
        QCOMPARE(doneView->frame().right(), 768.0 - 12);
        QCOMPARE(doneView->frame().height(), 30.0);
        QCOMPARE(doneView->frame().top(), 7.0);
        // b's slot (31 - 20 = 5 on each side of the view) has equal room before and after it.
        const double slotLeft = b->frame().left() - 5, slotRight = b->frame().right() + 5;
        // Where the first flexible space begins: 12 margin + 29 for a + 10 between items + 30
        // fixed space.
        const double before = slotLeft - (12 + 29 + 10 + 30);
        const double after = doneView->frame().left() - slotRight;
        QVERIFY(qAbs(before - after) <= 1);
        // Each flexible space gets more than 100 points.
        QVERIFY(before > 100);

        stage.driver.tap(doneView->convertPointToView(QPointF(10, 15), nullptr));
        QCOMPARE(tapped, QList<BarButtonItem*> { done.get() });
        done->setEnabled(false);
        // Disabling the item stops its view from responding, so the second tap adds nothing.
        stage.driver.tap(doneView->convertPointToView(QPointF(10, 15), nullptr));
        QCOMPARE(tapped.size(), 1);

        // A new title widens the button and the bar lays out again.
        const double width = doneView->frame().width();
        done->setTitle("Finished for now");
        stage.driver.flush();
        QVERIFY(doneView->frame().width() > width);
        // The wider button still ends 12 points from the right edge after the flush.
        QCOMPARE(doneView->frame().right(), 768.0 - 12);
    }
};

INKWARDEN_TEST_MAIN(TestControls)

} // namespace test_Controls

#include "test_Controls.moc"
