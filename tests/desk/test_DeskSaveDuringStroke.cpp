// A background save that takes the page while the next stroke is still being written (the idle
// save coming due mid-stroke): the stroke, once it ends, is a change of its own, so every way off
// the page stores it. Written with the mouse, as on a desktop.
#include "DeskScene.h"
#include "support/MouseDriver.h"
#include "support/RecordingViewController.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

namespace test_DeskSaveDuringStroke {

namespace {

// The first stroke's band and the second's, in surface points.
const QPointF kFirstFrom(100, 200), kFirstTo(400, 220);
const QPointF kSecondFrom(100, 500), kSecondTo(400, 520);

struct MouseDeskScene : DeskScene {
    MouseDeskScene()
        : mouse(window.get(), driver.get())
    {
    }

    QPointF onSurface(QPointF p) { return inWindow(desk->writingView(), p); }
    QPointF centreOf(View* view) { return inWindow(view, view->bounds().center()); }

    // A mouse stroke; `midway` runs with the button down, halfway along.
    void stroke(QPointF from, QPointF to, const std::function<void()>& midway = {})
    {
        constexpr int steps = 10;
        mouse.press(onSurface(from));
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.02);
            mouse.move(onSurface(from + (to - from) * (double(i) / steps)));
            if (i == steps / 2 && midway)
                midway();
        }
        mouse.release(onSurface(to));
        driver->runUntilIdle();
    }

    MouseDriver mouse;
};

// Whether a page image (or its thumbnail, of any size) has ink in the band of a stroke.
bool hasInkAlong(const QImage& page, QPointF from, QPointF to)
{
    const double scale = page.width() / double(InkSurface::kViewWidth);
    const QRectF band = QRectF(from * scale, to * scale).normalized();
    const double margin = 6 * scale;
    return !page.isNull() && !inkBounds(page.copy(band.adjusted(-margin, -margin, margin, margin).toRect())).isEmpty();
}

} // namespace

class TestDeskSaveDuringStroke : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        TestAccess::setInstantAnimations(false);
        RunLoop::main().runUntilIdle();
    }

    void theStrokeWrittenDuringASaveIsStoredOnTheWayOff_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("finder") << "finder";
        QTest::newRow("page list") << "page list";
        QTest::newRow("page turn") << "page turn";
        QTest::newRow("shelf") << "shelf";
        QTest::newRow("settings") << "settings";
    }
    void theStrokeWrittenDuringASaveIsStoredOnTheWayOff()
    {
        QFETCH(QString, way);
        MouseDeskScene s;
        QStringList screens;
        s.host.finder = [&] { return std::make_shared<RecordingViewController>("finder", &screens, std::set<int> { 1 }); };
        s.stroke(kFirstFrom, kFirstTo);
        // The idle save comes due with the button down: it stores the first stroke only.
        bool savedMidStroke = false;
        s.stroke(kSecondFrom, kSecondTo, [&] {
            s.driver->advance(DeskPageStore::kIdleSaveDelay + 0.1);
            savedMidStroke = s.desk->pageStore()->numberOfPages() == 1;
        });
        QVERIFY(savedMidStroke);

        if (way == "finder") {
            s.mouse.click(s.centreOf(s.desk->deskToolbarView()->thumbnailsButton()));
            s.driver->advance(1);
            QVERIFY(s.desk->modalViewController());
        } else if (way == "page list") {
            auto* button = s.desk->pageCurlView()->viewWithTag(DeskViewController::kQuickLookButtonTag);
            QVERIFY(button);
            s.mouse.click(s.centreOf(button));
            s.driver->advance(1);
            QVERIFY(s.desk->pageListPopover());
        } else if (way == "page turn") {
            LeavesView* curl = s.desk->pageCurlView();
            s.mouse.drag(s.inWindow(curl, { 720, 900 }), s.inWindow(curl, { 60, 900 }), 5);
            s.driver->advance(LeavesView::kTurnDuration + 0.1);
            QCOMPARE(int(curl->currentPageIndex()), 1);
        } else if (way == "shelf") {
            s.mouse.click(s.centreOf(s.desk->deskToolbarView()->backToShelfButton()));
            s.driver->advance(1);
            QVERIFY(s.host.log.contains("shelf"));
        } else {
            s.mouse.click(s.centreOf(s.desk->deskToolbarView()->settingsButton()));
            s.driver->advance(1);
        }
        // Whatever the desk still holds is not stored by the close: only the way off stored it.
        const QMap<int, DeskScene::StoredPage> pages = s.storedPages();
        QVERIFY(pages.contains(0));
        QVERIFY(hasInkAlong(pages[0].ink, kFirstFrom, kFirstTo));
        QVERIFY(hasInkAlong(pages[0].ink, kSecondFrom, kSecondTo));
    }

    // Back from the finder the desk reads the page from the store: both strokes come back.
    void theFinderAndTheDeskAfterItShowTheStroke()
    {
        MouseDeskScene s;
        QStringList screens;
        std::shared_ptr<RecordingViewController> finder;
        s.host.finder = [&] {
            finder = std::make_shared<RecordingViewController>("finder", &screens, std::set<int> { 1 });
            return finder;
        };
        s.stroke(kFirstFrom, kFirstTo);
        s.stroke(kSecondFrom, kSecondTo, [&] { s.driver->advance(DeskPageStore::kIdleSaveDelay + 0.1); });
        // The finder is asked for a second after the stroke, with the idle save not yet due.
        s.driver->advance(1);
        s.mouse.click(s.centreOf(s.desk->deskToolbarView()->thumbnailsButton()));
        s.driver->advance(1);
        QVERIFY(finder);
        QVERIFY(hasInkAlong(s.host.finderThumbnail, kSecondFrom, kSecondTo));
        finder->dismissModalViewControllerAnimated(true);
        s.driver->advance(1);
        QVERIFY(!s.desk->modalViewController());
        const QImage shown = s.desk->writingView()->ink().getUIImage();
        QVERIFY(hasInkAlong(shown, kFirstFrom, kFirstTo));
        QVERIFY(hasInkAlong(shown, kSecondFrom, kSecondTo));
    }
};

INKWARDEN_TEST_MAIN(TestDeskSaveDuringStroke)

} // namespace test_DeskSaveDuringStroke

#include "test_DeskSaveDuringStroke.moc"
