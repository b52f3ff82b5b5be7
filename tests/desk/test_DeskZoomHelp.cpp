// The zoom panel's help key: where it stands among the other keys, the guide's page on zoom
// writing over the desk, and the desk as it was after Done.
#include "DeskZoomStage.h"
#include "core/ui_common/HelpPageViewController.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toolbar.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_DeskZoomHelp {

using desk_zoom_stage::Zoom;
using desk_zoom_stage::zoomSettings;

class TestDeskZoomHelp : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        TestAccess::setInstantAnimations(false);
        RunLoop::main().runUntilIdle();
    }

    // The help key stands alone between the drag handle and the page keys, in either orientation
    // and with the pan keys on either side; it shows the guide's page on zoom writing over the
    // desk, and Done leaves the desk as it was: zoom on, the target where it was moved to, the
    // stroke written through the panel on the page and not yet saved, the panel writing again.
    void helpKeyShowsItsPageAndDoneReturnsToZoom_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("panKeysLeft");
        QTest::newRow("portrait") << 1 << false;
        QTest::newRow("portrait, pan keys left") << 1 << true;
        QTest::newRow("landscape") << 3 << false;
    }

    void helpKeyShowsItsPageAndDoneReturnsToZoom()
    {
        QFETCH(int, orientation);
        QFETCH(bool, panKeysLeft);
        DeskScene::Prepare prepare = [panKeysLeft](ShelfItem* notebook, ApplicationDefaults* settings) {
            zoomSettings(300, 2.0f)(notebook, settings);
            settings->setZoomButtonPositionLeft(panKeysLeft);
        };
        DeskScene s(2, prepare, orientation);
        Zoom z { s };
        z.toggle();
        ZoomPanel* panel = z.panel();
        QVERIFY(panel);
        Button* help = panel->helpButton();
        const QRectF key = help->frame();
        QVERIFY(key.left() > panel->heightChangerImageView()->frame().right() + 7);
        QVERIFY(key.right() < panel->prevPageKey()->frame().left());
        for (View* other : { static_cast<View*>(panel->erasorButton()), static_cast<View*>(panel->highlighterButton()),
                 static_cast<View*>(panel->pageNumberLabel()), static_cast<View*>(panel->settingsButton()) })
            QVERIFY(!key.intersects(other->frame()));

        z.write(QPointF(40, 60), QPointF(220, 80));
        z.controller().setZoomAreaPosition(QPointF(150, 320));
        const QRectF target = z.target();
        const QImage ink = s.desk->writingView()->ink().getUIImage();
        QVERIFY(!inkBounds(ink).isEmpty());
        QVERIFY(s.desk->surfaceIsDirty());

        QVERIFY(s.driver->tapView(help));
        s.driver->advance(1);
        auto* page = dynamic_cast<HelpPageViewController*>(s.desk->modalViewController());
        QVERIFY(page);
        const QImage guidePage = ImageAdditions::imageFromFile(QString::fromLatin1(DeskViewController::kZoomHelpPicture));
        QVERIFY(!guidePage.isNull());
        QCOMPARE(page->imageView()->image(), guidePage);
        if (orientation == 1 && !panKeysLeft)
            TestPictures::save(s.driver->renderScene(2), "zoom-help-page.png");

        BarButtonItem* done = page->toolbar()->items().last().get();
        QVERIFY(s.driver->tapView(page->toolbar()->viewForItem(done)));
        s.driver->advance(1);
        QVERIFY(!s.desk->modalViewController());
        QVERIFY(z.panel() == panel);
        QCOMPARE(z.target(), target);
        QVERIFY(s.desk->surfaceIsDirty());
        QCOMPARE(s.desk->writingView()->ink().getUIImage(), ink);
        z.write(QPointF(40, 160), QPointF(220, 180));
        QVERIFY(inkBounds(s.desk->writingView()->ink().getUIImage()) != inkBounds(ink));
    }
};

INKWARDEN_TEST_MAIN(TestDeskZoomHelp)

} // namespace test_DeskZoomHelp
#include "test_DeskZoomHelp.moc"
