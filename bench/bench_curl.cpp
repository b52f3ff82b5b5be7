// The page turn at scale 2 between two written pages, as the desk shows it: the page view
// beneath, the curl's layers above, the whole window composited and painted each frame on this
// machine's software rasteriser. Reports the median and 99th percentile (median_us, p99_us) of
// the time per rendered frame (the clock stepped by 1/60 s, then the scene painted), and of the
// start of a turn (the delegate's snapshot of the leaving page plus the first frame).
#include "desk/LeavesView.h"
#include "desk/LeavesViewDelegate.h"
#include "desk/PageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"

#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;
const QPointF kPageOrigin(16, 50);

// A page's worth of ink at scale 2, in the ink engine's pixel format: lines of handwriting-like
// loops.
QImage writtenPage(double phase)
{
    QImage page(1472, 1728, QImage::Format_RGBA8888_Premultiplied);
    page.fill(Qt::transparent);
    page.setDevicePixelRatio(2);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 44, 120), 1.8));
    for (double y = 131; y < 820; y += 40) {
        QPainterPath path({ 70, y });
        for (double x = 70; x < 680; x += 2)
            path.lineTo(x - 3 * std::sin(x / 1.6 + phase), y - 6 * (1 - std::cos(x / 1.6 + phase)));
        p.drawPath(path);
    }
    return page;
}

struct Page {
    QString paper;
    QImage ink;
    QString number;
};

class Desk : public LeavesViewDelegate {
public:
    Desk()
    {
        window.makeKeyWindow();
        window.setBackgroundColor(QColor(86, 72, 60));
        pages = { { "ce818a8c-b594-49ed-9166-9ee72b8d1f2a", writtenPage(0), "1 of 2" },
            { "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17", writtenPage(1.3), "2 of 2" } };
        onScreen = std::make_shared<PageView>(QRectF(kPageOrigin, QSizeF(736, 924)));
        offScreen = std::make_shared<PageView>(QRectF(0, 1024, 736, 924));
        curl = std::make_shared<LeavesView>(QRectF(kPageOrigin, QSizeF(736, 924)));
        window.addSubview(onScreen);
        window.addSubview(offScreen);
        window.addSubview(curl);
        curl->setDelegate(this);
        curl->setNumberOfPages(2);
        show(*onScreen, pages[0]);
        RunLoop::main().flush();
    }

    void leavesViewInitiatedTurnToPageAtIndex(LeavesView* view, uint32_t index) override
    {
        const uint32_t current = view->currentPageIndex();
        const bool forward = index > current;
        const Page& leaf = pages[forward ? current : index];
        show(*offScreen, leaf);
        view->topPage()->setContents(offScreen->renderToImage(2));
        view->applyTheme(leaf.paper);
        show(*onScreen, pages[forward ? index : current]);
    }
    void leavesViewDidTurnToPageAtIndex(LeavesView* view, uint32_t index) override
    {
        for (Layer* layer : { view->topPage(), view->topPageReverseImage(), view->bottomPage() })
            layer->setContents(QImage());
        show(*onScreen, pages[index]);
    }
    static void show(PageView& page, const Page& content)
    {
        page.applyTheme(content.paper);
        page.drawingImageView()->setImage(content.ink);
        page.pageNumberLabel()->setText(content.number);
        page.notebookTitleLabel()->setText("Field notes");
        page.dateLabel()->setText("12/14/26");
    }

    // A tap in the strip that turns toward the other page.
    void startTurn()
    {
        const double x = curl->currentPageIndex() == 0 ? 700 : 30;
        driver.tap(kPageOrigin + QPointF(x, 400));
    }
    bool turning() const { return curl->isInteractionLocked(); }
    void frame()
    {
        RunLoop::main().advance(kFrame);
        const QImage image = window.renderScene(2);
        benchmark::DoNotOptimize(image.constBits());
    }

    Window window;
    TestDriver driver { &window };
    std::vector<Page> pages;
    std::shared_ptr<PageView> onScreen;
    std::shared_ptr<PageView> offScreen;
    std::shared_ptr<LeavesView> curl;
};

void BM_CurlFrame(benchmark::State& state)
{
    Desk desk;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        if (!desk.turning())
            desk.startTurn();
        BenchStats::timed(state, seconds, [&] { desk.frame(); });
    }
    BenchStats::report(state, seconds);
}

void BM_CurlTurnStart(benchmark::State& state)
{
    Desk desk;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] {
            desk.startTurn();
            desk.frame();
        });
        while (desk.turning())
            desk.frame();
    }
    BenchStats::report(state, seconds);
}

// The same window with the page lying still: what a frame costs without the curl's layers moving.
void BM_StillPageFrame(benchmark::State& state)
{
    Desk desk;
    // The page has been on screen before it lies still: its first drawing (the window's picture,
    // the ink's screen copy) is not a still frame.
    desk.frame();
    BenchStats::Samples seconds;
    for (auto _ : state)
        BenchStats::timed(state, seconds, [&] { desk.frame(); });
    BenchStats::report(state, seconds);
}

} // namespace

BENCHMARK(BM_CurlFrame)->UseManualTime()->Iterations(420)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlTurnStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillPageFrame)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
