// The page view as the desk, the finder and the book animation use it: the cost of creating one,
// of filling it with another page of the same paper (ink, labels, date), and of a page whose
// paper differs from the last one shown (the paper catalogue loads the picture). Reports the
// median and 99th percentile (median_us, p99_us).
#include "core/themes/PaperThemes.h"
#include "desk/PageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
const char* kGrid = "965b2fdb-b265-4251-9bf0-db6ff3b36153";

QImage ink()
{
    QImage image(1472, 1728, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    return image;
}

void fill(PageView& page, const char* paper, const QImage& drawing, int number)
{
    page.applyTheme(paper);
    page.drawingImageView()->setImage(drawing);
    page.pageNumberLabel()->setText(QString("%1 of 40").arg(number));
    page.notebookTitleLabel()->setText("Field notes");
    page.setDate(500000000 + number * 86400);
}

void BM_PageViewCreate(benchmark::State& state)
{
    BenchStats::Samples seconds;
    for (auto _ : state) {
        std::unique_ptr<PageView> page;
        BenchStats::timed(
            state, seconds, [&] { page = std::make_unique<PageView>(QRectF(0, 1024, 736, 924)); });
    }
    BenchStats::report(state, seconds);
}

void BM_PageViewRefillSamePaper(benchmark::State& state)
{
    PageView page(QRectF(0, 1024, 736, 924));
    const QImage drawing = ink();
    fill(page, kRuled, drawing, 0);
    int n = 0;
    BenchStats::Samples seconds;
    for (auto _ : state)
        BenchStats::timed(state, seconds, [&] { fill(page, kRuled, drawing, ++n); });
    BenchStats::report(state, seconds);
}

void BM_PageViewRefillOtherPaper(benchmark::State& state)
{
    PageView page(QRectF(0, 1024, 736, 924));
    const QImage drawing = ink();
    int n = 0;
    BenchStats::Samples seconds;
    for (auto _ : state)
        BenchStats::timed(state, seconds, [&] { fill(page, ++n % 2 ? kGrid : kRuled, drawing, n); });
    BenchStats::report(state, seconds);
}

} // namespace

BENCHMARK(BM_PageViewCreate)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageViewRefillSamePaper)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageViewRefillOtherPaper)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
