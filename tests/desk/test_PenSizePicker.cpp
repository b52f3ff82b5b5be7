/*
 * Drives PenSizePicker through a test window and fake touches, and checks BrushSizeIndicatorView's
 * preview circle and its rendering. Stage puts a 1–21 picker at (100, 300) in a window, calls
 * setValue(5) and only then attaches a RecordingDelegate, so the log holds only what later touches
 * report. Each data-driven slot tables one geometry, value or touch path per row, and its test
 * body replays the row and compares the picker's frames, value and delegate log. The preview tests
 * compute the circle rectangle directly, then read pixels from a scale-2 render.
 */
#include "desk/BrushSizeIndicatorView.h"
#include "desk/PenSizePicker.h"
#include "desk/PenSizePickerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_PenSizePicker {

namespace {

// Keeps every value the picker reports, in arrival order, so a test can compare the whole
// sequence, repeats included, against its expected list.
class RecordingDelegate : public PenSizePickerDelegate {
public:
    QList<int> values;
    void pensizePickerValueChanged(PenSizePicker*, int value) override { values << value; }
};

// The pen rack's picker (500 x 20, 1-21) at (100, 300) in the window, value 5.
struct Stage {
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<PenSizePicker> picker = std::make_shared<PenSizePicker>(QRectF(100, 300, 500, 20), 1, 21);
    RecordingDelegate delegate;
    Stage()
    {
        // Called before the picker joins the window, so everything after it runs under the
        // driver's manual clock.
        TestDriver::useManualClock();
        window.addSubview(picker);
        picker->setValue(5);
        // The delegate is attached after setValue(5), so the log starts empty.
        picker->setDelegate(&delegate);
    }
    // Window point over the middle of value v's cell.
    static QPointF cell(int v, double y = 9) { return { 100 + 7 + (v - 1) * 23 + 11.5, 300 + y }; }
};

} // namespace

class TestPenSizePicker : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<QRectF>("bar");
        // Each row's itemWidth and bar are the expected results for that width and range; the
        // 300.9 row checks that a fractional width still yields a whole 28-point cell.
        QTest::newRow("pen rack 500, 1-21") << 500.0 << 1 << 21 << 23 << QRectF(0, 3, 497, 14);
        QTest::newRow("highlighter rack 250, 1-10") << 250.0 << 1 << 10 << 23 << QRectF(0, 3, 244, 14);
        QTest::newRow("fractional width 300.9, 0-9") << 300.9 << 0 << 9 << 28 << QRectF(0, 3, 294, 14);
    }
    void geometry()
    {
        QFETCH(double, width);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, itemWidth);
        QFETCH(QRectF, bar);
        // Built without setValue: for every row, value() reads 0 while the knob label already
        // shows "1".
        PenSizePicker picker(QRectF(0, 0, width, 20), minimum, maximum);
        QCOMPARE(picker.itemWidth(), itemWidth);
        QCOMPARE(picker.barImageView()->frame(), bar);
        QVERIFY(!picker.barImageView()->image().isNull());
        QCOMPARE(picker.value(), 0);
        QVERIFY(!picker.isMultipleTouchEnabled());
        for (int v = minimum; v <= maximum; ++v) {
            // Labels are looked up by tag v + 5000, and label v starts 7 points in plus one cell
            // per step, e.g. value 3 of the pen rack at (3 − 1) × 23 + 7 = 53.
            auto* label = dynamic_cast<Label*>(picker.viewWithTag(v + 5000));
            QVERIFY(label);
            QCOMPARE(label->frame(), QRectF((v - minimum) * itemWidth + 7, 0, itemWidth, 18));
            QCOMPARE(label->text(), QString::number(v));
            QVERIFY(label->isUserInteractionEnabled());
        }
        // Before any setValue the knob sits at x 7 and y bar.y − 3 = 0, which is not where
        // setValue(1) puts it (6, below).
        QCOMPARE(picker.selectorImageView()->frame(), QRectF(7, bar.y() - 3, 25, 22));
        QVERIFY(!picker.selectorImageView()->isUserInteractionEnabled());
        QCOMPARE(picker.selectorLabel()->frame(), QRectF(0, 0, 25, 18));
        QCOMPARE(picker.selectorLabel()->text(), QString("1"));
        QCOMPARE(picker.selectorLabel()->textColor(), QColor(Qt::white));
    }

    // setValue clamps into the range (else the minimum) and places the knob; it never reports.
    void setValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<double>("knobX");
        // Knob x is the label's left edge less half of what the 25-point knob exceeds a 23-point
        // cell by: value 2 gives 7 + 23 − 1 = 29, value 21 gives 7 + 20 × 23 − 1 = 466.
        QTest::newRow("1") << 1 << 1 << 6.0;
        QTest::newRow("2") << 2 << 2 << 29.0;
        QTest::newRow("21") << 21 << 21 << 466.0;
        QTest::newRow("0 selects the minimum") << 0 << 1 << 6.0;
        // So 22 lands on 1, not on the nearer end 21.
        QTest::newRow("22 selects the minimum") << 22 << 1 << 6.0;
        QTest::newRow("-7 selects the minimum") << -7 << 1 << 6.0;
    }
    void setValue()
    {
        QFETCH(int, value);
        QFETCH(int, chosen);
        QFETCH(double, knobX);
        Stage stage;
        stage.picker->setValue(value);
        QCOMPARE(stage.picker->value(), chosen);
        QCOMPARE(stage.picker->selectorImageView()->frame(), QRectF(knobX, 0, 25, 22));
        QCOMPARE(stage.picker->selectorLabel()->text(), QString::number(chosen));
        // Even the change away from 5 produces no delegate call.
        QVERIFY(stage.delegate.values.isEmpty());
    }

    void knobWiderThanTheCellRoundsTowardZero()
    {
        // Cells of 4 points: (25 - 4) / 2 = 10 in integer arithmetic.
        PenSizePicker picker(QRectF(0, 0, 54, 20), 1, 10);
        QCOMPARE(picker.itemWidth(), 4);
        picker.setValue(3);
        // Label 3 starts at 7 + 2 × 4 = 15; subtracting the truncated 10 gives 5, where an exact
        // 10.5 would give 4.5.
        QCOMPARE(picker.selectorImageView()->frame().x(), 8 - 10 + 7.0);
    }

    // Fingers travel over the numbers (window x of cell centres, y inside the labels).
    void drags_data()
    {
        QTest::addColumn<QList<int>>("cells"); // the cell under the finger: down, moves..., lift
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<int>("value");
        // Each cells list is touch-down, any moves, then lift; reports lists the delegate calls
        // expected, so an empty list means the value never changed.
        QTest::newRow("tap another value") << QList<int> { 9, 9 } << QList<int> { 9 } << 9;
        QTest::newRow("tap the chosen value") << QList<int> { 5, 5 } << QList<int> {} << 5;
        QTest::newRow("drag across") << QList<int> { 5, 6, 7, 8, 8 } << QList<int> { 6, 7, 8 } << 8;
        // Staying on cell 12 reports it once: a cell that is already chosen is not reported again.
        QTest::newRow("back and forth over one cell") << QList<int> { 12, 12, 12, 12 } << QList<int> { 12 } << 12;
        QTest::newRow("out and back") << QList<int> { 5, 6, 5, 6 } << QList<int> { 6, 5, 6 } << 6;
        // Touch-down on 3 changes nothing and the lift lands on the chosen 5, so there is no
        // report at all.
        QTest::newRow("under the knob") << QList<int> { 3, 5 } << QList<int> {} << 5;
    }
    void drags()
    {
        QFETCH(QList<int>, cells);
        QFETCH(QList<int>, reports);
        QFETCH(int, value);
        Stage stage;
        // Stage::cell(9), for instance, is (100 + 7 + 8 × 23 + 11.5, 309) = (302.5, 309).
        const int id = stage.driver.began(Stage::cell(cells.first()));
        QCOMPARE(stage.picker->value(), 5); // touch-down does nothing
        // Every point except the first and last is a move, nudged 2 points left or right in turn;
        // a cell has 11.5 points each side of its centre, so each nudge stays in the same cell.
        for (int i = 1; i < cells.size() - 1; ++i)
            stage.driver.moved(id, Stage::cell(cells[i]) + QPointF(i % 2 ? 2 : -2, 0));
        stage.driver.ended(id, Stage::cell(cells.last()));
        QCOMPARE(stage.delegate.values, reports);
        QCOMPARE(stage.picker->value(), value);
    }

    void touchesOffTheNumbersChangeNothing_data()
    {
        QTest::addColumn<QPointF>("point");
        // Labels are 18 tall, so local y 19 lies just below them.
        QTest::newRow("below the labels") << QPointF(100 + 200, 300 + 19);
        // The last label ends at 7 + 21 × 23 = 490, so local x 496 is past every cell.
        QTest::newRow("beyond the last cell") << QPointF(100 + 496, 300 + 9);
        // Local x 3 lies in the 7-point margin before the first label.
        QTest::newRow("left margin") << QPointF(100 + 3, 300 + 9);
        QTest::newRow("above the picker") << QPointF(100 + 200, 300 - 20);
    }
    void touchesOffTheNumbersChangeNothing()
    {
        QFETCH(QPointF, point);
        Stage stage;
        // The touch starts on cell 9, so the empty log also shows that touch-down alone never
        // chooses a value.
        const int id = stage.driver.began(Stage::cell(9));
        stage.driver.moved(id, point);
        stage.driver.ended(id, point);
        QVERIFY(stage.delegate.values.isEmpty());
        QCOMPARE(stage.picker->value(), 5);
    }

    // The preview: a circle of diameter size - 2 centred 1 point above the middle.
    void previewCircle_data()
    {
        QTest::addColumn<float>("size");
        QTest::addColumn<QRectF>("circle");
        // The rect is 74 × 66, so its middle is (37, 33) and the circle centres at (37, 32); size
        // 3 gives diameter 1 and corner (36.5, 31.5).
        QTest::newRow("3 -> 1 point") << 3.0f << QRectF(36.5, 31.5, 1, 1);
        QTest::newRow("22 -> 20 points") << 22.0f << QRectF(27, 22, 20, 20);
        QTest::newRow("6 -> 4 points") << 6.0f << QRectF(35, 30, 4, 4);
    }
    void previewCircle()
    {
        QFETCH(float, size);
        QFETCH(QRectF, circle);
        QCOMPARE(BrushSizeIndicatorView::circleRect(QRectF(0, 0, 74, 66), size), circle);
    }

    void previewDrawsTheColourOverTheSample()
    {
        Window window;
        TestDriver driver(&window);
        auto preview = std::make_shared<BrushSizeIndicatorView>(QRectF(45, 145, 74, 66));
        // A new preview starts black, with indicator type 0.
        QCOMPARE(preview->brushColor(), QColor(Qt::black));
        QCOMPARE(preview->indicatorType(), 0);
        preview->setBrushColor(QColor(0, 84, 166));
        preview->setBrushSize(22);
        window.addSubview(preview);
        driver.flush();
        const QImage image = driver.renderView(preview.get(), 2);
        // At scale 2 the circle centre (37, 32) lands on pixel (74, 64).
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(image, 74, 64), QColor(0, 84, 166)));
        // Just outside the circle, and in a corner of the card: the sample, not the brush.
        const QColor outside = ImageFixtures::pixel(image, 74, 64 + 24);
        // 24 pixels down is 12 points from the centre, past the 10-point radius that size 22
        // gives.
        QVERIFY(!ImageFixtures::near(outside, QColor(0, 84, 166), 40));
        // Pixel (20, 20) is point (10, 10), in the card's corner, where the background must be
        // light.
        QVERIFY(ImageFixtures::pixel(image, 20, 20).lightness() > 200);
    }
};

INKWARDEN_TEST_MAIN(TestPenSizePicker)

} // namespace test_PenSizePicker

#include "test_PenSizePicker.moc"
