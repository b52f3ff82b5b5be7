// The book opening at scale 2 as the shelf plays it: a notebook's cover leaves its tile and
// swings open in perspective over the growing written page, the background darkens, then the
// desk's toolbar slides in. Reports the median and 99th percentile (median_us, p99_us) of the
// time per rendered frame (the clock stepped by 1/60 s, then the whole window painted), and of
// the start (building the view with its page, then the first frame).
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/BookOpenAnimationView.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// One step of a 60 Hz clock per rendered frame.
constexpr double kFrame = 1.0 / 60;
// The cover's rectangle on the shelf tile, in the root view's coordinates, from which the opening
// grows.
const QRectF kTile(40, 166, 132, 151);

// A page of 1472 x 1728 pixels at pixel ratio 2 (736 x 864 points). It holds 18 lines of ink, from
// y 131 to 811 in steps of 40, each a path of 305 points of small loops.
QImage writtenPage()
{
    QImage page(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    page.setDevicePixelRatio(2);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 44, 120), 1.8));
    for (double y = 131; y < 820; y += 40) {
        QPainterPath path({ 70, y });
        for (double x = 70; x < 680; x += 2)
            path.lineTo(x - 3 * std::sin(x / 1.6), y - 6 * (1 - std::cos(x / 1.6)));
        p.drawPath(path);
    }
    return page;
}

class Shelf : public BookOpenAnimationViewDelegate {
public:
    Shelf()
    {
        // The catalogue and store stack must be set before initializeDatabase, which the fetch
        // below relies on.
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&store);
        DataServices::sharedDataServices().initializeDatabase();
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        // The first notebook item (type 0); value(0) gives nullptr if the fetch returns nothing.
        item = store.fetchObjects<ShelfItem>(request).value(0);
        ManagedObjectContext* context = store.managedObjectContext();
        auto* page = context->insertNewObject<Page>(Page::kEntityName);
        page->setPageIndex(0);
        page->setShelfItem(item);
        auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        content->setDrawingContentImage(writtenPage());
        page->setDrawingContent(content);
        // Committed so that the view built in start finds this page with its drawing.
        store.commitDataChanges();

        window.makeKeyWindow();
        // Orientation 1, the same the delegate reports below.
        root = std::make_shared<View>(Window::rootFrameForOrientation(1));
        root->setBackgroundColor(QColor(120, 86, 52));
        window.addSubview(root);
    }
    // The stack is detached here because the store member is destroyed after this body runs.
    ~Shelf() override { DataServices::sharedDataServices().setStoreStack(nullptr); }

    void start()
    {
        // The previous run's view is removed so that views do not pile up in the root.
        if (view)
            view->removeFromSuperview();
        view = std::make_shared<BookOpenAnimationView>(root->bounds(), item);
        view->setEndingFrame(QRectF(0, 0, 768, 960));
        view->setDelegate(this);
        root->addSubview(view);
        view->bookOpenAnimationFromFrame(kTile);
        // Stays false until the delegate reports that the opening has completed.
        done = false;
    }
    void frame()
    {
        // Steps the main run loop's clock, then renders the whole window at scale 2. DoNotOptimize
        // keeps the render from being discarded.
        RunLoop::main().advance(kFrame);
        const QImage image = window.renderScene(2);
        benchmark::DoNotOptimize(image.constBits());
    }

    void bookOpenAnimationComplete() override { done = true; }
    void bookCloseAnimationComplete() override { }
    int bookOpenAnimationGetCurrentOrientation() override { return 1; }

    StoreStack store;
    ShelfItem* item = nullptr;
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<View> root;
    std::shared_ptr<BookOpenAnimationView> view;
    // Starts true so that the first timed iteration calls start.
    bool done = true;
};

void BM_BookOpenFrame(benchmark::State& state)
{
    Shelf shelf;
    BenchStats::Samples seconds;
    // Each iteration times one frame. When an opening ends, a new one is started with timing
    // paused.
    for (auto _ : state) {
        if (shelf.done) {
            state.PauseTiming();
            shelf.start();
            state.ResumeTiming();
        }
        BenchStats::timed(state, seconds, [&] { shelf.frame(); });
    }
    BenchStats::report(state, seconds);
}

void BM_BookOpenStart(benchmark::State& state)
{
    Shelf shelf;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        // Only the view's building and its first frame are timed. The remaining frames run
        // untimed, so the next iteration begins after a finished opening.
        BenchStats::timed(state, seconds, [&] {
            shelf.start();
            shelf.frame();
        });
        while (!shelf.done)
            shelf.frame();
    }
    BenchStats::report(state, seconds);
}

} // namespace

// 420 frames are seven seconds of the stepped clock, several full openings.
BENCHMARK(BM_BookOpenFrame)->UseManualTime()->Iterations(420)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookOpenStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
