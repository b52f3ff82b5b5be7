// The zoom panel's settings popover, shown in a popover and worked with touches: the factor
// ladder, the line-spacing keys held on the test clock (one repeat however quickly they are
// pressed again, stopped by every way the key or the popover goes), the limits, the key side, and
// the popover rendered at scale 2.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/ZoomSettingsViewController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_ZoomSettings {

namespace {

// Counts each delegate callback, so tests can check one report per key press, one per repeat and
// one per tap on the side switch.
struct RecordingZoomPanel : ZoomSettingsViewControllerDelegate {
    int factorChanges = 0, lineHeightChanges = 0, positionChanges = 0;
    void zoomSettingsZoomFactorChanged() override { ++factorChanges; }
    void zoomSettingsLineHeightChanged() override { ++lineHeightChanges; }
    void zoomSettingsButtonsPositionChangedAction() override { ++positionChanges; }
};

// The popover over a window, on a store of its own, with the notebook's values set first.
struct PopoverScene {
    // A negative line height leaves the notebook without one.
    explicit PopoverScene(float factor = 2.0f, double lineHeight = 30)
    {
        // The notebook lives in the fixture's own store; its values are committed and the clock
        // advanced once before the controller is made, so the controller starts from them.
        notebook = store.store().managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        notebook->setZoomFactor(factor);
        if (lineHeight >= 0)
            notebook->setZoomLineHeight(lineHeight);
        store.store().commitDataChanges();
        driver.advance(0);
        anchor = std::make_shared<View>(QRectF(600, 500, 40, 40));
        window.addSubview(anchor);
        settings = std::make_shared<ZoomSettingsViewController>(DataServices::sharedDataServices(), notebook);
        settings->setDelegate(&panel);
        popover = std::make_shared<PopoverController>(settings);
        // Presented without animation from a 40 x 40 anchor at (600, 500), then flushed before any
        // test reads the controller's views.
        popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), PopoverArrowDirectionAny, false);
        driver.flush();
    }

    QPointF centreOf(View* view) const { return view->convertPointToView(view->bounds().center(), nullptr); }
    void tap(View* view)
    {
        // A press and release at the view's centre in window coordinates; advance(0) then lets
        // work queued on the test clock run.
        driver.tap(centreOf(view));
        driver.advance(0);
    }
    // -1 stands for a notebook without a stored line height.
    int lineHeight() const { return int(notebook->zoomLineHeight().value_or(-1)); }
    // True once every change made through the context has been committed.
    bool committed() { return !store.store().managedObjectContext()->hasChanges(); }

    ThemeStoreFixture store;
    Window window;
    TestDriver driver { &window };
    ShelfItem* notebook = nullptr;
    std::shared_ptr<View> anchor;
    // Members are destroyed in reverse order, so popover and settings go before panel, their
    // delegate, and before driver, window and store.
    RecordingZoomPanel panel;
    std::shared_ptr<ZoomSettingsViewController> settings;
    std::shared_ptr<PopoverController> popover;
};

} // namespace

class TestZoomSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    // Each key press stores, commits and reports, also when the factor stays where it was.
    void factorLadder_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<int>("key");
        QTest::addColumn<float>("expected");
        QTest::addColumn<QString>("label");
        // Key -1 is the down key and 1 the up key on the ladder 1.5, 2.0, 2.5, 3.0. A factor
        // between steps goes to the next step on the key's side (2.7 down gives 2.5), or to 1.5
        // when it lies below the ladder; at either end the factor stays.
        QTest::newRow("1.5 down stays") << 1.5f << -1 << 1.5f << "1.5x";
        QTest::newRow("3.0 up stays") << 3.0f << 1 << 3.0f << "3.0x";
        QTest::newRow("2.0 up") << 2.0f << 1 << 2.5f << "2.5x";
        QTest::newRow("2.5 down") << 2.5f << -1 << 2.0f << "2.0x";
        QTest::newRow("2.5 up") << 2.5f << 1 << 3.0f << "3.0x";
        QTest::newRow("1.3 down snaps") << 1.3f << -1 << 1.5f << "1.5x";
        QTest::newRow("1.3 up snaps") << 1.3f << 1 << 2.0f << "2.0x";
        QTest::newRow("2.7 down snaps") << 2.7f << -1 << 2.5f << "2.5x";
        QTest::newRow("2.7 up snaps") << 2.7f << 1 << 3.0f << "3.0x";
        QTest::newRow("2.2 down") << 2.2f << -1 << 2.0f << "2.0x";
    }
    void factorLadder()
    {
        QFETCH(float, stored);
        QFETCH(int, key);
        QFETCH(float, expected);
        QFETCH(QString, label);
        PopoverScene scene(stored);
        // The label starts as the stored factor with one decimal and an x, before any key is
        // touched.
        QCOMPARE(scene.settings->zoomFactorLabel()->text(), QString::asprintf("%.1fx", double(stored)));
        scene.tap(scene.settings->zoomFactorButton(key));
        QCOMPARE(scene.notebook->zoomFactor().value_or(0), expected);
        QCOMPARE(scene.settings->zoomFactorLabel()->text(), label);
        // Even rows where the factor stays at an end of the ladder report once and leave nothing
        // uncommitted.
        QCOMPARE(scene.panel.factorChanges, 1);
        QVERIFY(scene.committed());
    }

    // The label shows the stored float as C's "%.1f" does: an exact half rounds to even.
    void factorLabelRoundsAsC_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("label");
        // 2.25 and 2.75 are exact in float, so these ties round to the even digit; the float
        // nearest 1.35 lies just above it and rounds up.
        QTest::newRow("2.25, a tie") << 2.25f << "2.2x";
        QTest::newRow("2.75, a tie") << 2.75f << "2.8x";
        QTest::newRow("1.35, just above") << 1.35f << "1.4x";
        QTest::newRow("1.3") << 1.3f << "1.3x";
    }
    void factorLabelRoundsAsC()
    {
        QFETCH(float, stored);
        QFETCH(QString, label);
        PopoverScene scene(stored);
        QCOMPARE(scene.settings->zoomFactorLabel()->text(), label);
    }

    void aPressThatDoesNotEndOnTheKeyChangesNoFactor()
    {
        PopoverScene scene(2.0f);
        Button* up = scene.settings->zoomFactorButton(1);
        // A press that slides 120 points off the key before lifting changes no factor and sends no
        // report, unlike the line-spacing key, which steps as soon as it is pressed.
        const int id = scene.driver.began(scene.centreOf(up));
        scene.driver.moved(id, scene.centreOf(up) + QPointF(0, 120));
        scene.driver.ended(id);
        QCOMPARE(scene.notebook->zoomFactor().value_or(0), 2.0f);
        QCOMPARE(scene.panel.factorChanges, 0);
    }

    // Held from 30 for 1.55 s: 31 at once, 36 after 1.0 s, then 5 more every 0.1 s: 61. Then
    // the key or the popover goes, and nothing changes any more.
    void heldKeyRepeatsUntilItGoes_data()
    {
        QTest::addColumn<QString>("endBy");
        QTest::newRow("let go on the key") << "upInside";
        QTest::newRow("let go beside it") << "upOutside";
        QTest::newRow("touch cancelled") << "cancelled";
        QTest::newRow("popover dismissed") << "dismissed";
        QTest::newRow("controller gone") << "destroyed";
    }
    void heldKeyRepeatsUntilItGoes()
    {
        QFETCH(QString, endBy);
        PopoverScene scene(2.0f, 30);
        Button* up = scene.settings->lineHeightButton(1);
        const QPointF at = scene.centreOf(up);
        const int id = scene.driver.began(at);
        // The press alone steps the line spacing from 30 to 31, and the label follows.
        QCOMPARE(scene.lineHeight(), 31);
        QCOMPARE(scene.settings->lineHeightLabel()->text(), QStringLiteral("31"));
        // 0.99 s is just short of the first repeat, due 1.0 s after the press.
        scene.driver.advance(0.99);
        QCOMPARE(scene.lineHeight(), 31);
        QList<int> seen;
        for (int i = 0; i < 6; ++i) {
            // The first step crosses 1.0 s, giving 31 + 5 = 36; each further 0.1 s adds 5,
            // reaching 61 after five more.
            scene.driver.advance(i == 0 ? 0.02 : 0.1);
            seen << scene.lineHeight();
        }
        QCOMPARE(seen, (QList<int> { 36, 41, 46, 51, 56, 61 }));
        QCOMPARE(scene.settings->lineHeightLabel()->text(), QStringLiteral("61"));
        // One report for the press and one for each of the six repeats, with the context left with
        // nothing uncommitted.
        QCOMPARE(scene.panel.lineHeightChanges, 7);
        QVERIFY(scene.committed());

        if (endBy == "upInside") {
            scene.driver.ended(id, at);
        } else if (endBy == "upOutside") {
            scene.driver.moved(id, at + QPointF(0, 150));
            scene.driver.ended(id, at + QPointF(0, 150));
        } else if (endBy == "cancelled") {
            scene.driver.cancelled(id);
        } else if (endBy == "dismissed") {
            scene.popover->dismissPopoverAnimated(false);
            scene.driver.ended(id, at);
        } else {
            // Controller and popover are dropped while the touch is still down; the touch is never
            // ended, and advance(0) lets queued work run.
            scene.popover->dismissPopoverAnimated(false);
            scene.popover.reset();
            scene.settings.reset();
            scene.driver.advance(0);
        }
        // In the destroyed case no controller is left to ask, so only the unchanged height and
        // count below show that the repeat stopped.
        if (scene.settings) {
            QVERIFY(!scene.settings->buttonDepressed());
            QVERIFY(!scene.settings->repeatScheduled());
        }
        // Three seconds would hold many 0.1 s repeats; height and count staying at 61 and 7 show
        // none came.
        scene.driver.advance(3);
        QCOMPARE(scene.lineHeight(), 61);
        QCOMPARE(scene.panel.lineHeightChanges, 7);
    }

    // Let go after 0.5 s and pressed again 0.1 s later: the first press's repeat never comes
    // (1.0 s after it), the second's comes 1.0 s after the second press, once a tenth.
    void aQuickSecondPressRunsOneRepeat()
    {
        PopoverScene scene(2.0f, 100);
        Button* up = scene.settings->lineHeightButton(1);
        const QPointF at = scene.centreOf(up);
        // From 100, the press gives 101, and the release at 0.5 s stops its repeat.
        int id = scene.driver.began(at);
        scene.driver.advance(0.5);
        scene.driver.ended(id, at);
        scene.driver.advance(0.1);
        id = scene.driver.began(at);
        // The second press, at 0.6 s, steps to 102 at once.
        QCOMPARE(scene.lineHeight(), 102);
        scene.driver.advance(0.45); // 1.05 s after the first press
        QCOMPARE(scene.lineHeight(), 102);
        scene.driver.advance(0.5); // 0.95 s after the second
        QCOMPARE(scene.lineHeight(), 102);
        scene.driver.advance(0.1);
        // 1.05 s after the second press its repeat has come once, adding 5; 0.12 s later a second
        // repeat gives 112.
        QCOMPARE(scene.lineHeight(), 107);
        scene.driver.advance(0.12);
        QCOMPARE(scene.lineHeight(), 112);
        // The other key, pressed without letting go of this one first, takes over the one repeat.
        Button* down = scene.settings->lineHeightButton(-1);
        const int other = scene.driver.began(scene.centreOf(down));
        // The down key steps -1 as it is pressed while the up key is still held. After that only
        // its -5 repeats come, at 1.0 s and every 0.1 s after, with no up repeat mixed in.
        QCOMPARE(scene.lineHeight(), 111);
        scene.driver.advance(1.02);
        QCOMPARE(scene.lineHeight(), 106);
        scene.driver.advance(0.1);
        QCOMPARE(scene.lineHeight(), 101);
        scene.driver.ended(other, scene.centreOf(down));
        scene.driver.ended(id, at);
        scene.driver.advance(2);
        // With both keys released no repeat is left: two more seconds change nothing.
        QCOMPARE(scene.lineHeight(), 101);
    }

    void lineSpacingStaysWithinItsLimits_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("held");
        QTest::addColumn<int>("expected");
        // Spacing stays within 15 .. 500. From 16, two taps give 15 and then stay there. Holding
        // for 2 s from 498 or from 20 stops at the limit. 900 stored and pressed down once reads
        // 500.
        QTest::newRow("16 down twice") << 16.0 << -1 << -1.0 << 15;
        QTest::newRow("498 held up") << 498.0 << 1 << 2.0 << 500;
        QTest::newRow("20 held down") << 20.0 << -1 << 2.0 << 15;
        QTest::newRow("stored beyond the top") << 900.0 << -1 << 0.0 << 500;
        // -1: one above the paper's own line height.
        QTest::newRow("none stored: from the paper's lines") << -1.0 << 1 << 0.0 << -1;
    }
    void lineSpacingStaysWithinItsLimits()
    {
        QFETCH(double, stored);
        QFETCH(int, key);
        QFETCH(double, held);
        QFETCH(int, expected);
        PopoverScene scene(2.0f, stored);
        // With no stored height the label shows the paper theme's default line height, and one up
        // press gives one more than it.
        if (expected < 0) {
            const int paperLine = int(PaperThemes::sharedPaperThemes().defaultLineHeight());
            QVERIFY(paperLine >= 15);
            QCOMPARE(scene.settings->lineHeightLabel()->text(), QString::number(paperLine));
            expected = paperLine + 1;
        }
        Button* button = scene.settings->lineHeightButton(key);
        // held < 0 means two taps; otherwise one press held that many seconds on the test clock,
        // where 0 gives only the press's own step.
        if (held < 0) {
            scene.tap(button);
            scene.tap(button);
        } else {
            const int id = scene.driver.began(scene.centreOf(button));
            scene.driver.advance(held);
            scene.driver.ended(id, scene.centreOf(button));
        }
        QCOMPARE(scene.lineHeight(), expected);
        QCOMPARE(scene.settings->lineHeightLabel()->text(), QString::number(expected));
    }

    void keySideIsStoredAndReported()
    {
        PopoverScene scene;
        // Puts the keys on the left in the fixture's settings and commits.
        scene.store.settings()->setZoomButtonPositionLeft(true);
        scene.store.store().commitDataChanges();
        // The switch reads the setting when the popover is made.
        scene.popover->dismissPopoverAnimated(false);
        // Assigning the new controller releases the old one after its popover was dismissed; the
        // new pair is presented as in PopoverScene.
        scene.settings = std::make_shared<ZoomSettingsViewController>(DataServices::sharedDataServices(), scene.notebook);
        scene.settings->setDelegate(&scene.panel);
        scene.popover = std::make_shared<PopoverController>(scene.settings);
        scene.popover->presentPopoverFromRect(scene.anchor->bounds(), scene.anchor.get(), PopoverArrowDirectionAny, false);
        scene.driver.flush();
        SegmentedControl* side = scene.settings->buttonsPositionControl();
        // Segment 0 is the left side, selected because true was stored.
        QCOMPARE(side->selectedSegmentIndex(), 0);
        for (int segment : { 1, 0, 1 }) {
            scene.driver.tap(side->convertPointToView(side->rectForSegmentAtIndex(segment).center(), nullptr));
            scene.driver.advance(0);
            // value_or(true) reads a missing setting as left, so each tap must store a value
            // matching its segment; each of the taps 1, 0, 1 changes the side.
            QCOMPARE(scene.store.settings()->zoomButtonPositionLeft().value_or(true), segment == 0);
            QVERIFY(scene.committed());
        }
        // One report per tap.
        QCOMPARE(scene.panel.positionChanges, 3);
    }

    void popoverPicture()
    {
        PopoverScene scene(2.5f, 42);
        // The controller's view is 300 x 150.
        QCOMPARE(scene.settings->view()->bounds().size(), QSizeF(300, 150));
        const QImage shot = scene.driver.renderScene(2);
        QVERIFY(!TestPictures::save(shot, QStringLiteral("zoom-settings.png")).isEmpty());
        // The popover shows its rows on white where the table lies.
        const QRectF table = scene.settings->view()->convertRectToView(scene.settings->view()->bounds(), nullptr);
        // Window points are doubled to find the pixel in the scale-2 shot; 150 across and 5 down
        // from the table's top-left corner is white.
        QCOMPARE(shot.pixelColor((table.topLeft() + QPointF(150, 5)).toPoint() * 2), QColor(Qt::white));
    }
};

} // namespace test_ZoomSettings

INKWARDEN_TEST_MAIN(test_ZoomSettings::TestZoomSettings)
#include "test_ZoomSettings.moc"
