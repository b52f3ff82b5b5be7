// The desk's keys through the window, as a desktop user presses them: the page keys turn pages as a
// tap in the curl's strips does, arrow keys stay with a text box being typed into, and no key
// reaches the desk under an alert, a sheet, a popover or a modal screen.
#include "DeskScene.h"
#include "desk/DeskViewController.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextPlacementView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/TextView.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTest>

namespace test_DeskKeys {

namespace {

struct KeyedDesk : DeskScene {
    KeyedDesk()
        : DeskScene(1)
    {
        widget = window->graphicsView();
        widget->show();
        widget->activateWindow();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, Qt::Key(key), modifiers);
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }
    // Written on, the notebook gets a second page.
    void writeFirstPage() { write({ 100, 200 }, { 400, 220 }); }
    uint32_t page() const { return desk->pageCurlView()->currentPageIndex(); }

    QGraphicsView* widget = nullptr;
};

} // namespace

class TestDeskKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void pageKeysTurnPages_data()
    {
        QTest::addColumn<int>("forwardKey");
        QTest::addColumn<int>("backKey");
        QTest::newRow("Page Down, Page Up") << int(Qt::Key_PageDown) << int(Qt::Key_PageUp);
        QTest::newRow("Right, Left") << int(Qt::Key_Right) << int(Qt::Key_Left);
        QTest::newRow("Down, Up") << int(Qt::Key_Down) << int(Qt::Key_Up);
    }
    void pageKeysTurnPages()
    {
        QFETCH(int, forwardKey);
        QFETCH(int, backKey);
        KeyedDesk s;
        QVERIFY(QTest::qWaitForWindowActive(s.widget));
        s.writeFirstPage();
        s.press(forwardKey);
        QCOMPARE(s.page(), 1u);
        QCOMPARE(s.pageLabel(), s.nOfN(2, 2));
        QVERIFY(!s.desk->writingView()->isHidden());
        // On the last page the key says so, as a tap in the strip does.
        QTest::keyClick(s.widget, Qt::Key(forwardKey));
        const QList<SmartMessageView*> messages = s.driver->findViews<SmartMessageView>(s.desk->view().get());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first()->messageLabel()->text(), localized("LastPage"));
        s.driver->advance(1);
        s.press(backKey);
        QCOMPARE(s.page(), 0u);
        // With a modifier the key is not a page key (Ctrl+arrows turn the device).
        s.press(backKey, Qt::ShiftModifier);
        s.press(forwardKey, Qt::AltModifier);
        QCOMPARE(s.page(), 0u);
    }

    // While a text box is typed into, the arrows move its caret; Page Down still turns.
    void arrowsStayWithTheTextBeingTyped()
    {
        KeyedDesk s;
        QVERIFY(QTest::qWaitForWindowActive(s.widget));
        s.writeFirstPage();
        s.desk->switchMode(DeskViewController::DeskModeText);
        s.driver->advance(1);
        for (AlertView* alert : s.driver->findViews<AlertView>()) // the text hint, the first time
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        TextPlacementView* layer = s.desk->textPlacementView();
        QVERIFY(layer);
        const QPointF at = s.inWindow(layer, { 200, 300 });
        s.driver->tap(at);
        s.driver->tap(at);
        FlexibleTextView* box = layer->activeFlexTextView();
        QVERIFY(box);
        QTest::keyClicks(s.widget, QStringLiteral("ab"));
        s.press(Qt::Key_Left);
        s.press(Qt::Key_Right);
        s.press(Qt::Key_Left);
        QCOMPARE(box->textView()->text(), QStringLiteral("ab"));
        QCOMPARE(box->textView()->selectedRange().location, 1);
        QCOMPARE(s.page(), 0u);
        s.press(Qt::Key_PageDown);
        QCOMPARE(s.page(), 1u);
    }

    // Nothing above the desk may be bypassed by its keys.
    void noKeysUnderWhatIsModal_data()
    {
        QTest::addColumn<QString>("above");
        QTest::newRow("alert") << "alert";
        QTest::newRow("sheet") << "sheet";
        QTest::newRow("popover") << "popover";
        QTest::newRow("modal screen") << "modal";
    }
    void noKeysUnderWhatIsModal()
    {
        QFETCH(QString, above);
        KeyedDesk s;
        QVERIFY(QTest::qWaitForWindowActive(s.widget));
        s.writeFirstPage();
        QStringList log;
        std::shared_ptr<AlertView> alert;
        std::shared_ptr<ActionSheet> sheet;
        std::shared_ptr<PopoverController> popover;
        View* deskView = s.desk->view().get();
        if (above == "alert") {
            alert = std::make_shared<AlertView>(QStringLiteral("Hint"), QString(), nullptr, QStringLiteral("OK"), QStringList());
            alert->show();
        } else if (above == "sheet") {
            sheet = std::make_shared<ActionSheet>(QStringLiteral("Sheet"), nullptr, QStringLiteral("Cancel"), QString(), QStringList { "One" });
            sheet->showInView(deskView);
        } else if (above == "popover") {
            popover = std::make_shared<PopoverController>(std::make_shared<RecordingViewController>("content", &log));
            popover->presentPopoverFromRect(QRectF(300, 300, 10, 10), deskView, PopoverArrowDirectionAny, false);
        } else {
            s.desk->presentModalViewController(std::make_shared<RecordingViewController>("modal", &log), false);
        }
        s.driver->advance(1);
        s.press(Qt::Key_H);
        s.press(Qt::Key_PageDown);
        QCOMPARE(s.desk->deskMode(), int(DeskViewController::DeskModePen));
        QCOMPARE(s.page(), 0u);

        if (alert)
            alert->dismissWithClickedButtonIndex(0, false);
        if (sheet)
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        if (popover)
            popover->dismissPopoverAnimated(false);
        if (above == "modal")
            s.desk->dismissModalViewControllerAnimated(false);
        s.driver->advance(1);
        s.press(Qt::Key_H);
        QCOMPARE(s.desk->deskMode(), int(DeskViewController::DeskModeHighlighter));
        // The page turns (back from a modal screen the desk reads the notebook again: its
        // unwritten second page is gone, and the key says this is the last page).
        QTest::keyClick(s.widget, Qt::Key_PageDown);
        s.driver->flush();
        QVERIFY(s.desk->pageCurlView()->isInteractionLocked()
            || !s.driver->findViews<SmartMessageView>(deskView).isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestDeskKeys)

} // namespace test_DeskKeys

#include "test_DeskKeys.moc"
