/*
 * Checks the help page two ways with the shelf screen fixture. One test goes from the options
 * button through the settings popover's Help row to the modal page, then back with Done. The other
 * presents the page directly and turns the device. Each tap is followed by an advance of the
 * driver, so animations finish before the next check.
 */
#include "ShelfScreenFixture.h"
#include "core/ui_common/HelpPageViewController.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewAnimation.h"
#include "shelf/ShelfScrollView.h"
#include "shelf/ShelfSettingsViewController.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_HelpPageViewController {

// The help page: one picture scrolling over 768 x 960 points under a bar with Done; the shelf
// options' Help row shows it with the guide's page on the shelf, and Done leaves the shelf as it
// was.
class TestHelpPageViewController : public QObject {
    Q_OBJECT

private slots:
    void theHelpRowShowsTheShelfPageAndDoneReturns()
    {
        ShelfScreen s;
        InkwardenViewController& shelf = s.show();
        // Recorded before any tap so the last check can show that Done leaves the shelf's scroll
        // position as it was.
        const QPointF offset = shelf.shelfScrollView()->contentOffset();
        QVERIFY(s.driver.tapView(shelf.optionsButton()));
        s.driver.advance(1);
        PopoverController* options = shelf.settingsPopover();
        QVERIFY(options && options->isPopoverVisible());
        // The popover's content may be the settings page itself or a navigation controller with
        // the page on top; both shapes are accepted.
        auto* page = dynamic_cast<ShelfSettingsViewController*>(options->contentViewController());
        if (!page) {
            auto* navigation = dynamic_cast<NavigationController*>(options->contentViewController());
            QVERIFY(navigation);
            page = dynamic_cast<ShelfSettingsViewController*>(navigation->topViewController());
        }
        QVERIFY(page);
        // Selects row 2 of section 0, the Help row, through the table's delegate rather than by a
        // tap on a cell.
        page->tableView()->delegate()->tableViewDidSelectRowAtIndexPath(page->tableView(), IndexPath::indexPathForRow(2, 0));
        s.driver.advance(1);
        // Choosing Help must take the options popover away before the page is checked as the
        // shelf's modal controller.
        QVERIFY(!shelf.settingsPopover());

        auto* help = dynamic_cast<HelpPageViewController*>(shelf.modalViewController());
        QVERIFY(help);
        QCOMPARE(help->scrollView()->contentSize(), QSizeF(768, 960));
        const QImage shown = help->imageView()->image();
        const QImage page2 = Bundle::imageFromFile(QStringLiteral("user_guide4_page_2.png"));
        QVERIFY(!shown.isNull());
        // Compared in device-independent points, so the check holds whatever pixel ratio the
        // bundle image was loaded with.
        QCOMPARE(shown.deviceIndependentSize(), page2.deviceIndependentSize());
        TestPictures::save(s.driver.renderScene(1), QStringLiteral("user-guide/help-page.png"));

        // Done: only the page goes.
        BarButtonItem* done = help->toolbar()->items().last().get();
        // Done is the toolbar's last item; the tap goes to the view the toolbar made for that
        // item.
        QVERIFY(s.driver.tapView(help->toolbar()->viewForItem(done)));
        s.driver.advance(1);
        QVERIFY(!shelf.modalViewController());
        QCOMPARE(shelf.shelfScrollView()->contentOffset(), offset);
        QCOMPARE(s.shownTitles(), QStringList { localized("SampleNotebook") });
    }

    void turnsWithTheDevice()
    {
        ShelfScreen s;
        InkwardenViewController& shelf = s.show();
        auto help = std::make_shared<HelpPageViewController>();
        shelf.presentModalViewController(help, false);
        // The page must accept orientation 3 before the fixture turns the screen to it.
        QVERIFY(help->shouldAutorotateToInterfaceOrientation(3));
        s.rotate(3);
        QCOMPARE(help->scrollView()->contentSize(), QSizeF(768, 960));
        // After the turn the toolbar must still span the full width of the page's view.
        QCOMPARE(help->toolbar()->frame().width(), help->view()->bounds().width());
        // Sideways the page is taller than the screen: its bottom scrolls into view.
        help->scrollView()->scrollRectToVisible(QRectF(0, 940, 10, 20), false);
        // With animation off the scroll happens at once, so a positive y offset shows the rect
        // near y 940 was brought into view.
        QVERIFY(help->scrollView()->contentOffset().y() > 0);
    }
};

INKWARDEN_TEST_MAIN(TestHelpPageViewController)

} // namespace test_HelpPageViewController

#include "test_HelpPageViewController.moc"
