// The group settings: what the two rows show, renaming in the alert (trimmed, committed, the tile
// restyled, the popover placed again), the colour-code picker (selection, choice, popping), and the
// ungroup confirmation.
#include "ShelfSettingsFixture.h"

#include "core/store/DataServices.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/TextField.h"
#include "shelf/GroupNapkinPickerViewController.h"
#include "shelf/GroupSettingsViewController.h"
#include "shelf/MultilineTextCell.h"
#include "support/SourceTree.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_GroupSettingsViewController {

namespace {

// Records each delegate call as a line of text in call order, so tests can compare the whole
// sequence, including calls that must not happen.
class ShelfLog : public QObject, public GroupSettingsViewControllerDelegate {
public:
    void groupSettingsUngroupRequestedForGroup(GroupSettingsViewController*, ShelfItemTile* group) override
    {
        log << QStringLiteral("ungroup %1").arg(group->shelfItemManagedObject()->title());
    }
    void groupSettingsRepositionPopover(GroupSettingsViewController*) override { log << QStringLiteral("reposition"); }
    void groupSettingsDismissPopover(GroupSettingsViewController*) override { log << QStringLiteral("dismiss"); }
    QStringList log;
};

// Builds a group with the given title and colour code and shows its settings in a popover; an
// invalid QVariant yields a null title, which is distinct from an empty one.
struct Shown {
    Shown(const QVariant& title, int colour)
    {
        group = f.addItem(2, title.toString());
        if (!title.isValid())
            group->setTitle(QString());
        group->setGroupNapkinColor(colour);
        // Committing before the controller exists lets later hasChanges() checks tell whether the
        // controller itself committed.
        f.store.store().commitDataChanges();
        tile = std::make_shared<CountingTile>(group);
        settings = std::make_shared<GroupSettingsViewController>(DataServices::sharedDataServices(), TableViewStyle::Grouped);
        settings->setDelegate(&shelf);
        settings->setShelfItemView(tile);
        // The popover may point left or right.
        f.present(settings, PopoverArrowDirectionLeft | PopoverArrowDirectionRight);
    }
    MultilineTextCell* nameCell() const { return settings->cellWithTag(GroupSettingsViewController::kNameCellTag); }
    MultilineTextCell* colourCell() const { return settings->cellWithTag(GroupSettingsViewController::kColorCellTag); }
    // Taps the row's centre in window coordinates and gives the table a second to react.
    void tapRow(TableView* table, int row, int section = 0)
    {
        const QRectF rect = table->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, section));
        f.driver.tap(table->convertPointToView(rect.center(), nullptr));
        f.driver.advance(1);
    }
    // The name field is found by tag inside the rename alert; with no alert the result is nullptr.
    TextField* nameField() const
    {
        AlertView* alert = settings->nameAlert();
        return alert ? dynamic_cast<TextField*>(alert->viewWithTag(GroupSettingsViewController::kNameFieldTag)) : nullptr;
    }

    ShelfSettingsFixture f;
    ShelfLog shelf;
    ShelfItem* group = nullptr;
    std::shared_ptr<CountingTile> tile;
    std::shared_ptr<GroupSettingsViewController> settings;
};

} // namespace

class TestGroupSettingsViewController : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen::setMainScale(2);
        // The on-screen keyboard is disabled for each test and restored in cleanup() through
        // TestAccess.
        Keyboard::setOnScreenKeyboardEnabled(false);
    }
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    // An untitled group has one name wherever the text is the application's own choice: the
    // name row here and the caption of its tile (the toolbar's "Inkwarden" is fixed elsewhere).
    void anUntitledGroupHasOneName()
    {
        // The strings file is read from the source tree itself, so the check covers the shipped
        // texts and not a test copy.
        const StringTable::Parsed table = StringTable::parseFile(SourceTree::path("resources/Localizable.strings"));
        QVERIFY(table.errors.isEmpty());
        const QString name = table.entries.value("NoTitleAlt");
        QCOMPARE(name, QStringLiteral("Group"));
        // NItems formatted with 2 reads "Group of 2", using the same word as the untitled group's
        // name.
        QCOMPARE(StringFormat::format(table.entries.value("NItems"), QVariantList { 2 }), name + " of 2");
        QCOMPARE(table.entries.value("Inkwarden"), QStringLiteral("Inkwarden"));
    }

    void rowsShowTheGroup_data()
    {
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colourText");
        QTest::addColumn<QString>("swatch");
        // Codes 1, 2 and 3 show a swatch and no text, 0 shows the "no colour" text with no swatch,
        // and the unknown code 9 shows neither.
        QTest::newRow("named, no colour") << QVariant("Recipes") << 0 << "Recipes" << localized("NoColorCode") << "";
        QTest::newRow("untitled, red") << QVariant() << 1 << localized("NoTitleAlt") << "" << "category-red-preview.png";
        QTest::newRow("empty title, green") << QVariant("") << 2 << localized("NoTitleAlt") << "" << "category-green-preview.png";
        QTest::newRow("white") << QVariant("Work") << 3 << "Work" << "" << "category-white-preview.png";
        QTest::newRow("unknown code") << QVariant("Work") << 9 << "Work" << "" << "";
    }
    void rowsShowTheGroup()
    {
        QFETCH(QVariant, title);
        QFETCH(int, colour);
        QFETCH(QString, name);
        QFETCH(QString, colourText);
        QFETCH(QString, swatch);
        Shown s(title, colour);
        QCOMPARE(s.settings->title(), localized("GroupSettings"));
        QCOMPARE(s.settings->contentSizeForViewInPopover(), QSizeF(320, 300));
        QCOMPARE(s.nameCell()->captionLabel()->text(), localized("GroupName"));
        QCOMPARE(s.colourCell()->captionLabel()->text(), localized("ColorCode"));
        QCOMPARE(s.nameCell()->contentLabel()->text(), name);
        QCOMPARE(s.colourCell()->contentLabel()->text(), colourText);
        // The swatch image is null exactly when no swatch file is expected.
        QCOMPARE(s.colourCell()->contentImageView()->image().isNull(), swatch.isEmpty());
        if (!swatch.isEmpty())
            QCOMPARE(s.colourCell()->contentImageView()->image(), Bundle::imageNamed(swatch));
        // The colour cell sits in row 1 of section 0; tag 5 belongs to no cell.
        QCOMPARE(s.settings->cellForIndexPath(IndexPath::indexPathForRow(1, 0)), s.colourCell());
        QCOMPARE(s.settings->cellWithTag(5), nullptr);
        // A 300-wide button with 10 points on each side fills the 320-point popover width.
        QCOMPARE(s.settings->ungroupButton()->frame(), QRectF(10, 10, 300, 40));
        QCOMPARE(s.settings->ungroupButton()->currentTitle(), localized("Ungroup"));
    }

    // OK stores the field's text without blanks at its ends, commits, restyles the tile and
    // shows the name; Cancel keeps the title. Either way the row is deselected and the popover
    // placed again on the next turn.
    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Button 1 is OK and 0 is Cancel; only spaces and tabs are trimmed, a blank-only name is
        // stored empty and shown as the untitled name, and a trailing line break stays.
        QTest::newRow("blanks at both ends") << " \tTrip  2027 \t " << 1 << "Trip  2027" << "Trip  2027";
        QTest::newRow("blanks only") << "  \t " << 1 << "" << localized("NoTitleAlt");
        QTest::newRow("a line break is no blank") << "Plans\n" << 1 << "Plans\n" << "Plans\n";
        QTest::newRow("cancelled") << "Something else" << 0 << "Recipes" << "Recipes";
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(int, button);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Shown s(QString("Recipes"), 0);
        s.tapRow(s.settings->tableView(), 0);
        AlertView* alert = s.settings->nameAlert();
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(alert->title(), localized("GroupName"));
        // The alert's message is a single space.
        QCOMPARE(alert->message(), QString(" "));
        TextField* field = s.nameField();
        QVERIFY(field);
        QCOMPARE(field->text(), QString("Recipes"));
        QCOMPARE(field->placeholder(), localized("EnterGroupName"));
        // The field is placed at (14, 45), 255×25, takes focus and the alert is moved 100 points
        // down.
        QCOMPARE(field->frame(), QRectF(14, 45, 255, 25));
        QVERIFY(field->isFirstResponder());
        QCOMPARE(alert->transform(), QTransform::fromTranslate(0, 100));

        field->setText(typed);
        QVERIFY(s.f.driver.tapAlertButton(alert, button));
        // Nothing reaches the delegate during the tap itself; the reposition comes only once the
        // clock runs.
        QVERIFY(s.shelf.log.isEmpty());
        s.f.driver.advance(1);
        QCOMPARE(s.shelf.log, QStringList { "reposition" });
        // Only OK restyles the tile.
        QCOMPARE(s.tile->restyles, button == 1 ? 1 : 0);
        QCOMPARE(s.nameCell()->contentLabel()->text(), shown);
        QVERIFY(!s.settings->tableView()->indexPathForSelectedRow());
        // No pending changes remain, so the new name was committed, not left in the context.
        QVERIFY(!s.f.store.store().managedObjectContext()->hasChanges());
        // Popover and controller are released before the group is read back by its stored title,
        // which must still be a type 2 item.
        s.f.popover.reset();
        s.settings.reset();
        ShelfItem* reread = s.f.reread(stored);
        QVERIFY(reread);
        QCOMPARE(reread->type(), std::optional<int>(2));
    }

    // Code 2 opens the picker on (section 1, row 1); "no colour" stores 0, commits, restyles the
    // tile, shows "NoColorCode" without a swatch and pops back.
    void colourCode()
    {
        Shown s(QString("Recipes"), 2);
        s.tapRow(s.settings->tableView(), 1);
        // The colour row pushes the picker onto the popover's navigation stack instead of opening
        // a new popover.
        auto* picker = dynamic_cast<GroupNapkinPickerViewController*>(s.f.navigation->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->title(), localized("GroupColorCode"));
        QCOMPARE(picker->initialValue(), 2);
        QCOMPARE(picker->contentSizeForViewInPopover(), QSizeF(320, 300));
        // Code 2 selects section 1, row 1: section 0 holds the single "no colour" row and section
        // 1 the three colour rows.
        QCOMPARE(picker->tableView()->indexPathForSelectedRow(), IndexPath::indexPathForRow(1, 1));
        QCOMPARE(picker->tableView()->numberOfSections(), 2);
        QCOMPARE(picker->tableView()->numberOfRowsInSection(0), 1);
        QCOMPARE(picker->tableView()->numberOfRowsInSection(1), 3);
        auto* none = dynamic_cast<MultilineTextCell*>(picker->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        QVERIFY(none);
        QCOMPARE(none->captionLabel()->text(), localized("HideColorCode"));
        QCOMPARE(none->contentLabel()->text(), localized("NoColorCode"));
        QVERIFY(none->contentImageView()->image().isNull());
        auto* white = dynamic_cast<MultilineTextCell*>(picker->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 1)));
        QCOMPARE(white->captionLabel()->text(), localized("White"));
        QVERIFY(!white->contentImageView()->image().isNull());

        // Tapping the "no colour" row stores 0, commits, restyles once and pops back to the
        // settings.
        s.tapRow(picker->tableView(), 0, 0);
        QCOMPARE(s.f.navigation->topViewController(), s.settings.get());
        QCOMPARE(s.group->groupNapkinColor(), std::optional<int>(0));
        QVERIFY(!s.f.store.store().managedObjectContext()->hasChanges());
        QCOMPARE(s.tile->restyles, 1);
        QCOMPARE(s.colourCell()->contentLabel()->text(), localized("NoColorCode"));
        QVERIFY(s.colourCell()->contentImageView()->image().isNull());
        QVERIFY(!s.settings->tableView()->indexPathForSelectedRow());
    }

    void pickerRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("red") << 1 << 1 << 0;
        QTest::newRow("white") << 3 << 1 << 2;
    }
    void pickerRows()
    {
        QFETCH(int, code);
        QFETCH(int, section);
        QFETCH(int, row);
        const IndexPath at = IndexPath::indexPathForRow(row, section);
        // The two mappings must agree both ways; indexPathForCode returns an optional, empty for
        // codes with no row.
        QCOMPARE(GroupNapkinPickerViewController::indexPathForCode(code), std::optional<IndexPath>(at));
        QCOMPARE(GroupNapkinPickerViewController::codeForIndexPath(at), code);
    }

    void pickerWithAnUnknownCodeSelectsNothing()
    {
        // With the unknown code 9 nothing is selected, yet tapping section 1, row 1 still stores 2
        // and shows the green swatch.
        Shown s(QString("Recipes"), 9);
        s.tapRow(s.settings->tableView(), 1);
        auto* picker = dynamic_cast<GroupNapkinPickerViewController*>(s.f.navigation->topViewController());
        QVERIFY(picker);
        QVERIFY(!picker->tableView()->indexPathForSelectedRow());
        s.tapRow(picker->tableView(), 1, 1);
        QCOMPARE(s.group->groupNapkinColor(), std::optional<int>(2));
        QCOMPARE(s.colourCell()->contentImageView()->image(), Bundle::imageNamed("category-green-preview.png"));
    }

    // The red button asks first; only the destructive answer asks the shelf to ungroup.
    void ungroup_data()
    {
        // Confirmed taps the destructive button at index 0; cancelled taps whatever index the
        // sheet gives for Cancel.
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void ungroup()
    {
        QFETCH(bool, confirm);
        Shown s(QString("Recipes"), 1);
        // The ungroup button opens the confirmation sheet rather than ungrouping at once.
        QVERIFY(s.f.driver.tapView(s.settings->ungroupButton()));
        s.f.driver.advance(1);
        ActionSheet* sheet = s.settings->ungroupSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->title(), localized("UngroupConfirmation"));
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->destructiveButtonIndex()), localized("YesPleaseUngroup"));
        QCOMPARE(sheet->destructiveButtonIndex(), 0);
        QVERIFY(s.f.driver.tapActionSheetButton(sheet, confirm ? 0 : sheet->cancelButtonIndex()));
        s.f.driver.advance(1);
        // The shelf hears of the ungroup only on confirmation, and neither answer restyles the
        // tile.
        QCOMPARE(s.shelf.log, confirm ? QStringList { "ungroup Recipes" } : QStringList());
        QCOMPARE(s.tile->restyles, 0);
    }
};

INKWARDEN_TEST_MAIN(TestGroupSettingsViewController)

} // namespace test_GroupSettingsViewController

#include "test_GroupSettingsViewController.moc"
