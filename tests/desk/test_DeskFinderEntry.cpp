// The way from the desk to the finder: the toolbar's finder button stores the open page first,
// asks the host for the finder (the desk does not know it) and presents it; coming back, the desk
// shows the notebook's current page as the finder left it.
#include "DeskScene.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

namespace test_DeskFinderEntry {

class TestDeskFinderEntry : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void theFinderButtonStoresThePageAndPresentsTheHostsFinder()
    {
        DeskScene s;
        QStringList screens;
        std::shared_ptr<RecordingViewController> finder;
        s.host.finder = [&] {
            finder = std::make_shared<RecordingViewController>("finder", &screens, std::set<int> { 1, 2, 3, 4 });
            return finder;
        };
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->thumbnailsButton()));
        s.driver->advance(1);
        QVERIFY(s.host.log.contains("finder 0"));
        QVERIFY(finder);
        QCOMPARE(s.desk->modalViewController(), finder.get());
        // The page is in the store before the finder reads it.
        QVERIFY(!DataServices::sharedDataServices().hasPendingSaves());
        Page* page = s.desk->pageStore()->getPageManagedObject(0);
        QVERIFY(!inkBounds(page->drawingThumbnail()->drawingThumbnailImage()).isEmpty());

        // The finder made a new first page current; the desk shows it on return.
        auto* added = s.fixture->store().managedObjectContext()->insertNewObject<Page>(Page::kEntityName);
        added->setDrawingContent(
            s.fixture->store().managedObjectContext()->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
        page->setPageIndex(1);
        added->setPageIndex(0);
        added->setPaperTheme(s.notebook->paperTheme());
        s.notebook->addPagesObject(added);
        s.notebook->setCurrentPageIndex(1);
        s.fixture->store().commitDataChanges();
        finder->dismissModalViewControllerAnimated(true);
        s.driver->advance(1);
        QVERIFY(!s.desk->modalViewController());
        QCOMPARE(int(s.desk->pageCurlView()->currentPageIndex()), 1);
        QVERIFY(!inkBounds(s.desk->currentPageImage()).isEmpty());
    }

    void withoutAFinderNothingIsPresented()
    {
        DeskScene s;
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->thumbnailsButton()));
        s.driver->advance(1);
        QVERIFY(s.host.log.contains("finder 0"));
        QVERIFY(!s.desk->modalViewController());
    }
};

INKWARDEN_TEST_MAIN(TestDeskFinderEntry)

} // namespace test_DeskFinderEntry

#include "test_DeskFinderEntry.moc"
