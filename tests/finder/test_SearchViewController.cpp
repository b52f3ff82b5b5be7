// The finder's filter popover and the filter button: a stored filter shown without a report,
// every keystroke of the keyword reported whole, tags chosen and removed reported, an unknown
// tag name cleared without a report, "ClearFilters" reporting once; in the finder the button
// opens the popover on the current filter, each report reloads the grid, the button shows a
// filter in force, a turn of the device closes the popover, and the filter outlives the finder.
#include "TagsScene.h"
#include "finder/SearchViewController.h"
#include "finder/TagsView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SearchBar.h"
#include "support/TestMain.h"

namespace test_SearchViewController {

struct Reports : SearchViewDelegate {
    QStringList log;
    void searchViewFilterChanged(const QString& keyword, const QList<Tag*>& tags) override
    {
        log << QString("[%1] %2").arg(keyword, TagsScene::namesOf(tags).join(','));
    }
};

// The popover screen on its own, in a plain view.
struct PopoverScene : TagsScene {
    std::shared_ptr<SearchViewController> search;
    Reports reports;

    PopoverScene()
        : TagsScene(3)
    {
        search = std::make_shared<SearchViewController>(DataServices::sharedDataServices());
        search->setDelegate(&reports);
        root->addSubview(search->view());
        search->view()->setFrame(QRectF(200, 100, 300, 400));
        driver->advance(1);
    }
    ~PopoverScene() { search->view()->removeFromSuperview(); }

    void typeKeyword(const QString& text)
    {
        search->searchBar()->textField()->becomeFirstResponder();
        type(text);
    }
    void typeTag(const QString& name)
    {
        search->tagsView()->tagsInputView()->showKeyboard();
        type(name);
        press(Qt::Key_Return);
    }
};

// The finder with its filter button.
struct FilterScene : FinderScene {
    explicit FilterScene(int pages = 6)
        : FinderScene(pages)
    {
        TestAccess::setInstantAnimations(true);
    }
    ~FilterScene() { TestAccess::setInstantAnimations(false); }

    SearchViewController* popoverScreen() const
    {
        PopoverController* popover = finder->searchPopover();
        auto* navigation = popover ? dynamic_cast<NavigationController*>(popover->contentViewController()) : nullptr;
        return navigation ? dynamic_cast<SearchViewController*>(navigation->topViewController()) : nullptr;
    }
    void openPopover()
    {
        QVERIFY(driver->tapView(finder->filterButton()));
        driver->advance(1);
        QVERIFY(popoverScreen());
    }
    void type(const QString& text)
    {
        QTest::keyClicks(window->graphicsView(), text);
        driver->flush();
    }
    QList<int> shown() const
    {
        QList<int> out;
        for (const auto& thumb : finder->pagesArray())
            out << thumb->pageManagedObject()->pageIndex().value_or(-1);
        return out;
    }
};

class TestSearchViewController : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void aStoredFilterShowsWithoutAReport()
    {
        PopoverScene s;
        Tag* work = s.addTag("work", { s.page(0) });
        s.search->loadFilters("plan", { work });
        QCOMPARE(s.search->searchBar()->text(), QString("plan"));
        QCOMPARE(chipTexts(*s.search->tagsView()->tagsInputView()), QStringList { "work" });
        QVERIFY(!s.search->tagsView()->canAddNewTags());
        QVERIFY(s.reports.log.isEmpty());
    }

    void everyChangeReportsTheWholeFilter()
    {
        PopoverScene s;
        s.addTag("Work", { s.page(0) });
        s.addTag("home", { s.page(1) });
        s.typeKeyword("bu");
        s.press(Qt::Key_Backspace);
        QCOMPARE(s.reports.log, (QStringList { "[b] ", "[bu] ", "[b] " }));
        s.reports.log.clear();
        s.typeTag("work");
        QCOMPARE(s.reports.log, QStringList { "[b] Work" });
        s.typeTag("nothing stored");
        QCOMPARE(s.reports.log, QStringList { "[b] Work" });
        QCOMPARE(s.search->tagsView()->tagsInputView()->entryTextField()->text(), kFiller);
        s.typeTag("HOME");
        s.press(Qt::Key_Backspace);
        s.press(Qt::Key_Backspace);
        QCOMPARE(s.reports.log, (QStringList { "[b] Work", "[b] Work,home", "[b] Work" }));
        QCOMPARE(s.tagNames(), (QStringList { "Work", "home" }));
    }

    // "ClearFilters" empties both parts and reports once, also when there was nothing to clear.
    void clearReportsOnce_data()
    {
        QTest::addColumn<bool>("withFilter");
        QTest::newRow("empty filter") << false;
        QTest::newRow("keyword and tag") << true;
    }
    void clearReportsOnce()
    {
        QFETCH(bool, withFilter);
        PopoverScene s;
        Tag* work = s.addTag("work", { s.page(0) });
        if (withFilter)
            s.search->loadFilters("plan", { work });
        BarButtonItem* clear = s.search->navigationItem()->rightBarButtonItem().get();
        QVERIFY(clear);
        QCOMPARE(clear->title(), localized("ClearFilters"));
        clear->performAction();
        QCOMPARE(s.reports.log, QStringList { "[] " });
        QCOMPARE(s.search->searchBar()->text(), QString());
        QVERIFY(chipTexts(*s.search->tagsView()->tagsInputView()).isEmpty());
        QVERIFY(s.search->tagsView()->selectedTags().isEmpty());
    }

    // The button opens the popover on the filter in force; each report reloads the grid at once;
    // the button is selected while a filter is on; the filter comes back with the finder.
    void theFinderFiltersAsTheUserTypes()
    {
        FilterScene s;
        s.addText(s.page(1), "Budget for May");
        s.addText(s.page(3), "the budget again");
        s.addTag("work", { s.page(3), s.page(4) });
        s.addTag("home", { s.page(5) });
        s.open();
        QVERIFY(!s.finder->filterButton()->isSelected());
        QCOMPARE(s.finder->filterButton()->frame(), QRectF(768 - 90, 0, 35, 44));
        s.openPopover();
        PopoverController* popover = s.finder->searchPopover();
        QVERIFY(popover->isPopoverVisible());
        QCOMPARE(s.popoverScreen()->contentSizeForViewInPopover(), QSizeF(300, 400));

        SearchViewController* search = s.popoverScreen();
        QVERIFY(s.driver->tapView(search->searchBar()->textField()));
        s.type("BUDG");
        QCOMPARE(s.shown(), (QList<int> { 1, 3 }));
        QVERIFY(s.finder->filterButton()->isSelected());
        search->tagsView()->tagsInputView()->showKeyboard();
        s.type("work");
        QTest::keyClick(s.window->graphicsView(), Qt::Key_Return);
        s.driver->flush();
        QCOMPARE(s.shown(), QList<int> { 3 });
        QCOMPARE(s.finder->filter().keyword, QString("BUDG"));

        // Closed by a tap outside: the popover goes, the filter stays.
        QVERIFY(s.driver->tapOutsideOverlays(QPointF(100, 300)));
        s.driver->advance(1);
        QVERIFY(!s.finder->searchPopover());
        s.finder->backButtonAction();
        s.driver->advance(1);
        QVERIFY(s.cache.contains(s.notebook->objectID().URIRepresentation().toString()));

        s.open();
        QCOMPARE(s.shown(), QList<int> { 3 });
        QVERIFY(s.finder->filterButton()->isSelected());
        s.openPopover();
        search = s.popoverScreen();
        QCOMPARE(search->searchBar()->text(), QString("BUDG"));
        QCOMPARE(chipTexts(*search->tagsView()->tagsInputView()), QStringList { "work" });
        search->clearButtonAction();
        QCOMPARE(s.shown(), (QList<int> { 0, 1, 2, 3, 4, 5 }));
        QVERIFY(!s.finder->filterButton()->isSelected());
    }

    // A turn of the device closes the filter popover.
    void aTurnClosesThePopover()
    {
        FilterScene s(2);
        s.open();
        s.openPopover();
        s.window->setDeviceOrientation(3);
        s.driver->advance(1);
        QVERIFY(!s.finder->searchPopover());
        QCOMPARE(s.finder->filterButton()->frame().x(), 1024.0 - 90);
    }
};

INKWARDEN_TEST_MAIN(TestSearchViewController)

} // namespace test_SearchViewController

#include "test_SearchViewController.moc"
