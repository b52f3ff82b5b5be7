// The three racks open under the desk's toolbar over a page, rendered at scale 2 for looking at by
// eye (TestPictures), with a few pixels checked.
#include "DeskToolbarStage.h"
#include "NoToolbarTarget.h"
#include "core/store/ApplicationDefaults.h"
#include "core/themes/ShelfThemes.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/DeskToolbarView.h"
#include "desk/EraserRackView.h"
#include "desk/InkPalette.h"
#include "desk/MarkerRackView.h"
#include "desk/PenRackView.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"
#include "support/TestAccess.h"

#include <QTest>

namespace test_RacksGallery {

namespace {

// A desk: a ruled page filling the view, the theme's toolbar picture and the toolbar above it.
// The rack goes in below the toolbar's picture, as the desk inserts it.
struct Desk {
    // Owns the store whose settings each block seeds before building its rack.
    ThemeStoreFixture store;
    NoToolbarTarget target;
    Window window;
    TestDriver driver { &window };
    // Below the window's status strip.
    std::shared_ptr<View> root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
    // Built in the constructor after the page, so the toolbar's views lie over it; toolbar is a
    // raw pointer into bar and is valid while bar lives.
    std::unique_ptr<DeskToolbarStage> bar;
    DeskToolbarView* toolbar = nullptr;

    Desk()
    {
        window.setFrame(QRectF(0, 0, 768, 1024));
        window.addSubview(root);
        auto page = std::make_shared<ImageView>(root->bounds());
        page->setImage(Bundle::imageNamed("paper-college-ruled-white.png"));
        page->setBackgroundColor(QColor(250, 248, 240));
        root->addSubview(page);
        bar = std::make_unique<DeskToolbarStage>(root.get(), 768, &target);
        toolbar = bar->toolbar.get();
    }

    QImage show(const std::shared_ptr<RackView>& rack)
    {
        // The rack goes under the toolbar picture, so the toolbar stays drawn over the rack's top.
        root->insertSubviewBelowSubview(rack, bar->toolbarImageView.get());
        driver.runUntilIdle();
        driver.flush();
        // Renders at scale 2 and keeps the top 300 points, 1536 × 600 pixels, where the open racks
        // lie.
        return driver.renderScene(2).copy(0, 0, 768 * 2, 300 * 2);
    }
};

QColor at(const QImage& image, double x, double y)
{
    // Points become pixels by doubling and truncating, to match show's scale 2; e.g. (10.3, 5)
    // reads pixel (20, 10).
    return ImageFixtures::pixel(image, int(x * 2), int(y * 2));
}

} // namespace

class TestRacksGallery : public QObject {
    Q_OBJECT
private slots:
    // Animations finish at once during each slot, so show sees the racks fully open; cleanup
    // restores normal timing.
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void racks_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("theme 0") << 0;
        QTest::newRow("theme 1") << 1;
    }
    void racks()
    {
        QFETCH(int, theme);
        const QString suffix = QString("-theme%1.png").arg(theme);
        {
            Desk desk;
            // Each block builds a fresh Desk and sets the theme after the desk exists but before
            // its rack is built.
            ShelfThemes::sharedShelfThemes().setCurrentTheme(theme);
            desk.store.settings()->setCurrentPenColor(9);
            desk.store.settings()->setCurrentPenSize(6);
            // The toolbar shows the pen tool selected, with its colour refreshed from the seeded
            // settings.
            desk.toolbar->penButton()->setSelected(true);
            desk.toolbar->refreshSelectedPenColor();
            auto rack = std::make_shared<PenRackView>(desk.root->bounds());
            rack->openPenRack();
            const QImage picture = desk.show(rack);
            TestPictures::save(picture, "rack-pen" + suffix);
            // The chosen pen's tip hangs lowest, in its ink; the raised pens end higher.
            const QRectF chosen
                = rack->penButton(9)->convertRectToView(rack->penButton(9)->bounds(), nullptr);
            // The point is 139 points below the chosen pen button's top, in window coordinates
            // that at() doubles; on failure the colour found is printed.
            const QColor tip = at(picture, chosen.center().x(), chosen.top() + 139);
            QVERIFY2(ImageFixtures::near(tip, InkPalette::penColor(9), 40), qPrintable(tip.name()));
        }
        {
            Desk desk;
            ShelfThemes::sharedShelfThemes().setCurrentTheme(theme);
            desk.store.settings()->setCurrentHighlighterColor(2);
            desk.store.settings()->setCurrentHighlighterSize(25);
            desk.toolbar->markerButton()->setSelected(true);
            auto rack = std::make_shared<MarkerRackView>(desk.root->bounds());
            rack->openMarkerRack();
            TestPictures::save(desk.show(rack), "rack-marker" + suffix);
        }
        {
            Desk desk;
            ShelfThemes::sharedShelfThemes().setCurrentTheme(theme);
            desk.store.settings()->setCurrentEraserSize(45);
            desk.toolbar->eraserButton()->setSelected(true);
            auto rack = std::make_shared<EraserRackView>(desk.root->bounds());
            rack->openEraserRack();
            const QImage picture = desk.show(rack);
            TestPictures::save(picture, "rack-eraser" + suffix);
            // The pointer under the chosen eraser is drawn.
            const QRectF pointer = rack->selectionIndicator()->convertRectToView(
                rack->selectionIndicator()->bounds(), nullptr);
            // Two points below the indicator's centre must be light.
            QVERIFY(at(picture, pointer.center().x(), pointer.center().y() + 2).lightness() > 180);
        }
        // Resets the shared theme to 0 so that later tests do not inherit the last row's theme.
        ShelfThemes::sharedShelfThemes().setCurrentTheme(0);
    }
};

INKWARDEN_TEST_MAIN(TestRacksGallery)

} // namespace test_RacksGallery

#include "test_RacksGallery.moc"
