/*
 * Checks alert views. It covers cancel-first button numbering and button layout sized to titles.
 * It checks that show returns at once while the alert takes every touch meant for what lies
 * beneath, and that several alerts stack with only the newest shown. It also covers an alert's
 * lifetime without a delegate, an alert carrying a text field typed into from the on-screen
 * keyboard, and placement across all four orientations. As with the sheet tests, a Scene puts a
 * full-window touch logger in a key window and drives time on a manual clock. The AlertLog
 * delegate prefixes its lines with an optional name so two alerts can share one log. cleanup
 * undoes the keyboard setting that init turns on.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TouchLog.h"
#include "support/TestAccess.h"

#include <QTest>

namespace test_AlertView {

namespace {

using Log = QStringList;

// The optional name becomes a prefix such as "first ", keeping the lines of two alerts apart in
// one log. onClicked receives the index so a test can read the alert's state at the moment of the
// click. onDidPresent runs after didPresent is logged.
class AlertLog : public AlertViewDelegate {
public:
    AlertLog(Log* log, const QString& name = {})
        : m_log(log)
        , m_prefix(name.isEmpty() ? QString() : name + ' ')
    {
    }
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override
    {
        *m_log << m_prefix + QStringLiteral("clicked %1").arg(index);
        if (onClicked)
            onClicked(index);
    }
    void willPresentAlertView(AlertView*) override { *m_log << m_prefix + "willPresent"; }
    void didPresentAlertView(AlertView*) override
    {
        *m_log << m_prefix + "didPresent";
        if (onDidPresent)
            onDidPresent();
    }
    void alertViewWillDismissWithButtonIndex(AlertView*, int index) override
    {
        *m_log << m_prefix + QStringLiteral("willDismiss %1").arg(index);
    }
    void alertViewDidDismissWithButtonIndex(AlertView*, int index) override
    {
        *m_log << m_prefix + QStringLiteral("didDismiss %1").arg(index);
    }
    std::function<void(int)> onClicked;
    std::function<void()> onDidPresent;

private:
    Log* m_log;
    QString m_prefix;
};

struct Scene {
    Scene()
        : driver(&window)
    {
        window.makeKeyWindow();
        screen = std::make_shared<TouchLog>(QRectF(0, 0, 768, 1024), &log);
        window.addSubview(screen);
    }
    Window window;
    TestDriver driver;
    Log log;
    std::shared_ptr<TouchLog> screen;
};

} // namespace

class TestAlertView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
        Keyboard::setOnScreenKeyboardEnabled(true);
    }
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    // Cancel, when given, takes index 0 and the others follow, so the first other is 1. Without a
    // cancel title the cancel index is -1 and the first other is 0.
    void buttonsAreNumberedCancelFirst_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("cancelIndex");
        QTest::addColumn<int>("firstOther");
        QTest::newRow("a single OK") << "" << QStringList { "OK" } << QStringList { "OK" } << -1 << 0;
        QTest::newRow("hint: cancel then OK") << "DontShowHintAgain" << QStringList { "OK" }
                                              << QStringList { "DontShowHintAgain", "OK" } << 0 << 1;
        QTest::newRow("three, stacked")
            << "Cancel" << QStringList { "A", "B" } << QStringList { "Cancel", "A", "B" } << 0 << 1;
    }
    void buttonsAreNumberedCancelFirst()
    {
        QFETCH(QString, cancel);
        QFETCH(QStringList, others);
        QFETCH(QStringList, titles);
        QFETCH(int, cancelIndex);
        QFETCH(int, firstOther);
        Scene s;
        AlertLog delegate(&s.log);
        auto alert = std::make_shared<AlertView>(QString(), QString("Message"), &delegate, cancel, others);
        alert->setTag(999);
        QCOMPARE(alert->numberOfButtons(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(alert->buttonTitleAtIndex(i), titles[i]);
        QCOMPARE(alert->cancelButtonIndex(), cancelIndex);
        QCOMPARE(alert->firstOtherButtonIndex(), firstOther);
        // Each pass shows the alert again and waits out the show animation before tapping. clicked
        // and willDismiss arrive during the tap, and didDismiss only after kDismissDuration, by
        // which time the alert has left its window.
        for (int i = 0; i < titles.size(); ++i) {
            alert->show();
            s.driver.advance(AlertView::kShowDuration);
            QCOMPARE(alert->buttonAtIndex(i)->currentTitle(), titles[i]);
            s.log.clear();
            QVERIFY(s.driver.tapAlertButton(alert.get(), i));
            QCOMPARE(s.log,
                (Log { QStringLiteral("clicked %1").arg(i), QStringLiteral("willDismiss %1").arg(i) }));
            s.driver.advance(AlertView::kDismissDuration);
            QCOMPARE(s.log.last(), QStringLiteral("didDismiss %1").arg(i));
            QVERIFY(!alert->isVisible());
            QVERIFY(!alert->window());
        }
        // Two buttons sit side by side, the cancel one on the left; others are stacked.
        alert->show();
        // Two buttons share a top edge; with three, the second starts below the bottom of the
        // first.
        if (titles.size() == 2)
            QCOMPARE(alert->buttonAtIndex(0)->frame().top(), alert->buttonAtIndex(1)->frame().top());
        if (titles.size() == 3)
            QVERIFY(alert->buttonAtIndex(1)->frame().top() > alert->buttonAtIndex(0)->frame().bottom());
    }

    // Every button shows its whole title: two short ones share the row equally, a longer one
    // takes the room its title needs, and two that cannot share a row go one above the other.
    void buttonsAreSizedToTheirTitles_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("arrangement");
        // "halves" means same row and equal widths, "sized" means same row with widths following
        // the titles, and "stacked" means one above the other.
        QTest::newRow("short ones") << "Cancel" << "OK" << "halves";
        QTest::newRow("the text hint") << "Don't Show Again" << "OK" << "sized";
        QTest::newRow("a long other") << "No" << "Move to the Main Shelf" << "sized";
        QTest::newRow("two long ones") << "Don't Show Again Ever" << "Remind Me Tomorrow" << "stacked";
    }
    void buttonsAreSizedToTheirTitles()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, other);
        QFETCH(QString, arrangement);
        Scene s;
        auto alert = std::make_shared<AlertView>(QString(), QString("Message"), nullptr, cancel, QStringList { other });
        alert->show();
        s.driver.advance(AlertView::kShowDuration);
        Button* left = alert->buttonAtIndex(0);
        Button* right = alert->buttonAtIndex(1);
        for (Button* button : { left, right }) {
            // needed is the title's natural single-line width; the half-point allowance absorbs
            // rounding in layout.
            const double needed = button->titleLabel()->sizeThatFits(QSizeF()).width();
            QVERIFY2(button->titleLabel()->frame().width() >= needed - 0.5, qPrintable(button->currentTitle()));
            QVERIFY(button->bounds().contains(button->titleLabel()->frame()));
            QVERIFY(alert->bounds().contains(button->frame()));
        }
        if (arrangement == "stacked") {
            QVERIFY(right->frame().top() > left->frame().bottom());
            return;
        }
        // On a shared row the buttons are kButtonSpacing apart, with their outer edges kSideMargin
        // in from each side of the kWidth-wide alert. Their widths match only in the "halves" row.
        QCOMPARE(left->frame().top(), right->frame().top());
        QCOMPARE(right->frame().left() - left->frame().right(), AlertView::kButtonSpacing);
        QCOMPARE(left->frame().left(), AlertView::kSideMargin);
        QCOMPARE(right->frame().right(), AlertView::kWidth - AlertView::kSideMargin);
        QCOMPARE(left->frame().width() == right->frame().width(), arrangement == "halves");
    }

    void showNeverBlocksAndTheAlertIsModal()
    {
        Scene s;
        // A popover below: touches on the alert, or anywhere while it shows, are not outside taps.
        auto content = std::make_shared<ViewController>();
        content->setContentSizeForViewInPopover(QSizeF(300, 300));
        PopoverController popover(content);
        popover.presentPopoverFromRect(
            QRectF(100, 30, 40, 40), s.screen.get(), PopoverArrowDirectionUp, false);

        AlertLog delegate(&s.log);
        auto alert = std::make_shared<AlertView>(
            QString(), QString("PasscodeTrialsExpiredNotice"), &delegate, QString(), QStringList { "OK" });
        // show returns before presentation finishes: willPresent is logged ahead of "show
        // returned", and didPresent only after kShowDuration.
        alert->show();
        s.log << "show returned";
        QCOMPARE(s.log, (Log { "willPresent", "show returned" }));
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*> { alert.get() });
        s.driver.advance(AlertView::kShowDuration);
        QCOMPARE(s.log.last(), QString("didPresent"));
        // Centred on the screen.
        QCOMPARE(alert->frame().center(), QPointF(384, 512));

        // A screen that comes later goes below the alert, and so does a popover moved meanwhile.
        auto later = std::make_shared<TouchLog>(QRectF(0, 0, 768, 1024), &s.log);
        // This later screen and the moved popover must still sit below the alert, so the taps
        // below prove the modal layer stays on top.
        s.window.addSubview(later);
        popover.presentPopoverFromRect(
            QRectF(120, 30, 40, 40), s.screen.get(), PopoverArrowDirectionUp, false);

        s.log.clear();
        // The three taps land on the open screen, on the popover content and on the alert's frame
        // away from any button. None reaches a logger, and none counts as a tap outside the
        // popover.
        s.driver.tap(QPointF(700, 900));
        s.driver.tap(popover.contentFrame().center());
        s.driver.tap(alert->frame().topLeft() + QPointF(20, 5));
        QVERIFY(s.log.isEmpty());
        // Taken away again so the final outside tap reaches the original screen.
        later->removeFromSuperview();
        QVERIFY(popover.isPopoverVisible());
        QVERIFY(alert->isVisible());

        // The answer comes from a later turn; the popover stays up.
        QVERIFY(s.driver.tapAlertButton(alert.get(), 0));
        s.driver.advance(1);
        QCOMPARE(s.log, (Log { "clicked 0", "willDismiss 0", "didDismiss 0" }));
        QVERIFY(popover.isPopoverVisible());
        // Once the alert is gone, a tap outside the popover closes it again.
        s.driver.tap(QPointF(700, 900));
        QVERIFY(!popover.isPopoverVisible());
    }

    void alertsStackNewestOnTop()
    {
        Scene s;
        AlertLog first(&s.log, "first");
        AlertLog second(&s.log, "second");
        auto a
            = std::make_shared<AlertView>(QString(), QString("one"), &first, QString(), QStringList { "OK" });
        auto b = std::make_shared<AlertView>(
            QString("Title"), QString("two"), &second, QString("Cancel"), QStringList { "OK" });
        a->show();
        // Both are shown; the newest goes on top. visibleAlerts lists them in showing order, and
        // the older one is hidden while the newer shows.
        b->show();
        s.driver.advance(1);
        QCOMPARE(AlertView::visibleAlerts(), (QList<AlertView*> { a.get(), b.get() }));
        QVERIFY(a->isHidden());
        QVERIFY(!b->isHidden());
        // Only the top one is touched.
        s.log.clear();
        // A tap aimed at the hidden alert fails; the top one answers, and the one beneath is
        // unhidden as soon as the top one is tapped.
        QVERIFY(!s.driver.tapAlertButton(a.get(), 0));
        QVERIFY(s.driver.tapAlertButton(b.get(), 1));
        QVERIFY(!a->isHidden());
        s.driver.advance(1);
        QCOMPARE(s.log, (Log { "second clicked 1", "second willDismiss 1", "second didDismiss 1" }));
        QVERIFY(s.driver.tapAlertButton(a.get(), 0));
        s.driver.advance(1);
        // mid(3) skips the three lines already logged for the second alert.
        QCOMPARE(s.log.mid(3), (Log { "first clicked 0", "first willDismiss 0", "first didDismiss 0" }));
        // All gone: the screen takes touches again.
        s.driver.tap(QPointF(700, 900));
        QCOMPARE(s.log.last(), QString("screen touched"));
    }

    void withoutADelegateNothingIsSent()
    {
        Scene s;
        QPointer<AlertView> watched;
        {
            auto alert = std::make_shared<AlertView>(
                QString(), QString("Saved"), nullptr, QString(), QStringList { "OK" });
            watched = alert.get();
            alert->show();
        }
        // The window holds it while it shows; gone once dismissed.
        s.driver.advance(1);
        QVERIFY(watched);
        QVERIFY(s.driver.tapView(watched->buttonAtIndex(0)));
        s.driver.advance(1);
        // Deferred work must run before the alert is finally destroyed; with no delegate the log
        // stays empty throughout.
        s.driver.runUntilIdle();
        QVERIFY(!watched);
        QVERIFY(s.log.isEmpty());
    }

    void textFieldAlertAnswersWithoutANestedLoop()
    {
        Scene s;
        AlertLog delegate(&s.log);
        auto alert = std::make_shared<AlertView>(
            QString("GroupName"), QString(" "), &delegate, QString("Cancel"), QStringList { "OK" });
        auto field = std::make_shared<TextField>(QRectF(14, 45, 255, 25));
        field->setTag(11111);
        alert->addSubview(field);
        // Moves the alert 100 points down: its centre goes from 512 to 612, and layout must keep
        // the transform.
        alert->setTransform(QTransform::fromTranslate(0, 100));
        delegate.onDidPresent = [&] {
            s.log << QStringLiteral("becomes first responder %1").arg(field->becomeFirstResponder());
        };
        QString answer;
        delegate.onClicked = [&](int index) {
            if (index == 1)
                answer = static_cast<TextField*>(alert->viewWithTag(11111))->text();
        };
        alert->show();
        QCOMPARE(s.log, (Log { "willPresent" }));
        // The field keeps its place, the message line lies under it, the buttons clear of it.
        QCOMPARE(field->frame(), QRectF(14, 45, 255, 25));
        QCOMPARE(alert->messageLabel()->frame().top(), 45.0);
        QVERIFY(alert->buttonAtIndex(0)->frame().top() >= field->frame().bottom() + 8);
        QCOMPARE(alert->transform(), QTransform::fromTranslate(0, 100));
        QCOMPARE(alert->frame().center(), QPointF(384, 612));

        // 0.01 short of kShowDuration, didPresent has not fired and the field is not yet editing;
        // the final 0.01 delivers didPresent, whose hook makes the field first responder.
        s.driver.advance(AlertView::kShowDuration - 0.01);
        QVERIFY(!field->isFirstResponder());
        s.driver.advance(0.01);
        QCOMPARE(s.log, (Log { "willPresent", "didPresent", "becomes first responder 1" }));
        QVERIFY(field->isFirstResponder());

        // The keyboard rises over the alert and its modal layer: its keys type into the field.
        s.driver.advance(Keyboard::kSlideDuration);
        auto* keys = static_cast<KeyboardView*>(Keyboard::forWindow(&s.window)->view());
        for (const char* key : { "g", "o" })
            s.driver.tap(keys->convertPointToView(keys->rectOfKey(key).center(), nullptr));
        QCOMPARE(field->text(), QString("go"));
        // Typing added no delegate lines.
        QVERIFY(s.log.last().startsWith("becomes first responder"));
        QVERIFY(s.driver.tapAlertButton(alert.get(), 1));
        QCOMPARE(answer, QString("go"));
        s.driver.advance(1);
        QCOMPARE(s.log.last(), QString("didDismiss 1"));
        // The alert gone, the field no longer edits and the keyboard goes down.
        QVERIFY(!alert->window());
        QVERIFY(!field->isFirstResponder());
        QVERIFY(!Keyboard::forWindow(&s.window)->isShown());
    }

    // The text field alert sits 100 points low; in landscape the keyboard would cover it there.
    void keyboardNeverCoversTheAlert_data()
    {
        // Orientations 1 and 2 are the upright pair and 3 and 4 the landscape pair, as the turn
        // below relies on.
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << 1;
        QTest::newRow("upside down") << 2;
        QTest::newRow("landscape right") << 3;
        QTest::newRow("landscape left") << 4;
    }
    void keyboardNeverCoversTheAlert()
    {
        QFETCH(int, orientation);
        Scene s;
        // A controller that accepts every orientation, so the interface follows each
        // setDeviceOrientation.
        struct Any : ViewController {
            bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
        };
        auto turning = std::make_shared<Any>();
        s.window.addSubview(turning->view());
        s.window.setDeviceOrientation(orientation);
        s.driver.advance(1);
        AlertLog delegate(&s.log);
        auto alert = std::make_shared<AlertView>(
            QString("GroupName"), QString(" "), &delegate, QString("Cancel"), QStringList { "OK" });
        auto field = std::make_shared<TextField>(QRectF(14, 45, 255, 25));
        alert->addSubview(field);
        alert->setTransform(QTransform::fromTranslate(0, 100));
        delegate.onDidPresent = [&] { field->becomeFirstResponder(); };
        alert->show();
        // The alert's window rectangle before the keyboard appears, used at the end to show it
        // returns there.
        const QRectF alone = alert->convertRectToView(alert->bounds(), nullptr);
        s.driver.advance(AlertView::kShowDuration + Keyboard::kSlideDuration);
        const Keyboard* keyboard = Keyboard::forWindow(&s.window);
        QVERIFY(keyboard->isShown());
        auto shown = [&] { return alert->convertRectToView(alert->bounds(), nullptr); };
        // On failure, prints the origins of the alert and the keyboard.
        QVERIFY2(!shown().intersects(keyboard->frame()),
            qPrintable(QStringLiteral("alert %1 %2, keyboard top or side %3 %4")
                           .arg(shown().x())
                           .arg(shown().y())
                           .arg(keyboard->frame().x())
                           .arg(keyboard->frame().y())));
        QVERIFY(s.window.bounds().contains(shown()));
        // The alert must also stay clear of the status bar: a strip kStatusBarHeight tall across
        // the top of the interface, mapped into window coordinates with that orientation's
        // transform.
        QVERIFY(!shown().intersects(Window::interfaceTransform(orientation)
                                        .mapRect(QRectF(QPointF(0, 0), QSizeF(Window::interfaceSize(orientation).width(),
                                                                           Window::kStatusBarHeight)))));
        // Turning with the keyboard up: still clear of it.
        s.window.setDeviceOrientation(orientation <= 2 ? 3 : 1);
        s.driver.advance(1);
        QVERIFY(keyboard->isShown());
        QVERIFY(!shown().intersects(keyboard->frame()));
        // The keyboard gone, the alert goes back where it was asked to be.
        s.window.setDeviceOrientation(orientation);
        s.driver.advance(1);
        // Back in the starting orientation with editing ended, the keyboard hides and the alert
        // returns exactly to where it was before the keyboard came up.
        field->resignFirstResponder();
        s.driver.advance(1);
        QVERIFY(!keyboard->isShown());
        QCOMPARE(shown(), alone);
        // Closed without animation so no alert is left showing once the test returns.
        alert->dismissWithClickedButtonIndex(0, false);
    }

    void alertsTurnWithTheInterface()
    {
        Scene s;
        struct Any : ViewController {
            bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
        };
        auto turning = std::make_shared<Any>();
        s.window.addSubview(turning->view());
        auto alert = std::make_shared<AlertView>(
            QString("T"), QString("M"), nullptr, QString(), QStringList { "OK" });
        alert->show();
        s.driver.advance(1);
        s.window.setDeviceOrientation(3);
        s.driver.advance(1);
        // Still in the middle, upright for the landscape interface.
        const QRectF inWindow = alert->convertRectToView(alert->bounds(), nullptr);
        QCOMPARE(inWindow.center(), QPointF(384, 512));
        const QRectF inInterface = Window::interfaceTransform(3).inverted().mapRect(inWindow);
        QCOMPARE(inInterface.size(), alert->bounds().size());
        QVERIFY(s.driver.tapAlertButton(alert.get(), 0));
        s.driver.advance(1);
        QVERIFY(!alert->isVisible());
    }
};

INKWARDEN_TEST_MAIN(TestAlertView)

} // namespace test_AlertView

#include "test_AlertView.moc"
