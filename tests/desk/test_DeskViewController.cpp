// The desk controller in a window on a store of its own: its view tree, page counts, turning
// through the curl with finger strokes written through the window, what a turn stores, the
// writing surface's reports, the smart pen, the multitasking warning and leaving the desk.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DesktopView.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "desk/WristProtectionMarkerView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QtTest>
#include <cmath>

namespace {

struct RecordingHost : DeskHost {
    void setBookClosingOrientation(bool inverted, bool upright) override
    {
        log << QStringLiteral("orientation %1 %2").arg(inverted).arg(upright);
    }
    void setPageImageForBookClosing(const QImage& image) override
    {
        closingImage = image;
        log << QStringLiteral("closing image %1").arg(image.isNull() ? "none" : "set");
    }
    void removeSearchCache(const QString& key) override { log << "forget " + key.section('/', -2); }
    void switchToShelf() override { log << "shelf"; }
    QStringList log;
    QImage closingImage;
};

// Bounding box of the visible ink of an image.
QRect inkBounds(const QImage& image)
{
    QRect box;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) > 40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

struct StoredPage {
    QImage ink;
    QImage thumbnail;
    QString paper;
};

// One desk on the sample notebook (no pages), in a window, at a screen scale.
struct DeskScene {
    explicit DeskScene(int scale = 2, std::function<void(ShelfItem*)> prepare = {})
    {
        Screen::setMainScale(scale);
        fixture = std::make_unique<ThemeStoreFixture>();
        notebook = sampleNotebook();
        if (prepare) {
            prepare(notebook);
            fixture->store().commitDataChanges();
        }
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        engine = std::make_unique<SmartPenEngine>(accessories);
        open();
    }
    ~DeskScene()
    {
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        window.reset();
        engine.reset();
        fixture.reset();
    }

    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return fixture->store().fetchObjects<ShelfItem>(request).value(0);
    }

    void open()
    {
        desk = std::make_shared<DeskViewController>(engine.get());
        desk->setHost(&host);
        desk->setShelfItemManagedObject(notebook);
        window->addSubview(desk->view());
        // The toolbar's groups fade in.
        driver->advance(1);
    }

    void close()
    {
        if (!desk)
            return;
        desk->flushPageSaves();
        desk->view()->removeFromSuperview();
        desk.reset();
        RunLoop::main().runUntilIdle();
    }

    // The page's ink as stored, read through a store opened afresh.
    QMap<int, StoredPage> storedPages()
    {
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        fixture->reopen();
        notebook = sampleNotebook();
        QMap<int, StoredPage> pages;
        for (Page* page : notebook->pages()) {
            StoredPage stored;
            stored.ink = page->drawingContent() ? page->drawingContent()->drawingContentImage() : QImage();
            stored.thumbnail = page->drawingThumbnail() ? page->drawingThumbnail()->drawingThumbnailImage() : QImage();
            stored.paper = page->paperTheme();
            pages.insert(page->pageIndex().value_or(-1), stored);
        }
        return pages;
    }

    QPointF inWindow(View* view, QPointF point) { return view->convertPointToView(point, nullptr); }

    // A finger stroke on the writing surface, from a to b in its points.
    void write(QPointF a, QPointF b)
    {
        WritingSurfaceView* surface = desk->writingView();
        const int id = driver->began(inWindow(surface, a));
        for (int i = 1; i <= 20; ++i) {
            driver->advance(0.01);
            driver->moved(id, inWindow(surface, a + (b - a) * (i / 20.0)));
        }
        driver->ended(id, inWindow(surface, b));
        driver->runUntilIdle();
    }

    // A wavy stroke along a baseline, like a handwritten word.
    void writeWord(QPointF start, double length)
    {
        WritingSurfaceView* surface = desk->writingView();
        auto at = [&](double t) {
            const double x = start.x() + length * t;
            const double wave = std::sin(t * length / 5.0);
            return QPointF(x - 3 * std::cos(t * length / 5.0), start.y() - 6 - 6 * wave - (wave > 0.8 ? 5 : 0));
        };
        const int id = driver->began(inWindow(surface, at(0)));
        const int steps = int(length);
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.008);
            driver->moved(id, inWindow(surface, at(double(i) / steps)));
        }
        driver->ended(id, inWindow(surface, at(1)));
        driver->runUntilIdle();
    }

    // A finger drag across the page footer, which the curl view takes.
    void turn(bool forward)
    {
        LeavesView* curl = desk->pageCurlView();
        const double y = 900;
        const QPointF from = forward ? QPointF(720, y) : QPointF(15, y);
        const QPointF to = forward ? QPointF(60, y) : QPointF(700, y);
        const int id = driver->began(inWindow(curl, from));
        for (int i = 1; i <= 5; ++i) {
            driver->advance(0.02);
            driver->moved(id, inWindow(curl, from + (to - from) * (i / 5.0)));
        }
        driver->ended(id, inWindow(curl, to));
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }

    QString pageLabel() const { return desk->onScreenPageView()->pageNumberLabel()->text(); }
    QString nOfN(int n, int m) const { return StringFormat::format(localized("NofN"), n, m); }

    std::unique_ptr<ThemeStoreFixture> fixture;
    ShelfItem* notebook = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    AccessoryManager accessories;
    std::unique_ptr<SmartPenEngine> engine;
    RecordingHost host;
    std::shared_ptr<DeskViewController> desk;
};

} // namespace

class TestDeskViewController : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void viewTreeIsBuiltInItsOrder()
    {
        DeskScene s;
        View* root = s.desk->view().get();
        QCOMPARE(root->frame(), QRectF(0, 20, 768, 1004));
        const auto subviews = root->subviews();
        QCOMPARE(subviews.front().get(), static_cast<View*>(s.desk->desktopView()));
        QCOMPARE(subviews.back().get(), static_cast<View*>(s.desk->smartPenHoverIndicator()));
        View* container = s.desk->coverContainerView();
        const int page = container->indexOfSubview(s.desk->onScreenPageView());
        QVERIFY(page < container->indexOfSubview(s.desk->pageCurlView()));
        QVERIFY(container->indexOfSubview(s.desk->pageCurlView()) < container->indexOfSubview(s.desk->writingView()));
        QVERIFY(container->indexOfSubview(s.desk->writingView()) < container->indexOfSubview(s.desk->wristProtectionMarker()));
        QCOMPARE(s.desk->writingView()->frame(), QRectF(0, 18, 736, 864));
        QCOMPARE(s.desk->wristProtectionMarker()->frame(), QRectF(736, 18, 30, 888));
        QVERIFY(s.desk->pageCurlView()->viewWithTag(DeskViewController::kQuickLookButtonTag));
        QCOMPARE(s.desk->offScreenPageView()->frame().y(), 1024.0);
        QVERIFY(s.desk->smartPenHoverIndicator()->isHidden());
        QCOMPARE(s.desk->deskMode(), 0);
        QVERIFY(s.desk->deskToolbarView()->penButton()->isSelected());
        QVERIFY(!s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->debuggingButton1()->isHidden());
        // What is not built yet shows dimmed.
        QVERIFY(!s.desk->deskToolbarView()->zoomButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->eraserButton()->isEnabled());
    }

    // The sample notebook has no pages: one page plus nothing past it; the first stroke adds the
    // page past the last once, however many strokes follow; turning forward stores page 0.
    void emptyNotebookPageCounts()
    {
        DeskScene s;
        LeavesView* curl = s.desk->pageCurlView();
        QCOMPARE(curl->numberOfPages(), 1u);
        QCOMPARE(curl->currentPageIndex(), 0u);
        QCOMPARE(s.pageLabel(), s.nOfN(1, 1));
        s.write({ 100, 200 }, { 400, 220 });
        QCOMPARE(curl->numberOfPages(), 2u);
        QCOMPARE(s.pageLabel(), s.nOfN(1, 2));
        s.write({ 100, 300 }, { 400, 320 });
        QCOMPARE(curl->numberOfPages(), 2u);
        QCOMPARE(s.fixture->count("Page"), 0);
        s.turn(true);
        QCOMPARE(curl->currentPageIndex(), 1u);
        QCOMPARE(s.pageLabel(), s.nOfN(2, 2));
        const auto pages = s.storedPages();
        QCOMPARE(pages.keys(), QList<int> { 0 });
        QCOMPARE(pages[0].paper, QString(DataServices::kSamplePaperTheme));
        QVERIFY(!inkBounds(pages[0].ink).isEmpty());
    }

    void turningAwayFromAnUnchangedPageStoresNothing()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.turn(true);
        s.desk->flushPageSaves();
        DataServices::sharedDataServices().waitForPendingSaves();
        Page* first = s.desk->pageStore()->getPageManagedObject(0);
        QVERIFY(first);
        const double stored = first->lastUpdated().value_or(0);
        const double notebookStored = s.notebook->lastUpdated().value_or(0);
        s.driver->advance(60);
        s.turn(false); // leaves page 1 (blank, unchanged)
        s.turn(true); // leaves page 0 (unchanged since loaded)
        s.desk->flushPageSaves();
        QVERIFY(!DataServices::sharedDataServices().hasPendingSaves());
        QCOMPARE(s.fixture->count("Page"), 1);
        first = s.desk->pageStore()->getPageManagedObject(0);
        QCOMPARE(first->lastUpdated().value_or(0), stored);
        QCOMPARE(s.notebook->lastUpdated().value_or(0), notebookStored);
    }

    void thumbnailIsAQuarterOfThePageAtEveryScale_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }

    void thumbnailIsAQuarterOfThePageAtEveryScale()
    {
        QFETCH(int, scale);
        DeskScene s(scale);
        QCOMPARE(s.desk->cacheNextPreviousPages(), scale > 1);
        s.write({ 100, 200 }, { 600, 700 });
        s.turn(true);
        const auto pages = s.storedPages();
        QCOMPARE(pages[0].ink.size(), QSize(736 * scale, 864 * scale));
        // 184 x 216 points, drawn at the screen's scale.
        QCOMPARE(pages[0].thumbnail.size(), QSize(184 * scale, 216 * scale));
        // The stroke's corners stay where they were, a quarter of the page apart.
        const QRect ink = inkBounds(pages[0].ink);
        const QRect thumb = inkBounds(pages[0].thumbnail);
        QVERIFY2(std::abs(thumb.left() - ink.left() / 4) <= 2, qPrintable(QString::number(thumb.left())));
        QVERIFY2(std::abs(thumb.bottom() - ink.bottom() / 4) <= 2, qPrintable(QString::number(thumb.bottom())));
    }

    // Both pages keep their strokes across turns back and forth, preloaded or not.
    void strokesSurviveTurnsBackAndForth_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("preloading") << 2;
        QTest::newRow("reading at the turn") << 1;
    }

    void strokesSurviveTurnsBackAndForth()
    {
        QFETCH(int, scale);
        DeskScene s(scale);
        s.write({ 100, 100 }, { 300, 120 });
        s.turn(true);
        s.write({ 100, 500 }, { 300, 520 });
        s.turn(false);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 0u);
        // Page 0's stroke is on the surface again.
        const QRect onSurface = inkBounds(s.desk->writingView()->ink().getUIImage());
        QVERIFY(onSurface.intersects(QRect(100 * scale, 90 * scale, 200 * scale, 40 * scale)));
        s.write({ 100, 700 }, { 300, 720 });
        s.turn(true);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        const QRect second = inkBounds(s.desk->writingView()->ink().getUIImage());
        QVERIFY(second.intersects(QRect(100 * scale, 490 * scale, 200 * scale, 40 * scale)));
        s.desk->saveNotebookState(false);
        const auto pages = s.storedPages();
        QCOMPARE(pages.size(), 2);
        const QRect first = inkBounds(pages[0].ink);
        QVERIFY(first.contains(QPoint(200 * scale, 110 * scale)) && first.contains(QPoint(200 * scale, 710 * scale)));
        QVERIFY(inkBounds(pages[1].ink).contains(QPoint(200 * scale, 510 * scale)));
    }

    // A page the writer could not store: the user is told, and the ink comes back with the page.
    void aFailedSaveIsToldAndTheInkComesBack()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        DataServices& services = DataServices::sharedDataServices();
        services.setStoreStack(nullptr); // the writer finds no store
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Saving page .* failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Page 1 was not saved"));
        s.turn(true);
        services.waitForPendingSaves();
        s.driver->runUntilIdle();
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), localized("PageSaveFailedTitle"));
        alerts.first()->dismissWithClickedButtonIndex(0, false);
        services.setStoreStack(&s.fixture->store());
        services.initializeDatabase();
        s.turn(false);
        QVERIFY(inkBounds(s.desk->writingView()->ink().getUIImage()).contains(QPoint(500, 420)));
        QVERIFY(s.desk->writingView()->ink().isDirty());
        QVERIFY(s.desk->flushPageSaves());
        QVERIFY(inkBounds(s.storedPages()[0].ink).contains(QPoint(500, 420)));
    }

    // Coming back after the finder changed the current page: the desk re-reads the notebook.
    void reappearingReadsTheNotebookAgain()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.turn(true);
        s.write({ 100, 600 }, { 400, 620 });
        s.turn(false);
        QVERIFY(s.desk->saveNotebookState(true));
        QVERIFY(s.desk->flushPageSaves());
        s.notebook->setCurrentPageIndex(1); // as the finder leaves it
        s.fixture->store().commitDataChanges();
        s.desk->setReturningFromFinder(true);
        s.desk->viewWillAppear(false);
        QVERIFY(!s.desk->returningFromFinder());
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        QCOMPARE(s.desk->pageCurlView()->numberOfPages(), 3u);
        QCOMPARE(s.pageLabel(), s.nOfN(2, 3));
        const QRect ink = inkBounds(s.desk->writingView()->ink().getUIImage());
        QVERIFY(ink.contains(QPoint(500, 1220)) && !ink.contains(QPoint(500, 420)));
    }

    void firstAndLastPageMessagesBlockTouchesBriefly_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("key");
        QTest::newRow("back on the first page") << false << "FirstPage";
        QTest::newRow("forward on the last page") << true << "LastPage";
    }

    void firstAndLastPageMessagesBlockTouchesBriefly()
    {
        QFETCH(bool, forward);
        QFETCH(QString, key);
        DeskScene s;
        LeavesView* curl = s.desk->pageCurlView();
        const int id = s.driver->began(s.inWindow(curl, forward ? QPointF(720, 900) : QPointF(15, 900)));
        s.driver->ended(id);
        const QList<SmartMessageView*> messages = s.driver->findViews<SmartMessageView>(s.desk->view().get());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first()->messageLabel()->text(), localized(key));
        QVERIFY(!s.desk->view()->isUserInteractionEnabled());
        s.driver->advance(DeskViewController::kPageMessageDuration + 0.01);
        QVERIFY(s.desk->view()->isUserInteractionEnabled());
        QVERIFY(s.driver->findViews<SmartMessageView>(s.desk->view().get()).isEmpty());
    }

    void strokeBlocksTurningUntilItEnds_data()
    {
        QTest::addColumn<bool>("wristProtection");
        QTest::newRow("plain") << false;
        QTest::newRow("wrist protection keeps it blocked") << true;
    }

    void strokeBlocksTurningUntilItEnds()
    {
        QFETCH(bool, wristProtection);
        DeskScene s(2, [&](ShelfItem* notebook) { notebook->setWristProtectionOn(wristProtection); });
        LeavesView* curl = s.desk->pageCurlView();
        QCOMPARE(curl->canTurnPage(), !wristProtection);
        WritingSurfaceView* surface = s.desk->writingView();
        const int id = s.driver->began(s.inWindow(surface, { 100, 400 }));
        s.driver->moved(id, s.inWindow(surface, { 200, 400 }));
        QVERIFY(!curl->canTurnPage());
        s.driver->ended(id, s.inWindow(surface, { 300, 400 }));
        s.driver->runUntilIdle();
        QCOMPARE(curl->canTurnPage(), !wristProtection);
        // With wrist protection the navigator shows and the page labels hide.
        QCOMPARE(s.desk->auxNavigator()->isHidden(), !wristProtection);
        QCOMPARE(s.desk->onScreenPageView()->pageNumberLabel()->isHidden(), wristProtection);
        QCOMPARE(s.desk->wristProtectionMarker()->isHidden(), !wristProtection);
    }

    // The navigator's jumps wait for a stroke in progress to end, so no half-written stroke is
    // left behind on a page that turned away.
    void navigatorDoesNotTurnUnderAStroke()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 300, 220 });
        WritingSurfaceView* surface = s.desk->writingView();
        const int id = s.driver->began(s.inWindow(surface, { 100, 400 }));
        s.driver->moved(id, s.inWindow(surface, { 200, 410 }));
        s.desk->auxiliaryNavigatorTurnNext();
        QVERIFY(!s.desk->pageCurlView()->isInteractionLocked());
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 0u);
        s.driver->moved(id, s.inWindow(surface, { 300, 420 }));
        s.driver->ended(id, s.inWindow(surface, { 350, 420 }));
        s.desk->auxiliaryNavigatorTurnNext();
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        const QRect stored = inkBounds(s.storedPages()[0].ink);
        QVERIFY2(stored.top() <= 410 && stored.bottom() >= 830, qPrintable(QString("%1 %2 %3 %4").arg(stored.left()).arg(stored.top()).arg(stored.right()).arg(stored.bottom()))); // both strokes
    }

    void readOnlyNotebookTakesNoStrokes()
    {
        DeskScene s(2, [](ShelfItem* notebook) {
            notebook->setReadOnly(true);
            notebook->setWristProtectionOn(true);
        });
        QVERIFY(!s.desk->writingView()->isUserInteractionEnabled());
        QVERIFY(s.desk->deskToolbarView()->undoButton()->isHidden());
        QVERIFY(s.desk->auxNavigator()->isHidden());
        QVERIFY(s.desk->wristProtectionMarker()->isHidden());
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(!s.desk->writingView()->ink().isDirty());
        QCOMPARE(s.desk->pageCurlView()->numberOfPages(), 1u);
    }

    void markerFormulas_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<float>("position");
        QTest::addColumn<float>("marker");
        QTest::newRow("portrait 800") << false << 800.0f << 138.0f;
        QTest::newRow("portrait 0") << false << 0.0f << 864.0f;
        QTest::newRow("portrait 74") << false << 74.0f << 864.0f;
        QTest::newRow("portrait 75") << false << 75.0f << 863.0f;
        QTest::newRow("landscape 64") << true << 64.0f << 138.0f;
        QTest::newRow("landscape 662") << true << 662.0f << 736.0f;
        QTest::newRow("landscape 700") << true << 700.0f << 736.0f;
    }

    void markerFormulas()
    {
        QFETCH(bool, landscape);
        QFETCH(float, position);
        QFETCH(float, marker);
        QCOMPARE(landscape ? DeskViewController::markerPositionForLandscape(position)
                           : DeskViewController::markerPositionForPortrait(position),
            marker);
    }

    void loadedPositionsPlaceTheMarker()
    {
        DeskScene s;
        // A page index without a page: 800 portrait, so the pointer stands at 138.
        QCOMPARE(s.desk->writingView()->ink().writingPosition(), 800.0f);
        QCOMPARE(s.desk->wristProtectionMarker()->getCurrentPosition(), 138.0f);
    }

    void undoCountsSetTheButtons()
    {
        DeskScene s;
        s.desk->undoBufferStateChanged(0, 2);
        QVERIFY(!s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(s.desk->deskToolbarView()->redoButton()->isEnabled());
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(s.desk->deskToolbarView()->undoButton()->isEnabled());
        QVERIFY(!s.desk->deskToolbarView()->redoButton()->isEnabled());
    }

    void multitaskingWarningShowsOnce()
    {
        DeskScene s;
        int made = 0;
        s.desk->setMultitaskingWarningFactory([&](const QRectF& frame) {
            ++made;
            return std::make_shared<View>(frame);
        });
        s.desk->showMultitaskingGesturesWarning();
        s.desk->showMultitaskingGesturesWarning();
        QCOMPARE(made, 1);
        View* warning = s.desk->view()->viewWithTag(DeskViewController::kMultitaskingWarningTag);
        QVERIFY(warning);
        QCOMPARE(s.desk->view()->subviews().back().get(), warning);
        warning->removeFromSuperview();
        s.desk->setReturningFromFinder(true);
        s.desk->showMultitaskingGesturesWarning();
        QCOMPARE(made, 1);
    }

    // Leaving: the message first, one turn later the save (paused 0.5 s) and the switch.
    void leavingTheDeskSavesThenSwitches_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("dirty page") << true;
        QTest::newRow("unchanged page") << false;
    }

    void leavingTheDeskSavesThenSwitches()
    {
        QFETCH(bool, written);
        DeskScene s;
        if (written)
            s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->backToShelfButton()));
        QVERIFY(!s.desk->view()->isUserInteractionEnabled());
        QCOMPARE(s.driver->findViews<SmartMessageView>(s.desk->view().get()).size(), 1);
        QCOMPARE(s.host.log, (QStringList { "forget ShelfItem/" + s.notebook->objectID().URIRepresentation().toString().section('/', -1), "orientation 0 0" }));
        s.host.log.clear();
        s.driver->runUntilIdle();
        QCOMPARE(s.host.log, (QStringList { QString("closing image ") + (written ? "set" : "none"), "shelf" }));
        QCOMPARE(s.notebook->currentPageIndex().value_or(-1), 0);
        QCOMPARE(s.storedPages().size(), written ? 1 : 0);
    }

    // The pen: footer taps turn pages and draw nothing; other downs draw.
    void penFooterTaps_data()
    {
        QTest::addColumn<QPointF>("down");
        QTest::addColumn<bool>("turns");
        QTest::newRow("left half turns back") << QPointF(100, 900) << true;
        QTest::newRow("right half turns forward") << QPointF(500, 900) << true;
        QTest::newRow("the middle draws") << QPointF(368, 900) << false;
        QTest::newRow("the writing area draws") << QPointF(100, 500) << false;
    }

    void penFooterTaps()
    {
        QFETCH(QPointF, down);
        QFETCH(bool, turns);
        DeskScene s;
        s.desk->penConnected();
        QVERIFY(s.desk->writingView()->auxiliaryInputAvailable());
        QVERIFY(s.desk->pageCurlView()->smartPenPageTurnMode());
        QVERIFY(!s.desk->onScreenPageView()->smartPenIndicator()->isHidden());
        WritingSurfaceView* surface = s.desk->writingView();
        const QPointF root = surface->convertPointToView(down, s.desk->view().get());
        s.desk->penDownEvent(root);
        // The first page has nothing before it and nothing past it: a tap asks and gets the message.
        QCOMPARE(s.driver->findViews<SmartMessageView>(s.desk->view().get()).size(), turns ? 1 : 0);
        s.desk->penMoveEvent(root + QPointF(30, -300));
        s.desk->penUpEvent(root + QPointF(60, -300));
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
        QCOMPARE(s.desk->writingView()->ink().isDirty(), !turns);
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    // A stroke the pen began always ends: a lift after the tool changed, a mode switch or a
    // disconnection in the middle of it, so page turning is never left blocked.
    void penStrokeAlwaysEnds_data()
    {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("mode switch, then the lift") << "switch";
        QTest::newRow("disconnected") << "disconnect";
        QTest::newRow("back to a plain tool at resign") << "normalize";
        QTest::newRow("desk leaves the screen") << "disappear";
    }

    void penStrokeAlwaysEnds()
    {
        QFETCH(QString, interruption);
        DeskScene s;
        s.desk->penConnected();
        WritingSurfaceView* surface = s.desk->writingView();
        auto root = [&](QPointF p) { return surface->convertPointToView(p, s.desk->view().get()); };
        s.desk->penDownEvent(root({ 100, 300 }));
        s.desk->penMoveEvent(root({ 200, 310 }));
        QVERIFY(!s.desk->pageCurlView()->canTurnPage());
        if (interruption == "switch") {
            s.desk->eraserButtonAction();
            s.desk->penUpEvent(root({ 250, 310 }));
        } else if (interruption == "disconnect") {
            s.desk->penDisconnected();
        } else if (interruption == "normalize") {
            s.desk->normalizeDeskMode();
        } else {
            s.desk->viewWillDisappear(false);
        }
        QVERIFY(!s.desk->penStrokeOpen());
        QVERIFY(s.desk->pageCurlView()->canTurnPage());
        QVERIFY(s.desk->writingView()->ink().isDirty());
        QVERIFY(!inkBounds(s.desk->writingView()->ink().getUIImage()).isEmpty());
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    void penHoverDotFollowsThePenOverThePage()
    {
        DeskScene s;
        ImageView* dot = s.desk->smartPenHoverIndicator();
        const QPointF onPage = s.desk->onScreenPageView()->convertPointToView({ 300, 400 }, s.desk->view().get());
        s.desk->penHoverEvent(onPage);
        QVERIFY(!dot->isHidden());
        QCOMPARE(dot->center(), onPage);
        s.desk->penHoverEvent(QPointF(760, 10));
        QVERIFY(dot->isHidden());
        s.desk->penHoverEvent(onPage);
        s.desk->penOutOfRange();
        QVERIFY(dot->isHidden());
    }

    // A desk closed while its neighbour loaders run never hears from them.
    void deskClosedWhileLoadersRun()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.turn(true);
        s.write({ 100, 300 }, { 400, 320 });
        s.turn(true);
        s.turn(false); // starts a loader for page 0
        s.desk->view()->removeFromSuperview();
        s.desk.reset();
        RunLoop::main().runUntilIdle();
        DataServices::sharedDataServices().waitForPendingSaves();
        QCOMPARE(s.fixture->count("Page"), 2);
    }

    // The desk at scale 2, written on, as a user sees it.
    void deskPicture()
    {
        DeskScene s(2, [](ShelfItem* notebook) { notebook->setTitle("Field notes"); });
        for (int line = 0; line < 6; ++line) {
            const double y = 165 + line * 40; // on the paper's rules
            double x = 70;
            for (int word = 0; word < 5 - line % 2; ++word) {
                const double length = 50 + (line * 17 + word * 29) % 60;
                s.writeWord({ x, y }, length);
                x += length + 24;
            }
        }
        const QImage picture = s.driver->renderScene(2);
        QVERIFY(!TestPictures::save(picture, "desk-written.png").isEmpty());
        // Ink shows through the window at its place, the toolbar above, the page footer below it.
        const QPointF start = s.inWindow(s.desk->writingView(), { 67, 159 }); // the first word's first point
        int dark = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx)
                dark += picture.pixelColor(int(start.x() * 2) + dx, int(start.y() * 2) + dy).lightness() < 120;
        }
        QVERIFY2(dark > 0, "no ink where it was written");
        s.turn(true);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "desk-second-page.png").isEmpty());
    }
};

QTEST_MAIN(TestDeskViewController)
#include "test_DeskViewController.moc"
