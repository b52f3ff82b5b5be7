/*
 * Tests the passcode keypad by driving it the way the shelf shows it. Each test gets a fresh store
 * fixture from init, and KeypadScreen presents a keypad for that store's notebook inside a
 * navigation controller inside a popover. Keys are pressed through the test driver or the real
 * keyboard, and the Opener delegate records each callback so the whole sequence can be compared.
 * Persistence is checked by reopening the store, and the lock-out timing is checked by setting the
 * fixture's clock by hand.
 */
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/PINController.h"
#include "shelf/PINControllerInterface.h"
#include "shelf/ShelfItemHolder.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QGraphicsView>
#include <QTest>

namespace test_PINController {

// The passcode keypad: set, confirm and verify through its keys in a popover, the lock-out kept
// in the store across a reopen, and the texts of each state.
namespace {

// Holds the notebook by a plain pointer without owning it, so the store must outlive the tile. It
// is the keypad's only link to the notebook in these tests.
class Tile : public ShelfItemHolder {
public:
    explicit Tile(ShelfItem* item) : m_item(item) { }
    ShelfItem* shelfItemManagedObject() const override { return m_item; }

private:
    ShelfItem* m_item;
};

// Records each delegate callback as one word, in the order the callbacks arrive. Tests compare the
// whole list, so an extra or repeated callback fails them.
class Opener : public PINControllerDelegate {
public:
    void pinSet(PINController*) override { log << "set"; }
    void pinVerified(PINController*) override { log << "verified"; }
    void pinCanceled(PINController*) override { log << "canceled"; }
    void pinReset(PINController*) override { log << "reset"; }
    QStringList log;
};

// Takes the first stored item of type 0. Every test reads and writes the passcode, attempts and
// last trial through this item.
ShelfItem* notebook(StoreStack& store)
{
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
    return store.fetchObjects<ShelfItem>(request).value(0);
}

// A keypad in a navigation controller in a popover over a plain screen, as the shelf shows it.
struct KeypadScreen {
    // The window is made key and given its orientation before the root view is sized from that
    // orientation. The keypad gets its delegate, tile and mode before it is wrapped and presented,
    // and the popover opens without animation. The final flush completes layout before any test
    // looks at a label.
    KeypadScreen(ThemeStoreFixture& store, int mode, int orientation = 1) : driver(&window)
    {
        window.makeKeyWindow();
        window.setInterfaceOrientation(orientation);
        root = std::make_shared<View>(Window::rootFrameForOrientation(orientation));
        root->setBackgroundColor(QColor(90, 70, 50));
        window.addSubview(root);
        tile = std::make_shared<Tile>(notebook(store.store()));
        keypad = std::make_shared<PINController>();
        keypad->setTitle(localized("Passcode"));
        keypad->setDelegate(&opener);
        keypad->setShelfItemView(tile);
        keypad->setPinMode(mode);
        navigation = std::make_shared<NavigationController>(keypad);
        popover = std::make_unique<PopoverController>(navigation);
        popover->presentPopoverFromRect(
            QRectF(40, 200, 132, 151), root.get(), PopoverArrowDirectionLeft | PopoverArrowDirectionRight, false);
        driver.flush();
    }
    // Dismisses without animation so the popover is gone before the members are destroyed.
    ~KeypadScreen() { popover->dismissPopoverAnimated(false); }

    // After four digits in set mode, a second PINController is pushed for the confirmation.
    // Reading the top each time sends presses to whichever keypad is showing; the cast gives null
    // if the top is not a keypad.
    PINController* top() const { return dynamic_cast<PINController*>(navigation->topViewController()); }
    // Takes a digit 0–9 or a key tag such as kDeleteKeyTag. If the tap fails, QVERIFY marks the
    // test failed and returns only from this helper.
    void press(int digitOrTag)
    {
        QVERIFY(driver.tapView(top()->key(digitOrTag)));
    }
    // Waiting after the last digit lets a push to the confirm keypad, or a pop back, finish before
    // top() is read again.
    void enter(const QString& digits)
    {
        for (QChar c : digits)
            press(c.digitValue());
        driver.advance(0.5); // a push or pop slides
    }
    // Taps the done button of the keypad now on top, then waits for any resulting push or pop.
    void ok()
    {
        QVERIFY(driver.tapView(top()->doneBtn()));
        driver.advance(0.5);
    }

    // The declaration order matters. The window comes before the driver that is built on it. The
    // opener comes before the keypad, so the keypad is destroyed first and its delegate pointer
    // never dangles.
    Window window;
    TestDriver driver;
    std::shared_ptr<View> root;
    std::shared_ptr<Tile> tile;
    Opener opener;
    std::shared_ptr<PINController> keypad;
    std::shared_ptr<NavigationController> navigation;
    std::unique_ptr<PopoverController> popover;
};

} // namespace

// init and cleanup give every test its own store.
class TestPINController : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;

    // Fetches the item again on each call, so after reopen() the tests read the reloaded object
    // and not a stale pointer.
    ShelfItem* item() { return notebook(m_store->store()); }
    // The fixture's clock only moves when a test sets it, so a time read here can be compared
    // exactly with a stored last trial.
    double now() { return m_store->clock().now(); }

private slots:
    void init() { m_store = std::make_unique<ThemeStoreFixture>(); }
    void cleanup() { m_store.reset(); }

    // The inner block destroys the first screen before the store is reopened. The checks after
    // reopen() therefore prove the passcode 0 reached storage. A set keypad has a Cancel bar item;
    // a verify keypad has none. The delegate hears nothing until OK is pressed on the confirm
    // keypad.
    void setConfirmThenVerifyAfterReopen()
    {
        {
            KeypadScreen screen(*m_store, PINController::PinModeSet);
            QVERIFY(!screen.keypad->doneLabel()->isHidden()); // the caution until the first key
            QCOMPARE(screen.keypad->doneLabel()->text(), localized("ForgottenPasskeyCaution"));
            QVERIFY(screen.keypad->navigationItem()->leftBarButtonItem()->systemItem()
                == BarButtonItem::SystemItem::Cancel);
            screen.enter("0000");
            QCOMPARE(screen.navigation->viewControllers().size(), size_t(2));
            PINController* confirm = screen.top();
            QCOMPARE(confirm->pinMode(), int(PINController::PinModeConfirm));
            QCOMPARE(confirm->prompt()->text(), localized("PasscodeReentry"));
            screen.enter("0000");
            QVERIFY(!confirm->doneBtn()->isHidden());
            QCOMPARE(confirm->doneLabel()->text(), localized("PasscodesMatch"));
            QCOMPARE(screen.opener.log, QStringList());
            screen.ok();
            QCOMPARE(screen.opener.log, QStringList { "set" });
        }
        m_store->reopen();
        QCOMPARE(item()->passcode(), std::optional<int>(0)); // a stored 0 is a passcode

        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        QVERIFY(screen.keypad->PINIsSet());
        QVERIFY(!screen.keypad->navigationItem()->leftBarButtonItem()->systemItem().has_value());
        screen.enter("0000");
        QCOMPARE(screen.opener.log, QStringList { "verified" });
        // A correct entry leaves the attempt count at zero.
        QCOMPARE(item()->pinAttempts(), std::optional<int>(0));
    }

    // Deleting the last digit of a mismatch hides the notice. Typing the right digit then makes
    // the pair match, turns the notice away from red and changes the button title back to OK.
    void confirmMismatchThenMatchShowsTheMatch()
    {
        KeypadScreen screen(*m_store, PINController::PinModeSet);
        screen.enter("1234");
        PINController* confirm = screen.top();
        screen.enter("1235");
        QCOMPARE(confirm->doneLabel()->text(), localized("PasscodesDoNotMatch"));
        QCOMPARE(confirm->doneBtn()->currentTitle(), localized("PressOKToTryAgain"));
        // Renders the scene at scale 2 and saves it as a reference picture.
        TestPictures::save(screen.driver.renderScene(2), "pin-confirm-mismatch.png");

        screen.press(PINController::kDeleteKeyTag);
        QVERIFY(confirm->doneLabel()->isHidden());
        screen.enter("4");
        QCOMPARE(confirm->doneLabel()->text(), localized("PasscodesMatch"));
        QVERIFY(confirm->doneLabel()->textColor() != QColor(Qt::red));
        QCOMPARE(confirm->doneBtn()->currentTitle(), localized("OK"));
        TestPictures::save(screen.driver.renderScene(2), "pin-confirm-match.png");
        screen.ok();
        QCOMPARE(screen.opener.log, QStringList { "set" });
        QCOMPARE(item()->passcode(), std::optional<int>(1234));
    }

    // Pressing OK after a mismatch pops back to the one set keypad with every digit cleared and
    // the first indicator hidden. A new pair can then be chosen there.
    void confirmMismatchReturnsToAnEmptySetKeypad()
    {
        KeypadScreen screen(*m_store, PINController::PinModeSet);
        TestPictures::save(screen.driver.renderScene(2), "pin-set.png");
        screen.enter("1234");
        screen.enter("4321");
        screen.ok();
        QCOMPARE(screen.navigation->viewControllers().size(), size_t(1));
        QCOMPARE(screen.keypad->numsEntered(), 0);
        QVERIFY(screen.keypad->bolus(0)->isHidden());
        QCOMPARE(screen.keypad->doneLabel()->text(), localized("ForgottenPasskeyCaution"));
        // Another passcode may be chosen there.
        screen.enter("5678");
        screen.enter("5678");
        screen.ok();
        QCOMPARE(item()->passcode(), std::optional<int>(5678));
        QCOMPARE(screen.opener.log, QStringList { "set" });
    }

    // Fires the Cancel bar item's action directly after two digits. The delegate hears only
    // "canceled", and the committed 1111 is kept.
    void cancelReportsAndKeepsThePasscode()
    {
        item()->setPasscode(1111);
        m_store->store().commitDataChanges();
        KeypadScreen screen(*m_store, PINController::PinModeSet);
        screen.enter("12");
        screen.keypad->navigationItem()->leftBarButtonItem()->performAction();
        QCOMPARE(screen.opener.log, QStringList { "canceled" });
        QCOMPARE(item()->passcode(), std::optional<int>(1111));
    }

    // Traced with passcode 1234. Entering 1239 is one wrong attempt, so the notice shows 10 − 1 =
    // 9 remaining. The four digits stay entered, and a fifth is neither taken nor counted.
    // Deleting one digit hides both labels. Typing 8 completes 1238, the second attempt. Deleting
    // that digit and typing 4 completes 1234, which verifies and clears both the count and the
    // last-trial time.
    void keysAtTheEdges()
    {
        item()->setPasscode(1234);
        m_store->store().commitDataChanges();
        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        screen.press(PINController::kDeleteKeyTag); // nothing to delete
        QCOMPARE(screen.keypad->numsEntered(), 0);
        screen.enter("1239");
        QCOMPARE(item()->pinAttempts(), std::optional<int>(1));
        QCOMPARE(screen.keypad->attemptLabel()->text(),
            StringFormat::format(localized("NAttemptsRemaining"), 9));
        TestPictures::save(screen.driver.renderScene(2), "pin-verify-wrong.png");
        screen.press(5); // a fifth digit is ignored
        QCOMPARE(screen.keypad->numsEntered(), 4);
        QCOMPARE(item()->pinAttempts(), std::optional<int>(1));
        screen.press(PINController::kDeleteKeyTag);
        QVERIFY(screen.keypad->doneLabel()->isHidden());
        QVERIFY(screen.keypad->attemptLabel()->isHidden());
        screen.enter("8");
        QCOMPARE(item()->pinAttempts(), std::optional<int>(2));
        screen.press(PINController::kDeleteKeyTag);
        screen.enter("4");
        QCOMPARE(screen.opener.log, QStringList { "verified" });
        QCOMPARE(item()->pinAttempts(), std::optional<int>(0));
        QCOMPARE(item()->pinLastTrial(), std::optional<double>(0.0));
    }

    // The keyboard's digits, the keypad's and Backspace press the keys; under an alert they do not.
    void keyboardDigitsAndBackspace()
    {
        item()->setPasscode(1234);
        m_store->store().commitDataChanges();
        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        QGraphicsView* widget = screen.window.graphicsView();
        // Of these four presses only 1 and the keypad's 9 are taken; the letter and Ctrl+2 are
        // ignored.
        QTest::keyClick(widget, Qt::Key_1);
        QTest::keyClick(widget, Qt::Key_9, Qt::KeypadModifier);
        QTest::keyClick(widget, Qt::Key_A);
        QTest::keyClick(widget, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(screen.keypad->numsEntered(), 2);
        QTest::keyClick(widget, Qt::Key_Backspace);
        QCOMPARE(screen.keypad->numsEntered(), 1);

        auto alert = std::make_shared<AlertView>(QStringLiteral("Over it"), QString(), nullptr, QStringLiteral("OK"), QStringList());
        alert->show();
        // Waits for the alert to finish appearing, so the following digit reaches the window while
        // the alert is up.
        screen.driver.advance(1);
        QTest::keyClick(widget, Qt::Key_2);
        QCOMPARE(screen.keypad->numsEntered(), 1);
        alert->dismissWithClickedButtonIndex(0, false);
        screen.driver.flush();

        // Together with the 1 still entered, these digits make 1234, which verifies.
        QTest::keyClick(widget, Qt::Key_2);
        QTest::keyClick(widget, Qt::Key_3, Qt::KeypadModifier);
        QTest::keyClick(widget, Qt::Key_4);
        QCOMPARE(screen.opener.log, QStringList { "verified" });
    }

    // Nine wrong entries, each cleared with OK, produce no callback. The tenth reports "reset" at
    // once, without OK. The time is read before the tenth entry and matches the stored last trial
    // exactly.
    void lockOutSurvivesAReopen()
    {
        item()->setPasscode(1234);
        m_store->store().commitDataChanges();
        double tenth = 0;
        {
            KeypadScreen screen(*m_store, PINController::PinModeVerify);
            for (int i = 0; i < 9; ++i) {
                screen.enter("0000");
                screen.ok();
            }
            QCOMPARE(screen.opener.log, QStringList());
            tenth = now();
            screen.enter("0000");
            QCOMPARE(screen.opener.log, QStringList { "reset" });
        }
        m_store->reopen();
        QCOMPARE(item()->pinAttempts(), std::optional<int>(10));
        QCOMPARE(item()->pinLastTrial(), std::optional<double>(tenth));

        // 250 s after the tenth entry leaves 50 s of the 300 s lock-out, which the notice shows as
        // 1 minute.
        m_store->clock().setNow(tenth + 250);
        {
            KeypadScreen screen(*m_store, PINController::PinModeVerify);
            QVERIFY(screen.keypad->isDisabled());
            QCOMPARE(screen.keypad->doneLabel()->text(), localized("PasscodeTrialsExpired"));
            QCOMPARE(screen.keypad->attemptLabel()->text(),
                StringFormat::format(localized("PasscodeTryAgainAfter"), 1));
            TestPictures::save(screen.driver.renderScene(2), "pin-locked.png");
            screen.enter("1234"); // even the right passcode is ignored while locked
            QCOMPARE(screen.keypad->numsEntered(), 0);
            QCOMPARE(screen.opener.log, QStringList());
        }
        // 301 s is past the limit, so opening the keypad unlocks it and resets the attempt count
        // to 0.
        m_store->clock().setNow(tenth + 301);
        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        QVERIFY(!screen.keypad->isDisabled());
        QCOMPARE(item()->pinAttempts(), std::optional<int>(0));
        screen.enter("1234");
        QCOMPARE(screen.opener.log, QStringList { "verified" });
    }

    // The argument is the seconds since the last trial. The rows agree with rounding (300 −
    // elapsed) / 60 up, with a floor of 1. For example, 1 s gives 299 / 60 ≈ 4.98, shown as 5; 250
    // s gives 50 / 60, shown as 1.
    void minutesLeftRoundUp_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<int>("minutes");
        QTest::newRow("right after the tenth entry: 5, not 6") << 0.0 << 5;
        QTest::newRow("one second later") << 1.0 << 5;
        QTest::newRow("exactly four minutes left: 4, not 5") << 60.0 << 4;
        QTest::newRow("exactly one minute left") << 240.0 << 1;
        QTest::newRow("50 s left") << 250.0 << 1;
        QTest::newRow("the last second still says 1") << 299.5 << 1;
        QTest::newRow("at the limit, still locked: 1, not 0") << 300.0 << 1;
    }

    void minutesLeftRoundUp()
    {
        QFETCH(double, elapsed);
        QFETCH(int, minutes);
        QCOMPARE(PINController::minutesLeft(elapsed), minutes);
    }

    // A last trial three hours ahead of the clock is rewritten to now when the keypad opens. A
    // full 5 minutes is shown, and 301 s later the keypad unlocks.
    void lastTrialInTheFutureCountsFromNow()
    {
        item()->setPasscode(1234);
        item()->setPinAttempts(10);
        item()->setPinLastTrial(now() + 3 * 3600); // the clock was set back
        m_store->store().commitDataChanges();
        {
            KeypadScreen screen(*m_store, PINController::PinModeVerify);
            QVERIFY(screen.keypad->isDisabled());
            QCOMPARE(screen.keypad->attemptLabel()->text(),
                StringFormat::format(localized("PasscodeTryAgainAfter"), 5));
            QCOMPARE(item()->pinLastTrial(), std::optional<double>(now()));
        }
        m_store->clock().setNow(now() + 301);
        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        QVERIFY(!screen.keypad->isDisabled());
        QCOMPARE(item()->pinAttempts(), std::optional<int>(0));
    }

    // After a pause past the lock-out, nine earlier wrong entries are forgotten. The next wrong
    // entry counts as the first, leaving 9.
    void nineWrongThenAPauseStartsAgain()
    {
        item()->setPasscode(1234);
        m_store->store().commitDataChanges();
        {
            KeypadScreen screen(*m_store, PINController::PinModeVerify);
            for (int i = 0; i < 9; ++i) {
                screen.enter("9999");
                screen.ok();
            }
            QCOMPARE(item()->pinAttempts(), std::optional<int>(9));
        }
        m_store->clock().setNow(now() + 301);
        KeypadScreen screen(*m_store, PINController::PinModeVerify);
        QCOMPARE(item()->pinAttempts(), std::optional<int>(0));
        screen.enter("9999");
        QCOMPARE(screen.keypad->attemptLabel()->text(),
            StringFormat::format(localized("NAttemptsRemaining"), 9));
    }

    // Only orientations 3 and 4 let the keypad scroll. The popover content size stays the same in
    // all four.
    void scrollingOnlyInLandscape_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("portrait") << 1 << false;
        QTest::newRow("upside down") << 2 << false;
        QTest::newRow("landscape 3") << 3 << true;
        QTest::newRow("landscape 4") << 4 << true;
    }

    void scrollingOnlyInLandscape()
    {
        QFETCH(int, orientation);
        QFETCH(bool, scrolls);
        KeypadScreen screen(*m_store, PINController::PinModeVerify, orientation);
        QCOMPARE(screen.keypad->interfaceOrientation(), orientation);
        QCOMPARE(screen.keypad->scroller()->isScrollEnabled(), scrolls);
        QCOMPARE(screen.keypad->contentSizeForViewInPopover(),
            QSizeF(PINControllerInterface::kWidth, PINControllerInterface::kHeight));
    }
};

INKWARDEN_TEST_MAIN(TestPINController)

} // namespace test_PINController

#include "test_PINController.moc"
