/*
 * Checks action sheets. It covers how titles become button indices, and what a tap on a button, on
 * the sheet's own frame or outside it reports to the delegate. It also covers dismissal from code,
 * sheets over and inside popovers, and a sheet staying up through rotation. Each test builds a
 * Scene: a window with a full-screen touch logger, and a delegate writing every callback into the
 * same string list. The driver runs on a manual clock, so animations and deferred work advance
 * only when the test calls advance or runUntilIdle, and the log can be compared line by line
 * against an exact expected order.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PopoverPresentation.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"
#include "support/TouchLog.h"

#include <QTest>

namespace test_ActionSheet {

namespace {

using Log = QStringList;

// Turns each delegate callback into one log line. willDismiss also records whether the sheet still
// calls itself visible at that moment, which every test expects to be 0 already.
class SheetLog : public ActionSheetDelegate {
public:
    explicit SheetLog(Log* log)
        : m_log(log)
    {
    }
    void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index) override
    {
        *m_log << QStringLiteral("clicked %1").arg(index);
    }
    void actionSheetWillDismissWithButtonIndex(ActionSheet* sheet, int index) override
    {
        *m_log << QStringLiteral("willDismiss %1 visible=%2").arg(index).arg(sheet->isVisible());
    }
    void actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int index) override
    {
        *m_log << QStringLiteral("didDismiss %1").arg(index);
        // Lets a test hook code onto the very end of a dismissal.
        if (onDidDismiss)
            onDidDismiss();
    }
    std::function<void()> onDidDismiss;

private:
    Log* m_log;
};

// Members are built in declaration order, so the window exists before the driver takes its
// address, and the log before the delegate takes a pointer to it. The screen logger covers the
// whole 768 by 1024 window and writes into the same log, so a touch that reaches the content
// appears there as "screen touched".
struct Scene {
    Scene()
        : driver(&window)
        , delegate(&log)
    {
        screen = std::make_shared<TouchLog>(QRectF(0, 0, 768, 1024), &log);
        window.addSubview(screen);
    }
    Window window;
    TestDriver driver;
    Log log;
    SheetLog delegate;
    std::shared_ptr<TouchLog> screen;
};

} // namespace

class TestActionSheet : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // With the manual clock, fades run only across driver.advance calls. Enabling animations
        // makes those fades take their real durations, so the tests can see the gap between
        // willDismiss and didDismiss.
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    // Expected order: destructive first, then the others as given, then cancel last, with -1 for
    // an absent role. For "every kind": Delete 0, A 1, B 2, Cancel 3, so the first other is 1. A
    // "Cancel" passed among the others, as in "apply paper", is an ordinary button with no cancel
    // role.
    void buttonsAreNumberedDestructiveOthersCancel_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("destructive");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("cancelIndex");
        QTest::addColumn<int>("destructiveIndex");
        QTest::addColumn<int>("firstOther");
        QTest::newRow("photo source: two plain buttons")
            << ""
            << "" << QStringList { "PhotoAlbum", "iPadCamera" } << QStringList { "PhotoAlbum", "iPadCamera" }
            << -1 << -1 << 0;
        QTest::newRow("apply paper: destructive, then three, no cancel")
            << ""
            << "YesApplyToAll" << QStringList { "JustThisPage", "ThisPageAndDefaultGoingForward", "Cancel" }
            << QStringList { "YesApplyToAll", "JustThisPage", "ThisPageAndDefaultGoingForward", "Cancel" }
            << -1 << 0 << 1;
        QTest::newRow("delete: destructive and cancel")
            << "Cancel"
            << "YesDeleteNotebook" << QStringList {} << QStringList { "YesDeleteNotebook", "Cancel" } << 1
            << 0 << -1;
        QTest::newRow("every kind: cancel last")
            << "Cancel"
            << "Delete" << QStringList { "A", "B" } << QStringList { "Delete", "A", "B", "Cancel" } << 3 << 0
            << 1;
        QTest::newRow("login menu: other and cancel")
            << "Cancel"
            << "" << QStringList { "Logout" } << QStringList { "Logout", "Cancel" } << 1 << -1 << 0;
    }
    void buttonsAreNumberedDestructiveOthersCancel()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, destructive);
        QFETCH(QStringList, others);
        QFETCH(QStringList, titles);
        QFETCH(int, cancelIndex);
        QFETCH(int, destructiveIndex);
        QFETCH(int, firstOther);
        Scene s;
        auto sheet = std::make_shared<ActionSheet>(QString(), &s.delegate, cancel, destructive, others);
        QCOMPARE(sheet->numberOfButtons(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(sheet->buttonTitleAtIndex(i), titles[i]);
        QCOMPARE(sheet->cancelButtonIndex(), cancelIndex);
        QCOMPARE(sheet->destructiveButtonIndex(), destructiveIndex);
        QCOMPARE(sheet->firstOtherButtonIndex(), firstOther);

        // A tap on each shown button answers with its index; the cancel button is not shown in
        // a sheet of its own (a touch outside is the cancel).
        for (int i = 0; i < titles.size(); ++i) {
            // Shown again on every pass, because each tap dismisses the sheet.
            sheet->showFromRect(QRectF(300, 500, 40, 40), s.screen.get(), false);
            QVERIFY(sheet->isVisible());
            // Shown from a rectangle, the sheet has no button for the cancel index, so that index
            // is closed from code and not tapped.
            if (i == cancelIndex) {
                QVERIFY(sheet->buttonAtIndex(i) == nullptr);
                sheet->dismissWithClickedButtonIndex(i, false);
                continue;
            }
            QCOMPARE(sheet->buttonAtIndex(i)->currentTitle(), titles[i]);
            s.log.clear();
            QVERIFY(s.driver.tapActionSheetButton(sheet.get(), i));
            // Waiting out the fade delivers all three callbacks in a fixed order, with the sheet
            // already invisible at willDismiss.
            s.driver.advance(ActionSheet::kFadeDuration);
            QCOMPARE(s.log,
                (Log { QStringLiteral("clicked %1").arg(i), QStringLiteral("willDismiss %1 visible=0").arg(i),
                    QStringLiteral("didDismiss %1").arg(i) }));
            QVERIFY(!sheet->isVisible());
        }
    }

    void outsideTouchDismissesWithTheCancelIndex_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<int>("index");
        QTest::newRow("delete and move: cancel 1") << "Cancel" << QStringList {} << 1;
        // This row has a button titled Cancel but no cancel role, so a touch outside reports -1
        // instead of that button's index.
        QTest::newRow("delete template: plain Cancel, no cancel role")
            << "" << QStringList { "Cancel" } << -1;
    }
    void outsideTouchDismissesWithTheCancelIndex()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(int, index);
        Scene s;
        auto sheet = std::make_shared<ActionSheet>(
            QString("DeleteTemplateCaution"), &s.delegate, cancel, QString("YesPleaseDelete"), others);
        // A QPointer empties itself when the sheet object is destroyed, which later shows whether
        // anything beyond the test's shared pointer still keeps it alive.
        QPointer<ActionSheet> visibleActionSheet = sheet.get();
        sheet->showFromRect(QRectF(186, 0, 38, 38), s.screen.get(), true);
        // One time unit lets the animated showing finish before touches are sent.
        s.driver.advance(1);
        // The sheet's own frame takes touches and does nothing.
        PopoverPresentation* shown = sheet->presentation();
        QVERIFY(shown);
        // A point 20 by 30 inside the popover frame's corner lands on the sheet's own area; it
        // must neither dismiss the sheet nor reach the screen logger.
        s.driver.tap(shown->popoverFrame().topLeft() + QPointF(20, 30));
        QVERIFY(sheet->isVisible());
        QVERIFY(s.log.isEmpty());

        QVERIFY(s.driver.tapOutsideOverlays(QPointF(600, 900)));
        // willDismiss is logged at once with visible=0; didDismiss waits for the fade.
        QCOMPARE(s.log, (Log { QStringLiteral("willDismiss %1 visible=0").arg(index) }));
        s.driver.advance(ActionSheet::kFadeDuration);
        QCOMPARE(s.log,
            (Log { QStringLiteral("willDismiss %1 visible=0").arg(index),
                QStringLiteral("didDismiss %1").arg(index) }));
        QVERIFY(!sheet->isVisible());
        QVERIFY(ActionSheet::visibleActionSheets().isEmpty());
        // The touch went to nobody below; the one after it does.
        s.driver.tap(QPointF(600, 900));
        QCOMPARE(s.log.last(), QString("screen touched"));
        // Held by nobody else, the sheet goes and the application's pointer clears itself.
        QVERIFY(visibleActionSheet);
        // Dropping the test's only owning pointer and letting deferred work run must destroy the
        // sheet, which the QPointer check then confirms.
        sheet.reset();
        s.driver.runUntilIdle();
        QVERIFY(!visibleActionSheet);
    }

    void dismissalInCodeReportsTheGivenIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("animated");
        // In the animated row only willDismiss is logged when the call returns; in the immediate
        // row both callbacks have already arrived. This is the 1-or-2 size check below.
        QTest::newRow("rotation: cancel index -1, animated") << -1 << true;
        QTest::newRow("an index, at once") << 2 << false;
    }
    void dismissalInCodeReportsTheGivenIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, animated);
        Scene s;
        auto sheet = std::make_shared<ActionSheet>(QString("PaperChangeNotice"), &s.delegate, QString(),
            QString("ApplyToAllPages"), QStringList { "DefaultGoingForward", "Cancel" });
        sheet->showFromRect(QRectF(300, 900, 100, 40), s.screen.get(), true);
        s.driver.advance(1);
        QCOMPARE(ActionSheet::visibleActionSheets(), QList<ActionSheet*> { sheet.get() });
        // Anchored at y 900 on a 1024-high screen, the popover points its arrow down.
        QCOMPARE(sheet->presentation()->arrowDirection(), PopoverArrowDirectionDown);
        sheet->dismissWithClickedButtonIndex(index, animated);
        QCOMPARE(s.log.size(), animated ? 1 : 2);
        s.driver.advance(1);
        QCOMPARE(s.log,
            (Log { QStringLiteral("willDismiss %1 visible=0").arg(index),
                QStringLiteral("didDismiss %1").arg(index) }));
        // Shown again, it works as before.
        s.log.clear();
        // Shown in a view with no anchor rectangle, the same object reports an unknown arrow
        // direction and still numbers and answers its buttons as before.
        sheet->showInView(s.screen.get());
        s.driver.advance(1);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->presentation()->arrowDirection(), PopoverArrowDirectionUnknown);
        QVERIFY(s.driver.tapActionSheetButton(sheet.get(), 0));
        s.driver.advance(1);
        QCOMPARE(s.log, (Log { "clicked 0", "willDismiss 0 visible=0", "didDismiss 0" }));
    }

    void sheetsLieAbovePopoversAndInsideOnesCoverTheContent()
    {
        Scene s;
        auto content = std::make_shared<RecordingViewController>("content", &s.log, std::set<int> { 1 });
        content->setContentSizeForViewInPopover(QSizeF(320, 400));
        PopoverController popover(content);
        popover.presentPopoverFromRect(
            QRectF(100, 30, 40, 40), s.screen.get(), PopoverArrowDirectionUp, false);
        // The popover's content area, used below both as the target for the inside sheet and as a
        // tap point.
        const QRectF area = popover.contentFrame();

        // A sheet from a rectangle outside the popover lies above it: its touches are its own.
        auto above = std::make_shared<ActionSheet>(
            QString(), &s.delegate, QString(), QString(), QStringList { "PhotoAlbum", "iPadCamera" });
        // Even anchored at the centre of the popover's content, a sheet shown from a rectangle
        // lies above the popover and takes its own touches; the popover stays up.
        above->showFromRect(QRectF(area.center(), QSizeF(1, 1)), s.screen.get(), false);
        s.log.clear();
        QVERIFY(s.driver.tapActionSheetButton(above.get(), 1));
        s.driver.advance(1);
        QCOMPARE(s.log, (Log { "clicked 1", "willDismiss 1 visible=0", "didDismiss 1" }));
        QVERIFY(popover.isPopoverVisible());

        // A sheet shown in the popover's content covers it with every button, cancel included,
        // and keeps touches from the content.
        auto inside = std::make_shared<ActionSheet>(QString("ApplyPaperToAllPages"), &s.delegate,
            QString("Cancel"), QString("Delete"), QStringList {});
        // Shown inside the popover's content view, the sheet fills exactly the content area in
        // window coordinates. It also creates a button for the cancel index (1 here, after Delete
        // at 0), unlike a sheet shown from a rectangle.
        inside->showInView(content->view().get());
        s.driver.advance(1);
        QVERIFY(inside->isInPopover());
        QCOMPARE(inside->convertRectToView(inside->bounds(), nullptr), area);
        QVERIFY(inside->buttonAtIndex(1) != nullptr);
        s.log.clear();
        // A tap on the covered content reaches neither the content nor the sheet's delegate.
        s.driver.tap(area.topLeft() + QPointF(20, 20));
        QVERIFY(inside->isVisible());
        QVERIFY(s.log.isEmpty());

        // The user closes the popover: the sheet goes with its cancel index first.
        QVERIFY(s.driver.tapOutsideOverlays(QPointF(600, 900)));
        s.driver.advance(1);
        // The sheet's willDismiss comes before the content's willDisappear, and its didDismiss
        // before the content's didDisappear, so the sheet finishes closing inside the popover's
        // own dismissal.
        QCOMPARE(s.log,
            (Log { "willDismiss 1 visible=0", "content willDisappear 1", "didDismiss 1",
                "content didDisappear 1" }));
        QVERIFY(!popover.isPopoverVisible());
        // Removed together with the popover, the inside sheet no longer has a window.
        QVERIFY(!inside->window());
    }

    void sheetsStayUpThroughRotation()
    {
        Scene s;
        auto screen = std::make_shared<RecordingViewController>("screen", &s.log, std::set<int> { 1, 3 });
        s.window.addSubview(screen->view());
        auto button = std::make_shared<View>(QRectF(600, 0, 44, 44));
        screen->view()->addSubview(button);
        auto sheet = std::make_shared<ActionSheet>(
            QString(), &s.delegate, QString(), QString(), QStringList { "PhotoAlbum", "iPadCamera" });
        // Anchored to a button at the top right of the rotating screen view, so the anchor must
        // move when the interface turns.
        sheet->showFromRect(button->bounds(), button.get(), false);
        bool visibleAtDidRotate = false;
        // Runs when the screen controller finishes rotating, capturing whether the sheet was still
        // up at that moment.
        screen->onDidRotate = [&] { visibleAtDidRotate = sheet->isVisible(); };
        s.window.setDeviceOrientation(3);
        s.driver.advance(1);
        QVERIFY(visibleAtDidRotate);
        // After rotation the presentation's anchor is recomputed to the button's new rectangle in
        // window coordinates.
        QCOMPARE(sheet->presentation()->anchorRect(), button->convertRectToView(button->bounds(), nullptr));
        QVERIFY(s.driver.tapActionSheetButton(sheet.get(), 0));
        s.driver.advance(1);
        // Only lines containing "Dismiss" are compared, leaving out whatever the screen controller
        // logged during rotation.
        QCOMPARE(s.log.filter("Dismiss"), (Log { "willDismiss 0 visible=0", "didDismiss 0" }));
    }
};

INKWARDEN_TEST_MAIN(TestActionSheet)

} // namespace test_ActionSheet

#include "test_ActionSheet.moc"
