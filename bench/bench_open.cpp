// Opening a notebook as a user meets it, the whole application at scale 2 on the system clock:
// from a mouse click on the notebook's tile on the shelf, through the book animation, until the
// window has painted the desk with a touch on the page reaching the writing surface (the desk
// takes strokes). The notebook's current page holds written ink. Between runs the desk goes back
// to the shelf (not timed). Reports the median and 99th percentile (median_us, p99_us), and the
// first opening after launch apart (first_us): the later ones find the cover decoded and the last
// writing surface's context and layers kept.
#include "app/ApplicationDesk.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskViewController.h"
#include "ink/WritingSurfaceView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/ui/Application.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/ShelfItemView.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>

namespace {

constexpr double kPageCentreX = 368, kPageCentreY = 432;

QImage writtenPage()
{
    QImage page(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(24, 44, 120), 3.6));
    for (double y = 262; y < 1640; y += 80) {
        QPainterPath path({ 140, y });
        for (double x = 140; x < 1360; x += 4)
            path.lineTo(x - 6 * std::sin(x / 3.2), y - 12 * (1 - std::cos(x / 3.2)));
        p.drawPath(path);
    }
    return page;
}

struct RunningApp {
    RunningApp()
        : app(&delegate)
    {
        app.launch();
        driver = std::make_unique<TestDriver>(app.window());
        writeFirstNotebook();
        QGraphicsView* view = app.window()->graphicsView();
        view->resize(768, 1024);
        view->show();
        waitFor([&] { return shelfTile() != nullptr; });
    }

    ShelfItem* notebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return delegate.storeStack().fetchObjects<ShelfItem>(request).value(0);
    }
    void writeFirstNotebook()
    {
        ShelfItem* item = notebook();
        ManagedObjectContext* context = delegate.managedObjectContext();
        Page* page = item->pages().isEmpty() ? nullptr : item->pages().first();
        if (!page) {
            page = context->insertNewObject<Page>(Page::kEntityName);
            page->setPageIndex(0);
            page->setShelfItem(item);
        }
        auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        content->setDrawingContentImage(writtenPage());
        page->setDrawingContent(content);
        item->setCurrentPageIndex(0);
        delegate.commitDataChanges();
    }

    // The notebook's tile, when the shelf shows and takes touches.
    ShelfItemView* shelfTile()
    {
        Window* window = app.window();
        if (!delegate.shelfViewController())
            return nullptr;
        for (ShelfItemView* tile : driver->findViews<ShelfItemView>()) {
            if (tile->shelfItemManagedObject() != notebook())
                continue;
            const QPointF centre = tile->convertPointToView(tile->bounds().center(), nullptr);
            View* hit = window->hitTest(centre, nullptr);
            for (View* v = hit; v; v = v->superview())
                if (v == tile)
                    return tile;
        }
        return nullptr;
    }

    DeskViewController* deskTakingStrokes()
    {
        Window* window = app.window();
        auto* screen = dynamic_cast<ApplicationDesk*>(delegate.deskViewController());
        DeskViewController* desk = screen ? screen->desk() : nullptr;
        if (!desk || !desk->writingView() || window->screenController() != screen)
            return nullptr;
        WritingSurfaceView* surface = desk->writingView();
        const QPointF centre = surface->convertPointToView({ kPageCentreX, kPageCentreY }, nullptr);
        return window->hitTest(centre, nullptr) == surface ? desk : nullptr;
    }

    void click(View* view)
    {
        QGraphicsView* widget = app.window()->graphicsView();
        const QPointF inWindow = view->convertPointToView(view->bounds().center(), nullptr);
        const QPointF at = widget->mapFromScene(app.window()->mapToScene(inWindow));
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            const bool down = type == QEvent::MouseButtonPress;
            QMouseEvent event(type, at, widget->viewport()->mapToGlobal(at), Qt::LeftButton,
                down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(widget->viewport(), &event);
        }
    }

    // Runs the event loop as the program does until `done`, at most 20 s.
    bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        return true;
    }

    InkwardenAppDelegate delegate;
    Application app;
    std::unique_ptr<TestDriver> driver;
};

void BM_TapToDeskTakingStrokes(benchmark::State& state)
{
    RunningApp running;
    BenchStats::Samples seconds;
    for (auto _ : state) {
        ShelfItemView* tile = nullptr;
        if (!running.waitFor([&] { return (tile = running.shelfTile()) != nullptr; })) {
            state.SkipWithError("the shelf did not come back");
            break;
        }
        // A shelf at rest: the page the desk left is stored.
        DataServices::sharedDataServices().waitForPendingSaves();
        bool opened = false;
        BenchStats::timed(state, seconds, [&] {
            running.click(tile);
            opened = running.waitFor([&] { return running.deskTakingStrokes() != nullptr; });
            running.app.window()->graphicsView()->viewport()->repaint();
        });
        if (!opened) {
            state.SkipWithError("the desk did not open");
            break;
        }
        running.deskTakingStrokes()->backToShelfButtonAction();
    }
    BenchStats::report(state, seconds);
    if (!seconds.wall.empty())
        state.counters["first_us"] = seconds.wall.front() * 1e6;
}

} // namespace

BENCHMARK(BM_TapToDeskTakingStrokes)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
