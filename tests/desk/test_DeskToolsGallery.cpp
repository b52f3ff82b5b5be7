// The desk's toolbar, wrist marker, page container strip, page navigator, size pickers and brush
// previews in their main states, rendered at scale 2 to PNGs below the build folder
// (TestPictures, sub-folder gallery/) for looking at by eye, with a few
// pixels checked.
#include "DeskToolbarStage.h"
#include "NoToolbarTarget.h"
#include "core/store/ApplicationDefaults.h"
#include "core/themes/ShelfThemes.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/BrushSizeIndicatorView.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/DeskToolbarView.h"
#include "desk/DesktopView.h"
#include "desk/InkPalette.h"
#include "desk/PenSizePicker.h"
#include "desk/WristProtectionMarkerView.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QCoreApplication>
#include <QTest>

namespace test_DeskToolsGallery {

namespace {

// Builds a bold 12-point label in a light colour for a row title. The frame is in root
// coordinates, and each row places its strip 18 points below the caption's top.
std::shared_ptr<Label> caption(const QString& text, const QRectF& frame)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::boldSystemFontOfSize(12));
    label->setTextColor(QColor(240, 236, 228));
    label->setText(text);
    return label;
}

// The toolbar on the theme's bar picture, as the desk lays it out.
std::shared_ptr<View> toolbarStrip(double y, double width, DeskToolbarTarget* target,
    const std::function<void(DeskToolbarView*)>& setUp)
{
    // Each strip is a 60-point-high view at the row's y. DeskToolbarStage is only constructed as a
    // temporary, so all it adds is what its constructor does to the strip. That includes the
    // target and the row's setUp, which runs on the toolbar so the row shows its own state.
    auto strip = std::make_shared<View>(QRectF(0, y, width, 60));
    DeskToolbarStage(strip.get(), width, target, setUp);
    return strip;
}

// Reads a pixel at point coordinates from a scene rendered at scale 2. Both coordinates are
// doubled and truncated, so (279.5, 50.5) reads pixel (559, 101).
QColor at(const QImage& image, double x, double y)
{
    return ImageFixtures::pixel(image, int(x * 2), int(y * 2));
}

} // namespace

class TestDeskToolsGallery : public QObject {
    Q_OBJECT
private slots:
    // Animations finish at once, so selected and highlighted states are already drawn when the
    // scene renders. cleanup turns this off so later tests get normal timing.
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void toolbars()
    {
        ThemeStoreFixture store;
        NoToolbarTarget target;
        Window window;
        window.setBackgroundColor(QColor(52, 46, 40));
        TestDriver driver(&window);
        auto root = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(root);

        // Each row pairs a caption with a lambda that sets up a fresh toolbar. The lambdas capture
        // the store by reference, so a pen colour written to its settings is there when
        // refreshSelectedPenColor reads it.
        const QList<std::pair<QString, std::function<void(DeskToolbarView*)>>> rows {
            { "Pen selected, red ink; undo possible", [&](DeskToolbarView* t) {
                 // The colour index goes into the settings before refreshSelectedPenColor is
                 // called. Otherwise the toolbar would keep showing the previous colour in the
                 // pen's window.
                 store.settings()->setCurrentPenColor(0);
                 t->refreshSelectedPenColor();
                 t->penButton()->setSelected(true);
                 t->redoButton()->setEnabled(false);
             } },
            { "Highlighter selected (yellow), wrist protection and zoom on", [&](DeskToolbarView* t) {
                 t->markerButton()->setSelected(true);
                 t->wristProtectionButton()->setSelected(true);
                 t->zoomButton()->setSelected(true);
                 t->undoButton()->setEnabled(false);
             } },
            { "Eraser selected; settings pressed", [&](DeskToolbarView* t) {
                 t->eraserButton()->setSelected(true);
                 t->settingsButton()->setHighlighted(true);
             } },
            { "Text selected; back to shelf pressed", [&](DeskToolbarView* t) {
                 t->textButton()->setSelected(true);
                 t->backToShelfButton()->setHighlighted(true);
             } },
            { "Stickers selected; finder pressed", [&](DeskToolbarView* t) {
                 t->iconsButton()->setSelected(true);
                 t->thumbnailsButton()->setHighlighted(true);
             } },
            { "Photos selected", [&](DeskToolbarView* t) { t->photoButton()->setSelected(true); } },
            { "Copy-paste selected", [&](DeskToolbarView* t) { t->theCopyPasteButton()->setSelected(true); } },
            { "Pen selected, black ink (first run)", [&](DeskToolbarView* t) {
                 // This is the same order as the first row, with the index that the row's caption
                 // names as black ink.
                 store.settings()->setCurrentPenColor(16);
                 t->refreshSelectedPenColor();
                 t->penButton()->setSelected(true);
             } },
            { "Pen selected, white ink", [&](DeskToolbarView* t) {
                 store.settings()->setCurrentPenColor(14);
                 t->refreshSelectedPenColor();
                 t->penButton()->setSelected(true);
             } },
            { "Read-only notebook", [&](DeskToolbarView* t) { t->hideEditButtons(); } },
        };
        // Rows start at y 24 and each takes 66 points. After the ten rows of theme 0, y is 684.
        double y = 24;
        // Both themes run through the same rows. Theme 1 then draws five rows, at y 684, 750, 816,
        // 882 and 948, before y reaches 1014 and both loops stop, so nothing is added past the
        // 1024-point root.
        for (int theme : { 0, 1 }) {
            ShelfThemes::sharedShelfThemes().setCurrentTheme(theme);
            for (const auto& [title, setUp] : rows) {
                // The read-only row is drawn for the first theme only.
                if (theme == 1 && title.startsWith("Read"))
                    continue;
                root->addSubview(caption(title, QRectF(12, y, 700, 16)));
                root->addSubview(toolbarStrip(y + 18, 768, &target, setUp));
                y += 66;
                if (y > 960)
                    break;
            }
            // This repeats the height check so the outer loop also stops once a row has filled the
            // page.
            if (y > 960)
                break;
        }
        // Queued work runs and the display is flushed before rendering, so the picture shows the
        // states that the lambdas set.
        driver.runUntilIdle();
        driver.flush();
        // At scale 2 each point is two pixels, so the copy rectangles below are in pixels.
        const QImage scene = driver.renderScene(2);
        // The save returns the written path. An empty path fails the test.
        QVERIFY(!TestPictures::save(scene, "gallery/desk-toolbars.png").isEmpty());
        // The first two rows at full size, in two halves.
        QVERIFY(!TestPictures::save(scene.copy(0, 2 * 24, 768, 2 * 146), "gallery/desk-toolbars-left.png")
                     .isEmpty());
        // Pixel x 768 is point 384, so the two copies are the left and right halves. The height of
        // 2 × 146 covers points 24 to 170, which is the first two captions and strips.
        QVERIFY(!TestPictures::save(scene.copy(768, 2 * 24, 768, 2 * 146), "gallery/desk-toolbars-right.png")
                     .isEmpty());

        // The red ink shows through the selected pen's window (first row: toolbar at y 42, centre
        // group at x 264).
        const QColor ink = at(scene, 264 + 15.5, 42 + 8.5);
        // The colour must be within 12 of pen colour 0. On failure, the colour actually read is
        // printed as its hex name.
        QVERIFY2(ImageFixtures::near(ink, InkPalette::penColor(0), 12), qPrintable(ink.name()));
    }

    void controls()
    {
        ThemeStoreFixture store;
        Window window;
        window.setBackgroundColor(QColor(52, 46, 40));
        TestDriver driver(&window);
        auto root = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(root);

        // A page edge with the wrist marker at its right, as the desk places it.
        root->addSubview(caption("Wrist protection marker", QRectF(12, 24, 300, 16)));
        // The page runs from x 12 to 212. The marker's 30-point column from x 182 lies over the
        // page's right edge.
        auto page = std::make_shared<View>(QRectF(12, 46, 200, 300));
        page->setBackgroundColor(QColor(250, 247, 238));
        root->addSubview(page);
        auto marker = std::make_shared<WristProtectionMarkerView>(QRectF(182, 46, 30, 300));
        root->addSubview(marker);
        marker->setCurrentPosition(180);

        // The page navigator.
        root->addSubview(caption("Page navigator", QRectF(260, 24, 300, 16)));
        auto navigator = std::make_shared<AuxiliaryPageNavigatorView>(QRectF(260, 50, 116, 40));
        // The label text comes from the localized "NofNAlt" format with 12 and 48. The second
        // navigator shows 1 and 1 with its next button highlighted, as it looks when pressed.
        navigator->pageNumberLabel()->setText(StringFormat::format(localized("NofNAlt"), 12, 48));
        root->addSubview(navigator);
        auto pressed = std::make_shared<AuxiliaryPageNavigatorView>(QRectF(400, 50, 116, 40));
        pressed->pageNumberLabel()->setText(StringFormat::format(localized("NofNAlt"), 1, 1));
        pressed->nextButton()->setHighlighted(true);
        root->addSubview(pressed);

        // The drag strip of an always-in-portrait container (its right part, shifted into view).
        root->addSubview(caption("Drag strip", QRectF(560, 24, 200, 16)));
        // The clip is 160 by 330 points. The desktop starts at x −880, so only its rightmost 144
        // points (880 to 1024) and its top 330 points show, with 16 points of the clip's
        // background beside them.
        auto clip = std::make_shared<View>(QRectF(560, 46, 160, 330));
        clip->setClipsToBounds(true);
        clip->setBackgroundColor(QColor(80, 70, 60));
        root->addSubview(clip);
        auto desktop = std::make_shared<DesktopView>(QRectF(-880, 0, 1024, 960), true);
        clip->addSubview(desktop);

        // Size pickers and previews on the theme's drawers.
        double y = 380;
        for (int theme : { 0, 1 }) {
            ShelfThemes::sharedShelfThemes().setCurrentTheme(theme);
            const QImage rack = ShelfThemes::sharedShelfThemes().penRackImage();
            auto drawer = std::make_shared<ImageView>(QRectF(9, y, 750, 222));
            drawer->setImage(rack);
            root->addSubview(drawer);
            // This picker spans x 125 to 625 of the 750-point drawer, with range 1 to 21 and value
            // 5. The small one spans 275 to 525 and sits at its maximum, 10.
            auto picker = std::make_shared<PenSizePicker>(QRectF(375 - 250, 152, 500, 20), 1, 21);
            picker->setValue(5);
            drawer->addSubview(picker);
            // The preview is 74 by 66 points at (45, 145) in the drawer. Its centre, (82, 178), is
            // checked at the end.
            auto preview = std::make_shared<BrushSizeIndicatorView>(QRectF(45, 145, 74, 66));
            preview->setBrushColor(InkPalette::penColor(9));
            preview->setBrushSize(8);
            drawer->addSubview(preview);
            auto small = std::make_shared<PenSizePicker>(QRectF(375 - 100, 100, 250, 20), 1, 10);
            small->setValue(10);
            drawer->addSubview(small);
            // The highlighter preview uses a large size (40). The white-ink preview uses 22.
            auto marker2 = std::make_shared<BrushSizeIndicatorView>(QRectF(630, 40, 74, 66));
            marker2->setBrushColor(InkPalette::highlighterColor(0));
            marker2->setBrushSize(40);
            drawer->addSubview(marker2);
            auto white = std::make_shared<BrushSizeIndicatorView>(QRectF(630, 120, 74, 66));
            white->setBrushColor(InkPalette::penColor(14));
            white->setBrushSize(22);
            drawer->addSubview(white);
            y += 240;
        }
        driver.runUntilIdle();
        driver.flush();
        const QImage scene = driver.renderScene(2);
        QVERIFY(!TestPictures::save(scene, "gallery/desk-controls.png").isEmpty());
        // In points this copy spans x 0 to 550 and y 20 to 380: the marker, the navigators and the
        // clipped strip.
        QVERIFY(!TestPictures::save(scene.copy(0, 40, 1100, 720), "gallery/desk-controls-top.png").isEmpty());
        // Points 480 to 620 cover theme 0's two pickers, at drawer y 100 and 152.
        QVERIFY(!TestPictures::save(scene.copy(0, 2 * 480, 900, 2 * 140), "gallery/desk-controls-picker.png")
                     .isEmpty());
        // The whole strip with both arrows, after a scroll (the arrows keep their place).
        desktop->scrollBy(40);
        driver.flush();
        const QImage strip = driver.renderView(desktop.get(), 1).copy(880, 0, 144, 960);
        QVERIFY(!TestPictures::save(strip, "gallery/desk-drag-strip.png").isEmpty());
        // This copy is taken from the scene rendered before the scroll. In points it spans x 450
        // to 768 and y 500 to 640, the right side of theme 0's drawer.
        QVERIFY(!TestPictures::save(
            scene.copy(900, 2 * 500, 636, 2 * 140), "gallery/desk-controls-picker-right.png")
                     .isEmpty());
        // The preview's circle is the brush colour at its centre (drawer at (9, 380)).
        const QColor centre = at(scene, 9 + 45 + 37, 380 + 145 + 32);
        // The preview centre, point (91, 557), is pixel (182, 1114). It must be within 6 of pen
        // colour 9.
        QVERIFY2(ImageFixtures::near(centre, InkPalette::penColor(9), 6), qPrintable(centre.name()));
    }
};

INKWARDEN_TEST_MAIN(TestDeskToolsGallery)

} // namespace test_DeskToolsGallery

#include "test_DeskToolsGallery.moc"
