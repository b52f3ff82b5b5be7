// The shelf's settings popovers as they show over the shelf, rendered at scale 2 to PNGs for
// looking at by eye (TestPictures), with a few pixels checked.
#include "ShelfSettingsFixture.h"

#include "core/store/DataServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/GroupNapkinPickerViewController.h"
#include "shelf/GroupSettingsViewController.h"
#include "shelf/OrientationSettingsViewController.h"
#include "shelf/PasswordSettingViewController.h"
#include "shelf/ShelfSettingsViewController.h"
#include "shelf/ShelfThemePicker.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/TestAccess.h"

#include <QTest>

namespace test_ShelfSettingsGallery {

namespace {

// Takes the place of the passcode keypad that the password settings push. It only keeps the
// listener handed over in the request, so the test can report a verified PIN itself without typing
// digits.
class Verifier : public ViewController {
public:
    explicit Verifier(PasscodeKeypadListener* listener) : listener(listener) { }
    PasscodeKeypadListener* listener;
};

// The popover and a margin around it, from a scene rendered at scale 2.
QImage popoverPicture(ShelfSettingsFixture& f)
{
    f.driver.flush(); // what calls from the test (outside a run-loop turn) changed
    const QImage scene = f.driver.renderScene(2);
    // A 24-point margin on each side, so the popover's arrow and shadow fall inside the picture.
    const QRectF frame = f.popover->popoverFrame().adjusted(-24, -24, 24, 24);
    // Points become pixels at scale 2. For example, a frame at x 100 and 300 wide becomes pixels
    // from 200, 600 wide; int() drops any half pixel.
    const QRect pixels(int(frame.x() * 2), int(frame.y() * 2), int(frame.width() * 2), int(frame.height() * 2));
    // Clipping to the scene keeps a margin that runs past the window edge from asking for pixels
    // that were never rendered.
    return scene.copy(pixels.intersected(scene.rect()));
}

// The tapped row of a shown table.
void tapRow(ShelfSettingsFixture& f, TableView* table, int row, int section = 0)
{
    // The row's rect is in table coordinates. Converting its centre to the window (nullptr) gives
    // the point the driver taps.
    const QRectF rect = table->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, section));
    f.driver.tap(table->convertPointToView(rect.center(), nullptr));
    // A second of the clock lets the tap's push and any animation finish before the next render.
    f.driver.advance(1);
}

} // namespace

class TestShelfSettingsGallery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // init runs before each test function. Scale 2 matches renderScene(2) and the doubled
        // pixel coordinates used below.
        Screen::setMainScale(2);
        // Keeps an on-screen keyboard out of the rendered scenes, for example when the rename
        // alert takes focus. cleanup puts the setting back after each test.
        Keyboard::setOnScreenKeyboardEnabled(false);
    }
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    void optionsAndThemes()
    {
        ShelfSettingsFixture f;
        // Committed before the controller is built, so the options table shows the date option
        // switched on.
        f.store.settings()->setShowDateOnShelf(true);
        f.store.store().commitDataChanges();
        auto options = std::make_shared<ShelfSettingsViewController>(TableViewStyle::Grouped);
        f.present(options);
        const QImage page = popoverPicture(f);
        TestPictures::save(page, QStringLiteral("shelf-options.png"));
        // The theme icon drew in the first row.
        const QRectF icon = options->cells()[0][0]->imageView()->convertRectToView(
            options->cells()[0][0]->imageView()->bounds(), nullptr);
        // An empty rect would mean the first row's image view was never laid out.
        QVERIFY(!icon.isEmpty());

        // The first row leads to the theme list, which is pictured after the push.
        tapRow(f, options->tableView(), 0);
        TestPictures::save(popoverPicture(f), QStringLiteral("shelf-theme-list.png"));
    }

    void passcodeSettings()
    {
        ShelfSettingsFixture f;
        ShelfItem* notebook = f.addItem(0, QStringLiteral("Diary"));
        notebook->setPasscode(4321);
        f.store.store().commitDataChanges();
        auto tile = std::make_shared<CountingTile>(notebook);
        auto settings = std::make_shared<PasswordSettingViewController>(DataServices::sharedDataServices(), TableViewStyle::Grouped);
        settings->setShelfItemView(tile);
        // Every keypad the settings ask for is a Verifier carrying the request's delegate and
        // title.
        settings->setKeypadMaker([](const PasscodeKeypadRequest& request) {
            auto keypad = std::make_shared<Verifier>(request.delegate);
            keypad->setTitle(request.title);
            return keypad;
        });
        f.present(settings, PopoverArrowDirectionLeft);
        // Because the notebook has a passcode, presenting the settings leaves the keypad on top of
        // the navigation stack.
        auto* keypad = dynamic_cast<Verifier*>(f.navigation->topViewController());
        QVERIFY(keypad);
        // Reporting the PIN as verified lets the settings show their unlocked, passcode-set page.
        keypad->listener->pinVerified(keypad);
        f.driver.advance(1);
        const QImage locked = popoverPicture(f);
        TestPictures::save(locked, QStringLiteral("shelf-passcode-set.png"));
        // The remove button's red gloss below the row.
        const QRectF button = settings->removePasswordButton()->convertRectToView(
            settings->removePasswordButton()->bounds(), nullptr);
        const QImage scene = f.driver.renderScene(2);
        // Samples 6 points below the button's centre, doubled for scale 2, where the red gloss is
        // drawn.
        const QColor red = ImageFixtures::pixel(scene, int(button.center().x() * 2), int((button.center().y() + 6) * 2));
        // On failure the message gives the sampled colour's name.
        QVERIFY2(red.red() > 120 && red.green() < 80, qPrintable(red.name()));

        // Clearing the passcode and reloading the table shows the not-set state without presenting
        // again.
        notebook->setPasscode(std::nullopt);
        settings->refreshTableView();
        f.driver.advance(1);
        TestPictures::save(popoverPicture(f), QStringLiteral("shelf-passcode-not-set.png"));
    }

    void groupSettings()
    {
        ShelfSettingsFixture f;
        ShelfItem* group = f.addItem(2, QStringLiteral("Travel Journals"));
        group->setGroupNapkinColor(1);
        f.store.store().commitDataChanges();
        auto tile = std::make_shared<CountingTile>(group);
        auto settings = std::make_shared<GroupSettingsViewController>(DataServices::sharedDataServices(), TableViewStyle::Grouped);
        settings->setShelfItemView(tile);
        f.present(settings, PopoverArrowDirectionLeft);
        TestPictures::save(popoverPicture(f), QStringLiteral("shelf-group-settings.png"));

        // Row 1 pushes the colour codes. Popping without animation returns to the group settings
        // before row 0 is tapped.
        tapRow(f, settings->tableView(), 1);
        TestPictures::save(popoverPicture(f), QStringLiteral("shelf-group-colour-codes.png"));
        f.navigation->popViewControllerAnimated(false);
        f.driver.advance(1);

        tapRow(f, settings->tableView(), 0);
        // Row 0 opens a rename alert. The whole scene is saved, because the alert is not inside
        // the popover frame.
        QVERIFY(settings->nameAlert());
        TestPictures::save(f.driver.renderScene(2), QStringLiteral("shelf-group-rename.png"));
        // Dismissed without animation, so the run loop turn that follows leaves nothing on screen.
        settings->nameAlert()->dismissWithClickedButtonIndex(0, false);
        f.driver.advance(1);
    }

    void orientationSettings_data()
    {
        QTest::addColumn<int>("row");
        // One data row per mode, named by that mode's key. The test taps the table row at the same
        // index.
        for (int row = 0; row < 5; ++row)
            QTest::newRow(OrientationSettingsViewController::modes()[row].key) << row;
    }
    void orientationSettings()
    {
        QFETCH(int, row);
        ShelfSettingsFixture f;
        ShelfItem* notebook = f.addItem(0, QStringLiteral("Sketches"));
        auto list = std::make_shared<OrientationSettingsViewController>(TableViewStyle::Grouped);
        // A fixed popover size gives every orientation picture the same dimensions.
        list->setContentSizeForViewInPopover(QSizeF(400, 640));
        list->setShelfItemManagedObject(notebook);
        f.present(list);
        tapRow(f, list->tableView(), row);
        // Tapping a mode must have loaded its help image before the picture is saved.
        QVERIFY(!list->helpImageView()->image().isNull());
        TestPictures::save(popoverPicture(f), QStringLiteral("shelf-orientation-%1.png").arg(row));
    }
};

INKWARDEN_TEST_MAIN(TestShelfSettingsGallery)

} // namespace test_ShelfSettingsGallery

#include "test_ShelfSettingsGallery.moc"
