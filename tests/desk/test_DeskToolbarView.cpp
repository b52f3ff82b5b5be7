/*
 * Tests for the desk toolbar. Each test builds a toolbar with a target that records every action,
 * then taps its buttons and checks the toolbar's frames, pictures, panel layout, read-only mode,
 * the pen and highlighter icons drawn from the stored colours, the fade-in, the button turn in
 * landscape, and what happens once the target is gone. Most tests share the Stage fixture, which
 * creates the toolbar in its constructor body. By then the store, the target, the window and the
 * driver already exist, because members are initialised in the order they are declared.
 */
#include "core/store/ApplicationDefaults.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/DeskToolbarView.h"
#include "desk/InkPalette.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_DeskToolbarView {

namespace {

// Records the name of every action it receives.
class RecordingTarget : public DeskToolbarTarget {
public:
    // Each tap appends one name, in order. Tests compare the whole list, so a missing call, an
    // extra call or a duplicate call fails them.
    QStringList actions;
    void backToShelfButtonAction() override { actions << "backToShelf"; }
    void undoButtonAction() override { actions << "undo"; }
    void redoButtonAction() override { actions << "redo"; }
    void debuggingButtonAction1() override { actions << "debugging1"; }
    void penButtonAction() override { actions << "pen"; }
    void markerButtonAction() override { actions << "marker"; }
    void eraserButtonAction() override { actions << "eraser"; }
    void textButtonAction() override { actions << "text"; }
    void iconsButtonAction() override { actions << "icons"; }
    void photoButtonAction() override { actions << "photo"; }
    void copyPasteButtonAction() override { actions << "copyPaste"; }
    void wristProtectionButtonAction() override { actions << "wristProtection"; }
    void zoomButtonAction() override { actions << "zoom"; }
    void settingsButtonAction() override { actions << "settings"; }
    void finderButtonAction() override { actions << "finder"; }
};

using ButtonOf = Button* (DeskToolbarView::*)() const;

// Tests create a fresh Stage each time, so no target actions or toolbar state carry over from one
// test or data row to the next.
struct Stage {
    ThemeStoreFixture store;
    RecordingTarget target;
    Window window;
    // This must stay declared after window: the driver takes the window's address during member
    // initialisation.
    TestDriver driver { &window };
    std::shared_ptr<DeskToolbarView> toolbar;
    explicit Stage(double width = 768)
    {
        toolbar = std::make_shared<DeskToolbarView>(QRectF(0, 20, width, 44), &target);
        toolbar->debuggingButton1()->setHidden(true); // as the desk does right after creating it
        window.addSubview(toolbar);
        // Settles pending work, then advances half a second so the panels' fade-in can run before
        // a test inspects or taps the buttons.
        driver.runUntilIdle();
        driver.advance(0.5);
        driver.flush();
    }
};

// The colour in the middle of the selected pen or highlighter icon's colour window.
QColor windowColour(Button* button)
{
    // The sample point is given in points and scaled by the icon's device pixel ratio. At ratio 2,
    // (15.5, 8.5) becomes pixel (31, 17).
    const QImage icon = button->imageForState(ControlStateSelected);
    const double s = icon.devicePixelRatio();
    return ImageFixtures::pixel(icon, int(15.5 * s), int(8.5 * s));
}

} // namespace

} // namespace test_DeskToolbarView
// Q_DECLARE_METATYPE has to appear outside every namespace, so the namespace is closed and then
// reopened around it. Without it, addColumn<ButtonOf> and QFETCH cannot carry the member pointer.
Q_DECLARE_METATYPE(test_DeskToolbarView::ButtonOf)
namespace test_DeskToolbarView {

class TestDeskToolbarView : public QObject {
    Q_OBJECT
private slots:
    // Each button, where it sits in its group, its pictures and the action it sends.
    void buttons_data()
    {
        // Columns: the accessor to call, the x offset inside the button's panel, the normal
        // picture's file name, a second control state, and that state's file name. An empty name
        // means the picture is generated. The last column is the action name the tap must send.
        QTest::addColumn<ButtonOf>("button");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("action");

        // Each row checks one extra state. The shelf, settings and finder rows check highlighted;
        // the undo and redo rows check disabled; all the others check selected.
        const int hi = ControlStateHighlighted, dis = ControlStateDisabled, sel = ControlStateSelected;
        QTest::newRow("shelf") << ButtonOf(&DeskToolbarView::backToShelfButton) << 0.0 << "shelf-sel" << hi
                               << "shelf" << "backToShelf";
        QTest::newRow("undo") << ButtonOf(&DeskToolbarView::undoButton) << 70.0 << "undo-sel" << dis << "undo"
                              << "undo";
        QTest::newRow("redo") << ButtonOf(&DeskToolbarView::redoButton) << 110.0 << "redo-sel" << dis << "redo"
                              << "redo";
        // Pen and marker have no file for the selected state. Their selected icon is generated
        // from the stored colour, so the test only checks that it exists.
        QTest::newRow("pen") << ButtonOf(&DeskToolbarView::penButton) << 0.0 << "pen" << sel << "" << "pen";
        QTest::newRow("marker") << ButtonOf(&DeskToolbarView::markerButton) << 40.0 << "highlight" << sel << ""
                                << "marker";
        QTest::newRow("eraser") << ButtonOf(&DeskToolbarView::eraserButton) << 80.0 << "eraser" << sel
                                << "eraser-sel" << "eraser";
        QTest::newRow("text") << ButtonOf(&DeskToolbarView::textButton) << 120.0 << "text" << sel << "text-sel"
                              << "text";
        QTest::newRow("icons") << ButtonOf(&DeskToolbarView::iconsButton) << 160.0 << "icons" << sel
                               << "icons-sel" << "icons";
        QTest::newRow("photo") << ButtonOf(&DeskToolbarView::photoButton) << 200.0 << "photos" << sel
                               << "photos-sel" << "photo";
        // x starts again at 0 in each panel. The left panel holds 0, 70 and 110. The centre and
        // right panels step by 40 from 0.
        QTest::newRow("cut") << ButtonOf(&DeskToolbarView::theCopyPasteButton) << 0.0 << "cut" << sel << "cut-sel"
                             << "copyPaste";
        QTest::newRow("wrist") << ButtonOf(&DeskToolbarView::wristProtectionButton) << 40.0 << "wrist" << sel
                               << "wrist-sel" << "wristProtection";
        QTest::newRow("zoom") << ButtonOf(&DeskToolbarView::zoomButton) << 80.0 << "zoom" << sel << "zoom-sel"
                              << "zoom";
        QTest::newRow("settings") << ButtonOf(&DeskToolbarView::settingsButton) << 120.0 << "studio-sel" << hi
                                  << "studio" << "settings";
        QTest::newRow("finder") << ButtonOf(&DeskToolbarView::thumbnailsButton) << 160.0 << "finder-sel" << hi
                                << "finder" << "finder";
    }
    void buttons()
    {
        QFETCH(ButtonOf, button);
        QFETCH(double, x);
        QFETCH(QString, normal);
        QFETCH(int, state);
        QFETCH(QString, other);
        QFETCH(QString, action);
        Stage stage;
        // Calls the row's accessor through the member pointer on this stage's toolbar.
        Button* b = (stage.toolbar.get()->*button)();
        // The frame is relative to the button's panel, not the toolbar, and every button is 40 by
        // 44 points.
        QCOMPARE(b->frame(), QRectF(x, 0, 40, 44));
        QVERIFY(b->showsTouchWhenHighlighted());
        const QImage normalImage = b->imageForState(ControlStateNormal);
        QVERIFY(!normalImage.isNull());
        // 40 by 44 points at ratio 2 means the picture must be 80 by 88 pixels, which matches the
        // bundled 2x files.
        QCOMPARE(Image::pointSize(normalImage), QSizeF(40, 44));
        QCOMPARE(normalImage.devicePixelRatio(), 2.0);
        QCOMPARE(normalImage, Bundle::imageFromFile(normal + ".png"));
        if (!other.isEmpty())
            QCOMPARE(b->imageForState(state), Bundle::imageFromFile(other + ".png"));
        else
            QVERIFY(!b->imageForState(state).isNull()); // the generated colour icon

        QVERIFY(stage.driver.tapView(b));
        // A single tap must send exactly that button's action and nothing else.
        QCOMPARE(stage.target.actions, QStringList { action });
    }

    // Both buttons keep their pictures when disabled, and a disabled button sends nothing even
    // when tapped.
    void undoAndRedoKeepTheirOwnDisabledLook()
    {
        Stage stage;
        for (Button* b : { stage.toolbar->undoButton(), stage.toolbar->redoButton() }) {
            QVERIFY(!b->adjustsImageWhenDisabled());
            b->setEnabled(false);
            stage.driver.tapView(b);
        }
        QVERIFY(stage.target.actions.isEmpty());
    }

    // Centre group re-centred, right group 10 points from the right edge, left group fixed.
    void layout_data()
    {
        QTest::addColumn<double>("createdWidth");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("centreX");
        QTest::addColumn<double>("rightX");

        // Worked values: the centre panel is 240 wide, so (768 − 240) / 2 = 264 and (1024 − 240) /
        // 2 = 392. The right panel is 200 wide and sits 10 from the edge, so 768 − 10 − 200 = 558
        // and 1024 − 210 = 814.
        QTest::newRow("768") << 768.0 << 768.0 << 264.0 << 558.0;
        QTest::newRow("1024 from creation") << 1024.0 << 1024.0 << 392.0 << 814.0;
        // These two rows check that changing the width after creation lays the panels out exactly
        // as creating the toolbar at that width does.
        QTest::newRow("grown to 1024") << 768.0 << 1024.0 << 392.0 << 814.0;
        QTest::newRow("shrunk back to 768") << 1024.0 << 768.0 << 264.0 << 558.0;
    }
    void layout()
    {
        QFETCH(double, createdWidth);
        QFETCH(double, width);
        QFETCH(double, centreX);
        QFETCH(double, rightX);
        Stage stage(createdWidth);
        stage.toolbar->setFrame(QRectF(0, 20, width, 44));
        // Forces the layout to happen now, so the frames read below reflect the new width.
        stage.toolbar->layoutIfNeeded();
        QCOMPARE(stage.toolbar->leftPanelView()->frame(), QRectF(10, 0, 220, 44));
        QCOMPARE(stage.toolbar->centerPanelView()->frame(), QRectF(centreX, 0, 240, 44));
        QCOMPARE(stage.toolbar->rightPanelView()->frame(), QRectF(rightX, 0, 200, 44));
    }

    void readOnlyShowsOnlyShelfSettingsAndFinder()
    {
        Stage stage;
        DeskToolbarView* t = stage.toolbar.get();
        // All fourteen buttons are tapped. Only the three kept buttons may reach the target, and
        // they arrive in the order they were tapped.
        t->hideEditButtons();
        QStringList tapped;
        for (Button* b : { t->backToShelfButton(), t->undoButton(), t->redoButton(), t->penButton(),
                 t->markerButton(), t->eraserButton(), t->textButton(), t->iconsButton(), t->photoButton(),
                 t->theCopyPasteButton(), t->wristProtectionButton(), t->zoomButton(), t->settingsButton(),
                 t->thumbnailsButton() })
            stage.driver.tapView(b);
        QCOMPARE(stage.target.actions, (QStringList { "backToShelf", "settings", "finder" }));
        QVERIFY(t->centerPanelView()->isHidden());

        // After unhiding, buttons from both the right and the centre panels must send their
        // actions again.
        t->unhideEditButtons();
        stage.target.actions.clear();
        QVERIFY(stage.driver.tapView(t->zoomButton()));
        QVERIFY(stage.driver.tapView(t->penButton()));
        QCOMPARE(stage.target.actions, (QStringList { "zoom", "pen" }));
    }

    // The selected pen icon shows the stored colour through its window; the rest is the base.
    void selectedPenIconShowsStoredColour_data()
    {
        // stored is the raw colour index written to the settings. The damaged rows show an
        // out-of-range value giving the same colour as the end it is clamped to: 40 gives the
        // black of 16, −2 gives the red of 0, and highlighter 12 gives index 7.
        QTest::addColumn<bool>("pen");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("pen 16 black") << true << 16 << QColor(0, 0, 0);
        QTest::newRow("pen 14 white") << true << 14 << QColor(255, 255, 255);
        QTest::newRow("pen 0 red") << true << 0 << QColor(0xED, 0x1C, 0x24);
        QTest::newRow("pen 40 damaged: clamped to black") << true << 40 << QColor(0, 0, 0);
        QTest::newRow("pen -2 damaged: clamped to red") << true << -2 << QColor(0xED, 0x1C, 0x24);
        QTest::newRow("highlighter 3") << false << 3 << QColor(0xFF, 0x00, 0x42);
        QTest::newRow("highlighter 12 damaged: clamped to 7") << false << 12 << QColor(0x2A, 0xFF, 0x00);
    }
    void selectedPenIconShowsStoredColour()
    {
        QFETCH(bool, pen);
        QFETCH(int, stored);
        QFETCH(QColor, expected);
        Stage stage;
        if (pen) {
            // The stored value is written first and the refresh comes after it, so the icon is
            // rebuilt from the new value.
            stage.store.settings()->setCurrentPenColor(stored);
            stage.toolbar->refreshSelectedPenColor();
        } else {
            stage.store.settings()->setCurrentHighlighterColor(stored);
            stage.toolbar->refreshSelectedMarkerColor();
        }
        Button* b = pen ? stage.toolbar->penButton() : stage.toolbar->markerButton();
        // Allows a difference of 1 per channel. On failure, the message shows the sampled colour's
        // name.
        QVERIFY2(ImageFixtures::near(windowColour(b), expected, 1), qPrintable(windowColour(b).name()));
        const QImage icon = b->imageForState(ControlStateSelected);
        const QImage base = Bundle::imageFromFile(pen ? "pen-sel.png" : "highlight-sel.png");
        QCOMPARE(icon.size(), base.size());
        QCOMPARE(icon.devicePixelRatio(), base.devicePixelRatio());
        // Outside the window the picture is the base's (a corner and the glyph's middle).
        for (const QPoint px : { QPoint(2, 2), QPoint(56, 40) })
            QVERIFY(ImageFixtures::near(ImageFixtures::pixel(icon, px.x(), px.y()),
                ImageFixtures::pixel(base, px.x(), px.y()), 1));
    }

    // No refresh is called here: the constructor alone must read both stored colours, white for
    // pen 14 and the blue shown for highlighter 5.
    void createdIconsFollowTheStore()
    {
        ThemeStoreFixture store;
        store.settings()->setCurrentPenColor(14);
        store.settings()->setCurrentHighlighterColor(5);
        RecordingTarget target;
        DeskToolbarView toolbar(QRectF(0, 0, 768, 44), &target);
        QVERIFY(ImageFixtures::near(windowColour(toolbar.penButton()), Qt::white, 1));
        QVERIFY(ImageFixtures::near(windowColour(toolbar.markerButton()), QColor(0x18, 0x5F, 0xFF), 1));
    }

    void generatedIconKeepsBaseScaleAndSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void generatedIconKeepsBaseScaleAndSize()
    {
        QFETCH(double, scale);
        // A base opaque grey except a transparent hole at (10, 4, 11, 9).
        ImageCanvas canvas(QSizeF(40, 44), false, scale);
        canvas.painter().fillRect(QRectF(0, 0, 40, 44), Qt::gray);
        canvas.painter().setCompositionMode(QPainter::CompositionMode_Clear);
        canvas.painter().fillRect(QRectF(10, 4, 11, 9), Qt::black);
        const QImage base = canvas.image();
        // The sample at (12, 6) lies inside the hole and must be the given colour. The sample at
        // (30, 30) lies outside it and keeps the base's gray. A null base must give a null icon
        // rather than an empty canvas.
        const QImage icon = DeskToolbarView::generatePenIcon(base, QRectF(10, 4, 11, 9), Qt::blue);
        QCOMPARE(icon.devicePixelRatio(), scale);
        QCOMPARE(Image::pointSize(icon), QSizeF(40, 44));
        QCOMPARE(ImageFixtures::pixel(icon, int(12 * scale), int(6 * scale)), QColor(Qt::blue));
        QCOMPARE(ImageFixtures::pixel(icon, int(30 * scale), int(30 * scale)), QColor(Qt::gray));
        QVERIFY(DeskToolbarView::generatePenIcon(QImage(), QRectF(10, 4, 11, 9), Qt::blue).isNull());
    }

    // Groups start transparent and fade in over 0.5 s from the next run-loop turn.
    void groupsFadeInOnTheNextTurn()
    {
        // Built without Stage so that no run-loop turn or advance happens before the first alpha
        // check.
        ThemeStoreFixture store;
        RecordingTarget target;
        Window window;
        TestDriver driver(&window);
        auto toolbar = std::make_shared<DeskToolbarView>(QRectF(0, 20, 768, 44), &target);
        window.addSubview(toolbar);
        for (View* g : { toolbar->leftPanelView(), toolbar->centerPanelView(), toolbar->rightPanelView() })
            QCOMPARE(g->alpha(), 0.0);
        // On the next turn the model alpha jumps to 1, while the presentation alpha animates. At
        // 0.25 s it is partway, and at 0.51 s it is past the 0.5 s fade.
        driver.advance(0);
        View* centre = toolbar->centerPanelView();
        QCOMPARE(centre->alpha(), 1.0); // the model at once
        driver.advance(0.25);
        QVERIFY(centre->presentationAlpha() > 0.1 && centre->presentationAlpha() < 0.9);
        driver.advance(0.26);
        for (View* g : { toolbar->leftPanelView(), centre, toolbar->rightPanelView() })
            QCOMPARE(g->presentationAlpha(), 1.0);
    }

    void buttonsStayUprightInLandscape_data()
    {
        // Orientations 1 and 2 expect no rotation; 3 and 4 expect a quarter turn.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("radians");
        QTest::newRow("1") << 1 << 0.0;
        QTest::newRow("2") << 2 << 0.0;
        QTest::newRow("3") << 3 << M_PI / 2;
        QTest::newRow("4") << 4 << M_PI / 2;
    }
    void buttonsStayUprightInLandscape()
    {
        QFETCH(int, orientation);
        QFETCH(double, radians);
        Stage stage;
        // Rendering for 3 first means the rows for 1 and 2 also check that an earlier rotation is
        // undone.
        stage.toolbar->renderForOrientation(3);
        stage.toolbar->renderForOrientation(orientation);
        const QTransform expected = QTransform().rotateRadians(radians);
        DeskToolbarView* t = stage.toolbar.get();
        for (Button* b : { t->backToShelfButton(), t->debuggingButton1(), t->penButton(), t->photoButton(),
                 t->thumbnailsButton() }) {
            const QTransform m = b->transform();
            // Only the rotation terms are compared, with a small tolerance for floating-point
            // error. The bounds must stay 40 by 44 whatever the rotation.
            QVERIFY(qAbs(m.m11() - expected.m11()) < 1e-9 && qAbs(m.m12() - expected.m12()) < 1e-9);
            QCOMPARE(b->bounds().size(), QSizeF(40, 44));
        }
    }

    // The buttons never call a target that has gone.
    void goneTargetIsNotCalled()
    {
        ThemeStoreFixture store;
        Window window;
        TestDriver driver(&window);
        auto target = std::make_unique<RecordingTarget>();
        auto toolbar = std::make_shared<DeskToolbarView>(QRectF(0, 20, 768, 44), target.get());
        window.addSubview(toolbar);
        driver.advance(0.6);
        // The target is destroyed while the toolbar still holds its pointer. The tap must still be
        // handled and must not reach the freed target.
        target.reset();
        QVERIFY(driver.tapView(toolbar->penButton())); // no call into freed memory (ASan would say)
    }
};

// Expands to the test program's entry point, which runs every private slot of TestDeskToolbarView
// and feeds each one from its _data rows.
INKWARDEN_TEST_MAIN(TestDeskToolbarView)

} // namespace test_DeskToolbarView

#include "test_DeskToolbarView.moc"
