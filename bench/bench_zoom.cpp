// Writing through the zoom panel at factor 3, scale 2, in the desk's window: the time from a
// mouse move delivered to the window's view until the repaint that shows the new ink in the zoom
// view has been painted (median_us, p99_us).
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskViewController.h"
#include "desk/DeskZoomController.h"
#include "desk/ZoomPanel.h"
#include "ink/WritingSurfaceView.h"
#include "ink/ZoomGLView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"
#include "support/ViewportMouse.h"
#include "support/ViewportPaints.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using BenchStats::Samples;

// Times one mouse move at a time, from the viewport's event to the next paint, while writing in
// the zoom panel of the first notebook found in a freshly initialized store.
void BM_ZoomInkLatencyThroughTheWindow(benchmark::State& state)
{
    // Scale and data root are set before the store and the window exist, so both are built at
    // scale 2 under the temporary directory.
    Screen::setMainScale(2);
    QTemporaryDir root;
    Paths::setDataRoot(root.path());
    TestDriver::useManualClock();
    auto store = std::make_unique<StoreStack>();
    DataServices& services = DataServices::sharedDataServices();
    services.setPaperCatalogue(&PaperThemes::sharedPaperThemes());
    services.setStoreStack(store.get());
    services.initializeDatabase();
    FetchRequest request(ShelfItem::kEntityName);
    // This takes the first item of type 0. If initializeDatabase made none, value(0) yields null
    // and the next line dereferences it.
    request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
    ShelfItem* notebook = store->fetchObjects<ShelfItem>(request).value(0);
    // Zoom factor and zoom window height are committed before the desk opens the notebook, so that
    // the desk reads these values.
    notebook->setZoomFactor(3.0f);
    notebook->setZoomWindowHeight(400);
    store->commitDataChanges();
    {
        Window window;
        TestDriver driver(&window);
        AccessoryManager accessories;
        SmartPenEngine engine(accessories, UserDefaults::standardUserDefaults());
        window.makeKeyAndVisible();
        auto desk = std::make_shared<DeskViewController>(services, &engine);
        desk->setShelfItemManagedObject(notebook);
        window.addSubview(desk->view());
        // The run loop is run until idle after the desk is added and again after zoom opens, so
        // the panel and its view exist before they are looked up.
        driver.runUntilIdle();
        desk->zoomButtonAction();
        driver.runUntilIdle();
        ZoomPanel* panel = desk->zoomController().zoomPanel();
        ZoomGLView* zoom = desk->zoomController().zoomGLView();
        QGraphicsView* view = window.graphicsView();
        QWidget* viewport = view->viewport();
        ViewportPaints counter;
        viewport->installEventFilter(&counter);
        // Maps a point in zoom-view coordinates to viewport pixels: it is offset by the zoom
        // view's frame, converted from the panel to the scene, then mapped from the scene to the
        // viewport.
        auto at = [&](QPointF p) {
            return QPointF(view->mapFromScene(panel->convertPointToView(zoom->frame().topLeft() + p, nullptr)));
        };
        Samples samples;
        QPointF p(40, 200);
        // The pen goes down once before the loop, so each timed iteration is a drag move.
        ViewportMouse::send(viewport, QEvent::MouseButtonPress, at(p));
        QCoreApplication::processEvents();
        int step = 0;
        int missed = 0;
        for (auto _ : state) {
            // Large handwriting across the panel: a lift and a new word now and then.
            if (++step % 150 == 0) {
                ViewportMouse::send(viewport, QEvent::MouseButtonRelease, at(p));
                driver.runUntilIdle();
                p = QPointF(40, 120 + (step / 150 % 3) * 80);
                ViewportMouse::send(viewport, QEvent::MouseButtonPress, at(p));
                QCoreApplication::processEvents();
            }
            // Each move goes 4 to the right and between −4 and +4 vertically as step % 9 runs from
            // 0 to 8; past x = 640 the stroke wraps back to 40.
            p += QPointF(4, (step % 9) - 4);
            if (p.x() > 640)
                p.setX(40);
            // The count is read before the send, so waitForPaintAfter returns at the first paint
            // that comes after the move.
            const int before = counter.paints;
            BenchStats::timed(state, samples, [&] {
                ViewportMouse::send(viewport, QEvent::MouseMove, at(p));
                counter.waitForPaintAfter(before);
            });
            // A move that brought no paint within the wait is still timed, but it is also counted
            // here.
            missed += counter.paints == before;
        }
        state.counters["moves_without_repaint"] = missed;
        // Whether the ink is marked dirty shows that the moves actually wrote on the page.
        state.counters["page_written"] = desk->writingView()->ink().isDirty();
        ViewportMouse::send(viewport, QEvent::MouseButtonRelease, at(p));
        viewport->removeEventFilter(&counter);
        BenchStats::report(state, samples);
        // Saves are flushed and the desk is released while the store is still attached.
        desk->flushPageSaves();
        desk->view()->removeFromSuperview();
        desk.reset();
        RunLoop::main().runUntilIdle();
    }
    // Teardown order: wait for saves, then detach the store and clear the data root, all before
    // the temporary directory is removed at the end of the scope.
    services.waitForPendingSaves();
    services.setStoreStack(nullptr);
    Paths::setDataRoot({});
}

} // namespace

BENCHMARK(BM_ZoomInkLatencyThroughTheWindow)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    return app.run();
}
