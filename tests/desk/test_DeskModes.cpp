// The desk's tool modes: the transitions between the eight modes, the racks a second tap opens
// and what their choices do on the desk, the return to a plain tool, the mode a desk restarts in,
// the keyboard shortcuts, and the wrist-protection switch.
#include "DeskScene.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/ShelfItem.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskRacks.h"
#include "desk/DeskToolbarView.h"
#include "desk/EraserRackView.h"
#include "desk/InkPalette.h"
#include "desk/LeavesView.h"
#include "desk/MarkerRackView.h"
#include "desk/PenRackView.h"
#include "desk/PenSizePicker.h"
#include "desk/WristProtectionMarkerView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTest>

namespace test_DeskModes {

namespace {

using Mode = DeskViewController::DeskMode;

// Distinct stored tools, with fractions that the surface must drop.
void toolSettings(ShelfItem*, ApplicationDefaults* settings)
{
    settings->setCurrentPenSize(6.7f);
    settings->setCurrentPenColor(9);
    settings->setCurrentHighlighterSize(20.9f);
    settings->setCurrentHighlighterColor(2);
    settings->setCurrentEraserSize(60);
}

// The toolbar button of each mode, by name.
QString selectedButtons(DeskToolbarView* bar)
{
    QStringList names;
    const std::pair<const char*, Button*> buttons[] = { { "pen", bar->penButton() },
        { "marker", bar->markerButton() }, { "eraser", bar->eraserButton() }, { "text", bar->textButton() },
        { "icons", bar->iconsButton() }, { "photo", bar->photoButton() },
        { "copy-paste", bar->theCopyPasteButton() } };
    for (const auto& [name, button] : buttons) {
        if (button->isSelected())
            names << name;
    }
    return names.join(',');
}

// The width in points the surface was given (at scale 1 the engine draws brushes 2 points wider).
int givenWidth(const InkSurface& ink)
{
    return int(ink.brushWidth()) - 2;
}

QPointF centreInWindow(View* view)
{
    return view->convertPointToView(view->bounds().center(), nullptr);
}

} // namespace

class TestDeskModes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // From one mode to another: the button, the surface's mode, width and colour, the stored tool.
    void transitions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("surfaceMode");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("storedTool");
        const QColor pen = InkPalette::penColor(9);
        const QColor marker = InkPalette::highlighterColor(2);
        QTest::newRow("pen to highlighter") << 0 << 1 << "marker" << 1 << 20 << marker << 1;
        QTest::newRow("highlighter to eraser keeps the colour") << 1 << 2 << "eraser" << 2 << 60 << marker << 2;
        QTest::newRow("eraser to pen") << 2 << 0 << "pen" << 0 << 6 << pen << 0;
        QTest::newRow("pen to text") << 0 << 7 << "text" << 3 << 6 << pen << 7;
        QTest::newRow("text to highlighter") << 7 << 1 << "marker" << 1 << 20 << marker << 1;
        QTest::newRow("pen to stickers leaves the surface") << 0 << 3 << "icons" << 0 << 6 << pen << 0;
        QTest::newRow("highlighter to photo library") << 1 << 4 << "photo" << 1 << 20 << marker << 1;
        QTest::newRow("eraser to camera") << 2 << 5 << "photo" << 2 << 60 << pen << 2;
        QTest::newRow("pen to clipboard") << 0 << 6 << "copy-paste" << 0 << 6 << pen << 0;
        QTest::newRow("clipboard to eraser") << 6 << 2 << "eraser" << 2 << 60 << pen << 2;
        QTest::newRow("stickers to text") << 3 << 7 << "text" << 3 << 6 << pen << 7;
        QTest::newRow("a value above 7 enters nothing") << 1 << 8 << "" << 1 << 20 << marker << 1;
    }
    void transitions()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, button);
        QFETCH(int, surfaceMode);
        QFETCH(int, width);
        QFETCH(QColor, color);
        QFETCH(int, storedTool);
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        if (from != 0)
            desk->switchMode(from);
        desk->switchMode(to);
        s.driver->runUntilIdle();
        QCOMPARE(desk->deskMode(), to);
        QCOMPARE(selectedButtons(desk->deskToolbarView()), button);
        const InkSurface& ink = desk->writingView()->ink();
        QCOMPARE(int(ink.currentWritingMode()), surfaceMode);
        QCOMPARE(givenWidth(ink), width);
        QCOMPARE(ink.color(), color);
        QCOMPARE(s.settings()->currentTool(), std::optional<int>(storedTool));
        QVERIFY(!s.uncommitted());
        QVERIFY(!desk->penRackOpen() && !desk->markerRackOpen() && !desk->eraserPickerOpen());
    }

    // A second tap on the active tool's button opens its rack under the toolbar; a third closes it.
    void retappingOpensAndClosesTheRack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pen") << 0;
        QTest::newRow("highlighter") << 1;
        QTest::newRow("eraser") << 2;
    }
    void retappingOpensAndClosesTheRack()
    {
        QFETCH(int, mode);
        DeskScene s(1);
        DeskViewController* desk = s.desk.get();
        DeskToolbarView* bar = desk->deskToolbarView();
        Button* button = mode == 0 ? bar->penButton() : mode == 1 ? bar->markerButton() : bar->eraserButton();
        auto rack = [&]() -> RackView* {
            return mode == 0 ? static_cast<RackView*>(desk->penRackView())
                : mode == 1  ? static_cast<RackView*>(desk->markerRackView())
                             : desk->eraserRackView();
        };
        auto open = [&] { return mode == 0 ? desk->penRackOpen() : mode == 1 ? desk->markerRackOpen() : desk->eraserPickerOpen(); };
        if (mode != 0)
            QVERIFY(s.driver->tapView(button));
        QVERIFY(!rack());
        QVERIFY(s.driver->tapView(button));
        QVERIFY(open());
        QVERIFY(rack());
        View* root = desk->view().get();
        QCOMPARE(root->indexOfSubview(rack()) + 1, root->indexOfSubview(desk->toolbarImageView()));
        QCOMPARE(rack()->frame(), QRectF(0, 44, 768, 960));
        s.driver->advance(0.3);
        QCOMPARE(rack()->drawerImageView()->frame(), rack()->openDrawerFrame());

        QVERIFY(s.driver->tapView(button));
        QVERIFY(rack()->isClosing());
        QVERIFY(open()); // until the drawer is up
        s.driver->advance(0.3);
        QVERIFY(!open());
        QVERIFY(!rack());
        QCOMPARE(desk->deskMode(), mode);
        QVERIFY(button->isSelected());
    }

    // Another tool's button while a rack is open closes the rack and switches at once.
    void anotherToolClosesTheOpenRack()
    {
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        desk->penButtonAction();
        QPointer<PenRackView> rack = desk->penRackView();
        QVERIFY(rack);
        s.driver->advance(0.3);
        desk->markerButtonAction();
        QCOMPARE(desk->deskMode(), 1);
        QCOMPARE(int(desk->writingView()->ink().currentWritingMode()), 1);
        QVERIFY(rack->isClosing());
        s.driver->advance(0.3);
        QVERIFY(rack.isNull());
        QVERIFY(!desk->penRackOpen());
    }

    // A colour from the rack reaches the surface and the toolbar's icon at once; the store is
    // committed only when the drawer is fully up, and then the desk lets the rack go.
    void colourChoiceCommitsAtTheEndOfTheClose_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pen") << 0;
        QTest::newRow("highlighter") << 1;
    }
    void colourChoiceCommitsAtTheEndOfTheClose()
    {
        QFETCH(int, mode);
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        if (mode == 1)
            desk->markerButtonAction();
        desk->switchMode(mode);
        s.driver->advance(0.3);
        ColorRackView* rack = mode == 0 ? static_cast<ColorRackView*>(desk->penRackView()) : desk->markerRackView();
        QPointer<ColorRackView> alive(rack);
        Button* toolButton = mode == 0 ? desk->deskToolbarView()->penButton() : desk->deskToolbarView()->markerButton();
        const qint64 iconBefore = toolButton->imageForState(ControlStateSelected).cacheKey();
        QVERIFY(!s.uncommitted());

        QVERIFY(s.driver->tapView(rack->colorButton(5)));
        const QColor chosen = mode == 0 ? InkPalette::penColor(5) : InkPalette::highlighterColor(5);
        QCOMPARE(desk->writingView()->ink().color(), chosen);
        QVERIFY(toolButton->imageForState(ControlStateSelected).cacheKey() != iconBefore);
        QVERIFY(s.uncommitted());
        s.driver->advance(0.6); // the close has begun
        QVERIFY(rack->isClosing());
        QVERIFY(s.uncommitted());
        QVERIFY(mode == 0 ? desk->penRackOpen() : desk->markerRackOpen());
        s.driver->advance(0.2);
        QVERIFY(!s.uncommitted());
        QVERIFY(alive.isNull());
        QVERIFY(!desk->penRackOpen() && !desk->markerRackOpen());
    }

    // Widths from the pickers and the eraser rack reach the surface as whole points.
    void widthChoices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("value"); // picker value, or eraser size
        QTest::addColumn<int>("width");
        QTest::newRow("pen value 5") << 0 << 5 << 6;
        QTest::newRow("highlighter value 4") << 1 << 4 << 20;
        QTest::newRow("eraser 30") << 2 << 30 << 30;
    }
    void widthChoices()
    {
        QFETCH(int, mode);
        QFETCH(int, value);
        QFETCH(int, width);
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        if (mode != 0)
            desk->switchMode(mode);
        desk->switchMode(mode);
        s.driver->advance(0.3);
        if (mode == 2) {
            QVERIFY(s.driver->tapView(desk->eraserRackView()->eraserButton(value)));
        } else {
            ColorRackView* rack = mode == 0 ? static_cast<ColorRackView*>(desk->penRackView()) : desk->markerRackView();
            View* label = rack->sizePicker()->viewWithTag(PenSizePicker::kLabelTagBase + value);
            QVERIFY(label);
            s.driver->tap(centreInWindow(label));
        }
        QCOMPARE(givenWidth(desk->writingView()->ink()), width);
        if (mode == 2) { // the eraser rack closes after a choice, and the desk commits it
            s.driver->advance(1);
            QVERIFY(!desk->eraserRackView());
            QVERIFY(!s.uncommitted());
        }
    }

    // A rack still closing when the desk goes: what it stored is committed all the same.
    void rackClosingAsTheDeskGoes()
    {
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        desk->switchMode(0);
        s.driver->advance(0.3);
        QVERIFY(s.driver->tapView(desk->penRackView()->colorButton(5)));
        QVERIFY(s.uncommitted());
        s.close();
        QVERIFY(!s.uncommitted());
        QCOMPARE(s.settings()->currentPenColor(), std::optional<int>(5));
    }

    // A late "closed" from a rack the desk does not hold changes nothing.
    void staleClosedIsIgnored()
    {
        DeskScene s(1);
        DeskViewController* desk = s.desk.get();
        desk->penButtonAction();
        PenRackView* current = desk->penRackView();
        PenRackView stale(QRectF(0, 0, 768, 1004));
        desk->racks().penRackClosed(&stale);
        QVERIFY(desk->penRackOpen());
        QCOMPARE(desk->penRackView(), current);
        QVERIFY(current->superview());
        // Closing twice reports once.
        current->closePenRack();
        current->closePenRack();
        s.driver->advance(0.3);
        QVERIFY(!desk->penRackOpen());
        QVERIFY(!desk->penRackView());
    }

    // Back to a plain tool: racks close, pending photos and regions end in pen mode, the sticker
    // and text modes stay.
    void normalizeDeskMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("after");
        QTest::newRow("pen with its rack") << 0 << 0;
        QTest::newRow("eraser with its rack") << 2 << 2;
        QTest::newRow("stickers stay") << 3 << 3;
        QTest::newRow("photo library") << 4 << 0;
        QTest::newRow("camera") << 5 << 0;
        QTest::newRow("clipboard") << 6 << 0;
        QTest::newRow("text stays") << 7 << 7;
    }
    void normalizeDeskMode()
    {
        QFETCH(int, mode);
        QFETCH(int, after);
        DeskScene s(1);
        DeskViewController* desk = s.desk.get();
        desk->switchMode(mode);
        if (mode <= 2)
            desk->switchMode(mode); // opens the rack
        desk->normalizeDeskMode();
        s.driver->advance(0.3);
        QCOMPARE(desk->deskMode(), after);
        QVERIFY(!desk->penRackView() && !desk->eraserRackView());
        const char* buttons[] = { "pen", "marker", "eraser", "icons", "photo", "photo", "copy-paste", "text" };
        QCOMPARE(selectedButtons(desk->deskToolbarView()), QString(buttons[after]));
    }

    // A desk opened again comes back in the last plain tool; transient modes come back as the pen.
    void restartRestoresThePlainTool_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("highlighter") << 1 << 1;
        QTest::newRow("eraser") << 2 << 2;
        QTest::newRow("text") << 7 << 7;
        QTest::newRow("stickers are transient") << 3 << 0;
        QTest::newRow("clipboard is transient") << 6 << 0;
    }
    void restartRestoresThePlainTool()
    {
        QFETCH(int, stored);
        QFETCH(int, mode);
        DeskScene s(1, [stored](ShelfItem*, ApplicationDefaults* settings) { settings->setCurrentTool(stored); });
        QCOMPARE(s.desk->deskMode(), mode);
        QCOMPARE(selectedButtons(s.desk->deskToolbarView()).count(','), 0);
    }

    // The keys act as their toolbar buttons, only while those could be tapped.
    void keyboardShortcuts()
    {
        DeskScene s(1, toolSettings);
        DeskViewController* desk = s.desk.get();
        QVERIFY(desk->performKeyCommand(Qt::Key_H, Qt::NoModifier));
        QCOMPARE(desk->deskMode(), 1);
        QVERIFY(desk->performKeyCommand(Qt::Key_E, Qt::NoModifier));
        QCOMPARE(desk->deskMode(), 2);
        QVERIFY(desk->performKeyCommand(Qt::Key_E, Qt::NoModifier)); // again: the rack
        QVERIFY(desk->eraserPickerOpen());
        QVERIFY(desk->performKeyCommand(Qt::Key_P, Qt::NoModifier));
        QCOMPARE(desk->deskMode(), 0);
        QVERIFY(!desk->performKeyCommand(Qt::Key_P, Qt::ShiftModifier));
        // Undo needs something to undo.
        QVERIFY(!desk->performKeyCommand(Qt::Key_Z, Qt::ControlModifier));
        s.driver->advance(0.5);
        const QPointF a = s.desk->writingView()->convertPointToView({ 100, 200 }, nullptr);
        const int id = s.driver->began(a);
        for (int i = 1; i <= 10; ++i) {
            s.driver->advance(0.01);
            s.driver->moved(id, a + QPointF(20 * i, 3 * i));
        }
        s.driver->ended(id, a + QPointF(200, 30));
        s.driver->runUntilIdle();
        QVERIFY(desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(desk->performKeyCommand(Qt::Key_Z, Qt::ControlModifier));
        s.driver->runUntilIdle();
        QVERIFY(!desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(desk->deskToolbarView()->redoButton()->isEnabled());
        QVERIFY(desk->performKeyCommand(Qt::Key_Y, Qt::ControlModifier));
        s.driver->runUntilIdle();
        QVERIFY(desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(!desk->deskToolbarView()->redoButton()->isEnabled());
    }

    // Through the window's keys, and not in a read-only notebook.
    void shortcutsReachTheDeskThroughTheWindow_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("mode");
        QTest::newRow("writable") << false << 1;
        QTest::newRow("read-only") << true << 0;
    }
    void shortcutsReachTheDeskThroughTheWindow()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, mode);
        DeskScene s(1, [readOnly](ShelfItem* notebook, ApplicationDefaults*) { notebook->setReadOnly(readOnly); });
        QGraphicsView* widget = s.window->graphicsView();
        widget->show();
        widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widget));
        QTest::keyClick(widget, Qt::Key_H);
        s.driver->runUntilIdle();
        QCOMPARE(s.desk->deskMode(), mode);
    }

    // The wrist-protection switch: the marker shows, dragging no longer turns pages, the
    // notebook keeps it, and a message blocks touches for a second.
    void wristProtectionSwitch()
    {
        DeskScene s(1);
        DeskViewController* desk = s.desk.get();
        desk->penButtonAction(); // a rack open: the switch closes it first
        desk->wristProtectionButtonAction();
        QVERIFY(desk->deskToolbarView()->wristProtectionButton()->isSelected());
        QVERIFY(!desk->wristProtectionMarker()->isHidden());
        QVERIFY(!desk->pageCurlView()->canTurnPage());
        QVERIFY(desk->writingView()->ink().wristProtectionOn());
        QCOMPARE(s.notebook->wristProtectionOn(), std::optional<bool>(true));
        QVERIFY(!desk->auxNavigator()->isHidden());
        QVERIFY(!desk->view()->isUserInteractionEnabled());
        const QList<SmartMessageView*> messages = s.driver->findViews<SmartMessageView>();
        QCOMPARE(messages.size(), 1);
        QVERIFY(localized("WristProtectionOn") != "WristProtectionOn"); // a text of the string table
        s.driver->advance(1.5);
        QVERIFY(desk->view()->isUserInteractionEnabled());
        QVERIFY(!desk->penRackOpen());

        desk->wristProtectionButtonAction();
        s.driver->advance(1.5);
        QVERIFY(desk->wristProtectionMarker()->isHidden());
        QVERIFY(desk->pageCurlView()->canTurnPage());
        QCOMPARE(s.notebook->wristProtectionOn(), std::optional<bool>(false));
    }

    // Moving the marker sets the writing position of the orientation the page is held in.
    void markerMoves_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QList<float>>("positions"); // portrait, landscape, landscape inverted
        QTest::newRow("portrait") << 1 << false << QList<float> { 800, 64, 64 };
        QTest::newRow("landscape") << 3 << false << QList<float> { 800, 100, 64 };
        QTest::newRow("landscape inverted") << 4 << true << QList<float> { 800, 64, 100 };
    }
    void markerMoves()
    {
        QFETCH(int, orientation);
        QFETCH(bool, inverted);
        QFETCH(QList<float>, positions);
        DeskScene s(1, [inverted](ShelfItem* notebook, ApplicationDefaults*) { notebook->setIsInverted(inverted); });
        if (orientation != 1)
            s.rotate(orientation);
        const InkSurface& ink = s.desk->writingView()->ink();
        s.desk->wristProtectionMarkerMoved(orientation == 1 ? 138 : 174);
        QCOMPARE(ink.writingPosition(), positions[0]);
        QCOMPARE(ink.writingPositionLanscape(), positions[1]);
        QCOMPARE(ink.writingPositionLanscapeInverted(), positions[2]);
        QVERIFY(!ink.isDirty()); // the blank page past the last is not stored for it
    }

    // On a stored page the new position marks the page for saving.
    void markerMovedOnAStoredPage()
    {
        DeskScene s(1);
        DeskViewController* desk = s.desk.get();
        const QPointF a = desk->writingView()->convertPointToView({ 100, 200 }, nullptr);
        const int id = s.driver->began(a);
        s.driver->advance(0.05);
        s.driver->moved(id, a + QPointF(120, 10));
        s.driver->ended(id, a + QPointF(200, 20));
        s.driver->runUntilIdle();
        desk->pageCurlView()->jumpToNextPage();
        s.driver->advance(2);
        desk->pageCurlView()->jumpToPreviousPage();
        s.driver->advance(2);
        QCOMPARE(desk->pageCurlView()->currentPageIndex(), 0u);
        QVERIFY(!desk->writingView()->ink().isDirty());
        desk->wristProtectionMarkerMoved(300);
        QVERIFY(desk->writingView()->ink().isDirty());
        QCOMPARE(desk->writingView()->ink().writingPosition(), 638.0f);
    }
};

INKWARDEN_TEST_MAIN(TestDeskModes)

} // namespace test_DeskModes

#include "test_DeskModes.moc"
