// The ink engine at scale 2 on this machine's GL: the cost of one input point (filter, spline,
// stamps, composite and read-back of the changed rectangle) for pen, highlighter and eraser, a
// page image in and out, and undo and redo. Each benchmark reports the median and the 99th
// percentile of its iterations (median_us, p99_us).
#include "ink/InkSurface.h"
#include "ink/VertexType.h"
#include "platform/services/Paths.h"
#include "platform/ui/Screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& seconds)
{
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    state.counters["p99_us"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e6;
}

template <class F> void timed(benchmark::State& state, std::vector<double>& seconds, F&& work)
{
    const auto start = Clock::now();
    work();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
}

// A page's worth of ink: lines of handwriting-like loops.
QImage writtenPage(int scale)
{
    QImage page(736 * scale, 864 * scale, QImage::Format_RGBA8888_Premultiplied);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 2.5));
    for (double y = 60; y < 840; y += 32) {
        QPainterPath path({ 30, y });
        for (double x = 30; x < 700; x += 6)
            path.lineTo(x, y + 8 * std::sin(x / 7.0));
        p.drawPath(path);
    }
    return page;
}

// The pen's path: loops across the page, one point every `step` points.
QPointF pathPoint(int i, double step)
{
    const double x = 60 + std::fmod(i * step, 600.0);
    const int row = int(i * step / 600.0);
    const double y = 80 + std::fmod(row * 40.0, 760.0) + 12 * std::sin(i * 0.35);
    return { x, y };
}

void strokePoints(benchmark::State& state, int mode, uint32_t width)
{
    auto surface = InkSurface::create();
    if (!surface) {
        state.SkipWithError("no GL context");
        return;
    }
    if (mode == 2)
        surface->putUIImage(writtenPage(2));
    surface->setWritingMode(mode);
    surface->setBrushWidth(width);
    surface->setColor(mode == 1 ? QColor(255, 220, 0) : QColor(20, 20, 120));
    constexpr int kPointsPerStroke = 60;
    std::vector<double> seconds;
    int i = 0;
    int inStroke = 0;
    for (auto _ : state) {
        if (inStroke == 0) {
            surface->processVertex(pathPoint(i++, 4), kFirstVertex);
            surface->screenDrawable().image();
        }
        const QPointF p = pathPoint(i++, 4);
        timed(state, seconds, [&] {
            surface->processVertex(p, kInterimVertex);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
        if (++inStroke == kPointsPerStroke) {
            surface->processVertex(pathPoint(i++, 4), kLastVertex);
            surface->screenDrawable().image();
            inStroke = 0;
        }
    }
    report(state, seconds);
}

void BM_PenPoint(benchmark::State& state)
{
    strokePoints(state, 0, 3);
}
void BM_HighlighterPoint(benchmark::State& state)
{
    strokePoints(state, 1, 20);
}
void BM_EraserPoint(benchmark::State& state)
{
    strokePoints(state, 2, 20);
}

// Completing a pen stroke of 60 points: undo patch, commit, composite, read-back.
void BM_PenStrokeCompletion(benchmark::State& state)
{
    auto surface = InkSurface::create();
    surface->setBrushWidth(3);
    std::vector<double> seconds;
    int i = 0;
    for (auto _ : state) {
        surface->processVertex(pathPoint(i++, 4), kFirstVertex);
        for (int k = 0; k < 60; ++k)
            surface->processVertex(pathPoint(i++, 4), kInterimVertex);
        surface->screenDrawable().image();
        const QPointF last = pathPoint(i++, 4);
        timed(state, seconds, [&] {
            surface->processVertex(last, kLastVertex);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    report(state, seconds);
}

void BM_PageImageIn(benchmark::State& state)
{
    auto surface = InkSurface::create();
    const QImage page = writtenPage(2);
    std::vector<double> seconds;
    for (auto _ : state) {
        timed(state, seconds, [&] {
            surface->putUIImage(page);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    report(state, seconds);
}

void BM_PageImageOut(benchmark::State& state)
{
    auto surface = InkSurface::create();
    surface->putUIImage(writtenPage(2));
    std::vector<double> seconds;
    for (auto _ : state)
        timed(state, seconds, [&] { benchmark::DoNotOptimize(surface->getUIImage().constBits()); });
    report(state, seconds);
}

// Undo and redo of strokes in a history of 40, patches spilling and coming back meanwhile.
void undoRedo(benchmark::State& state, bool redo)
{
    auto surface = InkSurface::create();
    surface->putUIImage(writtenPage(2));
    surface->setBrushWidth(4);
    int i = 0;
    for (int s = 0; s < 40; ++s) {
        surface->processVertex(pathPoint(i++, 6), kFirstVertex);
        for (int k = 0; k < 40; ++k)
            surface->processVertex(pathPoint(i++, 6), kInterimVertex);
        surface->processVertex(pathPoint(i++, 6), kLastVertex);
    }
    std::vector<double> seconds;
    UndoManager& history = surface->undoManager();
    for (auto _ : state) {
        // At an end of the history, walk it back to the other end without timing it.
        while (redo ? history.redoCount() == 0 : history.undoCount() == 0) {
            while (redo ? history.undoCount() > 0 : history.redoCount() > 0)
                redo ? surface->undo() : surface->redo();
        }
        surface->screenDrawable().image();
        timed(state, seconds, [&] {
            redo ? surface->redo() : surface->undo();
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    surface->undoManager().waitUntilIdle();
    report(state, seconds);
}

void BM_Undo(benchmark::State& state)
{
    undoRedo(state, false);
}
void BM_Redo(benchmark::State& state)
{
    undoRedo(state, true);
}

} // namespace

BENCHMARK(BM_PenPoint)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighlighterPoint)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraserPoint)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenStrokeCompletion)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageImageIn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImageOut)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Screen::setMainScale(2);
    QTemporaryDir dataRoot;
    Paths::setDataRoot(dataRoot.path());
    if (qEnvironmentVariableIsEmpty("INKWARDEN_BUNDLE"))
        Paths::setBundleDirectory(QDir(QCoreApplication::applicationDirPath()).filePath("../bundle"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
