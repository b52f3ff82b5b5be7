// The passcode settings of a notebook: the screen without a passcode, the verify keypad first for a
// locked notebook, setting and removing a passcode, the keypad's cancel and lock-out answers, and
// that no way out of the verify keypad other than the right passcode uncovers the settings.
#include "ShelfSettingsFixture.h"

#include "core/store/DataServices.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"
#include "shelf/MultilineTextCell.h"
#include "shelf/PasswordSettingViewController.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_PasswordSettingViewController {

namespace {

// Stands in for the passcode keypad: remembers what it was asked for.
class FakeKeypad : public ViewController {
public:
    explicit FakeKeypad(const PasscodeKeypadRequest& request) : request(request) { setTitle(request.title); }
    PasscodeKeypadRequest request;
};

class ShelfLog : public QObject, public PasswordSettingViewControllerDelegate {
public:
    void passwordSettingDismissPopover(PasswordSettingViewController*) override { log << QStringLiteral("dismiss"); }
    QStringList log;
};

struct Shown {
    explicit Shown(std::optional<int> passcode, bool withKeypads = true)
    {
        notebook = f.addItem(0, QStringLiteral("Diary"));
        notebook->setPasscode(passcode);
        f.store.store().commitDataChanges();
        tile = std::make_shared<CountingTile>(notebook);
        settings = std::make_shared<PasswordSettingViewController>(DataServices::sharedDataServices(), TableViewStyle::Grouped);
        settings->setDelegate(&shelf);
        settings->setShelfItemView(tile);
        if (withKeypads) {
            settings->setKeypadMaker([this](const PasscodeKeypadRequest& request) {
                auto keypad = std::make_shared<FakeKeypad>(request);
                keypads << keypad.get();
                return keypad;
            });
        }
        f.present(settings, PopoverArrowDirectionLeft | PopoverArrowDirectionRight);
    }
    FakeKeypad* top() const { return dynamic_cast<FakeKeypad*>(f.navigation->topViewController()); }
    int rows() const { return settings->tableView()->numberOfRowsInSection(0); }
    bool showsSettings() const
    {
        return f.navigation->topViewController() == settings.get() && rows() == 1
            && settings->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)) == settings->cell();
    }
    // What is shown of the settings: nothing at all while locked.
    bool showsNothing() const { return rows() == 0 && settings->removePasswordButton()->isHidden(); }
    void selectRow()
    {
        settings->tableViewDidSelectRowAtIndexPath(settings->tableView(), IndexPath::indexPathForRow(0, 0));
        f.driver.advance(1);
    }
    void verify()
    {
        FakeKeypad* keypad = top();
        QVERIFY(keypad);
        keypad->request.delegate->pinVerified(keypad);
        f.driver.advance(1);
    }

    ShelfSettingsFixture f;
    ShelfLog shelf;
    ShelfItem* notebook = nullptr;
    std::shared_ptr<CountingTile> tile;
    std::shared_ptr<PasswordSettingViewController> settings;
    QList<FakeKeypad*> keypads;
};

} // namespace

class TestPasswordSettingViewController : public QObject {
    Q_OBJECT
private slots:
    void init() { Screen::setMainScale(2); }

    void withoutPasscode()
    {
        Shown s(std::nullopt);
        QVERIFY(s.keypads.isEmpty());
        QVERIFY(s.showsSettings());
        QCOMPARE(s.settings->title(), localized("PasscodeSettings"));
        QCOMPARE(s.settings->contentSizeForViewInPopover(), QSizeF(320, 416));
        QCOMPARE(s.settings->cell()->captionLabel()->text(), localized("Passcode"));
        QCOMPARE(s.settings->cell()->contentLabel()->text(), localized("PasscodeNotSet"));
        QCOMPARE(s.settings->cell()->contentLabel()->font().pointSize(), 15.0);
        QCOMPARE(s.settings->cell()->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
        QVERIFY(s.settings->removePasswordButton()->isHidden());
        QCOMPARE(s.settings->removePasswordButton()->frame(), QRectF(10, 10, 300, 40));
        QCOMPARE(s.settings->tableView()->tableHeaderView()->frame().height(), 25.0);
    }

    // A locked notebook opens on the verify keypad; the right passcode uncovers the settings.
    void lockedNotebookAsksFirst()
    {
        Shown s(1234);
        QCOMPARE(s.keypads.size(), 1);
        FakeKeypad* keypad = s.top();
        QVERIFY(keypad);
        QCOMPARE(keypad->request.pinMode, PasscodeKeypadRequest::Verify);
        QCOMPARE(keypad->request.title, localized("PasscodeSettings"));
        QCOMPARE(keypad->request.contentSizeForViewInPopover, QSizeF(320, 416));
        QCOMPARE(keypad->request.shelfItemView, std::static_pointer_cast<ShelfItemTile>(s.tile));
        QCOMPARE(keypad->request.delegate, static_cast<PasscodeKeypadListener*>(s.settings.get()));
        QVERIFY(s.showsNothing());

        s.verify();
        QVERIFY(s.showsSettings());
        QVERIFY(s.settings->pinVerified());
        QCOMPARE(s.settings->cell()->contentLabel()->text(), QString("* * * *"));
        QCOMPARE(s.settings->cell()->contentLabel()->font().pointSize(), 20.0);
        QCOMPARE(s.settings->cell()->contentLabel()->font(), Font::boldSystemFontOfSize(20));
        QVERIFY(!s.settings->removePasswordButton()->isHidden());
        QCOMPARE(s.keypads.size(), 1);
        QVERIFY(s.shelf.log.isEmpty());
    }

    // Leaving the verify keypad any other way (the bar's back, a pop, a pop to the root) shows
    // nothing of the settings, runs none of their actions, and closes the popover.
    void closingTheKeypadNeverUncoversTheSettings_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("back") << 0;
        QTest::newRow("pop to the root") << 1;
        QTest::newRow("cancel reported") << 2;
    }
    void closingTheKeypadNeverUncoversTheSettings()
    {
        QFETCH(int, way);
        Shown s(0);
        FakeKeypad* keypad = s.top();
        QVERIFY(keypad);
        if (way == 0)
            s.f.navigation->popViewControllerAnimated(true);
        else if (way == 1)
            s.f.navigation->popToRootViewControllerAnimated(false);
        else
            keypad->request.delegate->pinCanceled(keypad);
        // Mid-slide and after it: nothing shows.
        QVERIFY(s.showsNothing());
        s.f.driver.advance(1);
        QCOMPARE(s.f.navigation->topViewController(), s.settings.get());
        QVERIFY(s.showsNothing());
        QVERIFY(!s.settings->pinVerified());
        QCOMPARE(s.shelf.log, QStringList { "dismiss" });
        // The actions refuse too.
        s.selectRow();
        s.settings->removePasscodeAction();
        s.f.driver.advance(1);
        QVERIFY(!s.settings->removeSheet());
        QCOMPARE(s.keypads.size(), 1);
        QCOMPARE(s.notebook->passcode(), std::optional<int>(0));
        QCOMPARE(s.tile->restyles, 0);
    }

    // Without a keypad to ask for the passcode, a locked notebook's settings never show.
    void noKeypadNoSettings()
    {
        Shown s(42, false);
        QVERIFY(s.showsNothing());
        QCOMPARE(s.f.navigation->viewControllers().size(), size_t(1));
        QCOMPARE(s.shelf.log, QStringList { "dismiss" });
    }

    // Setting 0, 0, 0, 0 through the set and confirm keypads: back at the root, the tile shows the
    // lock, the row the stars and the remove button appears.
    void settingAPasscode()
    {
        Shown s(std::nullopt);
        s.selectRow();
        FakeKeypad* set = s.top();
        QVERIFY(set);
        QCOMPARE(set->request.pinMode, PasscodeKeypadRequest::Set);
        QCOMPARE(set->request.contentSizeForViewInPopover, QSizeF(320, 416));
        auto confirm = std::make_shared<FakeKeypad>(set->request);
        confirm->request.pinMode = PasscodeKeypadRequest::Confirm;
        s.f.navigation->pushViewController(confirm, true);
        s.f.driver.advance(1);
        s.notebook->setPasscode(0); // as the keypad stores it
        s.f.store.store().commitDataChanges();
        confirm->request.delegate->pinSet(confirm.get());
        s.f.driver.advance(1);
        QVERIFY(s.showsSettings());
        QCOMPARE(s.f.navigation->viewControllers().size(), size_t(1));
        QCOMPARE(s.tile->restyles, 1);
        QCOMPARE(s.settings->cell()->contentLabel()->text(), QString("* * * *"));
        QVERIFY(!s.settings->removePasswordButton()->isHidden());
        // Changing it again in the same visit asks for no passcode first.
        s.selectRow();
        QCOMPARE(s.top()->request.pinMode, PasscodeKeypadRequest::Set);
    }

    void cancellingTheSetKeypad()
    {
        Shown s(std::nullopt);
        s.selectRow();
        FakeKeypad* set = s.top();
        set->request.delegate->pinCanceled(set);
        s.f.driver.advance(1);
        QVERIFY(s.showsSettings());
        QCOMPARE(s.settings->cell()->contentLabel()->text(), localized("PasscodeNotSet"));
        QCOMPARE(s.tile->restyles, 0);
        QVERIFY(s.shelf.log.isEmpty());
    }

    // Removing asks first; only the destructive answer clears the passcode, commits and restyles.
    void removingThePasscode_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void removingThePasscode()
    {
        QFETCH(bool, confirm);
        Shown s(2468);
        s.verify();
        QVERIFY(s.f.driver.tapView(s.settings->removePasswordButton()));
        s.f.driver.advance(1);
        ActionSheet* sheet = s.settings->removeSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->title(), localized("RemovePasscodeConfirmation"));
        QCOMPARE(sheet->tag(), 1);
        QCOMPARE(sheet->buttonTitleAtIndex(0), localized("YesPleaseRemove"));
        QVERIFY(s.f.driver.tapActionSheetButton(sheet, confirm ? 0 : sheet->cancelButtonIndex()));
        s.f.driver.advance(1);
        QCOMPARE(s.tile->restyles, confirm ? 1 : 0);
        QCOMPARE(s.settings->removePasswordButton()->isHidden(), confirm);
        QCOMPARE(s.settings->cell()->contentLabel()->text(), confirm ? localized("PasscodeNotSet") : QString("* * * *"));
        QVERIFY(!s.f.store.store().managedObjectContext()->hasChanges());
        s.f.popover.reset();
        s.settings.reset();
        s.tile.reset();
        ShelfItem* stored = s.f.reread("Diary");
        QCOMPARE(stored->passcode(), confirm ? std::nullopt : std::optional<int>(2468));
    }

    // The tenth wrong entry: the notice with the lock-out minutes, and the popover closes; the
    // passcode stays and nothing is uncovered.
    void lockOut()
    {
        Shown s(1111);
        FakeKeypad* keypad = s.top();
        keypad->request.delegate->pinReset(keypad);
        QCOMPARE(s.shelf.log, QStringList { "dismiss" });
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QVERIFY(alerts.first()->title().isEmpty());
        QCOMPARE(alerts.first()->message(), StringFormat::format(localized("PasscodeTrialsExpiredNotice"), 5));
        QCOMPARE(alerts.first()->numberOfButtons(), 1);
        QCOMPARE(alerts.first()->buttonTitleAtIndex(0), localized("OK"));
        QVERIFY(s.showsNothing());
        QCOMPARE(s.notebook->passcode(), std::optional<int>(1111));
        alerts.first()->dismissWithClickedButtonIndex(0, false);
    }
};

INKWARDEN_TEST_MAIN(TestPasswordSettingViewController)

} // namespace test_PasswordSettingViewController

#include "test_PasswordSettingViewController.moc"
