// The shelf on a store of 500 items (20 groups, every cover; made by make-shelf-store):
// - start to shelf: the real program started on that data root until it reports the first shelf
//   frame drawn (INKWARDEN_QUIT_AFTER_SHELF_FRAME), measured from the process start;
// - loading the shelf in process: the controller's view built with all its tiles and laid out;
// - scrolling: one frame of the scrolled shelf, the whole window drawn at scale 2;
// - entering a group: the flip's start (the level loaded, both pictures taken), then one frame
//   of the flip (the run loop's turn to the next 1/60 s and the whole window drawn at scale 2),
//   with the pictures cached and, for comparison, with the new level drawn live.
// Reports the median and 99th percentile (median_us, p99_us).
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "platform/services/Paths.h"
#include "core/store/ShelfItem.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewTransition.h"
#include "platform/ui/Window.h"
#include "shelf/InkwardenViewController.h"
#include "shelf/ShelfItemView.h"
#include "shelf/ShelfScrollView.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

QString g_dataRoot;

QString besideBench(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../") + name);
}

bool makeStore(const QString& root)
{
    QProcess tool;
    tool.start(besideBench("make-shelf-store"), { root });
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

void BM_StartToShelf(benchmark::State& state)
{
    BenchStats::Samples samples;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("INKWARDEN_HOME", g_dataRoot);
    env.insert("INKWARDEN_QUIT_AFTER_SHELF_FRAME", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(env);
        bool drawn = false;
        BenchStats::timed(state, samples, [&] {
            app.start(besideBench("inkwarden"), {});
            QByteArray out;
            while (!drawn && app.waitForReadyRead(30000)) {
                out += app.readAllStandardOutput();
                drawn = out.contains("shelf-frame-drawn");
            }
        });
        app.waitForFinished(30000);
        if (!drawn) {
            state.SkipWithError("the program did not report a shelf frame");
            break;
        }
    }
    BenchStats::report(state, samples);
}

struct OpenStore {
    OpenStore()
    {
        Paths::setDataRoot(g_dataRoot);
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&store);
        DataServices::sharedDataServices().initializeDatabase();
        ShelfThemes::sharedShelfThemes().setCurrentTheme();
        window.makeKeyWindow();
    }
    ~OpenStore() { DataServices::sharedDataServices().setStoreStack(nullptr); }
    std::shared_ptr<InkwardenViewController> showShelf()
    {
        auto shelf = std::make_shared<InkwardenViewController>(DataServices::sharedDataServices());
        window.addSubview(shelf->view());
        driver.flush();
        return shelf;
    }
    StoreStack store;
    Window window;
    TestDriver driver { &window };
};

void BM_ShelfLoad(benchmark::State& state)
{
    OpenStore open;
    BenchStats::Samples samples;
    for (auto _ : state) {
        std::shared_ptr<InkwardenViewController> shelf;
        BenchStats::timed(state, samples, [&] { shelf = open.showShelf(); });
        shelf->view()->removeFromSuperview();
        open.driver.flush();
    }
    BenchStats::report(state, samples);
}

void BM_ShelfScrollFrame(benchmark::State& state)
{
    OpenStore open;
    std::shared_ptr<InkwardenViewController> shelf = open.showShelf();
    ShelfScrollView* scroll = shelf->shelfScrollView();
    const double last = scroll->contentSize().height() - scroll->frame().height();
    double y = 44;
    double step = 23; // about a fast finger's move per frame
    BenchStats::Samples samples;
    for (auto _ : state) {
        y += step;
        if (y > last || y < 44) {
            step = -step;
            y += 2 * step;
        }
        BenchStats::timed(state, samples, [&] {
            scroll->setContentOffset(QPointF(0, y));
            open.driver.flush();
            benchmark::DoNotOptimize(open.window.renderScene(2));
        });
    }
    state.counters["tiles"] = double(shelf->shelfItems().size());
    BenchStats::report(state, samples);
}

ShelfItemView* firstGroupTile(InkwardenViewController& shelf)
{
    for (const auto& tile : shelf.shelfItems())
        if (tile->shelfItemManagedObject()->type() == 2)
            return tile.get();
    return nullptr;
}

// Flips into the first group and back, over and over, timing the flip's start.
void BM_ShelfGroupFlipStart(benchmark::State& state)
{
    OpenStore open;
    std::shared_ptr<InkwardenViewController> shelf = open.showShelf();
    BenchStats::Samples samples;
    for (auto _ : state) {
        ShelfItemView* group = firstGroupTile(*shelf);
        if (!group) {
            state.SkipWithError("no group on the shelf");
            break;
        }
        BenchStats::timed(state, samples, [&] {
            shelf->showGroup(group);
            open.driver.flush();
        });
        open.driver.advance(0.6);
        shelf->backButtonAction();
        open.driver.advance(0.6);
    }
    BenchStats::report(state, samples);
}

// One frame of the flip into a group (state.range(0): 1 cached pictures, 0 the new level live).
void BM_ShelfGroupFlipFrame(benchmark::State& state)
{
    const bool cache = state.range(0) != 0;
    OpenStore open;
    std::shared_ptr<InkwardenViewController> shelf = open.showShelf();
    ShelfItemView* group = firstGroupTile(*shelf);
    if (!group) {
        state.SkipWithError("no group on the shelf");
        return;
    }
    const double frame = 1.0 / 60;
    BenchStats::Samples samples;
    for (auto _ : state) {
        if (!ViewTransition::transitionForView(shelf->view().get())) {
            state.PauseTiming();
            if (cache) {
                shelf->showGroup(group);
            } else {
                ViewTransition::transitionWithView(
                    shelf->view().get(), 0.5, ViewAnimationTransition::FlipFromRight, false, [] {});
            }
            open.driver.flush();
            state.ResumeTiming();
        }
        BenchStats::timed(state, samples, [&] {
            open.driver.advance(frame);
            benchmark::DoNotOptimize(open.window.renderScene(2));
        });
        if (cache && !ViewTransition::transitionForView(shelf->view().get())) {
            shelf->backButtonAction();
            open.driver.advance(0.6);
            group = firstGroupTile(*shelf);
        }
    }
    BenchStats::report(state, samples);
}

} // namespace

BENCHMARK(BM_StartToShelf)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfScrollFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfGroupFlipStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfGroupFlipFrame)->Arg(1)->Arg(0)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    g_dataRoot = app.dataRoot();
    if (!makeStore(g_dataRoot)) {
        std::fprintf(stderr, "bench_shelf: make-shelf-store failed\n");
        return 1;
    }
    return app.run();
}
