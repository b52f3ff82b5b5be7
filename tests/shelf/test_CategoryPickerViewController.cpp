// The category picker: its rows in the catalogue's order with a count badge each, its size in a
// popover, reused cells keeping one badge, and a choice reported without closing the popover.
#include "NotebookSheetFixture.h"

#include "core/store/ThemeGUIDs.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "shelf/RoundedRectMessageView.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_CategoryPickerViewController {

namespace {

// Delegate that records every selection the picker reports as "<picker type> <guid>", so a test
// can check both which category was chosen and which kind of picker reported it. It does nothing
// else, so any closing of the popover would have to come from the picker itself.
class Chooser : public CategoryPickerDelegate {
public:
    void categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID) override
    {
        chosen << QStringLiteral("%1 %2").arg(picker->categoryPickerType()).arg(categoryGUID);
    }
    QStringList chosen;
};

// A plain 300×400 filled picture, only used to generate one paper so that the papers picker has a
// category holding exactly one theme.
QImage photo()
{
    QImage image(300, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 80, 40));
    return image;
}

} // namespace

class TestCategoryPickerViewController : public QObject {
    Q_OBJECT

private slots:
    // Each row passes the picker type as an int, the same form the picker's constructor and
    // categoryPickerType() use.
    void rowsShowNamesAndCounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("covers") << int(CategoryPickerViewController::Covers);
        QTest::newRow("papers") << int(CategoryPickerViewController::Papers);
    }
    void rowsShowNamesAndCounts()
    {
        QFETCH(int, type);
        NotebookSheetFixture s;
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        CoverThemes& covers = CoverThemes::sharedCoverThemes();
        // Generating a paper from the photo adds one theme, which the papers run later expects to
        // find in the last row with a badge reading "1".
        papers.generatePaperWithImage(photo(), QStringLiteral("Sunset"));
        auto picker = std::make_shared<CategoryPickerViewController>(TableViewStyle::Plain, type);
        // The expected order is taken from the catalogue's own sorted lists, so the picker must
        // show categories exactly in that order without sorting or filtering them itself.
        const QStringList expected = type == CategoryPickerViewController::Papers
            ? papers.getSortedPaperThemeCategoryGUIDs()
            : covers.getSortedCoverThemeCategoryGUIDs();
        QCOMPARE(picker->categoryGUIDs(), expected);
        // The popover is 250 wide and 44 points per row, so a catalogue with 5 categories would
        // ask for 250×220.
        QCOMPARE(picker->contentSizeForViewInPopover(), QSizeF(250, 44 * expected.size()));
        QCOMPARE(picker->tableView()->rowHeight(), 44.0);

        for (int row = 0; row < expected.size(); ++row) {
            const QString guid = expected[row];
            // Cells come straight from the data source method rather than from visible cells, so
            // every row is checked even where the table would not show it.
            auto cell = picker->tableViewCellForRowAtIndexPath(picker->tableView(), IndexPath::indexPathForRow(row, 0));
            QCOMPARE(cell->reuseIdentifier(), QStringLiteral("Cell"));
            const QString name = type == CategoryPickerViewController::Papers
                ? papers.getPaperThemeCategoryNameForGUID(guid)
                : covers.getCoverThemeCategoryNameForGUID(guid);
            const int count = int(type == CategoryPickerViewController::Papers
                    ? papers.getPaperThemesForCategory(guid).size()
                    : covers.getCoverThemesForCategory(guid).size());
            QCOMPARE(cell->textLabel()->text(), name);
            // The badge is looked up by tag 300 and must be a direct subview of the cell, not of
            // the cell's content.
            auto* badge = dynamic_cast<RoundedRectMessageView*>(cell->viewWithTag(300));
            QVERIFY(badge);
            QCOMPARE(badge->superview(), cell.get());
            // A 20-point badge at y 12 sits in the middle of a 44-point row (12 + 20 + 12), and x
            // 210 leaves 10 points to the right edge of a 250-wide cell.
            QCOMPARE(badge->frame(), QRectF(210, 12, 30, 20));
            QCOMPARE(badge->messageLabel()->text(), QString::number(count));
        }
        if (type == CategoryPickerViewController::Papers) {
            QCOMPARE(expected.last(), QStringLiteral("CUSTOM"));
            auto custom = picker->tableViewCellForRowAtIndexPath(
                picker->tableView(), IndexPath::indexPathForRow(int(expected.size()) - 1, 0));
            QCOMPARE(custom->textLabel()->text(), QStringLiteral("Custom"));
            // The custom row's badge counts the one paper generated at the start of this test.
            QCOMPARE(static_cast<RoundedRectMessageView*>(custom->viewWithTag(300))->messageLabel()->text(), "1");
        }
    }

    // Rows scrolled out of a short table hand their cells, badge and all, to the rows coming in.
    void reusedCellsKeepOneBadge()
    {
        NotebookSheetFixture s;
        // Type 1 is the papers picker; the badge texts below are checked against paper counts.
        auto picker = std::make_shared<CategoryPickerViewController>(TableViewStyle::Plain, 1);
        TableView* table = picker->tableView();
        // 88 points hold two 44-point rows, so scrolling through every row forces the table to
        // hand cells from rows leaving the view to rows entering it.
        table->setFrame(QRectF(0, 0, 250, 88));
        s.root->addSubview(picker->view());
        QSet<TableViewCell*> made;
        const int rows = int(picker->categoryGUIDs().size());
        for (int row = 0; row < rows; ++row) {
            // Each row is brought in at the bottom without animation, and the flush lays the table
            // out before its visible cells are read.
            table->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, 0), TableViewScrollPosition::Bottom, false);
            s.driver.flush();
            for (TableViewCell* cell : table->visibleCells()) {
                made << cell;
                int badges = 0;
                // Only direct subviews are counted, so a reused cell that got a second badge on
                // top of the old one would report 2 here.
                for (const std::shared_ptr<View>& view : cell->subviews())
                    badges += view->tag() == CategoryPickerViewController::kBadgeTag;
                QCOMPARE(badges, 1);
                // The badge must show the count of the row the cell shows now, not that of the row
                // it was first made for.
                const int shown = table->indexPathForCell(cell)->row;
                const int count = int(PaperThemes::sharedPaperThemes().getPaperThemesForCategory(
                    picker->categoryGUIDs()[shown]).size());
                QCOMPARE(static_cast<RoundedRectMessageView*>(cell->viewWithTag(300))->messageLabel()->text(),
                    QString::number(count));
            }
        }
        // Fewer distinct cells than rows shows that reuse really happened, so the checks above
        // covered reused cells and not only new ones.
        QVERIFY(made.size() < rows);
        // Detaching the picker's view keeps it from staying under the fixture's root after the
        // test.
        picker->view()->removeFromSuperview();
    }

    // The badge stays at the right end of the row in the shelf's 250-point list and in the
    // desk's 400-point settings popover, for new cells and for those the table lays out again.
    void badgesSitAtTheRightEnd_data()
    {
        // The same picker is laid out at two widths to show the badge position follows the cell's
        // width instead of a fixed x.
        QTest::addColumn<double>("width");
        QTest::newRow("shelf popover") << 250.0;
        QTest::newRow("settings popover") << 400.0;
    }
    void badgesSitAtTheRightEnd()
    {
        QFETCH(double, width);
        NotebookSheetFixture s;
        auto picker = std::make_shared<CategoryPickerViewController>(TableViewStyle::Plain, 1);
        TableView* table = picker->tableView();
        // The table is offset to (20, 40) so a badge frame computed in the table's or window's
        // coordinates would not match the cell-relative frame checked below.
        table->setFrame(QRectF(20, 40, width, 300));
        s.root->addSubview(picker->view());
        s.driver.flush();
        QVERIFY(!table->visibleCells().empty());
        for (TableViewCell* cell : table->visibleCells()) {
            QCOMPARE(cell->bounds().width(), width);
            // The badge's x is the width minus 40: 210 at 250 points and 360 at 400 points, always
            // 12 down and 30×20.
            QCOMPARE(cell->viewWithTag(CategoryPickerViewController::kBadgeTag)->frame(), QRectF(width - 40, 12, 30, 20));
        }
        // The double-scale picture is named by width, for example category-picker-400.png.
        TestPictures::save(s.renderUpright(2), QStringLiteral("category-picker-%1.png").arg(int(width)));
        picker->view()->removeFromSuperview();
    }

    void choosingReportsAndLeavesThePopoverUp()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        Chooser chooser;
        // The label's centre is converted to window coordinates (a null target view) because the
        // driver taps in window space; this tap opens the cover category popover.
        s.driver.tap(sheet->coverCategoryLabel()->convertPointToView(sheet->coverCategoryLabel()->bounds().center(), nullptr));
        // One second of driver time lets the popover finish appearing before it is inspected.
        s.driver.advance(1);
        PopoverController* popover = sheet->categoryPopover();
        QVERIFY(popover && popover->isPopoverVisible());
        auto* picker = static_cast<CategoryPickerViewController*>(popover->contentViewController());
        // Type 0 is the covers picker, so the reported string below starts with "0".
        QCOMPARE(picker->categoryPickerType(), int(CategoryPickerViewController::Covers));
        picker->setDelegate(&chooser); // the picker alone, without the sheet's answer
        TableView* table = picker->tableView();
        // tapView returns false when it cannot tap the view, so this checks that row 1's cell
        // exists and was hit.
        QVERIFY(s.driver.tapView(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0))));
        s.driver.advance(1);
        // Exactly one report is expected, for the second row's GUID.
        QCOMPARE(chooser.chosen, QStringList { QStringLiteral("0 %1").arg(picker->categoryGUIDs()[1]) });
        // The popover is still up after the choice: the picker only reports and leaves closing to
        // its delegate.
        QVERIFY(popover->isPopoverVisible());
        // The chooser is a local that dies at the end of this function, so the picker must not
        // keep pointing at it.
        picker->setDelegate(nullptr);
    }
};

INKWARDEN_TEST_MAIN(TestCategoryPickerViewController)

} // namespace test_CategoryPickerViewController

#include "test_CategoryPickerViewController.moc"
