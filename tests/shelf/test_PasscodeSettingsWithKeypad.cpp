// The passcode settings with the real keypad behind their seam: setting 0, 0, 0, 0 through the
// set and confirm keypads, unlocking with the stored passcode, the lock-out closing the popover,
// and a verify keypad taken off the stack without the passcode uncovering nothing.
#include "ShelfSettingsFixture.h"

#include "core/store/DataServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"
#include "shelf/MultilineTextCell.h"
#include "shelf/PINController.h"
#include "shelf/PINKeypadMaker.h"
#include "shelf/PasswordSettingViewController.h"
#include "shelf/ShelfItemHolder.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_PasscodeSettingsWithKeypad {

namespace {

// Is both the tile the settings restyle and the holder the real keypad reads the notebook from.
// applySettings counts restyles so a test can expect exactly one after a set.
class HolderTile : public ShelfItemTile, public ShelfItemHolder {
public:
    explicit HolderTile(ShelfItem* item) : item(item) { }
    ShelfItem* shelfItemManagedObject() const override { return item; }
    void applySettings() override { ++restyles; }
    ShelfItem* item;
    int restyles = 0;
};

// Counts the settings' requests to close the popover.
class ShelfLog : public QObject, public PasswordSettingViewControllerDelegate {
public:
    void passwordSettingDismissPopover(PasswordSettingViewController*) override { ++dismissals; }
    int dismissals = 0;
};

// Installs the real keypad maker before the settings are built, so a locked notebook opens on a
// real PINController. Members are destroyed in reverse order, so the settings go before the
// ShelfLog they point to as their delegate.
struct Shown {
    explicit Shown(std::optional<int> passcode)
    {
        PINKeypadMaker::installAsDefault();
        notebook = f.addItem(0, QStringLiteral("Diary"));
        notebook->setPasscode(passcode);
        f.store.store().commitDataChanges();
        tile = std::make_shared<HolderTile>(notebook);
        settings = std::make_shared<PasswordSettingViewController>(DataServices::sharedDataServices(), TableViewStyle::Grouped);
        settings->setDelegate(&shelf);
        settings->setShelfItemView(tile);
        f.present(settings, PopoverArrowDirectionLeft | PopoverArrowDirectionRight);
    }
    // Clears the default maker so it does not carry into the next test.
    ~Shown() { PasswordSettingViewController::setDefaultKeypadMaker({}); }
    PINController* keypad() const { return dynamic_cast<PINController*>(f.navigation->topViewController()); }
    // Calls the keypad's key handler directly rather than tapping, always on the keypad that was
    // on top when typing began. Advancing one second lets any push or pop finish.
    void type(const QList<int>& digits)
    {
        PINController* pad = keypad();
        QVERIFY(pad);
        for (int digit : digits)
            pad->numpadBtnHit(pad->key(digit));
        f.driver.advance(1);
    }
    // The settings have one row only while they are uncovered. While a verify keypad guards them,
    // and after leaving it without the passcode, they have none.
    bool showsSettings() const
    {
        return f.navigation->topViewController() == settings.get()
            && settings->tableView()->numberOfRowsInSection(0) == 1;
    }

    ShelfSettingsFixture f;
    ShelfLog shelf;
    ShelfItem* notebook = nullptr;
    std::shared_ptr<HolderTile> tile;
    std::shared_ptr<PasswordSettingViewController> settings;
};

} // namespace

class TestPasscodeSettingsWithKeypad : public QObject {
    Q_OBJECT
private slots:
    void init() { Screen::setMainScale(2); }

    // Selecting the row pushes the set keypad, and four digits push the confirm keypad. doneBtnHit
    // stores the passcode and pops back to the settings. The popover, settings and tile are then
    // dropped, and the notebook is read again by name to check the stored 0.
    void settingZeroZeroZeroZero()
    {
        Shown s(std::nullopt);
        QVERIFY(s.showsSettings());
        s.settings->tableViewDidSelectRowAtIndexPath(s.settings->tableView(), IndexPath::indexPathForRow(0, 0));
        s.f.driver.advance(1);
        QCOMPARE(s.keypad()->pinMode(), int(PINController::PinModeSet));
        s.type({ 0, 0, 0, 0 });
        QCOMPARE(s.keypad()->pinMode(), int(PINController::PinModeConfirm));
        s.type({ 0, 0, 0, 0 });
        s.keypad()->doneBtnHit();
        s.f.driver.advance(1);
        QVERIFY(s.showsSettings());
        QCOMPARE(s.f.navigation->viewControllers().size(), size_t(1));
        QCOMPARE(s.settings->cell()->contentLabel()->text(), QString("* * * *"));
        QVERIFY(!s.settings->removePasswordButton()->isHidden());
        QCOMPARE(s.tile->restyles, 1);
        s.f.popover.reset();
        s.settings.reset();
        s.tile.reset();
        QCOMPARE(s.f.reread("Diary")->passcode(), std::optional<int>(0));
    }

    void unlockingWithThePasscode()
    {
        Shown s(1234);
        PINController* pad = s.keypad();
        QVERIFY(pad);
        QCOMPARE(pad->pinMode(), int(PINController::PinModeVerify));
        QCOMPARE(pad->title(), QStringLiteral("Passcode"));
        // The settings' size, grown to show every key.
        QVERIFY(pad->contentSizeForViewInPopover().width() >= 320);
        QVERIFY(pad->contentSizeForViewInPopover().height() >= 416);
        // Converting to a null view gives window coordinates. The popover's content frame must
        // contain key 0.
        const QRectF lastKey = pad->key(0)->convertRectToView(pad->key(0)->bounds(), nullptr);
        QVERIFY(s.f.popover->contentFrame().contains(lastKey));
        s.f.driver.flush();
        const QRectF frame = s.f.popover->popoverFrame().adjusted(-20, -20, 20, 20);
        // The scene is rendered at scale 2, so the popover frame, widened by 20 on each side, is
        // doubled before cropping.
        TestPictures::save(s.f.driver.renderScene(2).copy(QRectF(frame.topLeft() * 2, frame.size() * 2).toRect()),
            QStringLiteral("shelf-passcode-verify.png"));
        s.type({ 1, 2, 3, 5 });
        QCOMPARE(s.keypad(), pad); // a wrong one keeps the keypad up
        // Clears the wrong entry so the right passcode can be typed.
        pad->doneBtnHit();
        s.type({ 1, 2, 3, 4 });
        QVERIFY(s.showsSettings());
        QCOMPARE(s.settings->cell()->contentLabel()->text(), QString("* * * *"));
        QCOMPARE(s.shelf.dismissals, 0);
    }

    // Ten wrong passcodes: the notice shows and the popover closes; the settings stay covered.
    void lockOut()
    {
        Shown s(4321);
        // The last wrong entry can close the popover, so a keypad is looked up before each press
        // of done.
        for (int attempt = 0; attempt < PINController::kMaxAttempts; ++attempt) {
            s.type({ 9, 9, 9, 9 });
            if (PINController* pad = s.keypad())
                pad->doneBtnHit();
        }
        QCOMPARE(s.shelf.dismissals, 1);
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
        QVERIFY(!s.showsSettings());
        QCOMPARE(s.notebook->passcode(), std::optional<int>(4321));
    }

    // The verify keypad has no way back; taking it off the stack anyway shows nothing.
    void verifyKeypadTakenAway()
    {
        Shown s(1111);
        QVERIFY(s.keypad());
        // Pops the verify keypad without the passcode. This asks once for the popover to close,
        // and the settings stay empty with no remove button.
        s.f.navigation->popViewControllerAnimated(true);
        s.f.driver.advance(1);
        QVERIFY(!s.showsSettings());
        QCOMPARE(s.settings->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(s.settings->removePasswordButton()->isHidden());
        QCOMPARE(s.shelf.dismissals, 1);
    }
};

INKWARDEN_TEST_MAIN(TestPasscodeSettingsWithKeypad)

} // namespace test_PasscodeSettingsWithKeypad

#include "test_PasscodeSettingsWithKeypad.moc"
