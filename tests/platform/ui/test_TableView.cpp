/*
 * Drives a TableView through Model, which acts as both its data source and its delegate, with
 * simulated touches from a TestDriver on a manual clock. The tests check selection, highlighting,
 * scrolling, layout geometry, cell reuse and rendered pixels. Each test builds a Fixture that owns
 * the window, driver, model and table. It changes the model's fields, then calls reloadData and
 * flush before inspecting cells. Delegate callbacks are recorded in the model's log as strings
 * formatted by str, so a test compares the log against expected strings such as "will 0.2". The
 * tables are all laid out at 320 wide with 44-point rows unless a test sets otherwise.
 */
#include "platform/ui/Event.h"
#include "platform/ui/Font.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>
#include <cmath>
#include <set>

namespace test_TableView {

namespace {

// Formats a path as section dot row, so section 1 row 0 becomes "1.0". The same text appears in
// log entries and in the expected-selection column of the data tables.
QString str(const IndexPath& p)
{
    return QStringLiteral("%1.%2").arg(p.section).arg(p.row);
}

// Data source and delegate with rows per section, optional kept cells, and a log.
class Model : public TableViewDataSource, public TableViewDelegate {
public:
    // Holds one entry per section giving its row count; the section count is the vector's size.
    // The default is one section of 20 rows, which with 44-point rows makes 880 points of content.
    std::vector<int> rows { 20 };
    // When unset, or when it returns nullopt for a path, the table falls back to its own
    // rowHeight. rowHeightsAndPlainHeaders relies on this so that only section 1 differs.
    std::function<std::optional<double>(IndexPath)> height;
    QStringList headerTitles, footerTitles, indexTitles;
    std::map<int, int> indexToSection; // index title position -> section
    std::map<int, std::shared_ptr<View>> headerViews;
    std::map<int, double> headerHeights;
    // Cells built once and handed out every time (by index path), as some controllers do.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Blue;
    TableViewCellStyle cellStyle = TableViewCellStyle::Default;
    // Cells for these paths get user interaction switched off. The tapSelection case shows that
    // such a row is never offered to willSelect.
    std::set<IndexPath> untouchable;
    // Its result replaces the tapped path. Another path redirects the selection, and nullopt
    // refuses it.
    std::function<std::optional<IndexPath>(IndexPath)> willSelect;
    QStringList log;
    // Counts the cells this model had to construct because the queue had none to give back. Tests
    // use it to prove reuse, or that no cell was needed at all.
    int created = 0;

    int numberOfSectionsInTableView(TableView*) override { return int(rows.size()); }
    int tableViewNumberOfRowsInSection(TableView*, int s) override { return rows[size_t(s)]; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* table, const IndexPath& p) override
    {
        // Kept cells are returned as they are, skipping the text, style and interaction setup
        // below. Their own labels, accessories and subviews therefore stay untouched.
        if (auto it = kept.find(p); it != kept.end())
            return it->second;
        // Uses the same identifier the new cells below are built with, so anything dequeued came
        // from this model.
        auto cell = table->dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(cellStyle, "Cell");
            ++created;
        }
        // Text is set on every call because a dequeued cell still carries its previous row's
        // label.
        cell->textLabel()->setText(QStringLiteral("Row %1").arg(str(p)));
        // Only some cell styles, such as Value1 and Subtitle, get a detail label here, so it is
        // checked before use.
        if (cell->detailTextLabel())
            cell->detailTextLabel()->setText("Detail");
        cell->setSelectionStyle(selectionStyle);
        // Assigned both ways on every call, so a reused cell that once showed an untouchable row
        // is enabled again.
        cell->setUserInteractionEnabled(!untouchable.count(p));
        return cell;
    }
    // QStringList::value gives an empty string past the end of the list, so sections without a
    // listed title get an empty one.
    QString tableViewTitleForHeaderInSection(TableView*, int s) override { return headerTitles.value(s); }
    QString tableViewTitleForFooterInSection(TableView*, int s) override { return footerTitles.value(s); }
    QStringList sectionIndexTitlesForTableView(TableView*) override { return indexTitles; }
    int tableViewSectionForSectionIndexTitle(TableView*, const QString&, int index) override
    {
        // An index position without a mapping answers with the section at that same position, as
        // in the unmapped rows of sectionIndexTapScrollsToTheSection.
        auto it = indexToSection.find(index);
        return it == indexToSection.end() ? index : it->second;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        return height ? height(p) : std::nullopt;
    }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView*, int s) override
    {
        auto it = headerViews.find(s);
        return it == headerViews.end() ? nullptr : it->second;
    }
    std::optional<double> tableViewHeightForHeaderInSection(TableView*, int s) override
    {
        auto it = headerHeights.find(s);
        return it == headerHeights.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView*, const IndexPath& p) override
    {
        // Logged before the decision, so a refused or redirected selection still leaves its "will"
        // entry.
        log << "will " + str(p);
        return willSelect ? willSelect(p) : p;
    }
    void tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& p) override { log << "did " + str(p); }
    void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView*, const IndexPath& p) override
    {
        log << "accessory " + str(p);
    }
};

// A cell subclass that hears the table's selection and lays out a badge of its own.
class BadgeCell : public TableViewCell {
public:
    // Passes an empty reuse identifier; this cell is only ever handed out as a kept cell.
    BadgeCell()
        : TableViewCell(TableViewCellStyle::Default, "")
    {
        badge = std::make_shared<View>(QRectF(0, 0, 20, 20));
        contentView()->addSubview(badge);
    }
    void setSelected(bool selected, bool animated) override
    {
        // Records each call before forwarding, so tests can count how often the table pushes
        // selection into the cell.
        calls << QStringLiteral("selected %1").arg(selected);
        TableViewCell::setSelected(selected, animated);
    }
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        // Runs after the base layout so the content view already has its final width. With a
        // disclosure indicator in a 320-wide plain table that width is 300, which puts the badge
        // at x 270.
        badge->setFrame(QRectF(contentView()->bounds().width() - 30, 12, 20, 20));
    }
    std::shared_ptr<View> badge;
    QStringList calls;
};

// A 320 x 440 table at (0, 20) of the window.
struct Fixture {
    // Declared first so it is destroyed last; the driver keeps its address and the window keeps a
    // reference to the table.
    Window window;
    TestDriver driver { &window };
    Model model;
    std::shared_ptr<TableView> table;

    // With show false the table stays out of the window, so a test can query it before its first
    // display.
    explicit Fixture(TableViewStyle style = TableViewStyle::Plain, QRectF frame = QRectF(0, 20, 320, 440),
        bool show = true)
    {
        table = std::make_shared<TableView>(frame, style);
        table->setDataSource(&model);
        table->setDelegate(&model);
        if (show) {
            window.addSubview(table);
            // Runs the first layout pass, so visible cells exist as soon as the constructor
            // returns.
            driver.flush();
        }
    }
    ~Fixture()
    {
        // Members are destroyed after this body runs, and the table is destroyed before the model.
        // The window still holds the table while the model goes away, so the raw data-source and
        // delegate pointers are cleared first.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    // The middle of a row's cell, in window coordinates.
    QPointF rowPoint(const IndexPath& p)
    {
        // The row rect is in the table's content coordinates, and converting to nullptr gives
        // window coordinates for the driver. At offset 0, row 0.2 spans 88 to 132, so its middle
        // lands at window point (160, 130).
        return table->convertPointToView(table->rectForRowAtIndexPath(p).center(), nullptr);
    }
    void tap(const IndexPath& p) { driver.tap(rowPoint(p)); }
};

} // namespace

class TestTableView : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. The manual clock makes time move only through
    // driver.advance, and the registration lets IndexPath travel through Qt's meta-type system.
    void init()
    {
        TestDriver::useManualClock();
        qRegisterMetaType<IndexPath>();
    }

    // Touch selection: taps select and the row stays selected; the delegate may redirect or
    // refuse; style none still selects; an untouchable cell or a swipe selects nothing.
    void tapSelection_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::addColumn<QString>("expectedSelected");
        // Each row names a setup keyword, the gestures to perform ("s.r" taps, "swipe s.r" drags),
        // the expected delegate log and the selected path, or an empty string for none.
        QTest::newRow("tap selects") << "" << QStringList { "0.2" } << QStringList { "will 0.2", "did 0.2" }
                                     << "0.2";
        QTest::newRow("a second tap moves the selection")
            << "" << QStringList { "0.1", "0.3" }
            << QStringList { "will 0.1", "did 0.1", "will 0.3", "did 0.3" } << "0.3";
        // Tapping the selected row again still calls both delegate methods, and the row stays
        // selected.
        QTest::newRow("the selected row tapped again")
            << "" << QStringList { "0.1", "0.1" }
            << QStringList { "will 0.1", "did 0.1", "will 0.1", "did 0.1" } << "0.1";
        QTest::newRow("selection style none still selects")
            << "styleNone" << QStringList { "1.0" } << QStringList { "will 1.0", "did 1.0" } << "1.0";
        // A disabled cell produces no delegate calls at all, not even willSelect.
        QTest::newRow("interaction off: not selectable")
            << "untouchable" << QStringList { "0.2" } << QStringList {} << "";
        // didSelect reports the redirected path 0.4, not the tapped 0.2.
        QTest::newRow("willSelect redirects")
            << "redirect" << QStringList { "0.2" } << QStringList { "will 0.2", "did 0.4" } << "0.4";
        QTest::newRow("willSelect refuses")
            << "refuse" << QStringList { "0.2" } << QStringList { "will 0.2" } << "";
        QTest::newRow("selection off") << "noSelection" << QStringList { "0.2" } << QStringList {} << "";
        // Editing without allowsSelectionDuringEditing selects nothing and asks nothing.
        QTest::newRow("editing") << "editing" << QStringList { "0.2" } << QStringList {} << "";
        QTest::newRow("editing, selection allowed during editing")
            << "editingAllowed" << QStringList { "0.2" } << QStringList { "will 0.2", "did 0.2" } << "0.2";
        QTest::newRow("swipe selects nothing") << "" << QStringList { "swipe 0.2" } << QStringList {} << "";
    }
    void tapSelection()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, expectedLog);
        QFETCH(QString, expectedSelected);
        Fixture f;
        // Two sections of 5 and 3 rows give enough rows for the redirect target 0.4 and the
        // section-1 tap.
        f.model.rows = { 5, 3 };
        if (setup == "styleNone")
            f.model.selectionStyle = TableViewCellSelectionStyle::None;
        if (setup == "untouchable")
            f.model.untouchable = { IndexPath { 0, 2 } };
        if (setup == "redirect")
            f.model.willSelect = [](IndexPath) { return IndexPath { 0, 4 }; };
        if (setup == "refuse")
            f.model.willSelect = [](IndexPath) { return std::nullopt; };
        // These three setters run for every row, so each case starts from explicit values rather
        // than the table's defaults.
        f.table->setAllowsSelection(setup != "noSelection");
        f.table->setEditing(setup.startsWith("editing"));
        f.table->setAllowsSelectionDuringEditing(setup == "editingAllowed");
        // The fixture already laid the table out with the default model, so the changed rows and
        // callbacks take effect only after a reload and flush.
        f.table->reloadData();
        f.driver.flush();
        for (const QString& tap : taps) {
            // "swipe 0.2" splits into the word and "0.2", and a plain "0.1" splits into a single
            // part. The path is therefore always taken from the last part.
            const QStringList w = tap.split(' ');
            const QStringList parts = w.last().split('.');
            const IndexPath p { parts[0].toInt(), parts[1].toInt() };
            if (w.first() == "swipe") {
                const QPointF at = f.rowPoint(p);
                const int id = f.driver.began(at);
                // A 40-point upward move turns the touch into a drag, so it must not select.
                f.driver.moved(id, at - QPointF(0, 40));
                f.driver.ended(id);
            } else {
                f.tap(p);
            }
            // Advances the manual clock by 1 after each gesture, so consecutive taps are separated
            // in time.
            f.driver.advance(1);
        }
        QCOMPARE(f.model.log, expectedLog);
        const auto selected = f.table->indexPathForSelectedRow();
        QCOMPARE(selected ? str(*selected) : QString(), expectedSelected);
        // The selected row's cell shows it; no other does.
        for (TableViewCell* cell : f.table->visibleCells())
            QCOMPARE(cell->isSelected(), selected && f.table->indexPathForCell(cell) == selected);
    }

    void highlightWaitsForTheContentDelay()
    {
        // The highlight has to appear somewhere between 0.1 and 0.2 after touch-down, not at once.
        Fixture f;
        TableViewCell* cell = f.table->cellForRowAtIndexPath(IndexPath { 0, 1 });
        QVERIFY(cell);
        const int id = f.driver.began(f.rowPoint(IndexPath { 0, 1 }));
        f.driver.advance(0.1);
        QVERIFY(!cell->isHighlighted());
        f.driver.advance(0.1);
        QVERIFY(cell->isHighlighted());
        // A drag now takes the touch: the highlight goes and nothing is selected.
        f.driver.moved(id, f.rowPoint(IndexPath { 0, 1 }) - QPointF(0, 30));
        QVERIFY(!cell->isHighlighted());
        f.driver.ended(id);
        QVERIFY(f.model.log.isEmpty());
        // The 30-point drag upward scrolls the content by the same 30 points.
        QCOMPARE(f.table->contentOffset(), QPointF(0, 30));
    }

    void accessoryButtonReportsInsteadOfSelecting()
    {
        Fixture f;
        // A kept cell keeps its accessory type through reloads, because the model never restyles
        // it.
        f.model.kept[IndexPath { 0, 0 }] = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
        f.model.kept[IndexPath { 0, 0 }]->setAccessoryType(
            TableViewCellAccessoryType::DetailDisclosureButton);
        f.table->reloadData();
        f.driver.flush();
        TableViewCell* cell = f.table->cellForRowAtIndexPath(IndexPath { 0, 0 });
        // The cell's parts: content view, accessory, separator.
        const QRectF button = cell->convertRectToView(cell->subviews()[1]->frame(), nullptr);
        // The detail disclosure button measures 29 by 31 points, and its center is what gets
        // tapped.
        QCOMPARE(button.size(), QSizeF(29, 31));
        f.driver.tap(button.center());
        // The tap is reported only as an accessory event, with no will or did entries.
        QCOMPARE(f.model.log, QStringList { "accessory 0.0" });
        QVERIFY(!f.table->indexPathForSelectedRow());
    }

    void cellSubclassHearsSelectionAndLaysOutItsOwnViews()
    {
        Fixture f;
        auto cell = std::make_shared<BadgeCell>();
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        f.model.kept[IndexPath { 0, 1 }] = cell;
        f.table->reloadData();
        f.driver.flush();
        // 320 minus the 20 taken by the disclosure indicator gives a 300-wide content view, and
        // 300 minus 30 places the badge at 270.
        QCOMPARE(cell->badge->frame(), QRectF(320 - 20 - 30, 12, 20, 20));
        // Clears the calls made while the table set up the cell, so only the tap's effect is
        // counted.
        cell->calls.clear();
        f.tap(IndexPath { 0, 1 });
        QCOMPARE(cell->calls, QStringList { "selected 1" });
        f.table->deselectRowAtIndexPath(IndexPath { 0, 1 }, true);
        // Deselecting from code reaches the cell as setSelected(false), but the delegate log below
        // still shows only the tap.
        QCOMPARE(cell->calls, (QStringList { "selected 1", "selected 0" }));
        QCOMPARE(f.model.log, (QStringList { "will 0.1", "did 0.1" }));
    }

    void selectAndDeselectFromCode_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("expectedOffset");
        // 20 rows of 44 in a 440-high table: content 880, offsets 0 to 440.
        QTest::newRow("none: no scroll, even off screen") << 15 << int(TableViewScrollPosition::None) << 0.0;
        // Row 10's middle is 440 + 22 = 462, and subtracting half the height (220) gives 242.
        QTest::newRow("middle") << 10 << int(TableViewScrollPosition::Middle) << 10 * 44 + 22 - 220.0;
        // Row 2's middle minus 220 is 110 - 220 = -110, which is clamped to 0.
        QTest::newRow("middle, clamped at the top") << 2 << int(TableViewScrollPosition::Middle) << 0.0;
        // Row 19's middle minus 220 is 858 - 220 = 638, which is clamped to the maximum of 440.
        QTest::newRow("middle, clamped at the end") << 19 << int(TableViewScrollPosition::Middle) << 440.0;
        // Top puts row 5's top, 5 × 44 = 220, at the top of the table.
        QTest::newRow("top") << 5 << int(TableViewScrollPosition::Top) << 220.0;
        // Bottom puts row 15's bottom, 704, at the table's bottom: 704 - 440 = 264.
        QTest::newRow("bottom") << 15 << int(TableViewScrollPosition::Bottom) << 16 * 44 - 440.0;
    }
    void selectAndDeselectFromCode()
    {
        QFETCH(int, row);
        QFETCH(int, position);
        QFETCH(double, expectedOffset);
        Fixture f;
        // Selects another row first, so the test also checks that a new selection clears the old
        // one.
        f.table->selectRowAtIndexPath(IndexPath { 0, 3 }, false, TableViewScrollPosition::None);
        f.table->selectRowAtIndexPath(IndexPath { 0, row }, false, TableViewScrollPosition(position));
        QCOMPARE(f.table->contentOffset(), QPointF(0, expectedOffset));
        QCOMPARE(f.table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath { 0, row }));
        f.driver.flush();
        // The row may be scrolled out of view, in which case there is no cell to check.
        if (TableViewCell* cell = f.table->cellForRowAtIndexPath(IndexPath { 0, row }))
            QVERIFY(cell->isSelected());
        TableViewCell* old = f.table->cellForRowAtIndexPath(IndexPath { 0, 3 });
        QVERIFY(!old || !old->isSelected());
        // Code tells the delegate nothing.
        QVERIFY(f.model.log.isEmpty());
        f.table->deselectRowAtIndexPath(IndexPath { 0, row }, true);
        QVERIFY(!f.table->indexPathForSelectedRow());
        for (TableViewCell* cell : f.table->visibleCells())
            QVERIFY(!cell->isSelected());
    }

    // "Row to the middle" = row mid y - height / 2, clamped to [0, content height - height],
    // already before the table is shown (a page list of 274-point rows, one per section).
    void scrollToRowMiddleBeforeFirstDisplay_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<double>("expectedOffset");
        // Six sections of one 274-point row in an 830-high table: content 1644, offsets 0 to 814.
        QTest::newRow("first") << 0 << 0.0;
        // Section 1's middle is 274 + 137 = 411, and 411 - 415 = -4 is clamped to 0.
        QTest::newRow("second") << 1 << 0.0;
        // 822 + 137 - 415 = 544.
        QTest::newRow("middle") << 3 << 3 * 274 + 137 - 415.0;
        // 548 + 137 - 415 = 270.
        QTest::newRow("third") << 2 << 2 * 274 + 137 - 415.0;
        // 1370 + 137 - 415 = 1092, which is clamped to 814.
        QTest::newRow("last, clamped") << 5 << 814.0;
    }
    void scrollToRowMiddleBeforeFirstDisplay()
    {
        QFETCH(int, section);
        QFETCH(double, expectedOffset);
        Fixture f(TableViewStyle::Plain, QRectF(0, 0, 250, 830), false);
        f.model.rows = std::vector<int>(6, 1);
        // Every row takes this uniform height, because the model's height callback is unset here.
        f.table->setRowHeight(274);
        f.table->reloadData();
        f.table->scrollToRowAtIndexPath(IndexPath { section, 0 }, TableViewScrollPosition::Middle, false);
        QCOMPARE(f.table->contentSize(), QSizeF(250, 1644));
        QCOMPARE(f.table->contentOffset(), QPointF(0, expectedOffset));
        // The offset comes from row heights alone, so the data source was never asked for a cell.
        QCOMPARE(f.model.created, 0); // no cells needed for that
        f.window.addSubview(f.table);
        f.driver.flush();
        QVERIFY(f.table->cellForRowAtIndexPath((IndexPath { section, 0 })));
        // Showing the table and laying it out keeps the offset set before display.
        QCOMPARE(f.table->contentOffset(), QPointF(0, expectedOffset));
    }

    // A controller that keeps its cells gets the same objects shown every time; the table never
    // lets them die or hands them to other rows, while other cells are reused.
    void keptCellsSurviveReloadAndAreNeverReused()
    {
        Fixture f;
        std::vector<std::weak_ptr<TableViewCell>> weak;
        // Builds two kept cells, each with a tagged control, and holds only weak references so
        // their lifetime can be checked at the end.
        for (int r : { 0, 1 }) {
            auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Cell");
            cell->textLabel()->setText(QStringLiteral("Kept %1").arg(r));
            auto control = std::make_shared<View>(QRectF(200, 8, 79, 27));
            control->setTag(77);
            cell->contentView()->addSubview(control);
            f.model.kept[IndexPath { 0, r }] = cell;
            weak.push_back(cell);
        }
        // Reloading several times must keep handing out the same two kept objects.
        for (int i = 0; i < 3; ++i) {
            f.table->reloadData();
            f.driver.flush();
        }
        QCOMPARE(
            f.table->cellForRowAtIndexPath(IndexPath { 0, 0 }), f.model.kept[(IndexPath { 0, 0 })].get());
        // Scroll them away and through the rest: other rows reuse cells, never the kept ones.
        for (double y = 0; y <= 440; y += 22) {
            f.table->setContentOffset(QPointF(0, y));
            f.driver.flush();
            for (TableViewCell* cell : f.table->visibleCells()) {
                const IndexPath p = *f.table->indexPathForCell(cell);
                const bool isKept = cell == f.model.kept[IndexPath { 0, 0 }].get()
                    || cell == f.model.kept[IndexPath { 0, 1 }].get();
                // A kept cell may show only its own row, and every other row must show a different
                // cell.
                QCOMPARE(isKept, p.section == 0 && p.row < 2);
            }
        }
        // With 20 rows but only about 11 on screen at once, a count under 20 proves cells came
        // back out of the queue.
        QVERIFY(f.model.created < 20); // cells came back out of the queue
        f.table->setContentOffset(QPointF(0, 0));
        f.table->reloadData();
        f.driver.flush();
        QCOMPARE(
            f.table->cellForRowAtIndexPath(IndexPath { 0, 1 }), f.model.kept[(IndexPath { 0, 1 })].get());
        // The kept cell's own control is still in its content view after being scrolled away and
        // reloaded.
        QVERIFY(f.model.kept[(IndexPath { 0, 1 })]->contentView()->viewWithTag(77));
        // Dropped by the controller and the table, a kept cell goes away.
        f.model.kept.clear();
        f.table->reloadData();
        f.driver.flush();
        // Removing the table from the window and dropping the fixture's pointer must release the
        // table's last references to the old kept cells.
        f.table->removeFromSuperview();
        f.table.reset();
        f.driver.flush();
        QVERIFY(weak[0].expired() && weak[1].expired());
        // Gives the fixture a table again, since its destructor calls setters on it.
        f.table = std::make_shared<TableView>(); // for the fixture's teardown
    }

    void sectionIndexTapScrollsToTheSection_data()
    {
        QTest::addColumn<int>("title");
        // A value of -1 leaves the model's indexToSection without an entry, so the title's own
        // position is used.
        QTest::addColumn<int>("mappedTo"); // -1: the title's own position
        QTest::addColumn<int>("expectedSection");
        QTest::newRow("first") << 0 << -1 << 0;
        QTest::newRow("fifth") << 4 << -1 << 4;
        // The data source sends title 2 to section 7.
        QTest::newRow("mapped by the data source") << 2 << 7 << 7;
        // Section 9 starts near the end, so the expected offset is limited by the maximum offset.
        QTest::newRow("near the end: clamped") << 9 << -1 << 9;
    }
    void sectionIndexTapScrollsToTheSection()
    {
        QFETCH(int, title);
        QFETCH(int, mappedTo);
        QFETCH(int, expectedSection);
        Fixture f;
        // Ten sections of three rows, with index titles "1" to "10".
        f.model.rows = std::vector<int>(10, 3);
        for (int i = 1; i <= 10; ++i)
            f.model.indexTitles << QString::number(i);
        if (mappedTo >= 0)
            f.model.indexToSection[title] = mappedTo;
        f.table->reloadData();
        f.driver.flush();
        QCOMPARE(f.table->sectionIndexTitles().size(), 10);
        const QRectF strip = f.table->sectionIndexRect();
        QCOMPARE(strip.width(), TableView::kSectionIndexWidth);
        QCOMPARE(strip.right(), f.table->bounds().right());
        // Rows make room for the strip.
        const double rowWidth = 320 - TableView::kSectionIndexWidth;
        QCOMPARE(f.table->cellForRowAtIndexPath(IndexPath { 0, 0 })->frame().width(), rowWidth);
        // Titles stack 16 points apart from the middle of the strip.
        const double top = strip.top() + std::round((strip.height() - 160) / 2);
        const QPointF at
            = f.table->convertPointToView(QPointF(strip.center().x(), top + 16 * title + 8), nullptr);
        // Only touch-down is sent; the scroll is checked without ending the touch.
        f.driver.began(at); // no content delay: it answers at touch-down
        // The section's top, unless that would scroll past the end, in which case the maximum
        // offset applies.
        const double expected = std::min(f.table->rectForSection(expectedSection).top(),
            f.table->contentSize().height() - f.table->bounds().height());
        QCOMPARE(f.table->contentOffset(), QPointF(0, expected));
        QVERIFY(f.model.log.isEmpty());
    }

    // Grouped rows stand 10 points in from the sides up to 400 wide, 45 beyond; an accessory
    // narrows the content view by its width plus 10.
    void groupedMargins_data()
    {
        QTest::addColumn<double>("tableWidth");
        QTest::addColumn<int>("accessory"); // -1: a 50-wide view of the caller's
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("accessoryWidth");
        // 400 is the last width with 10-point margins and 401 the first with 45. Disclosure rows
        // expect a 10-wide indicator.
        for (double width : { 320.0, 400.0, 401.0, 768.0 }) {
            const double margin = width <= 400 ? 10 : 45;
            QTest::addRow("%g wide, no accessory", width) << width << 0 << margin << 0.0;
            QTest::addRow("%g wide, disclosure", width) << width << 1 << margin << 10.0;
        }
        // The accessory integers are cast to TableViewCellAccessoryType. These rows pair them with
        // the widths they expect: 29 for the detail button and 14 for the check mark.
        QTest::newRow("detail button") << 320.0 << 2 << 10.0 << 29.0;
        QTest::newRow("check mark") << 768.0 << 3 << 45.0 << 14.0;
        // -1 means the cell gets a 50-wide accessory view of its own instead of a type.
        QTest::newRow("accessory view") << 400.0 << -1 << 10.0 << 50.0;
    }
    void groupedMargins()
    {
        QFETCH(double, tableWidth);
        QFETCH(int, accessory);
        QFETCH(double, margin);
        QFETCH(double, accessoryWidth);
        Fixture f(TableViewStyle::Grouped, QRectF(0, 20, tableWidth, 400));
        f.model.rows = { 3 };
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
        if (accessory >= 0)
            cell->setAccessoryType(TableViewCellAccessoryType(accessory));
        else
            cell->setAccessoryView(std::make_shared<View>(QRectF(0, 0, 50, 30)));
        // A control in the content view keeps its size.
        auto control = std::make_shared<View>(QRectF(0, 0, 94, 27));
        cell->contentView()->addSubview(control);
        f.model.kept[IndexPath { 0, 1 }] = cell;
        f.table->reloadData();
        f.driver.flush();
        // At 768 wide the margin is 45 and the cell 678 wide. At 320 with a detail button the cell
        // is 300 wide and its content view 300 - 29 - 10 = 261.
        const double cellWidth = tableWidth - 2 * margin;
        const double top = f.table->rectForRowAtIndexPath(IndexPath { 0, 1 }).top();
        QCOMPARE(cell->frame(), QRectF(margin, top, cellWidth, 44));
        const double contentWidth = accessoryWidth > 0 ? cellWidth - accessoryWidth - 10 : cellWidth;
        QCOMPARE(cell->contentView()->frame(), QRectF(0, 0, contentWidth, 44));
        QCOMPARE(control->frame().size(), QSizeF(94, 27));
        if (accessoryWidth > 0) {
            // A custom accessory view is checked directly; a built-in accessory is taken as the
            // cell's second subview.
            View* shown = cell->accessoryView() ? cell->accessoryView().get() : cell->subviews()[1].get();
            QCOMPARE(shown->frame().width(), accessoryWidth);
            // The accessory ends 10 points in from the cell's right edge.
            QCOMPARE(shown->frame().right(), cellWidth - 10);
        }
    }

    void headerAndFooterViewsTakeTheTableWidth()
    {
        Fixture f(TableViewStyle::Grouped);
        f.model.rows = { 2, 1 };
        f.model.headerTitles = QStringList { "First", "" };
        auto header = std::make_shared<View>(QRectF(0, 0, 300, 25));
        auto footer = std::make_shared<View>(QRectF(0, 0, 300, 100));
        auto sectionHeader = std::make_shared<View>(QRectF(0, 0, 200, 40));
        f.model.headerViews[1] = sectionHeader;
        f.table->setTableHeaderView(header);
        f.table->setTableFooterView(footer);
        f.table->reloadData();
        f.driver.flush();
        // The table header is stretched to the full 320 width and keeps its own 25-point height.
        QCOMPARE(header->frame(), QRectF(0, 0, 320, 25));
        // The sum is 25 for the table header, then 36 for section 0's titled header, two rows of
        // 44 and 10, then section 1's 40-point header view, one row and 10 more, for 253 in all.
        const double sectionsEnd = 25 + 36 + 2 * 44 + 10 + 40 + 44 + 10;
        QCOMPARE(f.table->rectForSection(1).bottom(), sectionsEnd);
        QCOMPARE(footer->frame(), QRectF(0, sectionsEnd, 320, 100));
        QCOMPARE(f.table->contentSize().height(), sectionsEnd + 100);
        // The section-1 header view starts at 159, right after section 0's 10-point tail, and is
        // widened from 200 to 320.
        QCOMPARE(sectionHeader->frame(), QRectF(0, 25 + 36 + 88 + 10, 320, 40));
        // A delegate height wins over the view's own.
        f.model.headerHeights[1] = 60;
        f.table->reloadData();
        f.driver.flush();
        QCOMPARE(sectionHeader->frame().size(), QSizeF(320, 60));
    }

    void rowHeightsAndPlainHeaders()
    {
        Fixture f;
        f.model.rows = { 3, 2 };
        f.model.headerTitles = QStringList { "A", "B" };
        // Section 1 rows are 53 high; the nullopt for other rows lets the table's rowHeight of 50
        // apply.
        f.model.height = [](IndexPath p) -> std::optional<double> {
            if (p.section == 1)
                return 53;
            return std::nullopt;
        };
        f.table->setRowHeight(50);
        f.table->reloadData();
        // A 22-point plain header plus two 50-point rows puts row 0.2 at 122.
        QCOMPARE(f.table->rectForRowAtIndexPath(IndexPath { 0, 2 }), QRectF(0, 22 + 100, 320, 50));
        // Section 0 ends at 22 + 150, section 1's header adds 22, and row 1.0 adds 53, putting row
        // 1.1 at 247.
        QCOMPARE(f.table->rectForRowAtIndexPath(IndexPath { 1, 1 }), QRectF(0, 22 + 150 + 22 + 53, 320, 53));
        // Section 2 does not exist, so the rect is empty.
        QCOMPARE(f.table->rectForRowAtIndexPath(IndexPath { 2, 0 }), QRectF());
        // y 254 lies in row 1.1, which spans 247 to 300.
        QCOMPARE(f.table->indexPathForRowAtPoint(QPointF(10, 22 + 150 + 22 + 60)),
            std::optional<IndexPath>(IndexPath { 1, 1 }));
        QCOMPARE(f.table->numberOfRowsInSection(1), 2);
        // A plain header stays at the top while its section scrolls under it.
        f.table->setContentOffset(QPointF(0, 60));
        f.driver.flush();
        const QRectF pinned = f.table->rectForHeaderInSection(0);
        // The header's rect reports top 0 while a 22-high subview sits at y 60, the content
        // offset, where the visible area begins.
        QCOMPARE(pinned.top(), 0.0);
        bool found = false;
        for (const auto& v : f.table->subviews())
            if (v->frame() == QRectF(0, 60, 320, 22))
                found = true;
        QVERIFY(found);
    }

    void separators()
    {
        Fixture f;
        QCOMPARE(f.table->separatorStyle(), TableViewCellSeparatorStyle::SingleLine);
        f.table->setSeparatorColor(QColor(10, 20, 30));
        QCOMPARE(f.table->separatorColor(), QColor(10, 20, 30));
        f.driver.flush();
        TableViewCell* cell = f.table->cellForRowAtIndexPath(IndexPath { 0, 0 });
        QImage shot = f.driver.renderView(f.table.get());
        // Row 0 spans pixel rows 0 to 43, so pixel row 43 is its last line, where the separator is
        // drawn in the chosen color.
        QCOMPARE(shot.pixelColor(100, 43), QColor(10, 20, 30));
        f.table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        f.driver.flush();
        shot = f.driver.renderView(f.table.get());
        // With separators off, that same line shows the row's white background.
        QCOMPARE(shot.pixelColor(100, 43), QColor(Qt::white));
        QVERIFY(cell);
    }

    void backgroundViewHiddenShowsTheBackgroundColor()
    {
        Fixture f(TableViewStyle::Grouped);
        f.model.rows = { 1 };
        f.table->reloadData();
        f.driver.flush();
        QVERIFY(f.table->backgroundView());
        // x 3 lies outside the grouped rows' 10-point side margin, where the background view shows
        // through.
        const QColor grouped = f.driver.renderView(f.table.get()).pixelColor(3, 300);
        QVERIFY(grouped != QColor(Qt::lightGray));
        f.table->backgroundView()->setHidden(true);
        // With the background view hidden, the table's own background color fills that point.
        f.table->setBackgroundColor(Qt::lightGray);
        QCOMPARE(f.driver.renderView(f.table.get()).pixelColor(3, 300), QColor(Qt::lightGray));
    }

    // Pictures to look at: a plain and a grouped table, with a selected row each.
    void renderPlainAndGrouped()
    {
        for (TableViewStyle style : { TableViewStyle::Plain, TableViewStyle::Grouped }) {
            const bool grouped = style == TableViewStyle::Grouped;
            Fixture f(style, QRectF(0, 20, 400, 520));
            f.model.rows = { 3, 4 };
            // The styles differ so both pictures exercise a detail label: Value1 for grouped and
            // Subtitle for plain.
            f.model.cellStyle = grouped ? TableViewCellStyle::Value1 : TableViewCellStyle::Subtitle;
            f.model.headerTitles = QStringList { "Notebooks", "Settings" };
            // Only the grouped table's second section gets a footer title.
            f.model.footerTitles = QStringList { "", grouped ? "Changes are saved at once." : "" };
            if (!grouped)
                f.model.indexTitles = QStringList { "A", "B" };
            auto special = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
            special->textLabel()->setText("Detail button");
            special->setAccessoryType(TableViewCellAccessoryType::DetailDisclosureButton);
            f.model.kept[IndexPath { 1, 0 }] = special;
            auto checked = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
            checked->textLabel()->setText("Checked");
            checked->textLabel()->setFont(Font::systemFontOfSize(17));
            checked->setAccessoryType(TableViewCellAccessoryType::Checkmark);
            f.model.kept[IndexPath { 1, 1 }] = checked;
            auto more = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
            more->textLabel()->setText("Disclosure");
            // A 58-pixel icon at device pixel ratio 2 is 29 points square.
            QImage icon(QSize(58, 58), QImage::Format_ARGB32_Premultiplied);
            icon.fill(QColor(240, 160, 40));
            icon.setDevicePixelRatio(2);
            more->imageView()->setImage(icon);
            more->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
            f.model.kept[IndexPath { 1, 2 }] = more;
            f.table->reloadData();
            f.table->selectRowAtIndexPath(IndexPath { 0, 1 }, false, TableViewScrollPosition::None);
            f.driver.flush();
            // Rendered at scale 2, so every point coordinate doubles when sampling pixels.
            const QImage shot = f.driver.renderView(f.table.get(), 2);
            QVERIFY(!TestPictures::save(shot, grouped ? "table-grouped.png" : "table-plain.png").isEmpty());
            // The selected row shows the selection blue.
            const QRectF row = f.table->rectForRowAtIndexPath(IndexPath { 0, 1 });
            // Samples 100 points right of the row's center and 3 points above its bottom, which is
            // still inside the selected row.
            const QColor blue = shot.pixelColor(int(row.center().x() * 2 + 200), int(row.bottom() * 2 - 6));
            QVERIFY2(blue.blue() > 200 && blue.red() < 60, qPrintable(blue.name()));
        }
    }
};

INKWARDEN_TEST_MAIN(TestTableView)

} // namespace test_TableView

#include "test_TableView.moc"
