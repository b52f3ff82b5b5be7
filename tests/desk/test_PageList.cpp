// The quick look: the page list's entries and heights, which page button opens it and when, the
// jump to a chosen page, and the list rendered at scale 2 upright and turned.
#include "DeskScene.h"
#include "desk/PageListCell.h"
#include "desk/PageListViewController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TableView.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

namespace test_PageList {

namespace {

Button* quickLookButton(DeskScene& scene)
{
    return dynamic_cast<Button*>(scene.desk->pageCurlView()->viewWithTag(DeskViewController::kQuickLookButtonTag));
}

void tapQuickLook(DeskScene& scene)
{
    Button* button = quickLookButton(scene);
    QVERIFY(button);
    scene.driver->tap(button->convertPointToView(button->bounds().center(), nullptr));
    scene.driver->advance(1);
}

PageListViewController* openList(DeskScene& scene)
{
    PopoverController* popover = scene.desk->pageListPopover();
    return popover ? dynamic_cast<PageListViewController*>(popover->contentViewController()) : nullptr;
}

} // namespace

class TestPageList : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void entriesAndHeights_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("height");
        QTest::newRow("none") << 0 << 274.0;
        QTest::newRow("two") << 2 << 822.0;
        QTest::newRow("five") << 5 << 830.0;
    }
    void entriesAndHeights()
    {
        QFETCH(int, pages);
        QFETCH(double, height);
        ThemeStoreFixture store;
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        ShelfItem* notebook = store.store().fetchObjects<ShelfItem>(request).value(0);
        QVERIFY(notebook);
        // Stored out of order: the list sorts by index.
        for (int i = pages - 1; i >= 0; --i) {
            auto* page = store.store().managedObjectContext()->insertNewObject<Page>(Page::kEntityName);
            page->setShelfItem(notebook);
            page->setPageIndex(i);
        }
        store.store().commitDataChanges();
        PageListViewController list(&store.store());
        list.setShelfItemManagedObject(notebook);
        list.view();
        QCOMPARE(list.contentSizeForViewInPopover(), QSizeF(250, height));
        QCOMPARE(list.tableView()->numberOfSections(), pages + 1);
        QCOMPARE(list.tableView()->sectionIndexTitles().size(), pages + 1);
        for (int i = 0; i < pages; ++i)
            QCOMPARE(list.pagesArray()[i]->pageIndex().value_or(-1), i);
        auto cell = std::dynamic_pointer_cast<PageListCell>(
            list.tableViewCellForRowAtIndexPath(list.tableView(), IndexPath::indexPathForRow(0, pages)));
        QVERIFY(cell);
        QCOMPARE(cell->pageNumberLabel()->text(), QStringLiteral("Page %1 of %1").arg(pages + 1));
        QVERIFY(cell->pageContentsImageView()->image().isNull());
        QVERIFY(!cell->pageBackgroundImageView()->image().isNull());
    }

    // The button over the page label opens the list, not while the navigator shows; a chosen page
    // is shown at once.
    void quickLookOpensAndJumps()
    {
        DeskScene scene;
        scene.write(QPointF(100, 200), QPointF(500, 260));
        scene.turnPage(true);
        scene.write(QPointF(100, 400), QPointF(300, 420));
        // A page changed just now is stored behind the saving message, and the list shows its
        // fresh picture, not a stored one.
        Button* button = quickLookButton(scene);
        scene.driver->tap(button->convertPointToView(button->bounds().center(), nullptr));
        QVERIFY(scene.desk->view()->viewWithTag(DeskViewController::kSavingMessageTag));
        QVERIFY(!scene.desk->view()->isUserInteractionEnabled());
        QVERIFY(!scene.desk->pageListPopover());
        scene.driver->advance(1);
        QVERIFY(!scene.desk->view()->viewWithTag(DeskViewController::kSavingMessageTag));
        QVERIFY(scene.desk->view()->isUserInteractionEnabled());
        PageListViewController* list = openList(scene);
        QVERIFY(list);
        QCOMPARE(list->currentPage(), 1);
        QCOMPARE(list->tableView()->numberOfSections(), 3);
        QCOMPARE(list->contentSizeForViewInPopover(), QSizeF(250, 822));
        auto fresh = std::dynamic_pointer_cast<PageListCell>(
            list->tableViewCellForRowAtIndexPath(list->tableView(), IndexPath::indexPathForRow(0, 1)));
        QVERIFY(!inkBounds(fresh->pageContentsImageView()->image()).isEmpty());
        TestPictures::save(scene.driver->renderScene(2), QStringLiteral("page-list-portrait.png"));
        scene.desk->pageSelectedFromPageList(0);
        scene.driver->advance(1);
        QVERIFY(!scene.desk->pageListPopover());
        QCOMPARE(int(scene.desk->pageCurlView()->currentPageIndex()), 0);
        const QRect ink = inkBounds(scene.desk->writingView()->ink().getUIImage());
        QVERIFY(!ink.isEmpty());
        QCOMPARE(scene.pageLabel(), scene.nOfN(1, 3));
        // Choosing the page shown closes the list and changes nothing.
        tapQuickLook(scene);
        QVERIFY(scene.desk->pageListPopover());
        scene.desk->pageSelectedFromPageList(0);
        scene.driver->advance(1);
        QVERIFY(!scene.desk->pageListPopover());
        QCOMPARE(int(scene.desk->pageCurlView()->currentPageIndex()), 0);
        // With wrist protection on the navigator shows: the label's button does nothing.
        scene.desk->wristProtectionButtonAction();
        scene.driver->advance(1);
        tapQuickLook(scene);
        QVERIFY(!scene.desk->pageListPopover());
        scene.desk->wristProtectionButtonAction();
        scene.driver->advance(1);
    }

    // The jump shows the chosen page on the static page for one turn of the run loop, the
    // surface hidden; then the surface, loaded with the same page, takes over.
    void theJumpShowsTheStaticPageForOneTurn()
    {
        DeskScene scene;
        scene.write(QPointF(100, 200), QPointF(500, 260));
        scene.turnPage(true);
        scene.write(QPointF(100, 600), QPointF(300, 620));
        tapQuickLook(scene);
        QVERIFY(scene.desk->pageListPopover());
        scene.desk->pageSelectedFromPageList(0);
        PageView* page = scene.desk->onScreenPageView();
        WritingSurfaceView* surface = scene.desk->writingView();
        QVERIFY(surface->isHidden());
        const QImage shown = page->drawingImageView()->image();
        QCOMPARE(shown, scene.desk->currentPageImage());
        // Page 0's ink lies in its upper half (page 1's was written lower down).
        const QRect ink = inkBounds(shown);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.bottom() < shown.height() / 2);
        QCOMPARE(scene.pageLabel(), scene.nOfN(1, 3));
        TestPictures::save(scene.driver->renderScene(2), QStringLiteral("page-jump-static-page.png"));
        scene.driver->advance(0);
        QVERIFY(!surface->isHidden());
        QVERIFY(page->drawingImageView()->image().isNull());
        QCOMPARE(inkBounds(surface->ink().getUIImage()), ink);
        QVERIFY(!surface->ink().isDirty());
    }

    void galleryLandscape()
    {
        DeskScene scene(2, {}, 3);
        scene.desk->quickLookButtonAction(quickLookButton(scene));
        scene.driver->advance(1);
        QVERIFY(scene.desk->pageListPopover() || !scene.desk->pageCurlView()->canTurnPage());
        TestPictures::save(scene.driver->renderScene(2), QStringLiteral("page-list-landscape.png"));
    }
};

INKWARDEN_TEST_MAIN(TestPageList)

} // namespace test_PageList

#include "test_PageList.moc"
