// The notebook picker: its rows (never the user guide), their texts, its size, groups opening a
// list of their own, and the confirmation before a notebook is reported.
#include "FinderScene.h"
#include "finder/NotebookPickerCell.h"
#include "finder/NotebookPickerViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "support/TestMain.h"

namespace test_NotebookPickerViewController {

// Delegate that keeps every shelf item the picker reports, in report order, so a test can check
// both that nothing came and what came.
struct Chosen : NotebookPickerViewControllerDelegate {
    void notebookPickerViewControllerShelfItemSelected(ShelfItem* notebook) override { chosen << notebook; }
    QList<ShelfItem*> chosen;
};

// Shelf under the group "Projects", whose seven children in order are Travel, Recipes, an untitled
// group of three notebooks, an untitled notebook, Guide (type 1), Letters and the empty group
// Archive; the picker is expected to list all of them but Guide.
struct PickerShelf : FinderNotebook {
    ShelfItem* level = nullptr;
    ShelfItem* untitledGroup = nullptr;
    ShelfItem* untitledNotebook = nullptr;
    ShelfItem* travel = nullptr;

    PickerShelf() : FinderNotebook(2)
    {
        // Type 2 is what the test below treats as a group; this one has no parent, so it is the
        // level both pickers open on.
        level = item(2, "Projects", nullptr, 50);
        travel = item(0, "Travel", level, 0);
        addPages(travel, 5);
        item(0, "Recipes", level, 1);
        untitledGroup = item(2, "", level, 2);
        for (int i = 0; i < 3; ++i)
            item(0, QStringLiteral("Inner %1").arg(i), untitledGroup, i);
        untitledNotebook = item(0, "", level, 3);
        item(1, "Guide", level, 4);
        item(0, "Letters", level, 5);
        item(2, "Archive", level, 6);
        // Committed so the pickers built afterwards find the inserted items.
        store().commitDataChanges();
    }

    // Every item gets the same last-updated time, so each notebook subtitle can be rebuilt from
    // one formatted date; the parent is set only when one is given.
    ShelfItem* item(int type, const QString& title, ShelfItem* parent, double order)
    {
        auto* made = context().insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        made->setType(type);
        made->setTitle(title);
        made->setOrderOnShelf(order);
        made->setLastUpdated(500000000);
        if (parent)
            made->setParentShelfItem(parent);
        return made;
    }
    // Travel gets 5 pages with empty images so its subtitle shows a nonzero page count.
    void addPages(ShelfItem* notebook, int count)
    {
        for (int i = 0; i < count; ++i)
            addPage(notebook, QImage());
    }
};

// Asks the picker's data source for the cell of each row in section 0, visible or not, and joins
// title and subtitle with " | "; the picker's view must already be loaded so tableView() is in
// place.
QStringList titles(NotebookPickerViewController& picker)
{
    QStringList out;
    TableView* table = picker.tableView();
    for (int row = 0; row < picker.shelfItems().size(); ++row) {
        auto cell = std::dynamic_pointer_cast<NotebookPickerCell>(
            picker.tableViewCellForRowAtIndexPath(table, IndexPath { 0, row }));
        out << cell->notebookTitle()->text() + " | " + cell->notebookSubTitle()->text();
    }
    return out;
}

class TestNotebookPickerViewController : public QObject {
    Q_OBJECT

private slots:
    // Runs the main loop until idle so work queued by one test finishes before the next starts.
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void rowsAndSize()
    {
        PickerShelf shelf;
        NotebookPickerViewController picker(TableViewStyle::Plain, shelf.level, DataServices::sharedDataServices());
        // Seven children minus the guide leave six rows.
        QCOMPARE(picker.shelfItems().size(), 6);
        // 318 is 6 rows of 53 points; the empty group below gives height 0, so the height follows
        // the row count.
        QCOMPARE(picker.contentSizeForViewInPopover(), QSizeF(294, 318));
        picker.view();
        const QString date = DataServices::sharedDataServices().formatDateForShelfItem(500000000);
        // Untitled items show "Group" or the localized untitled name; groups show their item count
        // (3 and 0), notebooks their date and page count.
        QCOMPARE(titles(picker),
            (QStringList { "Travel | " + StringFormat::format(localized("NotebookNameWithNPages"), date, 5),
                "Recipes | " + StringFormat::format(localized("NotebookNameWithNPages"), date, 0),
                "Group | " + StringFormat::format(localized("NItems"), 3),
                localized("UntitledNotebook") + " | " + StringFormat::format(localized("NotebookNameWithNPages"), date, 0),
                "Letters | " + StringFormat::format(localized("NotebookNameWithNPages"), date, 0),
                "Archive | " + StringFormat::format(localized("NItems"), 0) }));
        NotebookPickerViewController empty(TableViewStyle::Plain, shelf.item(2, "Empty", nullptr, 60),
            DataServices::sharedDataServices());
        QCOMPARE(empty.contentSizeForViewInPopover(), QSizeF(294, 0));
    }

    // A notebook asks first; "Cancel" reports nothing, the destructive button reports it.
    void choosingANotebookIsConfirmed()
    {
        PickerShelf shelf;
        Screen::setMainScale(2);
        Window window;
        window.makeKeyWindow();
        TestDriver driver(&window);
        auto screen = std::make_shared<ViewController>();
        window.addSubview(screen->view());
        screen->view()->setBackgroundColor(QColor(59, 59, 59));
        Chosen delegate;
        auto picker = std::make_shared<NotebookPickerViewController>(TableViewStyle::Plain, shelf.level,
            DataServices::sharedDataServices());
        picker->setDelegate(&delegate);
        auto popover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(picker));
        // Shown at once without animation, anchored inside the screen view.
        popover->presentPopoverFromRect(QRectF(300, 300, 30, 30), screen->view().get(), PopoverArrowDirectionAny, false);
        driver.advance(1);
        driver.flush();
        QVERIFY(!TestPictures::save(driver.renderScene(2), "gallery/finder-notebook-picker.png").isEmpty());
        // Group rows show the disclosure arrow at their right end, notebook rows nothing there.
        const QImage scene = driver.renderScene(2).convertToFormat(QImage::Format_ARGB32);
        for (TableViewCell* cell : picker->tableView()->visibleCells()) {
            const int row = picker->tableView()->indexPathForCell(cell)->row;
            const bool group = picker->shelfItems().value(row)->type() == 2;
            // The last 30 points of the row, less its bottom 2 points, mapped to window
            // coordinates (nullptr) and scaled by 2 below to reach pixels.
            const QRectF end = QRectF(cell->convertPointToView(QPointF(cell->bounds().width() - 30, 0), nullptr),
                QSizeF(30, cell->bounds().height() - 2));
            int marks = 0;
            for (int y = int(end.top() * 2); y < int(end.bottom() * 2); ++y)
                for (int x = int(end.left() * 2); x < int(end.right() * 2); ++x)
                    marks += qGray(scene.pixel(x, y)) < 200;
            // More than 20 pixels darker than gray 200 count as a mark; a group row must have one
            // and a notebook row must not.
            QVERIFY2((marks > 20) == group, qPrintable(QString("%1 dark pixels at the end of row %2").arg(marks).arg(row)));
        }
        // Row 3 is the untitled notebook; the sheet title is formatted with an empty name rather
        // than the untitled text its row shows.
        picker->tableViewDidSelectRowAtIndexPath(picker->tableView(), IndexPath { 0, 3 });
        QVERIFY(picker->confirmationSheet());
        QCOMPARE(picker->confirmationSheet()->title(), StringFormat::format(localized("AreYouSureToMovePage"), QString()));
        QVERIFY(driver.tapActionSheetButton(picker->confirmationSheet(), picker->confirmationSheet()->cancelButtonIndex()));
        driver.advance(1);
        QVERIFY(delegate.chosen.isEmpty());
        picker->tableViewDidSelectRowAtIndexPath(picker->tableView(), IndexPath { 0, 0 });
        // Button 0 is taken as the destructive one; tapping it reports Travel, row 0, once.
        QVERIFY(driver.tapActionSheetButton(picker->confirmationSheet(), 0));
        driver.advance(1);
        QCOMPARE(delegate.chosen, QList<ShelfItem*> { shelf.travel });

        // A group opens its own list, with the same delegate.
        picker->tableViewDidSelectRowAtIndexPath(picker->tableView(), IndexPath { 0, 2 });
        driver.advance(1);
        auto* inner = dynamic_cast<NotebookPickerViewController*>(picker->navigationController()->topViewController());
        QVERIFY(inner && inner != picker.get());
        QCOMPARE(inner->shelfItems().size(), 3);
        QCOMPARE(inner->delegate(), &delegate);
        // Closed without animation and the view removed so nothing from this scene remains for the
        // next test.
        popover->dismissPopoverAnimated(false);
        driver.advance(1);
        screen->view()->removeFromSuperview();
    }
};

INKWARDEN_TEST_MAIN(TestNotebookPickerViewController)

} // namespace test_NotebookPickerViewController

#include "test_NotebookPickerViewController.moc"
