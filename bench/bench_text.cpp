// Text boxes at scale 2: a page's text layer with 20 boxes rendered off screen into one image (as
// the desk asks for it again, and drawn for the first time), and
// one keystroke in a box of 2,000 characters until the window has repainted it; one keystroke at
// the end of 5,000 characters in a text box and in a one-line text field (a notebook's title)
// until the window has painted what changed. Each benchmark reports the median and the 99th
// percentile of its iterations (median_us, p99_us).
#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

QString prose(int length)
{
    const QString words = QStringLiteral(
        "The quick brown fox jumps over the lazy dog while the notes pile up on the desk. ");
    QString text;
    while (text.size() < length)
        text += words;
    return text.left(length);
}

// A stored page with 20 boxes of a few lines each: four fonts, four sizes from 18 points up to
// `largest`, every alignment, some turned for landscape. Qt draws glyphs above 64 pixels as
// outlines instead of from its glyph cache, so text above 32 points at scale 2 costs more.
Page* pageWith20Boxes(StoreStack& store, int largest)
{
    ManagedObjectContext* context = store.managedObjectContext();
    auto* page = context->insertNewObject<Page>(Page::kEntityName);
    const QStringList fonts { "ArialMT", "TimesNewRomanPSMT", "Helvetica-Bold", "CourierNewPSMT" };
    for (int i = 0; i < 20; ++i) {
        auto* entry = context->insertNewObject<TextEntry>(TextEntry::kEntityName);
        entry->setPage(page);
        entry->setText(prose(60 + 7 * i));
        entry->setFont(fonts[i % fonts.size()]);
        entry->setPointSize(18 + i % 4 * (largest - 18) / 3);
        entry->setTextColor(0x203040 + i * 0x080402);
        entry->setTextAlignment(i % 3);
        const bool landscape = i % 5 == 4;
        entry->setIsLandscape(landscape);
        entry->setIsInverted(i % 10 == 9);
        entry->setX(float(20 + (i % 2) * 360));
        entry->setY(float(20 + (i / 2) * 84));
        entry->setWidth(landscape ? 70.f : 320.f);
        entry->setHeight(landscape ? 300.f : 70.f);
    }
    store.commitDataChanges();
    return page;
}

// The text-layer image as the desk asks for it, at each turn and save of the page: a transparent
// 1472 x 1728 image, drawn once while the records stay as they are.
void BM_OffscreenTextLayer20Boxes(benchmark::State& state)
{
    StoreStack store;
    Page* page = pageWith20Boxes(store, int(state.range(0)));
    BenchStats::Samples seconds;
    for (auto _ : state) {
        QImage image;
        BenchStats::timed(
            state, seconds, [&] { image = OffscreenTextLayerView::textLayerImageForPage(page, 2); });
        benchmark::DoNotOptimize(image.constBits());
    }
    BenchStats::report(state, seconds);
}

// The same layer drawn anew each time (its records changed, or another page): what the first ask
// of a page costs.
void BM_OffscreenTextLayer20BoxesFirstDrawing(benchmark::State& state)
{
    StoreStack store;
    Page* page = pageWith20Boxes(store, int(state.range(0)));
    BenchStats::Samples seconds;
    for (auto _ : state) {
        TextLayerImageCache::shared().clear();
        QImage image;
        BenchStats::timed(
            state, seconds, [&] { image = OffscreenTextLayerView::textLayerImageForPage(page, 2); });
        benchmark::DoNotOptimize(image.constBits());
    }
    BenchStats::report(state, seconds);
}

// The same drawn into a context the caller keeps (the desk composing a page image): the boxes'
// cost without a fresh 10 MB image.
void BM_OffscreenTextLayer20BoxesIntoContext(benchmark::State& state)
{
    StoreStack store;
    Page* page = pageWith20Boxes(store, int(state.range(0)));
    QImage canvas(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    BenchStats::Samples seconds;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] {
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            OffscreenTextLayerView::renderTextForPage(page, painter);
        });
    }
    BenchStats::report(state, seconds);
}

// A letter typed, then Backspace, by turns, each until the window has painted what changed.
void typeAndBackspace(benchmark::State& state, Window& window)
{
    Keyboard* keyboard = Keyboard::forWindow(&window);
    RunLoop::main().runUntilIdle();
    QCoreApplication::processEvents();
    BenchStats::Samples seconds;
    bool add = true;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] {
            if (add)
                keyboard->typeText(QStringLiteral("a"));
            else
                keyboard->pressBackspace();
            RunLoop::main().runUntilIdle();
            QCoreApplication::processEvents();
        });
        add = !add;
    }
    BenchStats::report(state, seconds);
}

void BM_KeystrokeIn2000Characters(benchmark::State& state)
{
    Window window;
    window.makeKeyAndVisible();
    auto box = std::make_shared<FlexibleTextView>(QRectF(60, 80, 600, 200));
    box->setFont(Font::fontWithName(QStringLiteral("ArialMT"), 20));
    box->textView()->setText(prose(2000));
    box->resizeTextViewAsNeeded();
    window.addSubview(box);
    box->setEditMode(true);
    QGraphicsView* view = window.graphicsView();
    Keyboard* keyboard = Keyboard::forWindow(&window);
    RunLoop::main().runUntilIdle();
    QCoreApplication::processEvents();
    BenchStats::Samples seconds;
    bool add = true;
    for (auto _ : state) {
        BenchStats::timed(state, seconds, [&] {
            if (add)
                keyboard->typeText(QStringLiteral("a"));
            else
                keyboard->pressBackspace();
            view->viewport()->repaint();
        });
        add = !add;
    }
    BenchStats::report(state, seconds);
}

// The same with 5,000 characters, typed at the end as a user adds to a long text.
void BM_KeystrokeIn5000CharacterTextBox(benchmark::State& state)
{
    Window window;
    window.makeKeyAndVisible();
    auto box = std::make_shared<FlexibleTextView>(QRectF(60, 80, 600, 200));
    box->setFont(Font::fontWithName(QStringLiteral("ArialMT"), 20));
    box->textView()->setText(prose(5000));
    box->resizeTextViewAsNeeded();
    window.addSubview(box);
    box->setEditMode(true);
    typeAndBackspace(state, window);
}

// A one-line field (a notebook's title) holding 5,000 characters, typed at the end.
void BM_KeystrokeIn5000CharacterTextField(benchmark::State& state)
{
    Window window;
    window.makeKeyAndVisible();
    auto field = std::make_shared<TextField>(QRectF(28, 22, 375, 30));
    field->setFont(Font::boldSystemFontOfSize(20));
    field->setText(prose(5000));
    window.addSubview(field);
    field->becomeFirstResponder();
    typeAndBackspace(state, window);
}

} // namespace

BENCHMARK(BM_OffscreenTextLayer20Boxes)->Arg(30)->Arg(48)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenTextLayer20BoxesFirstDrawing)->Arg(30)->Arg(48)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenTextLayer20BoxesIntoContext)->Arg(30)->Arg(48)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeIn2000Characters)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeIn5000CharacterTextBox)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeIn5000CharacterTextField)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
