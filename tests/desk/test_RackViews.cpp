#include "core/store/ApplicationDefaults.h"
#include "core/store/StoreStack.h"
#include "desk/BrushSizeIndicatorView.h"
#include "desk/EraserRackView.h"
#include "desk/InkPalette.h"
#include "desk/MarkerRackView.h"
#include "desk/PenRackView.h"
#include "desk/PenSizePicker.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_RackViews {

namespace {

// Answers the racks as the desk does: records what it is told and, on "closed", drops the rack
// when it is the current one (a late "closed" from an earlier rack is ignored).
class DeskStandIn : public QObject,
                    public PenRackDelegate,
                    public MarkerRackDelegate,
                    public EraserRackDelegate {
public:
    // One line per delegate call, in arrival order; tests compare the whole list.
    QStringList events;
    // Once the desk releases this after a close, the tests' QPointer checks see the rack gone
    // after the driver idles.
    std::shared_ptr<RackView> current;

    void penColorSelected(const QColor& color) override { events << "pen colour " + color.name(); }
    // %1 on a float prints no trailing zeros, so a width of 6.0 logs as "pen width 6".
    void brushWidthChanged(float width) override { events << QString("pen width %1").arg(width); }
    void penRackClosed(PenRackView* rack) override { closed("pen", rack); }
    void markerColorSelected(const QColor& color) override { events << "marker colour " + color.name(); }
    void markerWidthChanged(float width) override { events << QString("marker width %1").arg(width); }
    void markerRackClosed(MarkerRackView* rack) override { closed("marker", rack); }
    void eraserSizeSelected(float size) override { events << QString("eraser size %1").arg(size); }
    void eraserRackClosed(EraserRackView* rack) override { closed("eraser", rack); }

private:
    void closed(const QString& kind, RackView* rack)
    {
        // Compares raw pointers, so a rack that is kept alive elsewhere but is no longer current
        // is logged as stale and left in place.
        if (rack != current.get()) {
            events << kind + " closed (stale)";
            return;
        }
        events << kind + " closed";
        current->removeFromSuperview();
        current.reset();
    }
};

enum class Kind { Pen, Marker, Eraser };

struct Stage {
    ThemeStoreFixture store;
    Window window;
    TestDriver driver { &window };
    DeskStandIn desk;

    Stage()
    {
        // The racks are built with this same 768 × 1024 frame.
        window.setFrame(QRectF(0, 0, 768, 1024));
        driver.runUntilIdle();
    }

    ApplicationDefaults* settings() { return store.settings(); }
    // True while the store's context holds uncommitted changes; tests call commitSeed first so
    // that this reflects only the rack's writes.
    bool uncommitted() { return store.store().managedObjectContext()->hasChanges(); }
    void commitSeed() { store.store().commitDataChanges(); }

    // R must be the class that kind builds, because the returned pointer is a static_cast with no
    // check.
    template <class R> R* open(Kind kind)
    {
        std::shared_ptr<RackView> rack;
        if (kind == Kind::Pen) {
            auto pen = std::make_shared<PenRackView>(QRectF(0, 0, 768, 1024));
            pen->setDelegate(&desk);
            // Each rack is opened before it joins the window and before the desk records it.
            pen->openPenRack();
            rack = pen;
        } else if (kind == Kind::Marker) {
            auto marker = std::make_shared<MarkerRackView>(QRectF(0, 0, 768, 1024));
            marker->setDelegate(&desk);
            marker->openMarkerRack();
            rack = marker;
        } else {
            auto eraser = std::make_shared<EraserRackView>(QRectF(0, 0, 768, 1024));
            eraser->setDelegate(&desk);
            eraser->openEraserRack();
            rack = eraser;
        }
        window.addSubview(rack);
        desk.current = rack;
        // Lets the opening run for 0.25 s before the test inspects or touches the rack.
        driver.advance(0.25);
        return static_cast<R*>(rack.get());
    }
};

QPointF centreInWindow(View* view)
{
    // A null target converts into window coordinates, which is what the driver's tap takes.
    return view->convertPointToView(view->bounds().center(), nullptr);
}

} // namespace

} // namespace test_RackViews
// Q_DECLARE_METATYPE has to sit at global scope, so the namespace is closed around it; it lets
// Kind serve as a QTest column.
Q_DECLARE_METATYPE(test_RackViews::Kind)
namespace test_RackViews {

class TestRackViews : public QObject {
    Q_OBJECT
private slots:
    // Where each piece of the drawers sits (in drawer coordinates).
    void sizeTables_data()
    {
        QTest::addColumn<QRectF>("actual");
        QTest::addColumn<QRectF>("expected");
        const auto& pen = PenRackView::kLayout;
        const auto& marker = MarkerRackView::kLayout;
        // Pen buttons step 40 points, so button 16 sits at 35 + 16 × 40 = 675; a raised button is
        // 30 points up and the chosen one sits at y 0.
        QTest::newRow("pen 0 chosen") << ColorRackView::buttonFrame(pen, 0, true) << QRectF(35, 0, 40, 167);
        QTest::newRow("pen 16 raised")
            << ColorRackView::buttonFrame(pen, 16, false) << QRectF(675, -30, 40, 167);
        // Highlighter buttons step 48 points: button 7 is at 37 + 7 × 48 = 373.
        QTest::newRow("marker 0 chosen")
            << ColorRackView::buttonFrame(marker, 0, true) << QRectF(37, 0, 48, 162);
        QTest::newRow("marker 7 raised")
            << ColorRackView::buttonFrame(marker, 7, false) << QRectF(373, -30, 48, 162);
        // Raised erasers sit 40 points up, and the width grows with size: 64, 85, 110.
        QTest::newRow("eraser 30") << EraserRackView::eraserFrame(30, false) << QRectF(44, -40, 64, 159);
        QTest::newRow("eraser 45") << EraserRackView::eraserFrame(45, true) << QRectF(112, 0, 85, 159);
        QTest::newRow("eraser 60") << EraserRackView::eraserFrame(60, false) << QRectF(202, -40, 110, 159);
        // A size that is not in the table gives an empty rect.
        QTest::newRow("eraser 50 is none") << EraserRackView::eraserFrame(50, true) << QRectF();
    }
    void sizeTables()
    {
        QFETCH(QRectF, actual);
        QFETCH(QRectF, expected);
        QCOMPARE(actual, expected);
    }

    // The pickers, previews and shadows of the built racks, and the open drawer's place.
    void drawerContent()
    {
        Stage stage;
        auto* pen = stage.open<PenRackView>(Kind::Pen);
        const double penWidth = pen->penRackImageView()->frame().width();
        // The 500-wide pen picker is centred on the drawer image.
        QCOMPARE(pen->sizePicker()->frame(), QRectF(penWidth / 2 - 250, 152, 500, 20));
        QCOMPARE(pen->sizePicker()->maximumValue(), 21);
        QCOMPARE(pen->brushSizeIndicatorView()->frame(), QRectF(45, 145, 74, 66));
        QCOMPARE(pen->topShadowView()->frame(), QRectF(31, 0, 688, 39));
        // The drawer image is centred in the 768-wide rack at x 384 − width / 2.
        QCOMPARE(pen->penRackImageView()->frame(),
            QRectF(384 - penWidth / 2, 0, penWidth, pen->penRackImageView()->frame().height()));
        // The edge shadows: left of the first pen, right of the last.
        auto hasSubviewAt = [](View* view, const QRectF& frame) {
            for (const auto& sub : view->subviews()) {
                if (sub->frame() == frame)
                    return true;
            }
            return false;
        };
        // Only the end buttons carry edge shadows: button 0 has a 4-point strip just left of it,
        // button 16 one at its 40-point right edge, and button 1 has none.
        QVERIFY(hasSubviewAt(pen->penButton(0), QRectF(-4, 0, 4, 167)));
        QVERIFY(hasSubviewAt(pen->penButton(16), QRectF(40, 0, 4, 167)));
        QVERIFY(!hasSubviewAt(pen->penButton(1), QRectF(-4, 0, 4, 167)));

        Stage second;
        auto* marker = second.open<MarkerRackView>(Kind::Marker);
        const double markerWidth = marker->markerRackImageView()->frame().width();
        // The highlighter picker starts 100 points left of the drawer's centre but is 250 wide, so
        // it sits 25 points right of centre.
        QCOMPARE(marker->sizePicker()->frame(), QRectF(markerWidth / 2 - 100, 152, 250, 20));
        QCOMPARE(marker->sizePicker()->maximumValue(), 10);
        QCOMPARE(marker->brushSizeIndicatorView()->frame(), QRectF(40, 145, 74, 66));
        // Highlighters use preview type 1 rather than the default 0.
        QCOMPARE(marker->brushSizeIndicatorView()->indicatorType(), 1);
        QCOMPARE(marker->topShadowView()->frame(), QRectF(31, 0, 396, 39));
        // Button 7 is the last highlighter; its 6-wide shadow starts at its 48-point right edge.
        QVERIFY(hasSubviewAt(marker->markerButton(7), QRectF(48, 0, 6, 162)));
    }

    // What a new rack shows from the stored settings.
    void builtFromStore_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("color");
        QTest::addColumn<float>("size");
        QTest::addColumn<int>("pickerValue");
        QTest::addColumn<float>("previewSize");
        // Pen rows: picker value = stored width − 1 and preview = width + 2, e.g. 5 gives 4 and 7;
        // width 1 would give value 0, which falls back to the picker's minimum 1, while the
        // preview shows 3.
        QTest::newRow("pen 3, width 5") << Kind::Pen << 3 << 5.0f << 4 << 7.0f;
        QTest::newRow("pen 16, width 22") << Kind::Pen << 16 << 22.0f << 21 << 24.0f;
        QTest::newRow("pen, width 1 below the scale") << Kind::Pen << 0 << 1.0f << 1 << 3.0f;
        // Highlighter rows: the picker counts in steps of 5 (20 gives 4) and the preview equals
        // the width, except that widths 0 and 1 both give value 1 and preview 3.
        QTest::newRow("highlighter 2, width 20") << Kind::Marker << 2 << 20.0f << 4 << 20.0f;
        QTest::newRow("highlighter width 0") << Kind::Marker << 7 << 0.0f << 1 << 3.0f;
        QTest::newRow("highlighter width 1") << Kind::Marker << 0 << 1.0f << 1 << 3.0f;
    }
    void builtFromStore()
    {
        QFETCH(Kind, kind);
        QFETCH(int, color);
        QFETCH(float, size);
        QFETCH(int, pickerValue);
        QFETCH(float, previewSize);
        Stage stage;
        ColorRackView* rack;
        QColor ink;
        if (kind == Kind::Pen) {
            stage.settings()->setCurrentPenColor(color);
            stage.settings()->setCurrentPenSize(size);
            rack = stage.open<PenRackView>(kind);
            ink = InkPalette::penColor(color);
        } else {
            stage.settings()->setCurrentHighlighterColor(color);
            stage.settings()->setCurrentHighlighterSize(size);
            rack = stage.open<MarkerRackView>(kind);
            ink = InkPalette::highlighterColor(color);
        }
        QCOMPARE(rack->sizePicker()->value(), pickerValue);
        QCOMPARE(rack->brushSizeIndicatorView()->brushSize(), previewSize);
        QCOMPARE(rack->brushSizeIndicatorView()->brushColor(), ink);
        // Walks the buttons until colorButton returns null, so it covers every button the rack
        // has.
        for (int i = 0; Button* button = rack->colorButton(i); ++i) {
            // Only the chosen colour hangs down at y 0 and ignores touches; tags start at 1.
            QCOMPARE(button->frame().y(), i == color ? 0.0 : -30.0);
            QCOMPARE(button->isUserInteractionEnabled(), i != color);
            QCOMPARE(button->tag(), i + 1);
        }
    }

    // A colour choice stores and reports at once; when the drawer is fully up, 0.5 s + 0.2 s
    // later, the desk is told which rack closed. Committing is the desk's: the rack never does.
    void choosingColour_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("pen") << Kind::Pen;
        QTest::newRow("highlighter") << Kind::Marker;
    }
    void choosingColour()
    {
        QFETCH(Kind, kind);
        Stage stage;
        stage.settings()->setCurrentPenColor(16);
        stage.settings()->setCurrentHighlighterColor(0);
        // Committed first so that uncommitted() later shows only the colour choice's own write.
        stage.commitSeed();
        ColorRackView* rack = kind == Kind::Pen ? static_cast<ColorRackView*>(stage.open<PenRackView>(kind))
                                                : stage.open<MarkerRackView>(kind);
        const QPointer<ColorRackView> alive(rack);
        // The colour seeded above for this kind, which the tap replaces.
        const int previous = kind == Kind::Pen ? 16 : 0;
        // tapView reports whether the tap landed; colour 5 differs from both seeded colours, so
        // this is a real change.
        QVERIFY(stage.driver.tapView(rack->colorButton(5)));

        const QColor ink = kind == Kind::Pen ? InkPalette::penColor(5) : InkPalette::highlighterColor(5);
        const QString name = kind == Kind::Pen ? "pen" : "marker";
        QCOMPARE(stage.desk.events, QStringList { name + " colour " + ink.name() });
        QCOMPARE(kind == Kind::Pen ? stage.settings()->currentPenColor()
                                   : stage.settings()->currentHighlighterColor(),
            std::optional<int>(5));
        QCOMPARE(rack->colorButton(5)->frame().y(), 0.0);
        QCOMPARE(rack->colorButton(previous)->frame().y(), -30.0);
        QVERIFY(rack->colorButton(previous)->isUserInteractionEnabled());
        QVERIFY(!rack->colorButton(5)->isUserInteractionEnabled());
        // The whole rack stops taking touches as soon as a colour is chosen, before its close
        // begins.
        QVERIFY(!rack->isUserInteractionEnabled());
        QCOMPARE(rack->brushSizeIndicatorView()->brushColor(), ink);

        // At 0.45 s the close has not begun, and at 0.55 s it has, which brackets the 0.5 s delay.
        stage.driver.advance(0.45);
        QVERIFY(!rack->isClosing());
        stage.driver.advance(0.1); // the close begins
        QVERIFY(rack->isClosing());
        // Neither the start of the close nor its end commits the store.
        QVERIFY(stage.uncommitted());
        QCOMPARE(stage.desk.events.size(), 1);
        // 0.8 s after the tap, past 0.5 + 0.2 s, the desk has been told and has released the rack.
        stage.driver.advance(0.25); // the drawer is up
        QVERIFY(stage.uncommitted());
        QCOMPARE(stage.desk.events.last(), name + " closed");
        // Idle processing lets the released rack be destroyed, which clears the QPointer.
        stage.driver.runUntilIdle();
        QVERIFY(alive.isNull());
    }

    // Width picker: stored and reported at once, the preview follows, the rack stays open.
    void choosingWidth_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("previewSize");
        // Pen: stored = value + 1 and preview = stored + 2, e.g. 5 gives 6 and then 8;
        // highlighter: stored = value × 5 and the preview equals it, e.g. 10 gives 50.
        QTest::newRow("pen 5") << Kind::Pen << 5 << 6.0f << 8.0f;
        QTest::newRow("pen 21") << Kind::Pen << 21 << 22.0f << 24.0f;
        QTest::newRow("highlighter 4") << Kind::Marker << 4 << 20.0f << 20.0f;
        QTest::newRow("highlighter 10") << Kind::Marker << 10 << 50.0f << 50.0f;
    }
    void choosingWidth()
    {
        QFETCH(Kind, kind);
        QFETCH(int, value);
        QFETCH(float, stored);
        QFETCH(float, previewSize);
        Stage stage;
        // The seeded widths put both pickers at 1, unlike every row's choice, so each tap is a
        // change and is reported.
        stage.settings()->setCurrentPenSize(2);
        stage.settings()->setCurrentHighlighterSize(5);
        ColorRackView* rack = kind == Kind::Pen ? static_cast<ColorRackView*>(stage.open<PenRackView>(kind))
                                                : stage.open<MarkerRackView>(kind);
        // Labels are found by the tag base plus the value, the same scheme the picker test checks.
        View* label = rack->sizePicker()->viewWithTag(PenSizePicker::kLabelTagBase + value);
        QVERIFY(label);
        stage.driver.tap(centreInWindow(label));
        const QString name = kind == Kind::Pen ? "pen" : "marker";
        QCOMPARE(stage.desk.events, QStringList { QString("%1 width %2").arg(name).arg(stored) });
        QCOMPARE(kind == Kind::Pen ? stage.settings()->currentPenSize()
                                   : stage.settings()->currentHighlighterSize(),
            std::optional<float>(stored));
        QCOMPARE(rack->brushSizeIndicatorView()->brushSize(), previewSize);
        // Two seconds later the rack is still open and taking touches: a width choice schedules no
        // close.
        stage.driver.advance(2);
        QVERIFY(!rack->isClosing());
        QVERIFY(rack->isUserInteractionEnabled());
    }

    // The eraser layout from the stored size, and a choice.
    void erasers_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QPointF>("indicator");
        // The indicator's x is the eraser frame's centre less half its 12-point width: 44 + 32 − 6
        // = 70 for size 30, and 202 + 55 − 6 = 251 for size 60.
        QTest::newRow("30") << 30.0 << 30 << QPointF(70, 155);
        QTest::newRow("45") << 45.0 << 45 << QPointF(148, 155);
        QTest::newRow("60") << 60.0 << 60 << QPointF(251, 155);
        // A stored 50 matches no eraser, so chosen 0 marks none and the indicator stays at the
        // origin.
        QTest::newRow("50 shows none") << 50.0 << 0 << QPointF(0, 0);
    }
    void erasers()
    {
        QFETCH(double, stored);
        QFETCH(int, chosen);
        QFETCH(QPointF, indicator);
        Stage stage;
        stage.settings()->setCurrentEraserSize(stored);
        auto* rack = stage.open<EraserRackView>(Kind::Eraser);
        // Every size's frame and touch state follow from whether it is the chosen one.
        for (int size : EraserRackView::kSizes) {
            QCOMPARE(rack->eraserButton(size)->frame(), EraserRackView::eraserFrame(size, size == chosen));
            QCOMPARE(rack->eraserButton(size)->isUserInteractionEnabled(), size != chosen);
        }
        QCOMPARE(rack->selectionIndicator()->frame(), QRectF(indicator, QSizeF(12, 13)));

        // Picks a size other than the chosen one: 60 unless 60 is chosen, then 30; the 50 row taps
        // 60.
        const int other = chosen == 60 ? 30 : 60;
        QVERIFY(stage.driver.tapView(rack->eraserButton(other)));
        QCOMPARE(stage.settings()->currentEraserSize(), std::optional<double>(other));
        QCOMPARE(stage.desk.events, QStringList { QString("eraser size %1").arg(other) });
        QCOMPARE(rack->eraserButton(other)->frame().y(), 0.0);
        QVERIFY(!rack->isUserInteractionEnabled());
        // 0.8 s covers the delayed close, as it does for the colour racks.
        stage.driver.advance(0.8);
        QCOMPARE(stage.desk.events.last(), QString("eraser closed"));
    }

    // A touch ending on the drawer's background closes the eraser rack but not the pen rack; a
    // touch below the drawer closes either.
    void outsideTouches_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QPointF>("inDrawer");
        QTest::addColumn<bool>("closes");
        // Points are in drawer-image coordinates and are converted to the window before the tap.
        QTest::newRow("pen drawer background") << Kind::Pen << QPointF(700, 190) << false;
        QTest::newRow("pen below the drawer") << Kind::Pen << QPointF(300, 500) << true;
        QTest::newRow("highlighter drawer background") << Kind::Marker << QPointF(420, 190) << false;
        QTest::newRow("eraser drawer background") << Kind::Eraser << QPointF(20, 120) << true;
        QTest::newRow("eraser below the drawer") << Kind::Eraser << QPointF(100, 500) << true;
    }
    void outsideTouches()
    {
        QFETCH(Kind, kind);
        QFETCH(QPointF, inDrawer);
        QFETCH(bool, closes);
        Stage stage;
        RackView* rack = kind == Kind::Pen ? static_cast<RackView*>(stage.open<PenRackView>(kind))
            : kind == Kind::Marker         ? static_cast<RackView*>(stage.open<MarkerRackView>(kind))
                                           : stage.open<EraserRackView>(kind);
        stage.driver.tap(rack->drawerImageView()->convertPointToView(inDrawer, nullptr));
        // Read straight after the tap, so a closing touch must start the close at once, with no
        // delay.
        QCOMPARE(rack->isClosing(), closes);
        stage.driver.advance(0.3);
        // After 0.3 s a closed rack has reported "closed" as its only event, and an open one has
        // reported nothing.
        QCOMPARE(stage.desk.events.size(), closes ? 1 : 0);
    }

    // The close slides the drawer up past its own height (20 points more for pens and highlighters).
    void closedDrawerPlace()
    {
        Stage stage;
        auto* pen = stage.open<PenRackView>(Kind::Pen);
        const QPointer<PenRackView> alive(pen);
        ImageView* drawer = pen->penRackImageView();
        const double height = drawer->frame().height();
        // closePenRack sets the drawer's end frame at once, so y can be read before any time
        // passes.
        pen->closePenRack();
        QCOMPARE(drawer->frame().y(), -height - 20);
        stage.driver.advance(0.3);
        QCOMPARE(stage.desk.events, QStringList { "pen closed" });
        stage.driver.runUntilIdle();
        QVERIFY(alive.isNull()); // the desk dropped it

        Stage second;
        auto* eraser = second.open<EraserRackView>(Kind::Eraser);
        // The eraser drawer ends exactly its own height up, without the extra 20.
        eraser->closeEraserRack();
        QCOMPARE(
            eraser->eraserRackImageView()->frame().y(), -eraser->eraserRackImageView()->frame().height());
    }

    // A second close, or the delayed close after an outside touch already closed the rack, does
    // nothing: the desk hears "closed" once.
    void closeIsIdempotent()
    {
        Stage stage;
        auto* pen = stage.open<PenRackView>(Kind::Pen);
        QVERIFY(stage.driver.tapView(pen->penButton(2)));
        // The colour tap schedules a close; a direct close cancels that schedule and closes
        // immediately.
        QVERIFY(pen->isCloseScheduled());
        pen->closePenRack(); // e.g. the tool button tapped again
        QVERIFY(!pen->isCloseScheduled());
        // A second direct close adds nothing, so after 2 s the log holds the colour and a single
        // "closed".
        pen->closePenRack();
        stage.driver.advance(2);
        QCOMPARE(stage.desk.events,
            (QStringList { "pen colour " + InkPalette::penColor(2).name(), "pen closed" }));
    }

    // A rack dropped before its delayed close comes due: the close is dropped with it (nothing
    // reported, nothing committed).
    void delayedCloseAfterRackIsGone()
    {
        Stage stage;
        // Committed first so that uncommitted() below shows only the colour tap's write.
        stage.commitSeed();
        auto* marker = stage.open<MarkerRackView>(Kind::Marker);
        QVERIFY(stage.driver.tapView(marker->markerButton(3)));
        // The desk drops the rack straight after the tap, before its delayed close is due, and
        // runUntilIdle lets it be destroyed.
        stage.desk.current->removeFromSuperview();
        stage.desk.current.reset();
        stage.driver.runUntilIdle();
        // Time passes the delay and the close in steps, yet only the colour event ever arrives.
        stage.driver.advance(0.3);
        stage.driver.advance(0.3);
        stage.driver.advance(1);
        QCOMPARE(stage.desk.events.size(), 1);
        // The dropped rack's store write stays uncommitted.
        QVERIFY(stage.uncommitted());
    }

    // A "closed" from a rack that is no longer the desk's current one is told apart.
    void staleClosedNamesItsRack()
    {
        Stage stage;
        auto* first = stage.open<PenRackView>(Kind::Pen);
        // keep holds the first rack alive after desk.current is replaced, so its close can still
        // report.
        auto keep = stage.desk.current; // the desk has moved on, the old rack still closing
        first->closePenRack();
        stage.open<PenRackView>(Kind::Pen); // a new rack is current
        stage.driver.advance(0.3);
        QCOMPARE(stage.desk.events, QStringList { "pen closed (stale)" });
        QVERIFY(stage.desk.current);
    }
};

INKWARDEN_TEST_MAIN(TestRackViews)

} // namespace test_RackViews

#include "test_RackViews.moc"
