// Placing a photo at scale 2: one frame of dragging a 2000 x 1500 photo over a written page (the
// move through the touch path and the scene drawn at scale 2), and pasting the placed photo into
// the page's ink (the rendered part for the page, the composite and its undo step). Each reports
// the median and the 99th percentile of its iterations (median_us, p99_us; CPU: cpu_*).
#include "ink/InkSurface.h"
#include "page_objects/placement/ImageTransformerContainerView.h"
#include "page_objects/placement/ImageTransformerView.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

const QRectF kPage(16, 118, 736, 864);

// A page's worth of handwriting-like lines at scale 2.
QImage writtenPage()
{
    QImage page(736 * 2, 864 * 2, QImage::Format_RGBA8888_Premultiplied);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(Qt::black, 2.5));
    for (double y = 60; y < 840; y += 32) {
        QPainterPath path({ 30, y });
        for (double x = 30; x < 700; x += 6)
            path.lineTo(x, y + 8 * std::sin(x / 7.0));
        p.drawPath(path);
    }
    return page;
}

// A 2000 x 1500 photo with detail everywhere.
QImage photo()
{
    QImage image(2000, 1500, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255);
    }
    return image;
}

void dragFrame(benchmark::State& state)
{
    Window window;
    TestDriver driver(&window);
    QImage ink = writtenPage();
    ink.setDevicePixelRatio(2);
    auto page = std::make_shared<ImageView>(kPage);
    page->setImage(ink);
    window.addSubview(page);
    auto overlay = std::make_shared<ImageTransformerContainerView>(kPage);
    window.addSubview(overlay);
    overlay->setSourceImage(photo());
    driver.advance(1);
    const QPointF start = overlay->convertPointToView(overlay->imageTransformerView()->frame().center(), nullptr);
    const int touch = driver.began(start);
    driver.renderScene(2);
    BenchStats::Samples samples;
    int n = 0;
    for (auto _ : state) {
        const QPointF at = start + QPointF(150 * std::sin(n * 0.1), 150 * std::cos(n * 0.13));
        ++n;
        BenchStats::timed(state, samples, [&] {
            driver.moved(touch, at);
            benchmark::DoNotOptimize(driver.renderScene(2));
        });
    }
    driver.ended(touch, start);
    BenchStats::report(state, samples);
}
BENCHMARK(dragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void pasteIntoPage(benchmark::State& state)
{
    auto surface = InkSurface::create();
    if (!surface) {
        state.SkipWithError("no GL context");
        return;
    }
    surface->putUIImage(writtenPage());
    ImageTransformerContainerView overlay(QRectF(QPointF(), kPage.size()));
    overlay.setSourceImage(photo());
    BenchStats::Samples samples;
    for (auto _ : state) {
        BenchStats::timed(state, samples, [&] {
            const QImage image = overlay.getTransformedImage();
            surface->putUIImageInRect(image, overlay.getPlacementRect());
            surface->screenDrawable().image();
        });
    }
    BenchStats::report(state, samples);
}
BENCHMARK(pasteIntoPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
