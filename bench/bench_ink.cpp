// The ink engine at scale 2 on this machine's GL: the cost of one input point (filter, spline,
// stamps, composite and read-back of the changed rectangle) for pen, highlighter and eraser, the
// completion of a stroke (undo patch, commit, composite) for a line of handwriting and for a stroke
// across the whole page, a page image in and out, and undo and redo. Each benchmark reports the
// median and the 99th percentile of its iterations in wall time (median_us, p99_us) and in CPU time
// of the whole process (cpu_median_us, cpu_p99_us: what the engine itself spent, without other
// programs that shared the core). Run it on one core (taskset -c 0) to see what the input path costs there.
// Each benchmark first draws one untimed stroke, so that GL's first-use set-up is not counted.
#include "ink/InkSurface.h"
#include "ink/VertexType.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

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

constexpr int kPointsPerStroke = 60;

// Point k of stroke `n`: a word of handwriting-like loops, one point every `step` points; the
// strokes follow one another along lines down the page, as writing does.
QPointF pathPoint(int n, int k, double step)
{
    const int perLine = 2;
    const double x = 60 + (n % perLine) * 300 + k * step;
    const double y = 80 + ((n / perLine) % 19) * 40 + 12 * std::sin(k * 0.35);
    return { x, y };
}

// Stroke `n` through `points` points (first, interims, last).
void drawStroke(InkSurface& surface, int n, int points, double step)
{
    surface.processVertex(pathPoint(n, 0, step), kFirstVertex);
    for (int k = 1; k + 1 < points; ++k)
        surface.processVertex(pathPoint(n, k, step), kInterimVertex);
    surface.processVertex(pathPoint(n, points - 1, step), kLastVertex);
    surface.screenDrawable().image();
}

std::unique_ptr<InkSurface> makeSurface(benchmark::State& state, int mode, uint32_t width)
{
    auto surface = InkSurface::create();
    if (!surface) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    if (mode == 2)
        surface->putUIImage(writtenPage(2));
    surface->setWritingMode(WritingMode(mode));
    surface->setBrushWidth(width);
    surface->setColor(mode == 1 ? QColor(255, 220, 0) : QColor(20, 20, 120));
    drawStroke(*surface, 1000, kPointsPerStroke, 4); // GL's first-use set-up, untimed
    return surface;
}

void strokePoints(benchmark::State& state, int mode, uint32_t width)
{
    auto surface = makeSurface(state, mode, width);
    if (!surface)
        return;
    BenchStats::Samples samples;
    int n = 0;
    int k = 0;
    for (auto _ : state) {
        if (k == 0) {
            surface->processVertex(pathPoint(n, k++, 4), kFirstVertex);
            surface->screenDrawable().image();
        }
        const QPointF p = pathPoint(n, k++, 4);
        BenchStats::timed(state, samples, [&] {
            surface->processVertex(p, kInterimVertex);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
        if (k == kPointsPerStroke - 1) {
            surface->processVertex(pathPoint(n++, k, 4), kLastVertex);
            surface->screenDrawable().image();
            k = 0;
        }
    }
    BenchStats::report(state, samples);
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

// Completing a stroke: undo patch, commit, composite, read-back. `points` points one `step` apart:
// a word of handwriting, or (with a long step) a stroke from the top left to the bottom right
// of the page, whose undo patch is the whole page.
void strokeCompletion(benchmark::State& state, int mode, uint32_t width, bool acrossPage)
{
    auto surface = makeSurface(state, mode, width);
    if (!surface)
        return;
    BenchStats::Samples samples;
    int n = 0;
    for (auto _ : state) {
        std::vector<QPointF> points;
        for (int k = 0; k < kPointsPerStroke; ++k)
            points.push_back(acrossPage ? QPointF(20 + k * 11.5, 20 + k * 13.8) : pathPoint(n, k, 4));
        ++n;
        surface->processVertex(points.front(), kFirstVertex);
        for (size_t k = 1; k + 1 < points.size(); ++k)
            surface->processVertex(points[k], kInterimVertex);
        surface->screenDrawable().image();
        // The background writes the history's patches out while the user draws the next stroke;
        // a stroke takes far longer to draw than the loop above.
        surface->undoManager().waitUntilIdle();
        BenchStats::timed(state, samples, [&] {
            surface->processVertex(points.back(), kLastVertex);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    surface->undoManager().waitUntilIdle();
    BenchStats::report(state, samples);
}

void BM_PenStrokeCompletion(benchmark::State& state)
{
    strokeCompletion(state, 0, 3, false);
}
void BM_HighlighterStrokeCompletion(benchmark::State& state)
{
    strokeCompletion(state, 1, 20, false);
}
void BM_EraserStrokeCompletion(benchmark::State& state)
{
    strokeCompletion(state, 2, 20, false);
}
void BM_PageStrokeCompletion(benchmark::State& state)
{
    strokeCompletion(state, 0, 3, true);
}

void BM_PageImageIn(benchmark::State& state)
{
    auto surface = InkSurface::create();
    const QImage page = writtenPage(2);
    BenchStats::Samples samples;
    for (auto _ : state) {
        BenchStats::timed(state, samples, [&] {
            surface->putUIImage(page);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    BenchStats::report(state, samples);
}

void BM_PageImageOut(benchmark::State& state)
{
    auto surface = InkSurface::create();
    surface->putUIImage(writtenPage(2));
    BenchStats::Samples samples;
    for (auto _ : state)
        BenchStats::timed(
            state, samples, [&] { benchmark::DoNotOptimize(surface->getUIImage().constBits()); });
    BenchStats::report(state, samples);
}

// Undo and redo of strokes in a history of 40, patches spilling and coming back meanwhile.
void undoRedo(benchmark::State& state, bool redo)
{
    auto surface = InkSurface::create();
    surface->putUIImage(writtenPage(2));
    surface->setBrushWidth(4);
    for (int n = 0; n < 40; ++n)
        drawStroke(*surface, n, 42, 6);
    BenchStats::Samples samples;
    UndoManager& history = surface->undoManager();
    for (auto _ : state) {
        // At an end of the history, walk it back to the other end without timing it.
        while (redo ? history.redoCount() == 0 : history.undoCount() == 0) {
            while (redo ? history.undoCount() > 0 : history.redoCount() > 0)
                redo ? surface->undo() : surface->redo();
        }
        surface->screenDrawable().image();
        BenchStats::timed(state, samples, [&] {
            redo ? surface->redo() : surface->undo();
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
        });
    }
    surface->undoManager().waitUntilIdle();
    BenchStats::report(state, samples);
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
BENCHMARK(BM_PenStrokeCompletion)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighlighterStrokeCompletion)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraserStrokeCompletion)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageStrokeCompletion)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageImageIn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImageOut)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
