// The store at the size of a full library: opening it, fetching a notebook's pages, and storing
// one page image with its thumbnail.
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/ImageToDataTransformer.h"
#include "core/store/Page.h"
#include "core/store/PageSaver.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Paths.h"
#include "support/BenchApp.h"

#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Together with kPagesPerNotebook this sizes the library: 500 × 50 gives 25,000 pages, each with
// one drawing content and one thumbnail record, beside the 500 shelf items.
constexpr int kNotebooks = 500;
constexpr int kPagesPerNotebook = 50;

// A data root holding a store of 500 notebooks with 50 pages each, made once per run.
QString libraryRoot()
{
    // Function-local statics live for the whole process, so every benchmark in one run reads the
    // same library, and the directory is removed only at exit.
    static QTemporaryDir root;
    static bool made = false;
    if (!made) {
        made = true;
        // The data root is set before the stack is built so that the store is created under this
        // directory.
        Paths::setDataRoot(root.path());
        StoreStack stack;
        // The catalogue and the stack are handed to the shared services before initializeDatabase,
        // which works on whichever stack is set at that moment.
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&stack);
        DataServices::sharedDataServices().initializeDatabase();
        ManagedObjectContext* context = stack.managedObjectContext();
        for (int n = 0; n < kNotebooks; ++n) {
            auto* notebook = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
            notebook->setTitle(QString("Notebook %1").arg(n));
            notebook->setOrderOnShelf(double(n + 1));
            for (int p = 0; p < kPagesPerNotebook; ++p) {
                auto* page = context->insertNewObject<Page>(Page::kEntityName);
                page->setPageIndex(p);
                page->setDrawingContent(
                    context->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
                page->setDrawingThumbnail(
                    context->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName));
                notebook->addPagesObject(page);
            }
            // One commit per notebook keeps each save to one notebook's 50 pages and their records
            // instead of a single commit of all 25,000.
            stack.commitDataChanges();
        }
        // The services must not keep a pointer to this local stack once the block ends and the
        // stack is destroyed.
        DataServices::sharedDataServices().setStoreStack(nullptr);
    }
    // This runs on every call, not only the first, so each benchmark reads this library even if
    // the data root was pointed elsewhere between calls.
    Paths::setDataRoot(root.path());
    return root.path();
}

void BM_OpenStore(benchmark::State& state)
{
    // The first benchmark that needs the library builds it here, outside the timed loop.
    libraryRoot();
    for (auto _ : state) {
        // A new stack is built and initialized in each iteration, so the time covers opening the
        // store plus one fetch of the shelf's top level.
        StoreStack stack;
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&stack);
        DataServices::sharedDataServices().initializeDatabase();
        FetchRequest shelf(ShelfItem::kEntityName);
        // Only items with no parent shelf item are fetched, sorted by orderOnShelf, which
        // libraryRoot numbers 1 to 500.
        shelf.setPredicate(Predicate::key("parentShelfItem") == nullptr);
        shelf.setSortDescriptors({ SortDescriptor("orderOnShelf") });
        // Passing the count to DoNotOptimize keeps the fetch from being treated as unused.
        benchmark::DoNotOptimize(stack.fetchData(shelf).objects.size());
        DataServices::sharedDataServices().setStoreStack(nullptr);
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_FetchNotebookPages(benchmark::State& state)
{
    libraryRoot();
    StoreStack stack;
    FetchRequest byTitle(ShelfItem::kEntityName);
    byTitle.setPredicate(Predicate::key("title") == "Notebook 250");
    // The notebook is looked up once, outside the loop; value(0) relies on libraryRoot having made
    // "Notebook 250", which it does for n = 250.
    const ManagedObjectID notebook = stack.fetchData(byTitle).objects.value(0)->objectID();
    for (auto _ : state) {
        // A fresh context each time: the pages are not yet known to it.
        ManagedObjectContext context(stack.persistentStoreCoordinator());
        FetchRequest pages(Page::kEntityName);
        // Pages are matched through their relationship to the notebook's object ID, so the
        // notebook object itself is never loaded into the fresh context.
        pages.setPredicate(Predicate::key("shelfItem") == notebook);
        pages.setSortDescriptors({ SortDescriptor("pageIndex") });
        const auto result = context.executeFetchRequest(pages);
        // A missing result, or any count other than 50, fails the benchmark instead of timing a
        // wrong query.
        if (!result || result->objects.size() != kPagesPerNotebook)
            state.SkipWithError("wrong number of pages");
    }
}
BENCHMARK(BM_FetchNotebookPages)->Unit(benchmark::kMicrosecond);

// A written page: strokes in a few colours on a transparent 1472 x 1728 image.
QImage writtenPage()
{
    // At 4 bytes per pixel, 1472 × 1728 is about 10 MB of pixels to encode on each save.
    QImage image(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int line = 0; line < 30; ++line) {
        QPainterPath path;
        path.moveTo(60, 80 + line * 54);
        for (int x = 60; x < 1400; x += 24)
            path.quadTo(x + 6, 70 + line * 54 + (x % 48), x + 12, 80 + line * 54 + ((x * 7) % 20));
        // Every fifth line (0, 5, 10 and so on) is blue and the rest are black.
        painter.setPen(QPen(line % 5 == 0 ? Qt::blue : Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }
    return image;
}

void BM_StorePageImageAndThumbnail(benchmark::State& state)
{
    libraryRoot();
    StoreStack stack;
    FetchRequest first(Page::kEntityName);
    // pageIndex 0 matches the first page of every notebook; value(0) takes whichever of them the
    // store returns first.
    first.setPredicate(Predicate::key("pageIndex") == 0);
    PageSaveRequest request;
    request.objectID = stack.fetchData(first).objects.value(0)->objectID();
    // The image is drawn once, so the loop times only the saving of the same image to the same
    // page.
    request.imageToSave = writtenPage();
    request.savePage = true;
    request.saveThumbnail = true;
    for (auto _ : state) {
        // The save goes through the coordinator with no context of the benchmark's own; a result
        // with saved false stops the benchmark with an error.
        const PageSaveResult result = PageSaver::save(stack.persistentStoreCoordinator(), request);
        if (!result.saved)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StorePageImageAndThumbnail)->Unit(benchmark::kMillisecond);

// The part of the above that is PNG encoding of the page image alone.
void BM_EncodePageImage(benchmark::State& state)
{
    // This is the same image as in BM_StorePageImageAndThumbnail, so comparing the two times shows
    // what saving adds beyond encoding.
    const QImage page = writtenPage();
    ImageToDataTransformer transformer;
    for (auto _ : state)
        benchmark::DoNotOptimize(transformer.transformedValue(page));
}
BENCHMARK(BM_EncodePageImage)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The store benchmarks run on the system clock, whereas BenchApp defaults to a manual run-loop
    // clock.
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
