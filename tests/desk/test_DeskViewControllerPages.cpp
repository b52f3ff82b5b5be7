// The desk controller turning pages through the curl with finger strokes written through the
// window: what a turn stores and shows, failed saves, first and last page, loaders.
#include "DeskScene.h"
#include "core/themes/PaperThemes.h"
#include "platform/foundation/MemoryPolicy.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

namespace test_DeskViewControllerPages {

class TestDeskViewControllerPages : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void turningAwayFromAnUnchangedPageStoresNothing()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.turnPage(true);
        s.desk->flushPageSaves();
        DataServices::sharedDataServices().waitForPendingSaves();
        Page* first = s.desk->pageStore()->getPageManagedObject(0);
        QVERIFY(first);
        const double stored = first->lastUpdated().value_or(0);
        const double notebookStored = s.notebook->lastUpdated().value_or(0);
        s.driver->advance(60);
        s.turnPage(false); // leaves page 1 (blank, unchanged)
        s.turnPage(true); // leaves page 0 (unchanged since loaded)
        s.desk->flushPageSaves();
        QVERIFY(!DataServices::sharedDataServices().hasPendingSaves());
        QCOMPARE(s.fixture->count("Page"), 1);
        first = s.desk->pageStore()->getPageManagedObject(0);
        QCOMPARE(first->lastUpdated().value_or(0), stored);
        QCOMPARE(s.notebook->lastUpdated().value_or(0), notebookStored);
    }

    // Turned pages free their images as the turns go on; their memory goes back to the system
    // once the turns stop, not at every turn.
    void memoryGoesBackOnceTheTurnsStop()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.driver->advance(MemoryPolicy::kQuietSeconds);
        const int before = TestAccess::quietMemoryGiveBacks();
        s.turnPage(true);
        s.turnPage(false);
        s.turnPage(true);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before);
        s.driver->advance(MemoryPolicy::kQuietSeconds);
        QCOMPARE(TestAccess::quietMemoryGiveBacks(), before + 1);
    }

    // The page turned to has a paper of its own: the writing surface takes it at the end of the
    // turn, though the desk makes no paper current on the way.
    void theSurfaceTakesThePaperOfThePageTurnedTo()
    {
        const QString grid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";
        DeskScene s(2, [&](ShelfItem* notebook, ApplicationDefaults*) {
            ManagedObjectContext* context = notebook->managedObjectContext();
            for (const QString& paper : { notebook->paperTheme(), grid }) {
                auto* page = context->insertNewObject<Page>(Page::kEntityName);
                page->setPageIndex(int(notebook->pages().size()));
                page->setPaperTheme(paper);
                page->setDrawingContent(context->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
                notebook->addPagesObject(page);
            }
        });
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        const QImage ruled = papers.paperFullImageForTheme(s.notebook->paperTheme());
        const QImage gridPaper = papers.paperFullImageForTheme(grid);
        // The place in the writing area where the two papers differ most.
        const auto distance = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        };
        QPoint place;
        for (int y = 200; y < 1600; ++y)
            for (int x = 200; x < 1400; x += 2)
                if (distance(ruled.pixel(x, y), gridPaper.pixel(x, y))
                    > distance(ruled.pixel(place), gridPaper.pixel(place)))
                    place = QPoint(x, y);
        QVERIFY(distance(ruled.pixel(place), gridPaper.pixel(place)) > 60);
        // What the surface shows there, the page view under it hidden.
        const auto surface = [&] {
            s.desk->onScreenPageView()->setHidden(true);
            const QPointF at = s.inWindow(s.desk->writingView(), QPointF(place) / 2) * 2;
            const QRgb shown = s.driver->renderScene(2).pixel(at.toPoint());
            s.desk->onScreenPageView()->setHidden(false);
            return shown;
        };
        const auto nearer = [&](QRgb shown, const QImage& paper, const QImage& other) {
            return distance(shown, paper.pixel(place)) < distance(shown, other.pixel(place));
        };
        QVERIFY(nearer(surface(), ruled, gridPaper));
        papers.setCurrentPaperTheme(s.notebook->paperTheme()); // whatever the catalogue holds
        s.turnPage(true);
        QCOMPARE(s.desk->onScreenPageView()->lastAppliedTheme(), grid);
        QVERIFY(nearer(surface(), gridPaper, ruled));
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
        s.turnPage(true);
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
        s.turnPage(true);
        s.write({ 100, 500 }, { 300, 520 });
        s.turnPage(false);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 0u);
        // Page 0's stroke is on the surface again.
        const QRect onSurface = inkBounds(s.desk->writingView()->ink().getUIImage());
        QVERIFY(onSurface.intersects(QRect(100 * scale, 90 * scale, 200 * scale, 40 * scale)));
        s.write({ 100, 700 }, { 300, 720 });
        s.turnPage(true);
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
        s.turnPage(true);
        services.waitForPendingSaves();
        s.driver->runUntilIdle();
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), localized("PageSaveFailedTitle"));
        alerts.first()->dismissWithClickedButtonIndex(0, false);
        services.setStoreStack(&s.fixture->store());
        services.initializeDatabase();
        s.turnPage(false);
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
        s.turnPage(true);
        s.write({ 100, 600 }, { 400, 620 });
        s.turnPage(false);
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
        DeskScene s(2, [&](ShelfItem* notebook, ApplicationDefaults*) { notebook->setWristProtectionOn(wristProtection); });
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

    // A desk closed while its neighbour loaders run never hears from them.
    void deskClosedWhileLoadersRun()
    {
        DeskScene s;
        s.write({ 100, 200 }, { 400, 220 });
        s.turnPage(true);
        s.write({ 100, 300 }, { 400, 320 });
        s.turnPage(true);
        s.turnPage(false); // starts a loader for page 0
        s.desk->view()->removeFromSuperview();
        s.desk.reset();
        RunLoop::main().runUntilIdle();
        DataServices::sharedDataServices().waitForPendingSaves();
        QCOMPARE(s.fixture->count("Page"), 2);
    }
};

INKWARDEN_TEST_MAIN(TestDeskViewControllerPages)

} // namespace test_DeskViewControllerPages

#include "test_DeskViewControllerPages.moc"
