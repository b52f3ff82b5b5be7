/*
 * Builds a store of the test's own, registered as the shared data services' store, and fills its
 * sample notebook with empty pages or pages of wavy ink. FinderNotebook adds notebooks, pages,
 * text entries and tags, each committed except single pages. It reads pages back in the order
 * FinderPageOperations gives. FinderScene adds a window, a touch driver and a presenter. Its
 * open() presents a FinderViewController built on the shared services and the scene's search
 * cache, then waits until the thumbnails decoded on worker threads have arrived.
 */
#pragma once
// A notebook of written pages on a store of the test's own, and the finder on it in a window:
// pages with ink thumbnails, text boxes and tags made to order, the grid driven through real
// touches, the pages as stored.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageThumbnail.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "finder/FinderPageOperations.h"
#include "finder/FinderSearchCache.h"
#include "finder/FinderViewController.h"
#include "finder/PageThumbnailView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <cmath>
#include <memory>

// Handwriting-like ink for page `n`: a few wavy lines of different lengths.
inline QImage writtenInk(int n)
{
    // A transparent full-page layer, so only the strokes carry ink.
    QImage ink(736, 864, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 30, 90), 3, Qt::SolidLine, Qt::RoundCap));
    // From 3 to 11 lines; page 10, for example, gets 3 + 1 = 4.
    const int lines = 3 + n % 9;
    for (int line = 0; line < lines; ++line) {
        QPainterPath path;
        const double y = 110 + line * 64;
        // A length from 200 to 619 points; page 1's first line runs 200 + 37 = 237.
        const double length = 200 + (n * 37 + line * 53) % 420;
        path.moveTo(50, y);
        for (double x = 0; x < length; x += 4)
            path.lineTo(50 + x, y - 10 * std::sin((x + n * 7) / 9.0) - (int(x / 40) % 3 == 0 ? 8 : 0));
        p.drawPath(path);
    }
    return ink;
}

struct FinderNotebook {
    std::unique_ptr<ThemeStoreFixture> fixture;
    ShelfItem* notebook = nullptr;

    // The store is registered before any page is made, so FinderPageOperations and the finder read
    // the same store. All pages are committed once, after the loop.
    explicit FinderNotebook(int pages, bool written = false)
    {
        fixture = std::make_unique<ThemeStoreFixture>();
        DataServices::sharedDataServices().setStoreStack(&fixture->store());
        notebook = sampleNotebook();
        for (int i = 0; i < pages; ++i)
            addPage(notebook, written ? writtenInk(i) : QImage());
        fixture->store().commitDataChanges();
    }
    // Waits for pending saves in the body, while the fixture and its store still exist.
    ~FinderNotebook()
    {
        DataServices::sharedDataServices().waitForPendingSaves();
    }

    StoreStack& store() { return fixture->store(); }
    ManagedObjectContext& context() { return *fixture->store().managedObjectContext(); }

    // The first stored item of type 0, or nullptr when there is none.
    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return fixture->store().fetchObjects<ShelfItem>(request).value(0);
    }

    // Shares the sample notebook's paper theme and is placed at shelf order 100. Its pages are
    // empty and committed together.
    ShelfItem* addNotebook(const QString& title, int pages)
    {
        auto* item = context().insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setType(0);
        item->setTitle(title);
        item->setPaperTheme(notebook->paperTheme());
        item->setOrderOnShelf(100);
        for (int i = 0; i < pages; ++i)
            addPage(item, QImage());
        store().commitDataChanges();
        return item;
    }

    // The new page's index is the owner's page count, so pages added in turn get 0, 1, 2 and so
    // on. Nothing is committed here; callers commit after adding.
    Page* addPage(ShelfItem* owner, const QImage& ink)
    {
        auto* page = context().insertNewObject<Page>(Page::kEntityName);
        page->setPageIndex(int(owner->pages().size()));
        page->setPaperTheme(owner->paperTheme());
        auto* content = context().insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        auto* thumbnail = context().insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName);
        // With a null image, the content and thumbnail are still attached to the page, just
        // without pictures.
        if (!ink.isNull()) {
            content->setDrawingContentImage(ink);
            thumbnail->setDrawingThumbnailImage(PageThumbnail::thumbnailForPageImage(ink, QImage()));
        }
        page->setDrawingContent(content);
        page->setDrawingThumbnail(thumbnail);
        owner->addPagesObject(page);
        return page;
    }

    TextEntry* addText(Page* page, const QString& text)
    {
        auto* entry = context().insertNewObject<TextEntry>(TextEntry::kEntityName);
        entry->setText(text);
        entry->setPage(page);
        store().commitDataChanges();
        return entry;
    }

    Tag* addTag(const QString& name, const QList<Page*>& pages)
    {
        auto* tag = context().insertNewObject<Tag>(Tag::kEntityName);
        tag->setTagName(name);
        for (Page* page : pages)
            page->addTagsObject(tag);
        store().commitDataChanges();
        return tag;
    }

    // Pages come in the order FinderPageOperations gives, of the sample notebook unless another
    // owner is named.
    QList<Page*> pages(ShelfItem* owner = nullptr) const
    {
        FinderPageOperations operations(DataServices::sharedDataServices(), owner ? owner : notebook);
        return operations.pagesInOrder();
    }
    // Gives nullptr for an index past the end.
    Page* page(int index) const { return pages().value(index); }
    // The stored page indices of a notebook, in stored order.
    QList<int> indices(ShelfItem* owner = nullptr) const
    {
        QList<int> out;
        for (Page* p : pages(owner))
            out << p->pageIndex().value_or(-1);
        return out;
    }
};

// The finder on a notebook, presented over a plain screen in a window.
struct FinderScene : FinderNotebook {
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<ViewController> presenter;
    std::shared_ptr<FinderViewController> finder;
    // Handed to the finder by pointer. The destructor drops the finder in its body, before this
    // member is destroyed.
    FinderSearchCache cache;

    // Orientation 1 is left as the window has it; any other value is set on the window before the
    // presenter is added.
    explicit FinderScene(int pages, bool written = false, int scale = 2, int orientation = 1)
        : FinderNotebook(pages, written)
    {
        Screen::setMainScale(scale);
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        if (orientation != 1)
            window->setDeviceOrientation(orientation);
        presenter = std::make_shared<ViewController>();
        window->addSubview(presenter->view());
        driver->advance(1);
    }
    // Drops the finder and presenter, then runs the loop until idle while the driver and window
    // still exist, then destroys the driver before its window.
    ~FinderScene()
    {
        finder.reset();
        presenter->view()->removeFromSuperview();
        presenter.reset();
        RunLoop::main().runUntilIdle();
        driver.reset();
        window.reset();
    }

    // Opens on the notebook's stored current page, or page 0 if none is stored. It then drives one
    // time unit, runs until idle and waits for pictures.
    void open()
    {
        finder = std::make_shared<FinderViewController>(DataServices::sharedDataServices(), &cache);
        finder->setShelfItemManagedObject(notebook);
        finder->setCurrentPage(notebook->currentPageIndex().value_or(0));
        presenter->presentModalViewController(finder, true);
        driver->advance(1);
        driver->runUntilIdle();
        waitForPictures();
    }

    // The ink thumbnails of the visible rows are decoded on worker threads.
    void waitForPictures()
    {
        // At most 100 waits, stopping early once nothing is pending or there is no finder. The
        // check below fails the test if pictures are still pending.
        for (int i = 0; i < 100 && finder && finder->picturesPending() > 0; ++i)
            RunLoop::main().waitForCrossThreadCalls(100);
        QVERIFY(!finder || finder->picturesPending() == 0);
    }

    // The finder opened on the desk's page `current`, with the picture the desk handed over for it.
    void openWithHandedPicture(int current, const QImage& handed)
    {
        // With lazy loading, the handed picture stands for the current page. Unlike open(), this
        // does not run the loop until idle before waiting for pictures.
        finder = std::make_shared<FinderViewController>(DataServices::sharedDataServices(), &cache);
        finder->setShelfItemManagedObject(notebook);
        finder->setCurrentPage(current);
        finder->setLazyLoadCurrentPage(true);
        finder->setCurrentPageThumbnail(handed);
        presenter->presentModalViewController(finder, true);
        driver->advance(1);
        waitForPictures();
    }

    // A real drag of a thumbnail: the finger rests (so the grid does not scroll), moves to `to`
    // in `steps` and lets go; the grid settles.
    void drag(PageThumbnailView* thumb, QPointF to, int steps = 10)
    {
        // Starts from the centre of the page's background image view, in window coordinates.
        const QPointF from = centreOf(thumb->pageBackgroundImageView());
        const int id = driver->began(from);
        driver->advance(0.3);
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.02);
            // Each step moves a share i/steps of the way, so with 10 steps the last move lands
            // exactly on `to`.
            driver->moved(id, from + (to - from) * (double(i) / steps));
        }
        driver->ended(id, to);
        driver->advance(1);
    }

    // Gives nullptr for a position past the end.
    PageThumbnailView* thumb(int position) const { return finder->pagesArray().value(position).get(); }
    // A null target view converts the point to window coordinates.
    QPointF inWindow(View* view, QPointF point) const { return view->convertPointToView(point, nullptr); }
    QPointF centreOf(View* view) const { return inWindow(view, view->bounds().center()); }
    // True while the presenter has a modal view controller, so a test can tell whether the finder
    // is still up.
    bool presented() const { return presenter->modalViewController() != nullptr; }
};
