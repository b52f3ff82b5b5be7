// The orientation modes of a notebook: the row a record's attributes read as, the check mark and
// help of each row, and a choice writing all four attributes and committing them.
#include "ShelfSettingsFixture.h"

#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "shelf/OrientationSettingsViewController.h"
#include "platform/services/Bundle.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_OrientationSettingsViewController {

namespace {

using Attributes = QList<QVariant>; // alwaysInPortrait, orientationLock, lockedOrientation, isInverted

// An invalid QVariant, written {} in the rows, becomes nullopt, meaning an attribute never set.
// Any other value goes through toBool.
std::optional<bool> flag(const QVariant& v)
{
    return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

// Writes the four attributes in the order Attributes lists them. Index 2 becomes an optional int
// in the same way that flag makes optional bools.
void store(ShelfItem* item, const Attributes& a)
{
    item->setAlwaysInPortrait(flag(a[0]));
    item->setOrientationLock(flag(a[1]));
    item->setLockedOrientation(a[2].isValid() ? std::optional<int>(a[2].toInt()) : std::nullopt);
    item->setIsInverted(flag(a[3]));
}

bool sameImage(const QImage& a, const QImage& b)
{
    // Converts both images to ARGB32 so equal pixels in different formats still match; a null
    // first image never matches.
    return !a.isNull() && a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

int checkedRow(OrientationSettingsViewController& list)
{
    // Returns −1 when no row has the check mark, −2 when more than one does, and otherwise the
    // checked row's index.
    int found = -1;
    for (size_t i = 0; i < list.cells().size(); ++i) {
        if (list.cells()[i]->accessoryType() == TableViewCellAccessoryType::Checkmark) {
            if (found >= 0)
                return -2; // two rows checked
            found = int(i);
        }
    }
    return found;
}

struct Shown {
    explicit Shown(const Attributes& attributes)
    {
        notebook = f.addItem(0, QStringLiteral("Sketches"));
        store(notebook, attributes);
        // The attributes are committed before the controller exists, so the list opens on stored
        // values.
        f.store.store().commitDataChanges();
        list = std::make_shared<OrientationSettingsViewController>(TableViewStyle::Grouped);
        list->setContentSizeForViewInPopover(QSizeF(400, 600));
        list->setShelfItemManagedObject(notebook);
        f.present(list);
    }
    ShelfSettingsFixture f;
    ShelfItem* notebook = nullptr;
    std::shared_ptr<OrientationSettingsViewController> list;
};

} // namespace

class TestOrientationSettingsViewController : public QObject {
    Q_OBJECT
private slots:
    void init() { Screen::setMainScale(2); }

    // The first attribute that decides wins; absent values read as NO and 0.
    void rowOfTheStoredMode_data()
    {
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<int>("row");
        QTest::newRow("always in portrait") << Attributes { true, false, 0, false } << 0;
        QTest::newRow("always in portrait wins over a lock") << Attributes { true, true, 1, true } << 0;
        QTest::newRow("never set: dynamic") << Attributes { {}, {}, {}, {} } << 1;
        // With the lock off, the stored orientation and inversion are ignored.
        QTest::newRow("dynamic") << Attributes { false, false, 1, true } << 1;
        QTest::newRow("locked portrait") << Attributes { false, true, 0, false } << 2;
        QTest::newRow("locked, orientation never set") << Attributes { false, true, {}, true } << 2;
        QTest::newRow("spine up") << Attributes { false, true, 1, false } << 3;
        // With the lock on and orientation 1, isInverted alone separates rows 3 and 4.
        QTest::newRow("spine down") << Attributes { false, true, 1, true } << 4;
    }
    void rowOfTheStoredMode()
    {
        QFETCH(Attributes, attributes);
        QFETCH(int, row);
        Shown s(attributes);
        QCOMPARE(checkedRow(*s.list), row);
        // For each row, modes() holds the title key, the help text key and the help image the test
        // expects on screen.
        const auto& mode = OrientationSettingsViewController::modes()[row];
        QCOMPARE(s.list->helpTitleLabel()->text(), localized(mode.key));
        QCOMPARE(s.list->helpLabel()->text(), localized(mode.helpTextKey));
        QVERIFY(sameImage(s.list->helpImageView()->image(), Bundle::imageFromFile(mode.helpImage)));
    }

    // A locked orientation other than portrait or landscape leaves the list as built.
    void unknownLockedOrientation()
    {
        // 7 is neither 0 nor 1, so no mode matches. Row 0 keeps the check mark it was built with,
        // and the help title stays empty.
        Shown s({ false, true, 7, false });
        QCOMPARE(checkedRow(*s.list), 0);
        QVERIFY(s.list->helpTitleLabel()->text().isEmpty());
    }

    void rowsAndHelpViews()
    {
        Shown s({ {}, {}, {}, {} });
        QCOMPARE(s.list->title(), localized("OrientationSettings"));
        // There are five rows, one per mode, and none highlights when tapped.
        QCOMPARE(s.list->cells().size(), size_t(5));
        for (size_t i = 0; i < 5; ++i) {
            QCOMPARE(s.list->cells()[i]->textLabel()->text(), localized(OrientationSettingsViewController::modes()[i].key));
            QCOMPARE(s.list->cells()[i]->selectionStyle(), TableViewCellSelectionStyle::None);
        }
        // The footer pieces are centred in its 400 width and stacked inside its 350 height: image
        // 0–193, title from 198, help 218–288, warning 288–338. The centring gives (400 − 300) / 2
        // = 50 and (400 − 350) / 2 = 25, and (400 − 193) / 2 = 103.5 is expected as 104.
        QCOMPARE(s.list->helpImageView()->frame(), QRectF(104, 0, 193, 193));
        QCOMPARE(s.list->helpTitleLabel()->frame(), QRectF(50, 198, 300, 20));
        QCOMPARE(s.list->helpLabel()->frame(), QRectF(25, 218, 350, 70));
        QCOMPARE(s.list->closeOpenLabel()->frame(), QRectF(25, 288, 350, 50));
        QCOMPARE(s.list->closeOpenLabel()->text(), localized("OrientationSettingsReopenWarning"));
        QCOMPARE(s.list->closeOpenLabel()->textColor(), QColor(140, 0, 0));
        QCOMPARE(s.list->tableView()->tableFooterView()->frame().size(), QSizeF(400, 350));
    }

    // A choice moves the check mark, shows its help and stores all four attributes, from any
    // mode before it (the same row again writes and commits again).
    void choosingAMode_data()
    {
        QTest::addColumn<Attributes>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<Attributes>("after");
        // Each after value is what the choice writes, whatever the before value was. The portrait
        // row writes the lock on, orientation 0 and no inversion.
        QTest::newRow("portrait after spine down") << Attributes { false, true, 1, true } << 2 << Attributes { false, true, 0, false };
        // Always in portrait also writes the lock off, orientation 0 and inversion off.
        QTest::newRow("always in portrait clears the lock") << Attributes { false, true, 1, true } << 0 << Attributes { true, false, 0, false };
        // Dynamic writes every flag off and orientation 0.
        QTest::newRow("dynamic") << Attributes { true, false, 0, false } << 1 << Attributes { false, false, 0, false };
        QTest::newRow("spine up") << Attributes { {}, {}, {}, {} } << 3 << Attributes { false, true, 1, false };
        QTest::newRow("spine down") << Attributes { false, true, 1, false } << 4 << Attributes { false, true, 1, true };
        QTest::newRow("the checked row again") << Attributes { false, true, 1, true } << 4 << Attributes { false, true, 1, true };
    }
    void choosingAMode()
    {
        QFETCH(Attributes, before);
        QFETCH(int, row);
        QFETCH(Attributes, after);
        Shown s(before);
        // Something unsaved in the notebook shows whether the choice commits.
        s.notebook->setZoomFactor(2.5f);
        const QRectF rect = s.list->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, 0));
        // Taps the row's centre converted to window coordinates.
        s.f.driver.tap(s.list->tableView()->convertPointToView(rect.center(), nullptr));
        s.f.driver.advance(1);
        QCOMPARE(checkedRow(*s.list), row);
        QCOMPARE(s.list->helpTitleLabel()->text(), localized(OrientationSettingsViewController::modes()[row].key));
        QVERIFY(!s.f.store.store().managedObjectContext()->hasChanges());
        s.f.popover.reset();
        s.list.reset();
        // Reads Sketches back from the store to see the committed attributes.
        ShelfItem* stored = s.f.reread("Sketches");
        QVERIFY(stored);
        QCOMPARE(stored->alwaysInPortrait(), std::optional<bool>(after[0].toBool()));
        QCOMPARE(stored->orientationLock(), std::optional<bool>(after[1].toBool()));
        QCOMPARE(stored->lockedOrientation(), std::optional<int>(after[2].toInt()));
        QCOMPARE(stored->isInverted(), std::optional<bool>(after[3].toBool()));
        QCOMPARE(stored->zoomFactor(), std::optional<float>(2.5f));
        // rowForShelfItem maps the stored attributes back to the tapped row, which completes the
        // round trip.
        QCOMPARE(OrientationSettingsViewController::rowForShelfItem(stored), std::optional<int>(row));
    }
};

INKWARDEN_TEST_MAIN(TestOrientationSettingsViewController)

} // namespace test_OrientationSettingsViewController

#include "test_OrientationSettingsViewController.moc"
