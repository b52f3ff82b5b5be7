// The way from the desk to the finder: the toolbar's finder button stores the open page first
// (behind the saving message when it was changed), asks the host for the finder (the desk does not
// know it) with the page's fresh picture, and presents it; coming back, the desk shows the
// notebook's current page as the finder left it. A notebook without stored pages gets a notice.
#include "DeskScene.h"
#include "platform/ui/ActivityIndicatorView.h"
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
        // The changed page is stored on the next turn, behind the message, with touches blocked.
        QVERIFY(s.desk->view()->viewWithTag(DeskViewController::kSavingMessageTag));
        QVERIFY(!s.desk->view()->isUserInteractionEnabled());
        QVERIFY(!finder);
        s.driver->advance(1);
        QVERIFY(!s.desk->view()->viewWithTag(DeskViewController::kSavingMessageTag));
        QVERIFY(s.desk->view()->isUserInteractionEnabled());
        QVERIFY(s.host.log.contains("finder 0 with its picture"));
        QVERIFY(!inkBounds(s.host.finderThumbnail).isEmpty());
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
        s.write({ 100, 200 }, { 400, 220 });
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->thumbnailsButton()));
        s.driver->advance(1);
        QVERIFY(s.host.log.contains("finder 0 with its picture"));
        QVERIFY(!s.desk->modalViewController());
    }

    // The page the finder starts on: the page shown, or the last stored page when the blank
    // page past the last is shown. An unchanged page is opened at once, without a picture.
    void theFinderStartsOnThePageShown_data()
    {
        QTest::addColumn<int>("turnsBack");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank page past the last") << 0 << "finder 1";
        QTest::newRow("last stored page") << 1 << "finder 1";
        QTest::newRow("first page") << 2 << "finder 0";
    }
    void theFinderStartsOnThePageShown()
    {
        QFETCH(int, turnsBack);
        QFETCH(QString, expected);
        DeskScene s;
        QStringList screens;
        s.host.finder = [&] { return std::make_shared<RecordingViewController>("finder", &screens, std::set<int> { 1 }); };
        s.write({ 100, 200 }, { 400, 220 });
        s.turnPage(true);
        s.write({ 100, 300 }, { 400, 320 });
        s.turnPage(true);
        for (int i = 0; i < turnsBack; ++i)
            s.turnPage(false);
        QVERIFY(!s.desk->writingView()->ink().isDirty());
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->thumbnailsButton()));
        QVERIFY(!s.desk->view()->viewWithTag(DeskViewController::kSavingMessageTag));
        QCOMPARE(s.host.log.value(s.host.log.size() - 1), expected);
        QVERIFY(s.desk->modalViewController());
    }

    // No stored page: a notice for a second instead of the finder, touches blocked meanwhile.
    void anEmptyNotebookGetsANotice()
    {
        DeskScene s;
        s.host.finder = [] { return std::make_shared<ViewController>(); };
        QVERIFY(s.driver->tapView(s.desk->deskToolbarView()->thumbnailsButton()));
        s.driver->advance(0);
        QVERIFY(!s.host.log.join(',').contains("finder"));
        QVERIFY(!s.desk->modalViewController());
        std::shared_ptr<SmartMessageView> notice;
        for (const std::shared_ptr<View>& child : s.desk->view()->subviews()) {
            if (auto message = std::dynamic_pointer_cast<SmartMessageView>(child))
                notice = message;
        }
        QVERIFY(notice);
        QCOMPARE(notice->messageLabel()->text(), localized("NoPagesToShowInFinder"));
        QVERIFY(notice->activityIndicator()->isHidden());
        QVERIFY(!s.desk->view()->isUserInteractionEnabled());
        TestPictures::save(s.driver->renderScene(2), QStringLiteral("desk-finder-no-pages.png"));
        s.driver->advance(DeskViewController::kNoPagesMessageDuration + 0.01);
        QVERIFY(s.desk->view()->isUserInteractionEnabled());
        QVERIFY(!notice->superview());
    }
};

INKWARDEN_TEST_MAIN(TestDeskFinderEntry)

} // namespace test_DeskFinderEntry

#include "test_DeskFinderEntry.moc"
