// The desk in its window at scale 2 on a store of its own, measured as a user meets it:
// - ink latency: a mouse move delivered to the window's view until the repaint that shows the
//   new ink has been painted (median_us, p99_us);
// - page turn: from the end of the turn gesture (the finger lifted) until the next page is on
//   the writing surface with its ink and the window's view has repainted, the turn's animation
//   time itself stepped on the test clock (its frames are not painted); with the neighbour preloaded (scale 2) and read at the turn
//   (scale 1, where the desk does not preload);
// - memory: resident size with a written 50-page notebook open after turning through every page
//   (rss_mb).
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/services/UserDefaults.h"
#include "platform/accessory/AccessoryManager.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/foundation/MemoryPolicy.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"
#include "support/ViewportMouse.h"
#include "support/ViewportPaints.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <malloc.h>

namespace {

using BenchStats::Samples;

// A line of /proc/self/status in megabytes: VmRSS (all), RssAnon (heap and other private
// memory), RssFile (mapped libraries and files).
double statusMegabytes(const QByteArray& key = "VmRSS:")
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double residentMegabytes()
{
    return statusMegabytes();
}

// Bytes the allocator has handed out and not had back, in megabytes.
double heapInUseMegabytes()
{
    return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1024 * 1024);
}

// A fresh store with the sample notebook, a window showing the desk on it.
struct DeskBench {
    explicit DeskBench(int scale)
    {
        Screen::setMainScale(scale);
        Paths::setDataRoot(root.path());
        TestDriver::useManualClock();
        store = std::make_unique<StoreStack>();
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(store.get());
        DataServices::sharedDataServices().initializeDatabase();
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        notebook = store->fetchObjects<ShelfItem>(request).value(0);
        window.makeKeyAndVisible();
        window.graphicsView()->viewport()->installEventFilter(&paints);
        open();
    }
    ~DeskBench()
    {
        window.graphicsView()->viewport()->removeEventFilter(&paints);
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        DataServices::sharedDataServices().setStoreStack(nullptr);
        Paths::setDataRoot({});
    }
    void open()
    {
        desk = std::make_shared<DeskViewController>(DataServices::sharedDataServices(), &engine);
        desk->setShelfItemManagedObject(notebook);
        window.addSubview(desk->view());
        driver.runUntilIdle();
    }
    void close()
    {
        if (!desk)
            return;
        desk->saveNotebookState(false);
        desk->flushPageSaves();
        desk->view()->removeFromSuperview();
        desk.reset();
        RunLoop::main().runUntilIdle();
    }
    QPointF inWindow(View* v, QPointF p) const { return v->convertPointToView(p, nullptr); }
    void write(QPointF a, QPointF b)
    {
        const int id = driver.began(inWindow(desk->writingView(), a));
        for (int i = 1; i <= 10; ++i)
            driver.moved(id, inWindow(desk->writingView(), a + (b - a) * (i / 10.0)));
        driver.ended(id, inWindow(desk->writingView(), b));
        driver.runUntilIdle();
    }
    // The finger drag of a forward turn, up to (not including) the lift.
    int dragForward()
    {
        LeavesView* curl = desk->pageCurlView();
        const int id = driver.began(inWindow(curl, { 720, 900 }));
        for (int i = 1; i <= 4; ++i) {
            driver.advance(0.02);
            driver.moved(id, inWindow(curl, { 720 - 150.0 * i, 900 }));
        }
        return id;
    }
    // The lift, the turn's completion on the test clock, and the window's repaint.
    void finishTurn(int id)
    {
        const int before = paints.paints;
        const auto start = std::chrono::steady_clock::now();
        driver.ended(id);
        driver.advance(LeavesView::kTurnDuration + 0.05);
        driver.runUntilIdle();
        deskWork.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        paints.waitForPaintAfter(before);
    }
    void turnForward() { finishTurn(dragForward()); }

    QTemporaryDir root;
    std::unique_ptr<StoreStack> store;
    ShelfItem* notebook = nullptr;
    Window window;
    TestDriver driver { &window };
    AccessoryManager accessories;
    SmartPenEngine engine { accessories, UserDefaults::standardUserDefaults() };
    std::shared_ptr<DeskViewController> desk;
    ViewportPaints paints;
    std::vector<double> deskWork; // the turn's own work, before the repaint
};

void BM_InkLatencyThroughTheWindow(benchmark::State& state)
{
    DeskBench bench(2);
    QGraphicsView* view = bench.window.graphicsView();
    QWidget* viewport = view->viewport();
    ViewportPaints counter;
    viewport->installEventFilter(&counter);
    auto at = [&](QPointF p) {
        return QPointF(view->mapFromScene(bench.inWindow(bench.desk->writingView(), p)));
    };
    Samples samples;
    QPointF p(80, 120);
    ViewportMouse::send(viewport, QEvent::MouseButtonPress, at(p));
    QCoreApplication::processEvents();
    int step = 0;
    int missed = 0;
    for (auto _ : state) {
        // Words along lines: short moves, a new line now and then (a lift and a press).
        if (++step % 200 == 0) {
            ViewportMouse::send(viewport, QEvent::MouseButtonRelease, at(p));
            p = QPointF(80, 120 + std::fmod(p.y() + 40 - 120, 700));
            ViewportMouse::send(viewport, QEvent::MouseButtonPress, at(p));
            QCoreApplication::processEvents();
        }
        p += QPointF(3, (step % 7) - 3);
        if (p.x() > 680)
            p.setX(80);
        const int before = counter.paints;
        BenchStats::timed(state, samples, [&] {
            ViewportMouse::send(viewport, QEvent::MouseMove, at(p));
            counter.waitForPaintAfter(before);
        });
        missed += counter.paints == before;
    }
    // Moves that produced no repaint (should be 0), and whether the moves wrote ink at all.
    state.counters["moves_without_repaint"] = missed;
    state.counters["page_written"] = bench.desk->writingView()->ink().isDirty();
    ViewportMouse::send(viewport, QEvent::MouseButtonRelease, at(p));
    viewport->removeEventFilter(&counter);
    BenchStats::report(state, samples);
}

// Scale 2 preloads the next page on a thread; scale 1 reads it when the turn starts.
void BM_PageTurnGestureEndToPageShown(benchmark::State& state)
{
    const int scale = int(state.range(0));
    DeskBench bench(scale);
    // A notebook of written pages, so that every turn lands on ink.
    for (int page = 0; page < 12; ++page) {
        bench.write({ 100, 100.0 + page * 50 }, { 600, 130.0 + page * 50 });
        bench.turnForward();
    }
    bench.close();
    bench.notebook->setCurrentPageIndex(0);
    bench.store->commitDataChanges();
    bench.open();
    bench.deskWork.clear();
    Samples samples;
    for (auto _ : state) {
        if (bench.desk->pageCurlView()->currentPageIndex() >= 11) {
            state.PauseTiming();
            bench.close();
            bench.notebook->setCurrentPageIndex(0);
            bench.store->commitDataChanges();
            bench.open();
            state.ResumeTiming();
        }
        const int id = bench.dragForward();
        // Let the preloader finish as it would while the finger moves.
        bench.desk->pageStore()->nextPageImage();
        BenchStats::timed(state, samples, [&] { bench.finishTurn(id); });
    }
    BenchStats::report(state, samples);
    BenchStats::addPercentiles(state, bench.deskWork, "desk_");
}

// For comparison: the window's view repainting the whole still desk (what any full-page change
// such as a turn ends with).
void BM_FullWindowRepaint(benchmark::State& state)
{
    DeskBench bench(2);
    QWidget* viewport = bench.window.graphicsView()->viewport();
    Samples samples;
    for (auto _ : state) {
        const int before = bench.paints.paints;
        BenchStats::timed(state, samples, [&] {
            viewport->update();
            bench.paints.waitForPaintAfter(before);
        });
    }
    state.counters["viewport_width"] = viewport->width();
    BenchStats::report(state, samples);
}

void BM_ResidentSizeFiftyPages(benchmark::State& state)
{
    DeskBench bench(2);
    for (int page = 0; page < 50; ++page) {
        for (int line = 0; line < 4; ++line)
            bench.write({ 80, 100.0 + line * 180 + page }, { 650, 160.0 + line * 180 });
        bench.turnForward();
    }
    bench.close();
    bench.notebook->setCurrentPageIndex(0);
    bench.store->commitDataChanges();
    for (auto _ : state) {
        bench.open();
        state.counters["rss_opened_mb"] = residentMegabytes();
        for (int page = 0; page < 50; ++page)
            bench.turnForward();
        state.counters["rss_turning_mb"] = residentMegabytes();
        // The desk at rest after the turns.
        bench.driver.advance(MemoryPolicy::kQuietSeconds);
        state.counters["rss_mb"] = residentMegabytes();
        state.counters["rss_anon_mb"] = statusMegabytes("RssAnon:");
        state.counters["rss_file_mb"] = statusMegabytes("RssFile:");
        state.counters["heap_mb"] = heapInUseMegabytes();
        state.counters["pages"] = bench.desk->pageStore()->numberOfPages();
        bench.close();
        bench.notebook->setCurrentPageIndex(0);
        bench.store->commitDataChanges();
    }
}

} // namespace

BENCHMARK(BM_InkLatencyThroughTheWindow)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurnGestureEndToPageShown)->Arg(2)->Arg(1)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowRepaint)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentSizeFiftyPages)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
