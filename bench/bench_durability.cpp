// Keeping every stroke, measured at scale 2 on a store of its own (the data root on the disk):
// - input path: what a completed stroke costs the main thread for its journal entry (the copy
//   of its record and the hand-off to the ordered writer; median_us, p99_us), beside what a save
//   right after each stroke would cost there instead (reading the page image back from GL), and
//   the writer's work for such a save (the page image encoded and stored);
// - stroke end to durable: from the stroke's end until its entry is on the disk (fdatasync'd),
//   while strokes are written one after another (median_us, p99_us);
// - change to durable: from an undo or redo to its entry being on the disk (durable_ median_us,
//   p99_us; undo_ and redo_ for each alone), for the undo and redo of a whole page cleared (the
//   undo is the largest entry of ink there is: a page of pixels) and of one stroke, and what the
//   change costs the main thread (median_us, p99_us); and from placing a photo over a whole
//   written page to its entry on the disk (durable_), with what the placing costs the main thread;
// - the writer's part of the largest entry of ink alone: a page of written pixels encoded,
//   appended and flushed to the disk (median_us, p99_us; entry_kb), with nothing else running;
// - replay: 200 journaled strokes on one page drawn into the page and saved at start (ms); one
//   stroke of the longest path a replay takes (StrokeRecord::kLongestPath) of a 12-pixel pen and
//   of the widest brush, drawn (ms): the replay of a start is bounded by
//   DeskJournalReplay::kReplayPathBudget / kLongestPath of them; and what one change costs replay
//   by kind (a tap of either brush, the undo and redo of a stroke, of a whole page cleared; ms).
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
#include <algorithm>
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
    const std::vector<double> durable = timing.durableTimes();
    std::vector<double> undos, redos;
    for (size_t i = 0; i < durable.size(); ++i)
        (i % 2 == 0 ? undos : redos).push_back(durable[i]);
    BenchStats::addPercentiles(state, timing.handOff);
    BenchStats::addPercentiles(state, durable, "durable_");
    BenchStats::addPercentiles(state, undos, "undo_");
    BenchStats::addPercentiles(state, redos, "redo_");
    bench.surface->setChangeObserver(bench.pages.get());
}

// A 2000 x 1500 photo as a camera takes one: smooth shapes under a little noise in every pixel,
// which no compressor takes away.
QImage noisyPhoto()
{
    QImage image(2000, 1500, QImage::Format_ARGB32_Premultiplied);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const int shade = 128 + int(60 * std::sin(x / 37.0) * std::cos(y / 53.0));
            row[x] = qRgb(std::clamp(shade + noise, 0, 255), std::clamp(shade / 2 + 60 + noise, 0, 255),
                std::clamp(255 - shade + noise, 0, 255));
        }
    }
    return image;
}

// A photo placed over the whole of a written page (a page of pixels that hardly compress): from
// the placing's end (the photo in the page) to its entry on the disk (durable_ median_us,
// p99_us), and what the placing costs the main thread (median_us, p99_us). Each is undone again,
// untimed, before the next.
void BM_PlaceToDurable(benchmark::State& state)
{
    DurabilityBench bench;
    for (int n = 0; n < 150; ++n)
        bench.write(n);
    const QImage photo = noisyPhoto();
    DataServices::sharedDataServices().waitForPendingSaves();
    std::vector<double> placing, durable;
    std::mutex mutex;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.surface->putUIImageInRect(photo, QRectF(0, 0, 736, 864));
        const auto placed = Clock::now();
        placing.push_back(since(start));
        DataServices::sharedDataServices().runInOrder([&, placed] {
            const double seconds = since(placed);
            std::lock_guard lock(mutex);
            durable.push_back(seconds);
        });
        state.SetIterationTime(placing.back());
        DataServices::sharedDataServices().waitForPendingSaves();
        bench.surface->undo();
        DataServices::sharedDataServices().waitForPendingSaves();
        RunLoop::main().runUntilIdle();
    }
    BenchStats::addPercentiles(state, placing);
    std::lock_guard lock(mutex);
    BenchStats::addPercentiles(state, durable, "durable_");
}

// Keeps the canvas changes a surface tells of.
struct ChangeCatcher : InkChangeObserver {
    void inkStrokeCommitted(const StrokeRecord&) override { }
    void inkCanvasChanged(const CanvasChangeRecord& change) override { changes.push_back(change); }
    std::vector<CanvasChangeRecord> changes;
};

// The writer's work for the largest entries, alone on this thread: a page of pixels encoded
// (encode_ median_us, p99_us), appended to a journal and flushed to the disk (append_), both
// (median_us, p99_us; entry_kb). The page is 0: the undo of a page written full and then cleared
// (a page of ink), or 1: a photo placed over the whole page.
void BM_PageOfPixelsOnWriter(benchmark::State& state)
{
    DurabilityBench bench;
    for (int n = 0; n < 150; ++n)
        bench.write(n);
    ChangeCatcher caught;
    if (state.range(0) == 0) {
        bench.surface->eraseAll();
        bench.surface->setChangeObserver(&caught);
        bench.surface->undo();
    } else {
        bench.surface->setChangeObserver(&caught);
        bench.surface->putUIImageInRect(noisyPhoto(), QRectF(0, 0, 736, 864));
    }
    bench.surface->setChangeObserver(bench.pages.get());
    DataServices::sharedDataServices().waitForPendingSaves();
    const CanvasChangeRecord change = caught.changes.at(0);
    PageJournal journal(bench.notebook->objectID().URIRepresentation().toString(), bench.root.filePath("WriterJournal"));
    std::vector<double> times, encoding, appending;
    quint64 sequence = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PageJournal::Entry entry;
        entry.sequence = ++sequence;
        entry.kind = PageJournal::Kind::CanvasChange;
        entry.payload = change.encoded();
        encoding.push_back(since(start));
        const auto encoded = Clock::now();
        if (!journal.append(entry)) {
            state.SkipWithError("the journal could not be written");
            break;
        }
        appending.push_back(since(encoded));
        times.push_back(since(start));
        state.SetIterationTime(times.back());
        bytes = entry.payload.size();
    }
    BenchStats::addPercentiles(state, times);
    BenchStats::addPercentiles(state, encoding, "encode_");
    BenchStats::addPercentiles(state, appending, "append_");
    state.counters["entry_kb"] = double(bytes) / 1024;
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

// A stroke of the longest path replay takes, of the brush width (pixels) given: back and forth
// across the page, row after row.
void BM_ReplayLongestStroke(benchmark::State& state)
{
    Screen::setMainScale(2);
    QTemporaryDir root;
    Paths::setDataRoot(root.path());
    std::unique_ptr<InkSurface> surface = InkSurface::create();
    StrokeRecord stroke;
    stroke.brush.brushWidth = uint32_t(state.range(0));
    stroke.brush.pointSize = float(state.range(0));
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

// What one change costs replay, by kind (per change, ms): 0 a tap (a stroke of one point) of a
// 12-pixel pen, 1 a tap of the widest brush, 2 the undo and redo of one stroke in turn (a small
// rectangle of pixels), 3 the undo and redo of a whole page cleared in turn (a page of pixels).
void BM_ReplayChanges(benchmark::State& state)
{
    const int kind = int(state.range(0));
    DurabilityBench bench;
    for (int n = 0; n < 150; ++n)
        bench.write(n);
    if (kind == 3)
        bench.surface->eraseAll();
    ChangeCatcher caught;
    bench.surface->setChangeObserver(&caught);
    bench.surface->undo();
    bench.surface->redo();
    bench.surface->setChangeObserver(bench.pages.get());
    StrokeRecord tap;
    tap.brush.brushWidth = kind == 1 ? StrokeRecord::kWidestBrush : 12;
    tap.brush.pointSize = float(tap.brush.brushWidth);
    tap.brush.penBrushName = QStringLiteral("particle.png");
    tap.add(QPointF(368, 432), kFirstVertex);
    tap.add(QPointF(368, 432), kLastVertex);
    constexpr int kChanges = 20;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kChanges; ++i) {
            // As replay takes them: the bytes decoded, then drawn.
            if (kind >= 2)
                bench.surface->replayCanvasChange(*CanvasChangeRecord::decoded(caught.changes.at(i % 2).encoded()));
            else
                bench.surface->replayStroke(*StrokeRecord::decoded(tap.encoded()));
        }
        times.push_back(since(start) / kChanges);
        state.SetIterationTime(times.back());
    }
    BenchStats::addPercentiles(state, times);
}

} // namespace

BENCHMARK(BM_StrokeJournalInputPath)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoToDurable)->Arg(1)->Arg(0)->ArgName("whole_page")->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceToDurable)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOfPixelsOnWriter)->ArgName("photo")->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterEachStrokeInstead)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayLongestStroke)->ArgName("width")->Arg(12)->Arg(StrokeRecord::kWidestBrush)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayChanges)->ArgName("kind")->DenseRange(0, 3)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay200Strokes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
