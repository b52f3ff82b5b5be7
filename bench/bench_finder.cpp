// The finder on a notebook of 500 written pages: opening it up to the first frame of the grid
// with the visible pages' ink shown, one frame of scrolling the grid at scale 2 (with the ink
// decoded meanwhile put in), and reordering a page with the store write.
// Reports the median and 99th percentile (median_us, p99_us).
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageThumbnail.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "finder/FinderPageOperations.h"
#include "finder/FinderViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kPages = 500;

// As the desk stores a page: its ink at the screen's scale (1472 x 1728 pixels at scale 2).
QImage writtenThumbnail(int n)
{
    const double scale = Screen::mainScale();
    QImage page(int(736 * scale), int(864 * scale), QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(scale);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 44, 120), 3));
    for (double y = 110; y < 300 + 60 * n; y += 40) {
        QPainterPath path({ 50, y });
        for (double x = 50; x < 660; x += 3)
            path.lineTo(x, y - 8 * std::sin(x / 7.0));
        p.drawPath(path);
    }
    p.end();
    return PageThumbnail::thumbnailForPageImage(page, QImage());
}

class Notebook {
public:
    Notebook()
    {
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&store);
        DataServices::sharedDataServices().initializeDatabase();
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        item = store.fetchObjects<ShelfItem>(request).value(0);
        ManagedObjectContext* context = store.managedObjectContext();
        QList<QImage> thumbnails;
        for (int i = 0; i < 8; ++i)
            thumbnails << writtenThumbnail(i);
        for (int i = 0; i < kPages; ++i) {
            auto* page = context->insertNewObject<Page>(Page::kEntityName);
            page->setPageIndex(i);
            page->setPaperTheme(item->paperTheme());
            page->setDrawingContent(context->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
            auto* thumbnail = context->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName);
            thumbnail->setDrawingThumbnailImage(thumbnails[i % thumbnails.size()]);
            page->setDrawingThumbnail(thumbnail);
            page->setShelfItem(item);
        }
        store.commitDataChanges();
        window.makeKeyWindow();
        screen = std::make_shared<ViewController>();
        window.addSubview(screen->view());
    }
    ~Notebook() { DataServices::sharedDataServices().setStoreStack(nullptr); }

    // Presents the finder and draws its first frame with the grid.
    void open()
    {
        finder = std::make_shared<FinderViewController>(DataServices::sharedDataServices(), nullptr);
        finder->setShelfItemManagedObject(item);
        screen->presentModalViewController(finder, false);
        RunLoop::main().advance(0); // the grid is built one turn after the loading message
        // The ink of the visible pages is decoded on worker threads.
        for (int i = 0; i < 100 && finder->picturesPending() > 0; ++i)
            RunLoop::main().waitForCrossThreadCalls(100);
        frame();
    }
    void close()
    {
        screen->dismissModalViewControllerAnimated(false);
        finder.reset();
        RunLoop::main().runUntilIdle();
    }
    void frame()
    {
        const QImage image = window.renderScene(2);
        benchmark::DoNotOptimize(image.constBits());
    }

    StoreStack store;
    ShelfItem* item = nullptr;
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<FinderViewController> finder;
};

// Made once in main(), after the application and before it ends.
Notebook* g_notebook = nullptr;

Notebook& notebook()
{
    return *g_notebook;
}

void BM_FinderOpen(benchmark::State& state)
{
    Notebook& n = notebook();
    BenchStats::Samples seconds;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] { n.open(); });
        state.PauseTiming();
        n.close();
        state.ResumeTiming();
    }
    BenchStats::report(state, seconds);
}

// A finger-speed scroll (30 points a frame) through the grid, down and back up.
void BM_FinderScrollFrame(benchmark::State& state)
{
    Notebook& n = notebook();
    n.open();
    ScrollView* scroll = n.finder->scrollView();
    const double end = scroll->contentSize().height() - scroll->bounds().height();
    double y = 0, step = 30;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        BenchStats::timed(state, seconds, [&] {
            scroll->setContentOffset(QPointF(0, y));
            RunLoop::main().runUntilIdle(); // ink decoded since the last frame
            n.frame();
        });
    }
    BenchStats::report(state, seconds);
    n.close();
}

// A page dragged from near the start to near the end (and back): the new order written, with
// the current page following, in one commit.
void BM_FinderReorder(benchmark::State& state)
{
    Notebook& n = notebook();
    FinderPageOperations operations(DataServices::sharedDataServices(), n.item);
    bool forward = true;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] {
            QList<Page*> order = operations.pagesInOrder();
            if (forward)
                order.move(10, 400);
            else
                order.move(400, 10);
            operations.saveOrder(order, order.value(0));
        });
        forward = !forward;
    }
    BenchStats::report(state, seconds);
}

} // namespace

BENCHMARK(BM_FinderOpen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderScrollFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderReorder)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    auto shared = std::make_unique<Notebook>();
    g_notebook = shared.get();
    const int status = app.run();
    g_notebook = nullptr;
    shared.reset();
    return status;
}
