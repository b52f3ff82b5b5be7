/*
 * Each test builds a Reader. It inserts a guide item into a fresh store fixture, commits it, puts
 * the controller's view in a key window and drives it through a TestDriver with instant
 * animations. Helpers turn pages by finger or key and wait for the turn to finish before the test
 * looks. Which page is on screen is judged by comparing QImage cache keys of the current,
 * previous, next and on-screen images, so a shifted image and a re-rendered one can be told apart.
 * storedIndex reads the committed page index back with a fetch, apart from the Reader's item
 * pointer.
 */
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/UserGuideDocument.h"
#include "shelf/UserGuideHost.h"
#include "shelf/UserGuidePageListController.h"
#include "shelf/UserGuideToolbarView.h"
#include "shelf/UserGuideViewController.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTest>
#include <poppler-qt6.h>

namespace test_UserGuideViewController {

// The user-guide reader on the bundle's own guide: where it opens for every stored page index,
// turns with the finger and the mouse, the first and last page messages, the page list, leaving
// for the shelf with its page saved, and a guide file that is missing or damaged.
namespace {

// Logs host calls as text. QString::arg turns the bool into a number, so
// setAlwaysInPortraitStatus(false) logs "portrait 0".
class Host : public UserGuideHost {
public:
    void setAlwaysInPortraitStatus(bool on) override { log << QStringLiteral("portrait %1").arg(on); }
    void switchToShelfFromUserGuide() override { log << QStringLiteral("shelf"); }
    QStringList log;
};

// Samples every third pixel in each direction and stops at the first one that is nearly opaque
// (alpha over 200) and dark (gray under 100). A white or transparent image returns false. A
// 1472x1728 page is checked at 491 x 576 points at most.
bool hasInk(const QImage& image)
{
    // Converting first lets each scan line be read as QRgb whatever the source format is.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); y += 3) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); x += 3) {
            if (qAlpha(row[x]) > 200 && qGray(row[x]) < 100)
                return true;
        }
    }
    return false;
}

// The reader on a guide item in a window, as the application shows it.
struct Reader {
    // The default paper is the guide's own theme, so only a test that passes another paper sees it
    // corrected. An empty documentPath is passed straight on to the controller.
    explicit Reader(std::optional<int> storedIndex = 0, const QString& documentPath = QString(),
        const QString& paper = QString::fromLatin1(UserGuideViewController::kPaperTheme))
    {
        TestAccess::setInstantAnimations(true);
        fixture = std::make_unique<ThemeStoreFixture>();
        item = UserGuideViewController::insertGuideItem(fixture->store().managedObjectContext(), 1);
        // std::nullopt stands for an index that was never stored.
        item->setCurrentPageIndex(storedIndex);
        item->setPaperTheme(paper);
        // The item is committed before the controller exists, so later hasChanges checks start
        // from a clean context.
        fixture->store().commitDataChanges();
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        reader = std::make_shared<UserGuideViewController>(DataServices::sharedDataServices());
        reader->setShelfItemManagedObject(item);
        reader->setHost(&host);
        reader->setDocumentPath(documentPath);
        window->addSubview(reader->view());
        // Lays the view out before any test reads frames, images or labels.
        driver->flush();
    }
    // Tears down in reverse order. The view leaves the window before its controller goes, and the
    // driver goes before the window it was built on. Instant animations are switched off last so
    // later tests get real timing.
    ~Reader()
    {
        if (reader->isViewLoaded())
            reader->view()->removeFromSuperview();
        reader.reset();
        driver.reset();
        window.reset();
        fixture.reset();
        TestAccess::setInstantAnimations(false);
    }

    LeavesView* curl() const { return reader->pageCurlView(); }
    int index() const { return int(curl()->currentPageIndex()); }
    QString counter() const { return reader->onScreenPageView()->pageNumberLabel()->text(); }
    // The counter text expected for a zero-based index. For example, index 5 formats "NofN" with 6
    // and kNumberOfPages.
    static QString counterFor(int index)
    {
        return StringFormat::format(localized("NofN"), index + 1, UserGuideViewController::kNumberOfPages);
    }
    // The driver's touches and taps take window coordinates, so points in a view are converted
    // first.
    QPointF inWindow(View* view, QPointF point) const { return view->convertPointToView(point, nullptr); }

    // A finger drag across the page from its right edge (forward) or its left edge.
    void turnWithFinger(bool forward)
    {
        const QSizeF size = curl()->bounds().size();
        // On a 768-wide curl, a forward drag runs from x 748 to x 40 along the vertical middle. A
        // backward drag runs from x 20 to x 728.
        const QPointF from(forward ? size.width() - 20 : 20, size.height() / 2);
        const QPointF to(forward ? 40 : size.width() - 40, size.height() / 2);
        const int id = driver->began(inWindow(curl(), from));
        // Five moves 0.02 apart, each a further fifth of the way. The fifth move lands exactly on
        // the end point.
        for (int i = 1; i <= 5; ++i) {
            driver->advance(0.02);
            driver->moved(id, inWindow(curl(), from + (to - from) * (i / 5.0)));
        }
        driver->ended(id, inWindow(curl(), to));
        // Waits 0.1 past the turn animation, then drains pending work so the image swap after the
        // turn is done before any check.
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }

    // The window shown and active, for real key presses.
    QGraphicsView* showWindow()
    {
        QGraphicsView* widget = window->graphicsView();
        widget->show();
        widget->activateWindow();
        // Returns nullptr when the window never becomes active, so QVERIFY fails instead of keys
        // going to an inactive window.
        return QTest::qWaitForWindowActive(widget) ? widget : nullptr;
    }
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the window's graphics view, then the same wait as a finger turn follows.
        QTest::keyClick(window->graphicsView(), Qt::Key(key), modifiers);
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }

    QString shownMessage() const
    {
        const QList<SmartMessageView*> messages = driver->findViews<SmartMessageView>();
        // An empty string when no message view is up, which is how tests see a message go away.
        return messages.isEmpty() ? QString() : messages.first()->messageLabel()->text();
    }

    Host host;
    std::unique_ptr<ThemeStoreFixture> fixture;
    ShelfItem* item = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<UserGuideViewController> reader;
};

// A fresh fetch on the given store shows what was committed, even after the fixture reopens. It
// matches items whose type key is 1, the value the Reader passes to insertGuideItem.
// QList::value(0) yields nullptr on an empty result, which gives std::nullopt.
std::optional<int> storedIndex(StoreStack& store)
{
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 1);
    ShelfItem* guide = store.fetchObjects<ShelfItem>(request).value(0);
    return guide ? guide->currentPageIndex() : std::nullopt;
}

} // namespace

class TestUserGuideViewController : public QObject {
    Q_OBJECT

private slots:
    // Each test starts at scale 2. pagesAreRenderedAtTheScreensScale sets its own scales.
    void init() { Screen::setMainScale(2); }

    // The bundle's guide: 17 pages the size of a page's drawing area, and every page's picture
    // and thumbnail made from it.
    void bundleHoldsTheGuideAndItsPictures()
    {
        const UserGuideDocument document(Bundle::pathForResource(QStringLiteral("UserGuide"), QStringLiteral("pdf")));
        QVERIFY(document.isReadable());
        QCOMPARE(document.numberOfPages(), UserGuideViewController::kNumberOfPages);
        for (int page = 1; page <= UserGuideViewController::kNumberOfPages; ++page) {
            const QImage picture = Bundle::imageFromFile(QStringLiteral("user_guide4_page_%1.png").arg(page));
            const QImage thumbnail = Bundle::imageFromFile(QStringLiteral("user_guide4_thumb_%1.png").arg(page));
            // deviceIndependentSize divides by the pixel ratio, so a 2x picture of 1472x1728
            // pixels still compares as 736x864.
            QCOMPARE(picture.deviceIndependentSize(), QSizeF(736, 864));
            QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(184, 216));
            QVERIFY2(hasInk(picture), qPrintable(QStringLiteral("page %1 shows nothing").arg(page)));
        }
    }

    // The guide tells the program as it is: it announces no part of it as still to come.
    void theGuideAnnouncesNothingAsUnfinished()
    {
        // Poppler returns null for a file it cannot load, and QVERIFY then stops the test.
        const std::unique_ptr<Poppler::Document> guide
            = Poppler::Document::load(Bundle::pathForResource(QStringLiteral("UserGuide"), QStringLiteral("pdf")));
        QVERIFY(guide);
        for (int page = 0; page < guide->numPages(); ++page) {
            // A null rectangle takes the whole page's text. simplified collapses line breaks, so
            // the phrase matches even when it wraps.
            const QString text = guide->page(page)->text(QRectF()).simplified();
            QVERIFY2(!text.contains(QLatin1String("Not in this version"), Qt::CaseInsensitive),
                qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
        }
    }

    void opensAtTheStoredPageOrTheNearestOne_data()
    {
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("shown");
        // Nothing stored opens page 0. Any index above 16 opens the last page, and any index below
        // 0, down to near the int minimum, opens the first.
        QTest::newRow("none") << std::optional<int>() << 0;
        QTest::newRow("first") << std::optional<int>(0) << 0;
        QTest::newRow("middle") << std::optional<int>(5) << 5;
        QTest::newRow("last") << std::optional<int>(16) << 16;
        QTest::newRow("past the end") << std::optional<int>(17) << 16;
        QTest::newRow("far past the end") << std::optional<int>(40) << 16;
        QTest::newRow("negative") << std::optional<int>(-1) << 0;
        QTest::newRow("very negative") << std::optional<int>(-2147483647) << 0;
    }
    void opensAtTheStoredPageOrTheNearestOne()
    {
        QFETCH(std::optional<int>, stored);
        QFETCH(int, shown);
        Reader r(stored);
        QCOMPARE(r.index(), shown);
        QCOMPARE(int(r.curl()->numberOfPages()), 17);
        QCOMPARE(r.counter(), Reader::counterFor(shown));
        QVERIFY(hasInk(r.reader->currentPageImage()));
        // Equal cache keys show the on-screen image view holds the very image the controller
        // reports as current.
        QCOMPARE(r.reader->onScreenPageView()->drawingImageView()->image().cacheKey(), r.reader->currentPageImage().cacheKey());
        // There is no previous image on the first page and no next image on the last.
        QCOMPARE(r.reader->previousPageImage().isNull(), shown == 0);
        QCOMPARE(r.reader->nextPageImage().isNull(), shown == 16);
        // Opening writes nothing: the index stays as stored until the reader saves.
        QCOMPARE(r.item->currentPageIndex(), stored);
    }

    // Pages come at the screen's scale, the size of the page's drawing area; none outside 0..16.
    void pagesAreRenderedAtTheScreensScale()
    {
        // The Reader is made after setMainScale in each pass, so each pass renders at that pass's
        // scale.
        for (int scale : { 1, 2 }) {
            Screen::setMainScale(scale);
            Reader r;
            const QImage page = r.reader->getImageForPage(3);
            QCOMPARE(page.devicePixelRatio(), double(scale));
            // At scale 2 the page is 1472x1728 pixels.
            QCOMPARE(page.size(), QSize(736 * scale, 864 * scale));
            QVERIFY(hasInk(page));
            // Indexes outside 0..16 give a null image.
            QVERIFY(r.reader->getImageForPage(-1).isNull());
            QVERIFY(r.reader->getImageForPage(17).isNull());
        }
    }

    void aGuideOnOtherThemesIsCorrectedAndCommitted()
    {
        // Any paper other than kPaperTheme is reset on opening, the cover is set to kCoverTheme,
        // and both are committed.
        Reader r(0, QString(), QStringLiteral("some other paper"));
        QCOMPARE(r.item->paperTheme(), QString::fromLatin1(UserGuideViewController::kPaperTheme));
        QCOMPARE(r.item->coverTheme(), QString::fromLatin1(UserGuideViewController::kCoverTheme));
        QVERIFY(!r.fixture->store().managedObjectContext()->hasChanges());
    }

    void turnsForwardAndBackWithTheFinger()
    {
        Reader r(4);
        // Captured before turning. Forward, the old current image becomes previous and the old
        // next becomes current, with no new render.
        const qint64 fifth = r.reader->currentPageImage().cacheKey();
        const qint64 sixth = r.reader->nextPageImage().cacheKey();
        r.turnWithFinger(true);
        QCOMPARE(r.index(), 5);
        QCOMPARE(r.counter(), Reader::counterFor(5));
        QCOMPARE(r.reader->previousPageImage().cacheKey(), fifth);
        QCOMPARE(r.reader->currentPageImage().cacheKey(), sixth);
        QCOMPARE(r.reader->onScreenPageView()->drawingImageView()->image().cacheKey(), sixth);
        // After the turn the curl's top layer holds no contents and its reverse shading is hidden,
        // so nothing of the animation is left over.
        QVERIFY(r.curl()->topPage()->contents().isNull());
        QVERIFY(r.curl()->topPageReverseShading()->isHidden());

        r.turnWithFinger(false);
        QCOMPARE(r.index(), 4);
        QCOMPARE(r.counter(), Reader::counterFor(4));
        QCOMPARE(r.reader->currentPageImage().cacheKey(), fifth);
        QCOMPARE(r.reader->nextPageImage().cacheKey(), sixth);
        QCOMPARE(r.reader->onScreenPageView()->drawingImageView()->image().cacheKey(), fifth);
        // Turning alone stores nothing.
        QCOMPARE(r.item->currentPageIndex(), 4);
        // Turning never calls the host.
        QCOMPARE(r.host.log, QStringList());
    }

    // The mouse turns pages as the finger does (real mouse events through the window's view).
    void turnsWithTheMouse()
    {
        Reader r(0);
        QGraphicsView* view = r.window->graphicsView();
        // A shown, exposed window of a fixed size makes the viewport positions below land on the
        // curl.
        view->resize(768, 1024);
        r.window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QWidget* viewport = view->viewport();
        const QSizeF size = r.curl()->bounds().size();
        // Maps a point on the curl's vertical middle through window coordinates into viewport
        // coordinates.
        auto at = [&](double x) { return view->mapFromScene(r.inWindow(r.curl(), QPointF(x, size.height() / 2))); };
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(size.width() - 20));
        for (double x : { 600.0, 400.0, 200.0, 60.0 }) {
            // Built by hand so that each move carries the left button as held.
            QMouseEvent move(QEvent::MouseMove, at(x), viewport->mapToGlobal(at(x)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &move);
            r.driver->advance(0.02);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(60));
        r.driver->advance(LeavesView::kTurnDuration + 0.1);
        r.driver->runUntilIdle();
        // One mouse drag from the first page lands on index 1.
        QCOMPARE(r.index(), 1);
        QCOMPARE(r.counter(), Reader::counterFor(1));
    }

    // The page keys act as a tap in the curl's strips: they turn, say where the guide ends, and
    // do nothing with a modifier or under the page list.
    void turnsWithThePageKeys_data()
    {
        QTest::addColumn<int>("forwardKey");
        QTest::addColumn<int>("backKey");
        QTest::newRow("Page Down, Page Up") << int(Qt::Key_PageDown) << int(Qt::Key_PageUp);
        QTest::newRow("Right, Left") << int(Qt::Key_Right) << int(Qt::Key_Left);
        QTest::newRow("Down, Up") << int(Qt::Key_Down) << int(Qt::Key_Up);
    }
    void turnsWithThePageKeys()
    {
        QFETCH(int, forwardKey);
        QFETCH(int, backKey);
        Reader r(0);
        QVERIFY(r.showWindow());
        // keyClick is used rather than pressKey, so the first-page message is read before any
        // wait. Waiting past kPageMessageDuration then clears it before the next key.
        QTest::keyClick(r.window->graphicsView(), Qt::Key(backKey));
        QCOMPARE(r.shownMessage(), localized("FirstPage"));
        r.driver->advance(UserGuideViewController::kPageMessageDuration + 0.05);
        r.driver->runUntilIdle();

        const qint64 second = r.reader->nextPageImage().cacheKey();
        r.pressKey(forwardKey);
        QCOMPARE(r.index(), 1);
        QCOMPARE(r.counter(), Reader::counterFor(1));
        QCOMPARE(r.reader->onScreenPageView()->drawingImageView()->image().cacheKey(), second);
        // With Shift or Alt held the key is ignored, and the index stays 1.
        r.pressKey(forwardKey, Qt::ShiftModifier);
        r.pressKey(forwardKey, Qt::AltModifier);
        QCOMPARE(r.index(), 1);
        r.pressKey(backKey);
        QCOMPARE(r.index(), 0);

        QVERIFY(r.driver->tapView(r.reader->userGuideToolbarView()->thumbnailsButton()));
        r.driver->runUntilIdle();
        QVERIFY(r.reader->pageListPopover());
        // While the page list popover is open, the key turns nothing.
        r.pressKey(forwardKey);
        QCOMPARE(r.index(), 0);
    }

    void theEdgesOfTheGuideSayWhereTheyAre_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("key");
        QTest::newRow("before the first page") << 0 << false << "FirstPage";
        QTest::newRow("past the last page") << 16 << true << "LastPage";
    }
    void theEdgesOfTheGuideSayWhereTheyAre()
    {
        QFETCH(int, stored);
        QFETCH(bool, forward);
        QFETCH(QString, key);
        Reader r(stored);
        const qint64 shown = r.reader->currentPageImage().cacheKey();
        // A touch at x 16 or 720 at the guide's first or last page, then cancelled, brings up the
        // end message without a turn.
        r.driver->began(r.inWindow(r.curl(), QPointF(forward ? 720 : 16, 400)));
        r.driver->cancelAllTouches();
        QCOMPARE(r.shownMessage(), localized(key));
        // Input is off while the message shows and back on once kPageMessageDuration has passed.
        QVERIFY(!r.reader->view()->isUserInteractionEnabled());
        r.driver->advance(UserGuideViewController::kPageMessageDuration + 0.05);
        r.driver->runUntilIdle();
        QCOMPARE(r.shownMessage(), QString());
        QVERIFY(r.reader->view()->isUserInteractionEnabled());
        QCOMPARE(r.index(), stored);
        QCOMPARE(r.reader->currentPageImage().cacheKey(), shown);
    }

    // Back to the shelf: a spinner, then the page is stored and committed, then the switch.
    void leavingStoresThePageBeforeTheShelfShows()
    {
        Reader r(2);
        r.turnWithFinger(true);
        r.turnWithFinger(true);
        QVERIFY(r.driver->tapView(r.reader->userGuideToolbarView()->backToShelfButton()));
        // Before the run loop drains, the host has only been told to drop portrait, and one
        // message view (the spinner) is up.
        QCOMPARE(r.host.log, QStringList { "portrait 0" });
        QCOMPARE(r.driver->findViews<SmartMessageView>().size(), 1);
        r.driver->runUntilIdle();
        QCOMPARE(r.host.log, (QStringList { "portrait 0", "shelf" }));
        // Stored 2, then two forward turns, gives 4. After reopen the fetch still reads 4, so it
        // was committed.
        QCOMPARE(r.item->currentPageIndex(), 4);
        r.fixture->reopen();
        QCOMPARE(storedIndex(r.fixture->store()), 4);

        // A reader made again (as the next visit is) opens where this one was left.
        Reader again(4);
        QCOMPARE(again.index(), 4);
    }

    void thePageListJumpsToAPage()
    {
        // A stored 20 opens at 16, and opening the list writes that clamped 16.
        Reader r(20);
        QVERIFY(r.driver->tapView(r.reader->userGuideToolbarView()->thumbnailsButton()));
        r.driver->runUntilIdle();
        QCOMPARE(storedIndex(r.fixture->store()), 16); // saved as the list opens
        PopoverController* popover = r.reader->pageListPopover();
        QVERIFY(popover && popover->isPopoverVisible());
        auto* list = dynamic_cast<UserGuidePageListController*>(popover->contentViewController());
        QVERIFY(list);
        QCOMPARE(list->currentPage(), 16);
        TableView* table = list->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), 17);
        TableViewCell* last = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(16, 0));
        QVERIFY(last); // scrolled into view
        auto* number = dynamic_cast<Label*>(last->contentView()->viewWithTag(UserGuidePageListController::kPageNumberTag));
        // The last row's label formats "PageNofN" with 17 and 17.
        QCOMPARE(number->text(), StringFormat::format(localized("PageNofN"), 17, 17));
        auto* thumbnail = dynamic_cast<ImageView*>(last->contentView()->viewWithTag(UserGuidePageListController::kThumbnailTag));
        QVERIFY(!thumbnail->image().isNull());
        TestPictures::save(r.driver->renderScene(1), QStringLiteral("user-guide/page-list.png"));

        // Choosing row 6 closes the popover and jumps there. Both neighbours exist at page 6.
        list->tableViewDidSelectRowAtIndexPath(table, IndexPath::indexPathForRow(6, 0));
        r.driver->runUntilIdle();
        QVERIFY(!r.reader->pageListPopover());
        QCOMPARE(r.index(), 6);
        QCOMPARE(r.counter(), Reader::counterFor(6));
        QVERIFY(!r.reader->previousPageImage().isNull() && !r.reader->nextPageImage().isNull());

        // The page already shown only closes the list.
        QVERIFY(r.driver->tapView(r.reader->userGuideToolbarView()->thumbnailsButton()));
        r.driver->runUntilIdle();
        const qint64 shown = r.reader->currentPageImage().cacheKey();
        // Choosing the page already shown closes the list and keeps the same current image.
        r.reader->pageSelectedFromPageList(6);
        r.driver->runUntilIdle();
        QVERIFY(!r.reader->pageListPopover());
        QCOMPARE(r.reader->currentPageImage().cacheKey(), shown);
    }

    // Instead of empty paper, a message; nothing turns and there is no list to open.
    void aMissingOrDamagedGuideSaysSo_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("damaged") << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R");
        QTest::newRow("not a PDF") << QByteArray(4096, 'x');
    }
    void aMissingOrDamagedGuideSaysSo()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("UserGuide.pdf"));
        // Empty contents leave no file at the path, which makes the missing case.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        Reader r(3, path);
        // The stored index 3 is kept, but nothing can be drawn.
        QVERIFY(!r.reader->isGuideReadable());
        QVERIFY(r.reader->unavailableMessageLabel());
        QCOMPARE(r.reader->unavailableMessageLabel()->text(), localized("UserGuideUnavailable"));
        QVERIFY(!r.reader->unavailableMessageLabel()->isHidden());
        QVERIFY(r.reader->userGuideToolbarView()->thumbnailsButton()->isHidden());
        QVERIFY(r.reader->getImageForPage(3).isNull());
        // Spaces in the data tag become dashes, so "not a PDF" saves as unavailable-not-a-PDF.png.
        TestPictures::save(r.driver->renderScene(1), QStringLiteral("user-guide/unavailable-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));

        r.turnWithFinger(true);
        // A finger drag on an unreadable guide leaves the index at 3.
        QCOMPARE(r.index(), 3);
        // Leaving still works and keeps the stored page.
        QVERIFY(r.driver->tapView(r.reader->userGuideToolbarView()->backToShelfButton()));
        r.driver->runUntilIdle();
        // last() is checked because the portrait entry comes first.
        QCOMPARE(r.host.log.last(), QStringLiteral("shelf"));
        QCOMPARE(r.item->currentPageIndex(), 3);
    }

    void readsInItsScreen()
    {
        Reader r(1);
        const QImage shot = r.driver->renderScene(1);
        TestPictures::save(shot, QStringLiteral("user-guide/reader.png"));
        // The guide's text is on the page.
        QVERIFY(hasInk(shot.copy(40, 140, 600, 300)));
        QCOMPARE(r.reader->userGuideToolbarView()->userGuideTitleLabel()->text(), QStringLiteral("Inkwarden"));
    }
};

INKWARDEN_TEST_MAIN(TestUserGuideViewController)

} // namespace test_UserGuideViewController

#include "test_UserGuideViewController.moc"
