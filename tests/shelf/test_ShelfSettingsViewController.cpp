// The shelf options and the shelf theme list: the rows, the date switch storing its setting and
// telling the shelf once per change, the help row, the theme list's size and rows, and a theme
// choice being stored, committed and passed on to the shelf, which redraws with it.
#include "ShelfSettingsFixture.h"

#include "core/store/CustomShelf.h"
#include "core/themes/ShelfThemes.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/ShelfSettingsViewController.h"
#include "shelf/ShelfThemePicker.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ShelfSettingsViewController {

namespace {

// Stands in for the shelf: logs what it hears and, for a theme, selects the stored one as the
// shelf does before redrawing.
class ShelfLog : public QObject, public ShelfSettingsViewControllerDelegate {
public:
    void shelfSettingsViewControllerShelfThemeChanged() override
    {
        ShelfThemes::sharedShelfThemes().setCurrentTheme();
        log << QStringLiteral("theme %1").arg(ShelfThemes::sharedShelfThemes().currentTheme());
    }
    void shelfSettingsViewControllerShowUserguide() override { log << QStringLiteral("help"); }
    void shelfSettingsViewControllerShowHideDateChanged() override { log << QStringLiteral("date"); }
    QStringList log;
};

struct Options {
    Options()
    {
        options = std::make_shared<ShelfSettingsViewController>(TableViewStyle::Grouped);
        options->setDelegate(&shelf);
    }
    void show() { f.present(options); }
    ShelfThemePicker* openThemes()
    {
        options->tableViewDidSelectRowAtIndexPath(options->tableView(), IndexPath::indexPathForRow(0, 0));
        f.driver.advance(1);
        return dynamic_cast<ShelfThemePicker*>(f.navigation->topViewController());
    }
    void addStoredThemes(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* row = f.store.store().managedObjectContext()->insertNewObject<CustomShelf>(CustomShelf::kEntityName);
            row->setCustomShelfName(QStringLiteral("Stored %1").arg(i));
            row->setCustomShelfGUID(QStringLiteral("%1-0000-4000-8000-000000000000").arg(i + 1, 8, 10, QChar('0')));
        }
        f.store.store().commitDataChanges();
    }

    ShelfSettingsFixture f;
    ShelfLog shelf;
    std::shared_ptr<ShelfSettingsViewController> options;
};

} // namespace

class TestShelfSettingsViewController : public QObject {
    Q_OBJECT
private slots:
    void init() { Screen::setMainScale(2); }

    void optionRows()
    {
        Options o;
        o.show();
        QCOMPARE(o.options->title(), localized("Options"));
        QCOMPARE(o.options->contentSizeForViewInPopover(), QSizeF(400, 158));
        QCOMPARE(o.options->cells().size(), size_t(1));
        const auto& rows = o.options->cells().front();
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0]->textLabel()->text(), localized("ShelfTheme"));
        QCOMPARE(rows[0]->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
        QCOMPARE(rows[0]->selectionStyle(), TableViewCellSelectionStyle::None);
        QCOMPARE(rows[1]->textLabel()->text(), localized("ShowDateAndPageCount"));
        QCOMPARE(rows[1]->selectionStyle(), TableViewCellSelectionStyle::None);
        QCOMPARE(rows[2]->textLabel()->text(), localized("ShowUserGuide"));
        QCOMPARE(rows[2]->selectionStyle(), TableViewCellSelectionStyle::Blue);
        for (const auto& cell : rows)
            QVERIFY(!cell->imageView()->image().isNull());
        QCOMPARE(o.options->dateShowHideSwitch()->frame().topLeft(), QPointF(275, 8));
        QCOMPARE(o.options->dateShowHideSwitch()->superview(), rows[1]->contentView());
        // Every row is the stored cell.
        QCOMPARE(o.options->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)), rows[1].get());
    }

    // The switch shows the stored setting each time the page shows; a tap stores the other
    // value, commits it, and tells the shelf once.
    void dateSwitch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
        QTest::newRow("never set") << QVariant() << false;
    }
    void dateSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        Options o;
        o.f.store.settings()->setShowDateOnShelf(stored.isValid() ? std::optional<bool>(stored.toBool()) : std::nullopt);
        o.f.store.store().commitDataChanges();
        o.show();
        Switch* toggle = o.options->dateShowHideSwitch();
        QCOMPARE(toggle->isOn(), shown);
        QVERIFY(o.f.driver.tapView(toggle));
        o.f.driver.advance(1);
        QCOMPARE(toggle->isOn(), !shown);
        QCOMPARE(o.shelf.log, QStringList { "date" });
        QVERIFY(!o.f.store.store().managedObjectContext()->hasChanges());
        QVERIFY(o.f.driver.tapView(toggle));
        o.f.driver.advance(1);
        QCOMPARE(o.shelf.log, (QStringList { "date", "date" }));
        QVERIFY(o.f.driver.tapView(toggle));
        o.f.driver.advance(1);
        o.f.popover.reset();
        o.options.reset();
        QCOMPARE(o.f.rereadSettings()->showDateOnShelf(), std::optional<bool>(!shown));
    }

    // The date row's label does nothing; the help row tells the shelf and stores nothing.
    void otherRows()
    {
        Options o;
        o.show();
        o.options->tableViewDidSelectRowAtIndexPath(o.options->tableView(), IndexPath::indexPathForRow(1, 0));
        QVERIFY(o.shelf.log.isEmpty());
        o.options->tableViewDidSelectRowAtIndexPath(o.options->tableView(), IndexPath::indexPathForRow(2, 0));
        QCOMPARE(o.shelf.log, QStringList { "help" });
        QVERIFY(!o.f.store.store().managedObjectContext()->hasChanges());
        QCOMPARE(o.f.navigation->viewControllers().size(), size_t(1));
    }

    void themeListSize_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("built-in themes only: at least 150 high") << 0 << QSizeF(400, 150);
        QTest::newRow("two stored: 4 x 44 + 26") << 2 << QSizeF(400, 202);
        QTest::newRow("four stored: 6 x 44 + 26") << 4 << QSizeF(400, 290);
    }
    void themeListSize()
    {
        QFETCH(int, stored);
        QFETCH(QSizeF, size);
        Options o;
        o.addStoredThemes(stored);
        o.show();
        ShelfThemePicker* themes = o.openThemes();
        QVERIFY(themes);
        QCOMPARE(themes->title(), localized("ShelfTheme"));
        QCOMPARE(themes->themeCount(), stored + 2);
        QCOMPARE(themes->contentSizeForViewInPopover(), size);
        QCOMPARE(themes->tableView()->numberOfRowsInSection(0), stored + 2);
        // Rows read "Theme 1" to "Theme n", each with its icon.
        for (int row = 0; row < stored + 2; ++row) {
            auto cell = themes->tableViewCellForRowAtIndexPath(themes->tableView(), IndexPath::indexPathForRow(row, 0));
            QCOMPARE(cell->textLabel()->text(), QStringLiteral("Theme %1").arg(row + 1));
            QVERIFY(!cell->imageView()->image().isNull());
        }
    }

    // The list opens with the stored theme selected; a tap stores and commits the choice, and the
    // shelf hears of it through the options page, once per tap, the current theme included.
    void choosingATheme()
    {
        Options o;
        o.addStoredThemes(1);
        o.f.store.settings()->setShelfTheme(2);
        o.f.store.store().commitDataChanges();
        o.show();
        ShelfThemePicker* themes = o.openThemes();
        QCOMPARE(themes->tableView()->indexPathForSelectedRow(), IndexPath::indexPathForRow(2, 0));

        const QRectF second = themes->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow(1, 0));
        o.f.driver.tap(themes->tableView()->convertPointToView(second.center(), nullptr));
        o.f.driver.advance(1);
        QCOMPARE(o.shelf.log, QStringList { "theme 1" });
        QCOMPARE(o.f.store.settings()->shelfTheme(), std::optional<int>(1));
        QVERIFY(!o.f.store.store().managedObjectContext()->hasChanges());
        // Still open, the chosen row selected.
        QCOMPARE(o.f.navigation->topViewController(), themes);
        QCOMPARE(themes->tableView()->indexPathForSelectedRow(), IndexPath::indexPathForRow(1, 0));

        themes->tableViewDidSelectRowAtIndexPath(themes->tableView(), IndexPath::indexPathForRow(1, 0));
        QCOMPARE(o.shelf.log, (QStringList { "theme 1", "theme 1" }));
        o.f.popover.reset();
        o.options.reset();
        QCOMPARE(o.f.rereadSettings()->shelfTheme(), std::optional<int>(1));
    }

    // The back button of the theme list reads "Back".
    void backButton()
    {
        Options o;
        o.show();
        QVERIFY(o.options->navigationItem()->backBarButtonItem());
        QCOMPARE(o.options->navigationItem()->backBarButtonItem()->title(), localized("Back"));
    }
};

INKWARDEN_TEST_MAIN(TestShelfSettingsViewController)

} // namespace test_ShelfSettingsViewController

#include "test_ShelfSettingsViewController.moc"
