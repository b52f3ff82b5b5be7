// The finder in a window: loading (at once or behind a message), pictures only for the visible
// rows while scrolling, leaving with a tapped page, dragging to reorder with real touches and
// autoscroll, deleting through the confirmation, and the grid drawn at scale 2.
#include "FinderScene.h"
#include "core/store/ThemeGUIDs.h"
#include "finder/SearchViewController.h"
#include "platform/foundation/Image.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "support/TestMain.h"

#include <QGraphicsView>

namespace test_FinderViewController {

QList<int> loadedPositions(FinderViewController& finder)
{
    QList<int> out;
    for (int i = 0; i < finder.pagesArray().size(); ++i)
        if (finder.pagesArray()[i]->isLoaded())
            out << i;
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

class TestFinderViewController : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void aHundredPagesLoadAtOnce()
    {
        FinderScene s(100);
        s.finder = std::make_shared<FinderViewController>(DataServices::sharedDataServices(), &s.cache);
        s.finder->setShelfItemManagedObject(s.notebook);
        s.presenter->presentModalViewController(s.finder, true);
        QCOMPARE(s.finder->pagesArray().size(), 100);
        QVERIFY(!s.finder->view()->viewWithTag(FinderViewController::kLoadingMessageTag));
        QVERIFY(s.finder->view()->isUserInteractionEnabled());
    }

    void aHundredAndOnePagesLoadBehindAMessage()
    {
        FinderScene s(101);
        s.finder = std::make_shared<FinderViewController>(DataServices::sharedDataServices(), &s.cache);
        s.finder->setShelfItemManagedObject(s.notebook);
        s.presenter->presentModalViewController(s.finder, true);
        QVERIFY(s.finder->pagesArray().isEmpty());
        QVERIFY(s.finder->view()->viewWithTag(FinderViewController::kLoadingMessageTag));
        QVERIFY(!s.finder->view()->isUserInteractionEnabled());
        s.driver->advance(0.01);
        QCOMPARE(s.finder->pagesArray().size(), 101);
        QVERIFY(!s.finder->view()->viewWithTag(FinderViewController::kLoadingMessageTag));
        QVERIFY(s.finder->view()->isUserInteractionEnabled());
    }

    // Pictures are held for the visible rows only; rows scrolled away drop theirs, and come back.
    void scrollingLoadsAndUnloadsRows()
    {
        FinderScene s(60, true);
        s.open();
        QCOMPARE(s.finder->grid().maxItemsInRow(), 3);
        QCOMPARE(loadedPositions(*s.finder), range(0, 11));
        QVERIFY(!s.thumb(0)->pageContentsImageView()->image().isNull());
        QCOMPARE(s.thumb(0)->pageNumberLabel()->text(), StringFormat::format(localized("PageNofN"), 1, 60));
        s.finder->scrollView()->setContentOffset(QPointF(0, 10 * 310));
        QCOMPARE(loadedPositions(*s.finder), range(30, 41));
        QVERIFY(s.thumb(0)->pageContentsImageView()->image().isNull());
        s.finder->scrollView()->setContentOffset(QPointF(0, 0));
        QCOMPARE(loadedPositions(*s.finder), range(0, 11));
        s.waitForPictures();
        QVERIFY(!s.thumb(0)->pageContentsImageView()->image().isNull());
    }

    // A row scrolled away before its ink arrived drops it: only the rows in view hold pictures.
    void inkArrivingAfterTheRowLeftIsDropped()
    {
        FinderScene s(60, true);
        s.open();
        s.finder->scrollView()->setContentOffset(QPointF(0, 10 * 310));
        s.finder->scrollView()->setContentOffset(QPointF(0, 0));
        s.finder->scrollView()->setContentOffset(QPointF(0, 10 * 310));
        s.waitForPictures();
        for (int i = 0; i < s.finder->pagesArray().size(); ++i)
            QCOMPARE(!s.thumb(i)->pageContentsImageView()->image().isNull(), i >= 30 && i <= 41);
    }

    // Unloading lets the page go (turns it into a fault) only when its ink was shown.
    void unloadingLetsGoOfAPageWithInkOnly_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << true;
        QTest::newRow("no ink") << false;
    }
    void unloadingLetsGoOfAPageWithInkOnly()
    {
        QFETCH(bool, written);
        FinderScene s(1, written);
        s.open();
        PageThumbnailView* thumb = s.thumb(0);
        QCOMPARE(thumb->pageContentsImageView()->image().isNull(), !written);
        Page* page = thumb->pageManagedObject();
        QVERIFY(!page->isFault());
        thumb->unloadPage();
        QVERIFY(!thumb->isLoaded());
        QVERIFY(thumb->pageContentsImageView()->image().isNull());
        QCOMPARE(page->isFault(), written);
    }

    void rotatingLaysTheGridOutInFourColumns()
    {
        FinderScene s(10);
        s.open();
        s.window->setDeviceOrientation(3);
        s.driver->advance(1);
        QCOMPARE(s.finder->grid().maxItemsInRow(), 4);
        const double h = s.finder->scrollView()->bounds().height();
        QCOMPARE(s.finder->grid().rowHeight(), h / 2 - 25);
        QCOMPARE(s.finder->scrollView()->contentSize().height(), 3 * (h / 2 - 25));
        QCOMPARE(s.thumb(4)->frame(), s.finder->grid().frameForIndex(4));
    }

    // The background picture covers the screen from the view's top, 20 points more than the view
    // below the status strip, at its own proportions: upright in portrait, turned a quarter
    // (clockwise) in landscape.
    void theBackgroundCoversTheScreen_data()
    {
        QTest::addColumn<QList<int>>("orientations");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<bool>("turned");
        QTest::newRow("portrait") << QList<int> {} << QRectF(0, 0, 768, 1024) << false;
        QTest::newRow("landscape") << QList<int> { 3 } << QRectF(0, 0, 1024, 768) << true;
        QTest::newRow("back to portrait") << QList<int> { 4, 1 } << QRectF(0, 0, 768, 1024) << false;
    }
    void theBackgroundCoversTheScreen()
    {
        QFETCH(QList<int>, orientations);
        QFETCH(QRectF, frame);
        QFETCH(bool, turned);
        FinderScene s(4);
        s.open();
        for (int orientation : orientations) {
            s.window->setDeviceOrientation(orientation);
            s.driver->advance(1);
        }
        ImageView* background = s.finder->backgroundImageView();
        QCOMPARE(background->frame(), frame);
        QVERIFY(background->transform().isIdentity());
        const QImage upright = Bundle::imageNamed("bg.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = background->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(Image::pointSize(shown), frame.size());
        // Spot checks: a quarter turn clockwise takes the picture's (x, y) to (h - 1 - y, x).
        const int h = upright.height();
        for (const QPoint p : { QPoint(3, 5), QPoint(700, 90), QPoint(1200, 1900) }) {
            const QPoint seen = turned ? QPoint(h - 1 - p.y(), p.x()) : p;
            QCOMPARE(shown.pixel(seen), upright.pixel(p));
        }
    }

    // The current page is highlighted; tapping another makes it current and closes the finder.
    void tappingAPageOpensIt()
    {
        FinderScene s(8);
        s.notebook->setCurrentPageIndex(2);
        s.open();
        QVERIFY(s.thumb(2)->isSelected());
        QVERIFY(!s.thumb(5)->isSelected());
        s.driver->tap(s.centreOf(s.thumb(5)->pageBackgroundImageView()));
        s.driver->advance(1);
        QCOMPARE(s.notebook->currentPageIndex(), 5);
        QVERIFY(!s.presented());
    }

    void theBackButtonChangesNothing()
    {
        FinderScene s(4);
        s.notebook->setCurrentPageIndex(1);
        s.open();
        QCOMPARE(s.finder->titleLabel()->text(), s.notebook->title());
        QVERIFY(s.driver->tapView(s.finder->backButton()));
        s.driver->advance(1);
        QVERIFY(!s.presented());
        QCOMPARE(s.notebook->currentPageIndex(), 1);
    }

    // A real drag: the finger takes the current first page over the fifth; the order is stored
    // and the current page follows it.
    void draggingReordersThePages()
    {
        FinderScene s(7);
        for (int i = 0; i < 7; ++i)
            s.page(i)->setCreationDate(i);
        s.store().commitDataChanges();
        s.open();
        PageThumbnailView* first = s.thumb(0);
        const QPointF from = s.centreOf(first->pageBackgroundImageView());
        const QPointF to = s.centreOf(s.thumb(4)->pageBackgroundImageView());
        const int id = s.driver->began(from);
        s.driver->advance(0.3); // the finger rests before it drags: the grid does not scroll
        for (int i = 1; i <= 20; ++i) {
            s.driver->advance(0.02);
            s.driver->moved(id, from + (to - from) * (i / 20.0));
        }
        QVERIFY(first->isDragging());
        s.driver->ended(id, to);
        s.driver->advance(1);
        QCOMPARE(s.thumb(4), first);
        QList<double> dates;
        for (Page* page : s.pages())
            dates << page->creationDate().value_or(-1);
        QCOMPARE(dates, (QList<double> { 1, 2, 3, 4, 0, 5, 6 }));
        QCOMPARE(s.notebook->currentPageIndex(), 4);
        QCOMPARE(s.thumb(4)->frame(), s.finder->grid().frameForIndex(4));
    }

    // Along its own row, the finger a little lower than where it took hold: the pages exchange.
    void draggingSidewaysInARow()
    {
        FinderScene s(3);
        for (int i = 0; i < 3; ++i)
            s.page(i)->setCreationDate(i);
        s.store().commitDataChanges();
        s.open();
        PageThumbnailView* last = s.thumb(2);
        s.drag(last, s.centreOf(s.thumb(0)->pageBackgroundImageView()) + QPointF(0, 6));
        QCOMPARE(s.thumb(0), last);
        QList<double> dates;
        for (Page* page : s.pages())
            dates << page->creationDate().value_or(-1);
        QCOMPARE(dates, (QList<double> { 2, 0, 1 }));
    }

    // Held 30 points above the bottom edge, the grid scrolls 6 points a tick; no timer at 60
    // points or more from both edges; none on a filtered grid, which cannot be dragged at all.
    void autoscrollSteps()
    {
        FinderScene s(30);
        s.open();
        ScrollView* scroll = s.finder->scrollView();
        PageThumbnailView* thumb = s.thumb(4);
        const QPointF from = s.centreOf(thumb->pageBackgroundImageView());
        const int id = s.driver->began(from);
        s.driver->advance(0.3);
        s.driver->moved(id, from + QPointF(0, 20));
        QVERIFY(thumb->isDragging());
        QVERIFY(!s.finder->autoscrollTimer());
        const double bottom = scroll->convertPointToView(QPointF(0, scroll->contentOffset().y() + scroll->bounds().height()), nullptr).y();
        s.driver->moved(id, QPointF(from.x(), bottom - 30));
        QVERIFY(s.finder->autoscrollTimer());
        QCOMPARE(s.finder->autoscrollDistance(), 6.0);
        const double before = scroll->contentOffset().y();
        s.driver->advance(0.01);
        QCOMPARE(scroll->contentOffset().y(), before + 6);
        s.driver->moved(id, QPointF(from.x(), bottom - 300));
        QVERIFY(!s.finder->autoscrollTimer());
        s.driver->ended(id, QPointF(from.x(), bottom - 300));
        s.driver->advance(1);
        QCOMPARE(FinderViewController::autoscrollDistanceForProximityToEdge(0), 12.0);
        QCOMPARE(FinderViewController::autoscrollDistanceForProximityToEdge(59), 1.0);
    }

    void aFilteredGridCannotBeDragged()
    {
        FinderScene s(6);
        Tag* tag = s.addTag("work", { s.page(1), s.page(3) });
        s.open();
        s.finder->searchViewFilterChanged(QString(), { tag });
        QCOMPARE(s.finder->pagesArray().size(), 2);
        PageThumbnailView* thumb = s.thumb(0);
        const QPointF from = s.centreOf(thumb->pageBackgroundImageView());
        const int id = s.driver->began(from);
        s.driver->advance(0.3);
        s.driver->moved(id, from + QPointF(0, 80));
        QVERIFY(!thumb->isDragging());
        s.driver->ended(id, from + QPointF(0, 80));
        s.driver->advance(1);
        QCOMPARE(s.indices(), (QList<int> { 0, 1, 2, 3, 4, 5 }));
    }

    // "Cancel" deletes nothing; the destructive button deletes the page and closes the gap.
    void deletingThroughTheConfirmation()
    {
        FinderScene s(5);
        s.notebook->setCurrentPageIndex(3);
        s.open();
        QVERIFY(s.driver->tapView(s.thumb(1)->deletePageButton()));
        QVERIFY(s.finder->deleteSheet());
        QVERIFY(s.driver->tapActionSheetButton(s.finder->deleteSheet(), 1));
        s.driver->advance(1);
        QCOMPARE(s.finder->pagesArray().size(), 5);
        QVERIFY(s.driver->tapView(s.thumb(1)->deletePageButton()));
        QVERIFY(s.driver->tapActionSheetButton(s.finder->deleteSheet(), 0));
        s.driver->advance(1);
        QCOMPARE(s.finder->pagesArray().size(), 4);
        QCOMPARE(s.indices(), (QList<int> { 0, 1, 2, 3 }));
        QCOMPARE(s.notebook->currentPageIndex(), 3);
        QCOMPARE(s.thumb(1)->frame(), s.finder->grid().frameForIndex(1));
    }

    void deletingTheOnlyPageClosesTheFinder()
    {
        FinderScene s(1);
        s.open();
        QVERIFY(s.driver->tapView(s.thumb(0)->deletePageButton()));
        QVERIFY(s.driver->tapActionSheetButton(s.finder->deleteSheet(), 0));
        s.driver->advance(1);
        QVERIFY(!s.presented());
        QCOMPARE(s.notebook->currentPageIndex(), 0);
    }

    void addingAndDuplicatingFromTheButtons()
    {
        FinderScene s(3, true);
        s.open();
        QVERIFY(s.driver->tapView(s.thumb(0)->addPageButton()));
        s.driver->advance(1);
        QCOMPARE(s.finder->pagesArray().size(), 4);
        QCOMPARE(s.thumb(1)->pageManagedObject()->pageIndex(), 1);
        QVERIFY(s.driver->tapView(s.thumb(3)->duplicatePageButton()));
        QVERIFY(!s.thumb(3)->spinner()->isHidden());
        s.driver->advance(1);
        QCOMPARE(s.finder->pagesArray().size(), 5);
        QVERIFY(s.thumb(3)->spinner()->isHidden());
        QCOMPARE(s.indices(), (QList<int> { 0, 1, 2, 3, 4 }));
        QCOMPARE(s.thumb(4)->pageNumberLabel()->text(), StringFormat::format(localized("PageNofN"), 5, 5));
    }

    // Each page lies on its own paper when the catalogue knows it, else on its notebook's; the
    // desk's current page, still being stored, shows the picture the desk handed over.
    void papersAndTheHandedPicture()
    {
        FinderScene s(4, true);
        s.notebook->setPaperTheme(ThemeGUIDs::kPaperLegalPadYellow);
        const QStringList papers { ThemeGUIDs::kPaperLegalPadYellow, QString(), QStringLiteral("no-such-paper"),
            ThemeGUIDs::kPaperCollegeRuledBlue };
        for (int i = 0; i < papers.size(); ++i)
            s.page(i)->setPaperTheme(papers[i]);
        s.store().commitDataChanges();
        QImage handed(92, 108, QImage::Format_ARGB32_Premultiplied);
        handed.fill(QColor(200, 30, 30));
        s.openWithHandedPicture(1, handed);
        const QImage notebookPaper = s.thumb(0)->pageBackgroundImageView()->image();
        QVERIFY(!notebookPaper.isNull());
        QCOMPARE(s.thumb(1)->pageBackgroundImageView()->image(), notebookPaper);
        QCOMPARE(s.thumb(2)->pageBackgroundImageView()->image(), notebookPaper);
        QVERIFY(s.thumb(3)->pageBackgroundImageView()->image() != notebookPaper);
        QCOMPARE(s.thumb(1)->pageContentsImageView()->image(), handed);
        QVERIFY(s.thumb(0)->pageContentsImageView()->image() != handed);
    }

    // The picture the desk handed over for its page follows that page, not the index it had: after
    // a drag and a deletion renumbered the pages, the filter shows each page with its own ink.
    void theHandedPictureFollowsItsPageThroughReorderAndDelete()
    {
        FinderScene s(3, true);
        const QStringList words { "alpha", "beta", "gamma" };
        for (int i = 0; i < 3; ++i)
            s.addText(s.page(i), words[i]);
        QImage handed(92, 108, QImage::Format_ARGB32_Premultiplied);
        handed.fill(QColor(200, 30, 30));
        s.openWithHandedPicture(1, handed); // the desk was on "beta"
        QCOMPARE(s.thumb(1)->pageContentsImageView()->image(), handed);
        const QImage alphaInk = s.thumb(0)->pageContentsImageView()->image();

        // "beta" dragged in front of "alpha", then "gamma" deleted: beta is page 1, alpha page 2.
        PageThumbnailView* beta = s.thumb(1);
        s.drag(beta, s.centreOf(s.thumb(0)->pageBackgroundImageView()) + QPointF(0, 6));
        QCOMPARE(s.thumb(0), beta);
        QVERIFY(s.driver->tapView(s.thumb(2)->deletePageButton()));
        QVERIFY(s.driver->tapActionSheetButton(s.finder->deleteSheet(), 0));
        s.driver->advance(1);
        QCOMPARE(s.indices(), (QList<int> { 0, 1 }));

        QVERIFY(s.driver->tapView(s.finder->filterButton()));
        s.driver->advance(1);
        auto* navigation = dynamic_cast<NavigationController*>(s.finder->searchPopover()->contentViewController());
        auto* search = dynamic_cast<SearchViewController*>(navigation->topViewController());
        QVERIFY(s.driver->tapView(search->searchBar()->textField()));
        for (const QString& word : { QString("alpha"), QString("beta") }) {
            search->searchBar()->textField()->setText(QString());
            QTest::keyClicks(s.window->graphicsView(), word);
            s.driver->flush();
            s.waitForPictures();
            QCOMPARE(s.finder->pagesArray().size(), 1);
            const bool isAlpha = word == "alpha";
            QCOMPARE(s.thumb(0)->pageNumberLabel()->text(), StringFormat::format(localized("PageNofN"), isAlpha ? 2 : 1, 2));
            QCOMPARE(s.thumb(0)->pageContentsImageView()->image(), isAlpha ? alphaInk : handed);
        }
    }

    // The grid of 100 written pages, and a drag in progress, at scale 2.
    void gallery()
    {
        FinderScene s(100, true);
        s.notebook->setCurrentPageIndex(1);
        s.open();
        s.finder->scrollView()->setContentOffset(QPointF(0, 0));
        s.driver->advance(1);
        s.waitForPictures();
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-grid.png").isEmpty());
        PageThumbnailView* thumb = s.thumb(4);
        const QPointF from = s.centreOf(thumb->pageBackgroundImageView());
        const int id = s.driver->began(from);
        s.driver->advance(0.3);
        for (int i = 1; i <= 10; ++i) {
            s.driver->advance(0.02);
            s.driver->moved(id, from + QPointF(-14 * i, 9 * i));
        }
        s.driver->advance(1);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-drag.png").isEmpty());
        s.driver->ended(id, from + QPointF(-140, 90));
        s.driver->advance(1);
        s.window->setDeviceOrientation(3);
        s.driver->advance(1);
        s.waitForPictures();
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-landscape.png").isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestFinderViewController)

} // namespace test_FinderViewController

#include "test_FinderViewController.moc"
