// Zoom mode on the desk: the panel and the target come and go with the zoom button; a stroke
// written in the panel lands under the target where it was written, in portrait and landscape, at
// each factor; the target's size and its place per page; autoscroll on the clock and what stops
// it; the panel's drag sizing; the pen keys; what modes, the eraser and strokes left open do.
#include "DeskScene.h"
#include "DeskZoomStage.h"
#include "desk/DeskRacks.h"
#include "desk/DeskZoomController.h"
#include "desk/InkPalette.h"
#include "desk/ZoomBordersView.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "desk/ZoomSettingsViewController.h"
#include "ink/ZoomGLView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SegmentedControl.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_DeskZoom {

namespace {

using desk_zoom_stage::Zoom;
using desk_zoom_stage::zoomSettings;

bool near(QPointF a, QPointF b, double tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

QString text(QPointF p)
{
    return QString("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
}

} // namespace

class TestDeskZoom : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        TestAccess::setInstantAnimations(false);
        RunLoop::main().runUntilIdle();
    }

    void zoomButtonOpensAndClosesThePanel()
    {
        DeskScene s(2, zoomSettings(400, 3.0f));
        Zoom z { s };
        QVERIFY(s.desk->deskToolbarView()->zoomButton()->isEnabled());
        z.toggle();
        QVERIFY(z.panel());
        QVERIFY(s.desk->deskToolbarView()->zoomButton()->isSelected());
        QVERIFY(s.notebook->zoomModeActive().value_or(false));
        QVERIFY(!s.uncommitted());
        // 400 + 50 at the bottom of the root view, kept free below the page.
        const QRectF root = s.desk->view()->bounds();
        QCOMPARE(z.panel()->frame(), QRectF(0, root.height() - 450, root.width(), 450));
        QCOMPARE(s.desk->desktopView()->accessoryHeight(), 450.0f);
        QCOMPARE(z.view()->frame(), QRectF(10, 40, 698, 400));
        QCOMPARE(z.target(), QRectF(40, 0, 233, 134)); // a page without a stored place: margin, first line
        QCOMPARE(s.desk->writingView()->zoomGLView(), z.view());
        QCOMPARE(z.panel()->pageNumberLabel()->text(), StringFormat::format(localized("NofNAlt"), 1, 1));
        z.toggle();
        QVERIFY(!z.panel());
        QVERIFY(!z.overlay());
        QVERIFY(!s.desk->writingView()->zoomGLView());
        QCOMPARE(s.desk->desktopView()->accessoryHeight(), 0.0f);
        QVERIFY(!s.notebook->zoomModeActive().value_or(true));
    }

    void notebookLeftInZoomModeOpensInIt()
    {
        DeskScene s(2, [](ShelfItem* notebook, ApplicationDefaults*) { notebook->setZoomModeActive(true); });
        s.driver->runUntilIdle();
        QVERIFY(s.desk->zoomController().isZoomModeOn());
    }

    // A stroke written in the panel lands under the target where it was written: the offset in
    // the panel divided by the factor, from the target's corner, with the screen's axes.
    void strokeLandsUnderTheTarget_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<float>("factor");
        QTest::newRow("portrait 2.0") << 1 << 2.0f;
        QTest::newRow("portrait 3.0") << 1 << 3.0f;
        QTest::newRow("portrait 1.5") << 1 << 1.5f;
        QTest::newRow("landscape right 2.0") << 3 << 2.0f;
        QTest::newRow("landscape left 3.0") << 4 << 3.0f;
        QTest::newRow("upside down 2.5") << 2 << 2.5f;
    }
    void strokeLandsUnderTheTarget()
    {
        QFETCH(int, orientation);
        QFETCH(float, factor);
        DeskScene s(2, zoomSettings(300, factor), orientation);
        Zoom z { s };
        z.toggle();
        z.controller().setZoomAreaPosition(QPointF(200, 300));
        QCOMPARE(z.target().topLeft(), QPointF(200, 300));
        MouseDriver mouse(s.window.get(), s.driver.get());
        const QPointF a(150, 90), b(210, 90);
        mouse.drag(z.inWindow(a), z.inWindow(b));
        s.driver->runUntilIdle();
        const QRectF ink = z.inkInOverlay();
        QVERIFY(!ink.isEmpty());
        const QPointF expected = z.target().topLeft() + (a + b) / 2 / factor;
        QVERIFY2(near(ink.center(), expected, 3), qPrintable(text(ink.center()) + " vs " + text(expected)));
        QVERIFY2(qAbs(ink.width() - 60 / factor) < 8, qPrintable(QString::number(ink.width())));
    }

    void targetSizeFollowsTheFactor_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("3.0") << 3.0f << QSizeF(233, 134);
        QTest::newRow("2.0") << 2.0f << QSizeF(349, 200);
        // Stored out of range: the desk's range holds.
        QTest::newRow("9.0 stored") << 9.0f << QSizeF(233, 134);
        QTest::newRow("1.0 stored") << 1.0f << QSizeF(537, 308);
    }
    void targetSizeFollowsTheFactor()
    {
        QFETCH(float, factor);
        QFETCH(QSizeF, size);
        DeskScene s(2, zoomSettings(400, factor));
        Zoom z { s };
        z.toggle();
        QCOMPARE(z.target().size(), size);
        // A factor from the settings popover: T takes its regular size for it, stored at once.
        s.notebook->setZoomFactor(2.5f);
        z.panel()->zoomSettingsZoomFactorChanged();
        QCOMPARE(z.view()->zoomFactor(), 2.5f);
        QCOMPARE(z.target().size(), QSizeF(280, 160));
        QCOMPARE(z.panel()->zoomBordersView()->lineHeight(), 125);
        QVERIFY(!s.uncommitted());
    }

    // The target's place is kept per page: a page left in zoom mode stores it; a page without a
    // record, or one stored at (0, 0), starts at the margin of the first line.
    void targetPlacePerPage()
    {
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        z.toggle();
        z.controller().setZoomAreaPosition(QPointF(120, 300));
        z.write(QPointF(100, 100), QPointF(200, 100));
        z.turnPage(true);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        QCOMPARE(z.target().topLeft(), QPointF(40, 0));
        z.write(QPointF(100, 100), QPointF(200, 100));
        z.controller().setZoomAreaPosition(QPointF(0, 0));
        z.turnPage(false);
        QCOMPARE(z.target().topLeft(), QPointF(120, 300));
        z.turnPage(true);
        QCOMPARE(z.target().topLeft(), QPointF(40, 0)); // stored (0, 0) means none
        // A stored place beyond the limits is pulled back.
        z.controller().setZoomAreaPosition(QPointF(700, 860));
        QCOMPARE(z.target().topLeft(), QPointF(736 - 349, 864 - 50));
    }

    // A stroke that ends in the autoscroll zone arms it; the target pans right 0.5 s after the
    // last stroke ends, each stroke begun meanwhile postpones it.
    void autoscrollOnTheClock()
    {
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        z.toggle();
        z.controller().setZoomAreaPosition(QPointF(100, 100));
        const QRectF before = z.target();
        QCOMPARE(before.width(), 349.0);
        // Ends 60 zoom points left of the view's right end: 30 overlay points inside T, in a
        // zone of 100 / 2 - 5 = 45.
        z.write(QPointF(400, 100), QPointF(638, 100));
        QVERIFY(z.controller().autoscrollTimerSet());
        // The panel's undo and redo keys follow the toolbar's.
        QVERIFY(s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(z.panel()->undoButton()->isEnabled());
        QVERIFY(!z.panel()->redoButton()->isEnabled());
        s.driver->advance(0.3);
        QCOMPARE(z.target(), before);
        // A stroke begun within the 0.5 s postpones the pan to 0.5 s after its own end.
        const int id = z.write(QPointF(300, 150), QPointF(350, 150), false);
        QVERIFY(!z.controller().autoscrollPending());
        s.driver->advance(0.4);
        s.driver->ended(id, z.inWindow(QPointF(350, 150)));
        s.driver->advance(0.45);
        QCOMPARE(z.target(), before);
        const double written = s.desk->writingView()->ink().impactedRect().right();
        s.driver->advance(0.1);
        QVERIFY(!z.controller().autoscrollTimerSet());
        QVERIFY2(qAbs(z.target().x() - (100 + 0.8 * (written - 100))) < 2, qPrintable(QString::number(z.target().x())));
        // A stroke well inside T arms nothing.
        const QRectF moved = z.target();
        z.write(QPointF(50, 100), QPointF(150, 100));
        QVERIFY(!z.controller().autoscrollTimerSet());
        s.driver->advance(1);
        QCOMPARE(z.target(), moved);
    }

    void autoscrollStops_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("zoom mode ends") << "off";
        QTest::newRow("the page turns") << "turn";
        QTest::newRow("the desk goes") << "close";
    }
    void autoscrollStops()
    {
        QFETCH(QString, what);
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        z.toggle();
        z.controller().setZoomAreaPosition(QPointF(100, 100));
        z.write(QPointF(400, 100), QPointF(640, 100));
        QVERIFY(z.controller().autoscrollPending());
        if (what == "off") {
            z.toggle();
            QVERIFY(!z.controller().autoscrollPending());
            s.driver->advance(1);
            QVERIFY(!z.panel());
            return;
        }
        if (what == "turn") {
            z.turnPage(true);
            QVERIFY(!z.controller().autoscrollPending());
            s.driver->advance(1);
            QCOMPARE(z.target().topLeft(), QPointF(40, 0));
            return;
        }
        s.close();
        s.driver->advance(1); // nothing fires into the desk that went
        QVERIFY(!s.desk);
    }

    // The handle resizes the panel upward with its bottom fixed, from 200 to 450 points; the
    // height is stored when the drag ends. The pointer sets the zone from 10 to 300.
    void panelDragSizing_data()
    {
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("height");
        QTest::newRow("up 100") << -100.0 << 400.0;
        QTest::newRow("far up") << -400.0 << 450.0;
        QTest::newRow("far down") << 300.0 << 200.0;
    }
    void panelDragSizing()
    {
        QFETCH(double, dy);
        QFETCH(double, height);
        DeskScene s(2, zoomSettings(250, 2.0f));
        Zoom z { s };
        z.toggle();
        const double bottom = z.panel()->frame().bottom();
        QCOMPARE(z.panel()->frame().height(), 300.0);
        const QRectF handle = z.panel()->heightChangerImageView()->frame();
        // 7 points left of the handle still takes it.
        const QPointF start = z.panel()->convertPointToView(QPointF(handle.left() - 7, handle.center().y()), nullptr);
        const int id = s.driver->began(start);
        for (int i = 1; i <= 4; ++i)
            s.driver->moved(id, start + QPointF(0, dy * i / 4));
        QCOMPARE(s.notebook->zoomWindowHeight().value_or(0), 250);
        s.driver->ended(id, start + QPointF(0, dy));
        s.driver->runUntilIdle();
        QCOMPARE(z.panel()->frame().height(), height);
        QCOMPARE(z.panel()->frame().bottom(), bottom);
        QCOMPARE(z.view()->frame().height(), height - 50);
        QCOMPARE(s.notebook->zoomWindowHeight().value_or(0), int(height - 50));
        QCOMPARE(z.target().height(), std::ceil((height - 50) / 2));
        QVERIFY(!s.uncommitted());

        // The autoscroll pointer: 20 left widens the zone by 20; it never passes 300.
        const QPointF pointer = z.panel()->convertPointToView(z.panel()->autoscrollSlider()->frame().center(), nullptr);
        const int p = s.driver->began(pointer);
        s.driver->moved(p, pointer - QPointF(20, 0));
        QCOMPARE(z.panel()->zoomBordersView()->autoscrollWidth(), 120);
        QCOMPARE(s.notebook->zoomAutoscrollWidth().value_or(0), 100);
        s.driver->moved(p, pointer - QPointF(400, 0));
        s.driver->ended(p, pointer - QPointF(400, 0));
        QCOMPARE(z.panel()->zoomBordersView()->autoscrollWidth(), 300);
        QCOMPARE(s.notebook->zoomAutoscrollWidth().value_or(0), 300);
    }

    // The three pen keys (colours 16, 9, 0; the current pen colour 16).
    void penKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("rackChoice"); // a colour chosen in the pen rack afterwards, -1: none
        QTest::addColumn<bool>("rackOpens");
        QTest::addColumn<int>("penColor");
        QTest::addColumn<QList<int>>("keyColors");
        QTest::newRow("unselected key takes its colour") << 0 << 2 << -1 << false << 9 << QList<int> { 16, 9, 0 };
        QTest::newRow("selected key opens the rack") << 0 << 1 << -1 << true << 16 << QList<int> { 16, 9, 0 };
        QTest::newRow("the rack's choice goes to the key") << 0 << 1 << 5 << true << 5 << QList<int> { 5, 9, 0 };
        QTest::newRow("a colour on another key is not copied") << 0 << 1 << 9 << true << 9 << QList<int> { 16, 9, 0 };
        QTest::newRow("from the highlighter: pen with the key's colour") << 1 << 1 << -1 << false << 16 << QList<int> { 16, 9, 0 };
        QTest::newRow("from the eraser, key 3") << 2 << 3 << -1 << false << 0 << QList<int> { 16, 9, 0 };
    }
    void penKeys()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(int, rackChoice);
        QFETCH(bool, rackOpens);
        QFETCH(int, penColor);
        QFETCH(QList<int>, keyColors);
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        z.toggle();
        if (mode != 0)
            s.desk->switchMode(mode);
        QVERIFY(z.panel()->penColorButton(1)->isSelected() == (mode == 0));
        s.driver->tapView(z.panel()->penColorButton(key));
        s.driver->runUntilIdle();
        QCOMPARE(s.desk->deskMode(), 0);
        QCOMPARE(s.desk->penRackOpen(), rackOpens);
        if (rackChoice >= 0) {
            s.settings()->setCurrentPenColor(rackChoice);
            s.desk->racks().penColorSelected(InkPalette::penColor(rackChoice));
        }
        QCOMPARE(s.settings()->currentPenColor().value_or(-1), penColor);
        QCOMPARE((QList<int> { s.settings()->zoomPenColor1().value_or(-1), s.settings()->zoomPenColor2().value_or(-1),
                     s.settings()->zoomPenColor3().value_or(-1) }),
            keyColors);
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(z.panel()->penColorButton(k)->isSelected(), keyColors[k - 1] == penColor);
            QCOMPARE(z.panel()->penColorSwatch(k)->backgroundColor(), InkPalette::penColor(keyColors[k - 1]));
        }
        QCOMPARE(s.desk->writingView()->ink().color().rgb(), InkPalette::penColor(penColor).rgb());
    }

    // Zoom lives with the pen, highlighter and eraser only; the eraser is smaller by the factor.
    void modesAndTheEraser()
    {
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        s.desk->switchMode(DeskViewController::DeskModeText);
        z.toggle();
        QCOMPARE(s.desk->deskMode(), 0);
        QVERIFY(z.panel());
        InkSurface& ink = s.desk->writingView()->ink();
        s.desk->switchMode(DeskViewController::DeskModeEraser);
        QCOMPARE(ink.brushWidth(), 22u * 2); // 45 / 2.0, in pixels at scale 2
        QVERIFY(z.panel()->erasorButton()->isSelected());
        s.desk->racks().eraserSizeSelected(60);
        QCOMPARE(ink.brushWidth(), 30u * 2);
        z.toggle();
        QCOMPARE(ink.brushWidth(), 45u * 2);
        z.toggle();
        QCOMPARE(ink.brushWidth(), 22u * 2);
        // A placing mode closes zoom and leaves it on for the next opening.
        s.desk->switchMode(DeskViewController::DeskModeStickers);
        QVERIFY(!z.panel());
        QVERIFY(s.notebook->zoomModeActive().value_or(false));
        QCOMPARE(s.desk->deskMode(), int(DeskViewController::DeskModeStickers));
    }

    // The settings key opens the popover once; what it changes reaches the desk: a factor step
    // resizes the target, a line spacing moves the guide, the pan keys go to the left.
    void settingsPopoverChangesReachTheDesk()
    {
        DeskScene s(2, zoomSettings(400, 2.0f));
        Zoom z { s };
        z.toggle();
        Button* key = z.panel()->settingsButton();
        QVERIFY(s.driver->tapView(key));
        s.driver->runUntilIdle();
        PopoverController* popover = z.panel()->zoomSettingsPopover();
        QVERIFY(popover && popover->isPopoverVisible());
        // The key's action again while it shows (a tap outside the popover only closes it).
        z.panel()->settingsButtonAction();
        s.driver->runUntilIdle();
        QCOMPARE(z.panel()->zoomSettingsPopover(), popover);
        QVERIFY(popover->isPopoverVisible());
        auto* settings = dynamic_cast<ZoomSettingsViewController*>(popover->contentViewController());
        QVERIFY(settings);
        QVERIFY(s.driver->tapView(settings->zoomFactorButton(1)));
        s.driver->runUntilIdle();
        QCOMPARE(s.notebook->zoomFactor().value_or(0), 2.5f);
        QCOMPARE(z.view()->zoomFactor(), 2.5f);
        QCOMPARE(z.target().size(), QSizeF(280, 160));
        settings->adjustLineHeight(10);
        s.driver->runUntilIdle();
        QCOMPARE(z.overlay()->lineHeight(), 60);
        QCOMPARE(z.panel()->zoomBordersView()->lineHeight(), 150);
        settings->buttonsPositionControl()->setSelectedSegmentIndex(0);
        settings->zoomButtonPositionChangedAction(settings->buttonsPositionControl());
        QVERIFY(s.settings()->zoomButtonPositionLeft().value_or(false));
        QVERIFY(z.panel()->buttonsToLeft());
        s.driver->flush();
        QCOMPARE(z.panel()->zoomButtonsView()->frame().x(), 5.0);
        QCOMPARE(z.view()->frame().x(), 60.0);
        QCOMPARE(z.panel()->undoButton()->frame().x(), 65.0);
        QCOMPARE(z.view()->frame().width(), 698.0);
        // Leaving zoom mode takes the popover with it (released at the end of the turn).
        z.controller().zoomButtonAction();
        QVERIFY(!popover->isPopoverVisible());
        s.driver->runUntilIdle();
    }

    // A stroke still being written when the panel closes or the page turns is ended, so the
    // page keeps it and page turning is never left blocked.
    void strokeLeftOpenIsEnded_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("close key") << "close";
        QTest::newRow("next-page key") << "page";
    }
    void strokeLeftOpenIsEnded()
    {
        QFETCH(QString, what);
        DeskScene s(2, zoomSettings(300, 2.0f));
        Zoom z { s };
        z.toggle();
        z.write(QPointF(100, 100), QPointF(200, 100));
        const int id = z.write(QPointF(100, 150), QPointF(300, 150), false);
        QVERIFY(s.desk->writingView()->ink().strokeInProgress());
        const QPointF later = z.inWindow(QPointF(350, 300));
        Button* key = what == "close" ? z.panel()->closeButton() : z.panel()->nextPageKey();
        const QPointF at = key->convertPointToView(key->bounds().center(), nullptr);
        const int tap = s.driver->began(at);
        s.driver->ended(tap, at);
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QVERIFY(!s.desk->writingView()->ink().strokeInProgress());
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        s.driver->moved(id, later);
        s.driver->ended(id, later);
        s.driver->runUntilIdle();
        QVERIFY(!s.desk->writingView()->ink().strokeInProgress());
        if (what == "page") {
            QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
            QVERIFY(inkBounds(s.desk->writingView()->ink().getUIImage()).isEmpty());
            QCOMPARE(s.storedPages().size(), 1);
        } else {
            QVERIFY(!z.panel());
            QCOMPARE(inkBounds(s.desk->writingView()->ink().getUIImage()).height() > 20, true);
        }
    }
};

INKWARDEN_TEST_MAIN(TestDeskZoom)

} // namespace test_DeskZoom

#include "test_DeskZoom.moc"
