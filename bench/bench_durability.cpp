// Keeping every stroke, measured at scale 2 on a store of its own (the data root on the disk):
// - input path: what a completed stroke costs the main thread for its journal entry (the copy
//   of its record and the hand-off to the ordered writer; median_us, p99_us), beside what a save
//   right after each stroke would cost there instead (reading the page image back from GL), and
//   the writer's work for such a save (the page image encoded and stored);
// - stroke end to durable: from the stroke's end until its entry is on the disk (fdatasync'd),
//   while strokes are written one after another (median_us, p99_us);
// - change to durable: from an undo or redo to its entry being on the disk (durable_ median_us,
//   p99_us), for the undo of a whole page cleared (the largest entry there is: a page of
//   pixels) and of one stroke, and what the undo costs the main thread (median_us, p99_us);
// - replay: 200 journaled strokes on one page drawn into the page and saved at start (ms), and
//   one stroke of the longest path a replay takes (StrokeRecord::kLongestPath), drawn (ms): the
//   replay of a start is bounded by DeskJournalReplay::kReplayPathBudget / kLongestPath of them.
#include "core/store/DataServices.h"
#include "core/store/PageJournal.h"
#include "core/store/PageSaveRequest.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskJournalReplay.h"
#include "desk/DeskPageStore.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/InkSurface.h"
#include "ink/StrokeRecord.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <cmath>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The desk reduced to its page store and a writing surface on a fresh store; the data root is
// below the working folder, on the disk (not a folder in memory).
struct DurabilityBench : DeskPageStoreDelegate {
    DurabilityBench()
    {
        Screen::setMainScale(2);
        Paths::setDataRoot(root.path());
        stack = std::make_unique<StoreStack>();
        DataServices& services = DataServices::sharedDataServices();
        services.setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        services.setStoreStack(stack.get());
        services.initializeDatabase();
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        notebook = stack->fetchObjects<ShelfItem>(request).value(0);
        makeStore();
        surface = InkSurface::create();
        surface->setBrushWidth(6);
        surface->setColor(Qt::black);
        surface->setChangeObserver(pages.get());
        surface->putUIImage(pages->loadPageAtIndex(0));
    }
    ~DurabilityBench() override
    {
        surface->setChangeObserver(nullptr);
        DataServices::sharedDataServices().waitForPendingSaves();
        pages.reset();
        DataServices::sharedDataServices().setStoreStack(nullptr);
        Paths::setDataRoot({});
    }
    void makeStore() { pages = std::make_unique<DeskPageStore>(*stack, notebook, this, DataServices::sharedDataServices()); }

    // Stroke n: a word-sized scribble on its own line.
    void write(int n)
    {
        const double y = 60 + (n % 38) * 21;
        const double x0 = 40 + (n / 38 % 4) * 170;
        for (int i = 0; i <= 24; ++i) {
            const QPointF p(x0 + i * 6, y + 6 * std::sin(i * 0.9));
            surface->processVertex(p, i == 0 ? kFirstVertex : i == 24 ? kLastVertex : kInterimVertex);
        }
    }

    // Page 0 as the surface holds it now.
    DeskPageSnapshot snapshot()
    {
        DeskPageSnapshot page;
        page.dirty = surface->isDirty();
        page.image = surface->getUIImage();
        page.inkChange = pages->inkChanges();
        return page;
    }
    void deskPageStoreSaveDue() override
    {
        if (pages->saveDirtyPage(snapshot()).clean)
            surface->setIsDirty(false);
    }
    void deskPageStorePageUnsaved(int) override { surface->setIsDirty(true); }
    void deskPageStoreSaveFailed(int, const QString&) override { }

    QTemporaryDir root { QDir::currentPath() + "/bench-durability-XXXXXX" };
    std::unique_ptr<StoreStack> stack;
    ShelfItem* notebook = nullptr;
    std::unique_ptr<DeskPageStore> pages;
    std::unique_ptr<InkSurface> surface;
};

// Times the page store's answer to each committed stroke and, through a job queued right
// behind it on the ordered writer, the moment its entry is on the disk.
class TimingObserver : public InkChangeObserver {
public:
    explicit TimingObserver(DeskPageStore& pages)
        : m_pages(pages)
    {
    }
    void inkStrokeCommitted(const StrokeRecord& stroke) override
    {
        timed([&] { m_pages.inkStrokeCommitted(stroke); });
    }
    void inkCanvasChanged(const CanvasChangeRecord& change) override
    {
        timed([&] { m_pages.inkCanvasChanged(change); });
    }
    // The store's answer, timed on the main thread and, through a job right behind it on the
    // writer, until the entry is on the disk.
    void timed(const std::function<void()>& answer)
    {
        const auto start = Clock::now();
        answer();
        handOff.push_back(since(start));
        DataServices::sharedDataServices().runInOrder([this, start] {
            const double seconds = since(start);
            std::lock_guard lock(m_mutex);
            durable.push_back(seconds);
        });
    }
    std::vector<double> durableTimes()
    {
        std::lock_guard lock(m_mutex);
        return durable;
    }

    std::vector<double> handOff;

private:
    DeskPageStore& m_pages;
    std::mutex m_mutex;
    std::vector<double> durable;
};

void BM_StrokeJournalInputPath(benchmark::State& state)
{
    DurabilityBench bench;
    TimingObserver timing(*bench.pages);
    bench.surface->setChangeObserver(&timing);
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.write(n++);
        state.SetIterationTime(since(start));
        // A writer lifts the pen between strokes: a few event-loop turns go by.
        RunLoop::main().runUntilIdle();
    }
    DataServices::sharedDataServices().waitForPendingSaves();
    BenchStats::addPercentiles(state, timing.handOff);
    BenchStats::addPercentiles(state, timing.durableTimes(), "durable_");
    bench.surface->setChangeObserver(bench.pages.get());
}

// What a save right after each stroke would cost instead: the main thread reads the page back,
// the writer encodes and stores it.
void BM_SaveAfterEachStrokeInstead(benchmark::State& state)
{
    DurabilityBench bench;
    std::vector<double> readBack, store;
    int n = 0;
    for (auto _ : state) {
        bench.write(n++);
        const auto start = Clock::now();
        const DeskPageSnapshot page = bench.snapshot();
        readBack.push_back(since(start));
        const auto saving = Clock::now();
        bench.pages->saveImageForPage(page, false, false);
        store.push_back(since(saving));
        state.SetIterationTime(since(start));
    }
    BenchStats::addPercentiles(state, readBack, "readback_");
    BenchStats::addPercentiles(state, store, "store_");
}

// Undo and redo of a whole page cleared (a page of pixels to journal each time) or of one stroke,
// on a page written full: from the change to its entry on the disk.
void BM_UndoToDurable(benchmark::State& state)
{
    const bool wholePage = state.range(0) == 1;
    DurabilityBench bench;
    for (int n = 0; n < 150; ++n)
        bench.write(n);
    if (wholePage)
        bench.surface->eraseAll();
    DataServices::sharedDataServices().waitForPendingSaves();
    TimingObserver timing(*bench.pages);
    bench.surface->setChangeObserver(&timing);
    bool undo = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (undo)
            bench.surface->undo();
        else
            bench.surface->redo();
        undo = !undo;
        state.SetIterationTime(since(start));
        DataServices::sharedDataServices().waitForPendingSaves();
        RunLoop::main().runUntilIdle();
    }
    BenchStats::addPercentiles(state, timing.handOff);
    BenchStats::addPercentiles(state, timing.durableTimes(), "durable_");
    bench.surface->setChangeObserver(bench.pages.get());
}

// 200 strokes journaled on page 0 (the page itself never saved), replayed into it as at start.
void BM_Replay200Strokes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        double seconds = 0;
        {
            DurabilityBench bench;
            for (int n = 0; n < 200; ++n)
                bench.write(n);
            DataServices::sharedDataServices().waitForPendingSaves();
            bench.surface->setChangeObserver(nullptr);
            bench.pages.reset(); // killed: the page is not saved
            const auto start = Clock::now();
            const DeskJournalReplay::Report report
                = DeskJournalReplay::replayJournals(*bench.stack, DataServices::sharedDataServices());
            seconds = since(start);
            state.counters["strokes"] = report.strokes;
            bench.makeStore();
        }
        state.SetIterationTime(seconds);
        state.counters["replay_ms"] = seconds * 1e3;
        state.ResumeTiming();
    }
}

// A stroke of the longest path replay takes: back and forth across the page, row after row.
void BM_ReplayLongestStroke(benchmark::State& state)
{
    Screen::setMainScale(2);
    QTemporaryDir root;
    Paths::setDataRoot(root.path());
    std::unique_ptr<InkSurface> surface = InkSurface::create();
    StrokeRecord stroke;
    stroke.brush.brushWidth = 12;
    stroke.brush.pointSize = 12;
    stroke.brush.penBrushName = QStringLiteral("particle.png");
    stroke.brush.velocitySensitive = false;
    double path = 0;
    QPointF last(20, 20);
    stroke.add(last, kFirstVertex);
    for (int i = 1; path + 720 < StrokeRecord::kLongestPath; ++i) {
        const QPointF next(i % 2 ? 716 : 20, 20 + (i % 80) * 10);
        path += std::hypot(next.x() - last.x(), next.y() - last.y());
        stroke.add(next, kInterimVertex);
        last = next;
    }
    stroke.types.last() = kLastVertex;
    for (auto _ : state) {
        const auto start = Clock::now();
        surface->replayStroke(stroke);
        state.SetIterationTime(since(start));
    }
    state.counters["path_points"] = stroke.pathLength();
    state.counters["fits"] = stroke.fitsPage() ? 1 : 0;
    surface.reset();
    Paths::setDataRoot({});
}

} // namespace

BENCHMARK(BM_StrokeJournalInputPath)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoToDurable)->Arg(1)->Arg(0)->ArgName("whole_page")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterEachStrokeInstead)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayLongestStroke)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay200Strokes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
