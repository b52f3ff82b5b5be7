// What mirroring to an external display adds to each interim point of a pen stroke on the
// desk's writing surface at scale 2: the same strokes written without and with the external
// display's view attached. Each reports the whole point (the surface's work and the read-back of
// what the screen shows, as bench_ink does) in median_us / p99_us; with the mirror on,
// mirror_median_us / mirror_p99_us are the mirror's own share: its pass over the changed
// rectangle and the read-back of what it presented (what the external window paints from). The
// external window's own painting happens once a frame on the event loop, not per point.
// The view is attached directly: the offscreen platform has no second screen.
#include "ink/ExternalScreenGLView.h"
#include "ink/InkSurface.h"
#include "ink/VertexType.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int kMirrorStrokePoints = 60;

QPointF mirrorPathPoint(int n, int k)
{
    const double x = 60 + (n % 2) * 300 + k * 4;
    const double y = 80 + ((n / 2) % 19) * 40 + 12 * std::sin(k * 0.35);
    return { x, y };
}

// The external display's view, timing its own pass.
class TimedMirror : public ExternalScreenGLView {
public:
    TimedMirror()
        : ExternalScreenGLView(QRectF(0, 0, 736, 864))
    {
    }
    void drawMirror(InkSurface& surface) override
    {
        const auto start = std::chrono::steady_clock::now();
        ExternalScreenGLView::drawMirror(surface);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double spent = 0;
};

void interimPoints(benchmark::State& state, bool mirrored)
{
    auto surface = InkSurface::create();
    if (!surface) {
        state.SkipWithError("no GL context");
        return;
    }
    QImage paper(736, 924, QImage::Format_RGB32);
    paper.fill(QColor(252, 250, 240));
    surface->setBackgroundTexture(paper, {}, {});
    surface->setBrushWidth(3);
    surface->setColor(QColor(20, 20, 120));
    std::shared_ptr<TimedMirror> mirror;
    if (mirrored) {
        surface->makeCurrent();
        mirror = std::make_shared<TimedMirror>();
        surface->addMirror(mirror.get());
    }
    surface->publishCanvas();
    if (mirror)
        mirror->presentedImage();

    BenchStats::Samples samples;
    std::vector<double> mirrorSeconds;
    int n = 0;
    int k = 0;
    for (auto _ : state) {
        if (k == 0) {
            surface->processVertex(mirrorPathPoint(n, k++), kFirstVertex);
            surface->screenDrawable().image();
        }
        const QPointF p = mirrorPathPoint(n, k++);
        if (mirror)
            mirror->spent = 0;
        BenchStats::timed(state, samples, [&] {
            surface->processVertex(p, kInterimVertex);
            benchmark::DoNotOptimize(surface->screenDrawable().image().constBits());
            if (mirror) {
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(mirror->presentedImage().constBits());
                mirror->spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        });
        if (mirror)
            mirrorSeconds.push_back(mirror->spent);
        if (k == kMirrorStrokePoints - 1) {
            surface->processVertex(mirrorPathPoint(n++, k), kLastVertex);
            surface->screenDrawable().image();
            surface->undoManager().waitUntilIdle();
            k = 0;
        }
    }
    BenchStats::report(state, samples);
    if (mirror) {
        BenchStats::addPercentiles(state, mirrorSeconds, "mirror_");
        surface->removeMirror(mirror.get());
        surface->makeCurrent();
        mirror->deleteFramebuffer();
    }
}

void BM_InterimPointMirrorOff(benchmark::State& state)
{
    interimPoints(state, false);
}
void BM_InterimPointMirrorOn(benchmark::State& state)
{
    interimPoints(state, true);
}

} // namespace

BENCHMARK(BM_InterimPointMirrorOff)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterimPointMirrorOn)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
